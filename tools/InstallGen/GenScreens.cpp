// The plain pages of the screens that close a level or a game: the world map, the credits and
// the two high-score pages, each with the widget names its screen looks up.
#include "tools/InstallGen/InstallGen.h"

#include <string>

namespace {

// A framed page whose children block is children (widgets, then their positions). The frames
// inside it take the style "Inside", which draws no background of its own.
std::string Page(const std::string& comment, const std::string& children)
{
    return "// " + comment + "\n"
        "Frame Menu pf_ROOT {\n"
        "  Size 256 256\n"
        "  Children {\n" +
        children +
        "  }\n"
        "}\n"
        "pf_ROOT 0 0\n";
}

const std::string MAP_SCREEN = Page("The world map: the walk to the next world, then its first level.",
    "    MapScreenFrame Inside mapscreenFrame {\n"
    "      Size 240 240\n"
    "      Children {\n"
    "        Frame Inside mapscreenObjects {\n"
    "          Size 240 240\n"
    "          Children {\n"
    "            Static Title s_title \"World map\"\n"
    "            Static Text myFamilyIcon 32 32 \"@\"\n"
    "            Static Text infoMsg1 232 24 \"\"\n"
    "            Static Text infoMsg2 232 24 \"\"\n"
    "            Static Text infoLoading 232 24 \"\"\n"
    "            s_title 0 96\n"
    "            myFamilyIcon 0 20\n"
    "            infoMsg1 0 -40\n"
    "            infoMsg2 0 -70\n"
    "            infoLoading 0 -100\n"
    "          }\n"
    "        }\n"
    "        mapscreenObjects 0 0\n"
    "      }\n"
    "    }\n"
    "    mapscreenFrame 0 0\n");

const std::string CREDITS = Page("The credits, shown after the last level; Return goes on.",
    "    CreditFrame Inside creditsFrame {\n"
    "      Size 240 240\n"
    "      Children {\n"
    "        Static Title s_title \"Credits\"\n"
    "        PushButton Button btnCancel 128 32 \"Return\"\n"
    "        s_title 0 96\n"
    "        btnCancel 0 -96\n"
    "      }\n"
    "    }\n"
    "    creditsFrame 0 0\n");

const std::string HIGH_SCORE_NAME = Page("The name of a new high score.",
    "    Static Title s_title \"New high score\"\n"
    "    Static Text s_note 240 40 \"The name entry is being built.\"\n"
    "    s_title 0 90\n"
    "    s_note 0 0\n");

const std::string HIGH_SCORES = Page("The high-score tables.",
    "    Static Title s_title \"Hall of Fame\"\n"
    "    Static Text s_note 240 40 \"The tables are being built.\"\n"
    "    s_title 0 90\n"
    "    s_note 0 0\n");

void WriteScreens(const std::string& root)
{
    InstallGen::WriteFile(root, "assets/Ui/mapscreen.ui", MAP_SCREEN);
    InstallGen::WriteFile(root, "assets/Ui/credits.ui", CREDITS);
    InstallGen::WriteFile(root, "assets/Ui/highscorename.ui", HIGH_SCORE_NAME);
    InstallGen::WriteFile(root, "assets/Ui/highscore.ui", HIGH_SCORES);
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(60, "screens", &WriteScreens);

} // namespace
