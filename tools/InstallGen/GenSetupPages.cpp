// The pages a game is set up on after its menu: the story's and this machine's join pages with
// their character rows, the world choice of the adventure and the head-to-head set-up.
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/UiPages.h"

#include <string>
#include <vector>

namespace {

using InstallGen::ButtonColumn;
using InstallGen::ScreenPage;

// The character rows a join page's screen fills.
constexpr int PLACES = 4;
// Beyond the screen's right edge, 320 units from the middle, with room for a row's pictures.
constexpr int OFF_SCREEN = 1000;

// An option row of class rowClass named name at (x, y): a label when given, the left arrow, the
// text widget showing first and the right arrow.
// An unselectable row is never focused: the arrows pass it by. The text the row cycles is drawn
// every frame, over the captured background.
std::string OptionRow(const std::string& rowClass, const std::string& name, const std::string& textName,
    const std::string& first, const int x, const int y, const std::string& label = std::string(),
    const bool selectable = true)
{
    const bool labelled = !label.empty();
    const int width = labelled ? 240 : 160;
    const int left = labelled ? -26 : -66;
    const int text = labelled ? 40 : 0;
    const int right = labelled ? 106 : 66;
    return "        " + rowClass + " Row " + name + " {\n"
        "          Attr " + (selectable ? "AllowSelect " : "") + "LeftRight\n"
        "          Size " + std::to_string(width) + " 24\n"
        "          Children {\n" +
        (labelled ? "            Static Text s_label 76 24 \"" + label + "\"\n" : std::string()) +
        "            PushButton Arrow btnLeft 24 24 \"<\"\n"
        "            Static DynamicText " + textName + " 104 24 \"" + first + "\"\n"
        "            PushButton Arrow btnRight 24 24 \">\"\n" +
        (labelled ? "            s_label -80 0\n" : std::string()) +
        "            btnLeft " + std::to_string(left) + " 0\n"
        "            " + textName + " " + std::to_string(text) + " 0\n"
        "            btnRight " + std::to_string(right) + " 0\n"
        "          }\n"
        "        }\n"
        "        " + name + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A button of the set-up pages with its link when given.
std::string Button(const std::string& style, const std::string& name, const std::string& text, const int width,
    const int height, const int x, const int y, const std::string& link = std::string())
{
    return "        PushButton " + style + " " + name + " " + std::to_string(width) + " " + std::to_string(height) +
        " \"" + text + "\"\n" + (link.empty() ? std::string() : "        Link " + name + " \"" + link + "\"\n") +
        "        " + name + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The frame that holds a page's rows and buttons, as large as the page and at its middle, so
// that the pictures the screens place beside the rows stand where the rows do.
std::string RowsFrame(const std::string& name, const std::string& style, const std::string& title,
    const std::string& children)
{
    return "        Frame " + style + " " + name + " {\n"
        "          Attr AllowSelect\n"
        "          Size 256 256\n"
        "          Children {\n"
        "            Static Title s_title \"" + title + "\"\n" +
        children +
        "            s_title 0 100\n"
        "          }\n"
        "        }\n"
        "        " + name + " 0 0\n";
}

// The join page of screenClass: rows character rows showing first, then the way on and back.
std::string JoinPage(const std::string& comment, const std::string& screenClass, const std::string& frameName,
    const std::string& title, const int rows, const std::string& first, const std::string& onName,
    const std::string& onText, const std::string& onLink, const std::string& back)
{
    std::string children;
    const int top = rows == 1 ? 34 : 62;
    for (int row = 1; row <= rows; ++row)
        children += OptionRow("CharacterSelectFrame", "characterSettings" + std::to_string(row),
            "characterOption" + std::to_string(row), first, 28, top - (row - 1) * 28);
    // A page of fewer rows still holds the screen's four: the places the computer plays stand
    // off the screen, unselectable, where neither they nor their pictures are drawn, and the
    // fourth makes the page's large pictures, which stand beside the page.
    for (int row = rows + 1; row <= PLACES; ++row)
        children += OptionRow("CharacterSelectFrame", "characterSettings" + std::to_string(row),
            "characterOption" + std::to_string(row), first, OFF_SCREEN, top - (row - 1) * 28, "", false);
    const int below = top - (rows - 1) * 28;
    children += Button("MenuButton", onName, onText, 176, 32, 0, below - 36, onLink);
    children += Button("MenuButton", "btnExit", "Back", 176, 32, 0, below - 74, back);
    return ScreenPage(comment, screenClass, frameName, "", "", RowsFrame("characterSelectSettings", "Options", title, children));
}

std::string WorldSelectPage()
{
    const std::string row = "        Frame Inside levelSelectSettingsFrame {\n"
        "          Attr AllowSelect\n"
        "          Size 240 32\n"
        "          Children {\n" +
        OptionRow("WorldSelectTypeFrame", "levelSelectSettings", "levelOption", "Forest", 0, 0, "World") +
        "          }\n"
        "        }\n"
        "        levelSelectSettingsFrame 0 30\n";
    return ScreenPage("The world an adventure starts in.", "WorldSelectFrame", "worldselectFrame", "World",
        "Left and Right choose", row +
            ButtonColumn("menuOptions", -52,
                { { "btnStartGame", "Start", "" }, { "btnExit", "Back", "mainmenu.ui" } }));
}

std::string GameSetupPage()
{
    const char* const labels[] = { "Game", "Games", "Map 1", "Map 2", "Map 3", "Map 4", "Map 5" };
    const char* const rows[] = { "gametype", "numgames", "map1", "map2", "map3", "map4", "map5" };
    const char* const firsts[] = { "Normal", "1", "RANDOM", "RANDOM", "RANDOM", "RANDOM", "RANDOM" };
    std::string children;
    for (int i = 0; i < 7; ++i)
        children += OptionRow("GameSetupTypeFrame", std::string(rows[i]) + "Settings", std::string(rows[i]) + "Option",
            firsts[i], 0, 70 - i * 26, labels[i]);
    children += Button("Wide", "btnStartGame", "Start", 96, 24, -52, -114);
    children += Button("Wide", "btnExit", "Back", 96, 24, 52, -114, "mainmenu.ui");
    return ScreenPage("The head-to-head match's game type, number of games and maps.", "GameSetupFrame",
        "gameSetupFrame", "", "", RowsFrame("gamesetupSelectSettings", "SetupRows", "Head to Head", children));
}

void WriteSetupPages(const std::string& root)
{
    InstallGen::WriteFile(root, "assets/Ui/storyjoin.ui",
        JoinPage("The story's character choice; Continue goes to the map.", "StoryJoinFrame", "storyJoinFrame",
            "Story", 1, "RANDOM", "btnContinue", "Continue", "mapscreen.ui", "mainmenu.ui"));
    InstallGen::WriteFile(root, "assets/Ui/adventurejoin.ui",
        JoinPage("The players' characters of an adventure on this machine; Continue chooses the world.",
            "MultiplayerJoinFrame", "multiplayerJoinFrame", "Players", 4, "CPU", "btnContinue", "Continue",
            "worldselect.ui", "multiadventure.ui"));
    InstallGen::WriteFile(root, "assets/Ui/headtoheadjoin.ui",
        JoinPage("The players' characters of a head-to-head match on this machine; Continue sets it up.",
            "MultiplayerJoinFrame", "multiplayerJoinFrame", "Players", 4, "CPU", "btnContinue", "Continue",
            "gamesetup.ui", "headtohead.ui"));
    InstallGen::WriteFile(root, "assets/Ui/worldselect.ui", WorldSelectPage());
    InstallGen::WriteFile(root, "assets/Ui/gamesetup.ui", GameSetupPage());
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(61, "setup pages", &WriteSetupPages);

} // namespace
