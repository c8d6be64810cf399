// The plain pages of the screens that close a level or a game: the world map and the credits,
// each with the widget names its screen looks up.
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/MapPictures.h"

#include <algorithm>

#include <string>

namespace {

// The world map over the whole screen: its drawn background behind, the six worlds' names
// under their points, the family's icons and the texts. Both icons (the family, and the family
// with the baby once that character is unlocked) wait off the screen: the walk brings the one
// that moves onto it. What the screen moves or writes is drawn every frame, over the captured
// background.
std::string MapScreen()
{
    // A name's middle this far under its point, clear of the point's marker.
    constexpr int LABEL_BELOW = 28;
    const std::string side = std::to_string(InstallGen::FAMILY_ICON_SIDE);
    std::string children;
    for (const InstallGen::MapTile& tile : InstallGen::MapTiles())
        children += "            Static " + tile.myName + " " + tile.myName + " " + std::to_string(tile.myWidth) + " " +
            std::to_string(tile.myHeight) + " \"\"\n"
            "            " + tile.myName + " " + std::to_string(tile.myX) + " " + std::to_string(tile.myY) + " 150\n";
    for (const InstallGen::MapPoint& point : InstallGen::MAP_POINTS) {
        // The names stay on the screen: the start and the lab lie near its edges.
        constexpr int NAME_LIMIT = 320 - 48 - 8;
        const int x = std::clamp(point.myX, -NAME_LIMIT, NAME_LIMIT);
        children += "            Static Text " + std::string(point.myLabelName) + " 96 20 \"" + point.myLabel + "\"\n"
            "            " + point.myLabelName + " " + std::to_string(x) + " " + std::to_string(point.myY - LABEL_BELOW) + "\n";
    }
    return "// The world map: the walk to the next world, then its first level.\n"
        "Frame Inside pf_ROOT {\n"
        "  Attr AllowSelect\n"
        "  Size 640 480\n"
        "  Children {\n"
        "    MapScreenFrame Inside mapscreenFrame {\n"
        "      Attr AllowSelect\n"
        "      Size 640 480\n"
        "      Children {\n"
        "        Frame Inside mapscreenObjects {\n"
        "          Attr AllowSelect\n"
        "          Size 640 480\n"
        "          Children {\n"
        "            Static Title s_title \"World map\"\n"
        "            Static " + std::string(InstallGen::FAMILY_ICON) + " myFamilyIcon " + side + " " + side + " \"\"\n"
        "            Static " + InstallGen::FAMILY_WITH_BABY_ICON + " myFamilyIconWithBaby " + side + " " + side + " \"\"\n"
        "            Static DynamicText infoMsg1 320 24 \"\"\n"
        "            Static DynamicText infoMsg2 320 24 \"\"\n"
        "            Static DynamicText infoLoading 320 24 \"\"\n"
        "            s_title 0 215\n"
        "            myFamilyIcon 1000 -200\n"
        "            myFamilyIconWithBaby 1000 -200\n"
        "            infoMsg1 -120 -160\n"
        "            infoMsg2 -120 -185\n"
        "            infoLoading 120 -215\n" +
        children +
        "          }\n"
        "        }\n"
        "        mapscreenObjects 0 0\n"
        "      }\n"
        "    }\n"
        "    mapscreenFrame 0 0\n"
        "  }\n"
        "}\n"
        "pf_ROOT 0 0\n";
}

const std::string MAP_SCREEN = MapScreen();

// The credit lines rise over the whole screen, from under the button to over the title: the
// page has no picture of its own.
const std::string CREDITS = "// The credits, after the last level or from the main menu; Return goes on.\n"
    "Frame Inside pf_ROOT {\n"
    "  Attr AllowSelect\n"
    "  Size 640 480\n"
    "  Children {\n"
    "    CreditFrame Inside creditsFrame {\n"
    "      Attr AllowSelect\n"
    "      Size 640 480\n"
    "      Children {\n"
    "        Static Title s_title \"Credits\"\n"
    "        PushButton MenuButton btnCancel 176 32 \"Return\"\n"
    "        s_title 0 200\n"
    "        btnCancel 0 -215\n"
    "      }\n"
    "    }\n"
    "    creditsFrame 0 0\n"
    "  }\n"
    "}\n"
    "pf_ROOT 0 0\n";

// The lines the credits page shows, one after another.
const std::string CREDIT_LINES = "Sorvanto\n"
    "\n"
    "A maze game for one to four players\n"
    "\n"
    "Design and programming\n"
    "The Sorvanto team\n"
    "\n"
    "Levels, characters and pictures\n"
    "Made by the installation's own generator\n"
    "\n"
    "Thank you for playing";

void WriteScreens(const std::string& root)
{
    InstallGen::WriteFile(root, "assets/Ui/mapscreen.ui", MAP_SCREEN);
    InstallGen::WriteFile(root, "assets/Ui/credits.ui", CREDITS);
    InstallGen::WriteFile(root, "assets/Ui/Credits.txt", CREDIT_LINES);
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(60, "screens", &WriteScreens);

} // namespace
