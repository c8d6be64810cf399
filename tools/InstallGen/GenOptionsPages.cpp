// The options pages: the difficulty, the volumes and the detail; each player's controller; and
// a keyboard player's four direction keys.
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/UiPages.h"

#include <string>

namespace {

using InstallGen::Button;
using InstallGen::OptionRow;
using InstallGen::RowsFrame;
using InstallGen::ScreenPage;

// The rows one under another from the top, 28 units apart.
constexpr int FIRST_ROW_Y = 62;
constexpr int ROW_STEP = 28;

int RowY(const int index) { return FIRST_ROW_Y - index * ROW_STEP; }

// A line of help on a page's frame.
std::string Hint(const std::string& name, const std::string& text, const int y)
{
    return "        Static Text " + name + " 240 24 \"" + text + "\"\n"
        "        " + name + " 0 " + std::to_string(y) + "\n";
}

std::string AVOptionsPage()
{
    struct Row {
        const char* myName;
        const char* myLabel;
        const char* myFirst;
    };
    constexpr Row ROWS[] = { { "difficultylevel", "Difficulty", "Medium" }, { "soundeffects", "Effects", "5" },
        { "music", "Music", "5" }, { "videodetail", "Detail", "HIGH" } };
    std::string children;
    int index = 0;
    for (const Row& row : ROWS)
        children += OptionRow("AVOptionsSelectFrame", std::string(row.myName) + "Settings",
            std::string(row.myName) + "Option", row.myFirst, 0, RowY(index++), row.myLabel);
    children += Button("MenuButton", "btnControls", "Controls", 176, 32, 0, -60, "controloptions.ui");
    children += Button("MenuButton", "btnExit", "Back", 176, 32, 0, -98, "mainmenu.ui");
    return ScreenPage("The difficulty, the volumes of the effects and of the music, and the detail; Back saves them.",
        "AVOptionsFrame", "avoptionsFrame", "", "", RowsFrame("optionsSelectSettings", "Options", "Options", children));
}

std::string ControlOptionsPage()
{
    const char* const players[] = { "One", "Two", "Three", "Four" };
    std::string children;
    for (int player = 0; player < 4; ++player)
        children += OptionRow("ControlOptionsSelectFrame", std::string("player") + players[player] + "Settings",
            std::string("player") + players[player] + "Option", "Keyboard", 0, RowY(player),
            "Player " + std::to_string(player + 1));
    children += Hint("s_hint", "Return sets a keyboard's keys", -54);
    // Return on it goes back through the game's key handler, once no joystick serves two players.
    children += Button("MenuButton", "btnExit", "Done", 176, 32, 0, -90);
    return ScreenPage("Each player's controller: the keyboard or a joystick; Return on a keyboard player's row opens "
                      "its keys.",
        "ControlOptionsFrame", "controloptionsFrame", "", "",
        RowsFrame("optionsSelectSettings", "Options", "Controls", children));
}

std::string ConfigureKeysPage()
{
    const char* const items[] = { "Up", "Down", "Left", "Right" };
    const char* const keys[] = { "keyUp", "keyDown", "keyLeft", "keyRight" };
    // The focus's outline goes round the item in hand; the items themselves are not in the
    // frame's navigation, which the page's own cursor does. The items change colour and the keys
    // their names while the page shows.
    std::string children = "            Static Title s_title \"Keys\"\n"
                           "            Static Text titleMsg2 240 24 \"Player \"\n";
    for (int item = 0; item < 4; ++item)
        children += "            Static DynamicText boxMsg" + std::to_string(item + 1) + " 96 24 \"" + items[item] + "\"\n"
            "            Static DynamicText " + keys[item] + " 112 24 \"\"\n";
    children += "            Static DynamicText boxMsg5 96 24 \"Done\"\n"
                "            Static Text s_hint 240 24 \"Return, then the new key\"\n"
                "            s_title 0 100\n"
                "            titleMsg2 0 70\n";
    for (int item = 0; item < 4; ++item) {
        const std::string y = std::to_string(40 - item * 26);
        children += "            boxMsg" + std::to_string(item + 1) + " -56 " + y + "\n"
            "            " + keys[item] + " 60 " + y + "\n";
    }
    children += "            boxMsg5 -56 -70\n"
                "            s_hint 0 -102\n";
    return ScreenPage("A keyboard player's four direction keys: Return on one, then the key; Return on Done goes back.",
        "ConfigureKeysFrame", "configurekeysFrame", "", "",
        "        Frame SetupRows configurekeysOptions {\n"
        "          Attr AllowSelect\n"
        "          Size 256 256\n"
        "          Children {\n" +
            children +
            "          }\n"
            "        }\n"
            "        configurekeysOptions 0 0\n");
}

void WriteOptionsPages(const std::string& root)
{
    InstallGen::WriteFile(root, "assets/Ui/avoptions.ui", AVOptionsPage());
    InstallGen::WriteFile(root, "assets/Ui/controloptions.ui", ControlOptionsPage());
    InstallGen::WriteFile(root, "assets/Ui/configurekeys.ui", ConfigureKeysPage());
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(61, "options pages", &WriteOptionsPages);

} // namespace
