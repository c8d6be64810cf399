// The menus a game is chosen on: the main menu and the head-to-head and adventure menus.
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/UiPages.h"

namespace {

using InstallGen::ButtonColumn;
using InstallGen::MenuButton;
using InstallGen::ScreenPage;

constexpr const char* MOVE_LINE = "Arrows move, Return chooses";

// The main menu's column holds the three games, the tables, the credits, the options and
// quitting: compact buttons one on another, under the title, with the line under them.
constexpr InstallGen::ColumnLook MAIN_COLUMN { "CompactButton", "CompactOptions", 26, 26 };

std::string MainMenu()
{
    return ScreenPage("The main menu: the story, the adventure, head-to-head, the high scores, the credits, the "
                      "options and quitting.",
        "MainMenuFrame", "menuFrame", "Sorvanto", "",
        ButtonColumn("menuOptions", -10,
            { { "btnStory", "Story", "storyjoin.ui" }, { "btnMultiAdv", "Adventure", "multiadventure.ui" },
                { "btnHeadToHead", "Head to Head", "headtohead.ui" },
                { "btnHighScores", "High Scores", "highscore.ui" }, { "btnCredits", "Credits", "credits.ui" },
                { "btnOptions", "Options", "avoptions.ui" }, { "btnQuit", "Quit", "quit.ui" } },
            MAIN_COLUMN) +
            "        Static Text s_line 240 24 \"" + MOVE_LINE + "\"\n"
            "        s_line 0 -116\n");
}

// A mode menu: a game on this machine, one over the network, and the way back.
std::string ModeMenu(const std::string& comment, const std::string& screenClass, const std::string& frameName,
    const std::string& title, const std::string& localJoin, const std::string& networkPage)
{
    return ScreenPage(comment, screenClass, frameName, title, MOVE_LINE,
        ButtonColumn("menuOptions", -20,
            { { "btnLocalGame", "This Machine", localJoin }, { "btnLanGame", "Network", networkPage },
                { "btnExit", "Back", "mainmenu.ui" } }));
}

void WriteMenus(const std::string& root)
{
    InstallGen::WriteFile(root, "assets/Ui/mainmenu.ui", MainMenu());
    InstallGen::WriteFile(root, "assets/Ui/headtohead.ui",
        ModeMenu("Head-to-head matches on this machine or over the network.", "HeadToHeadFrame",
            "multiheadtoheadFrame", "Head to Head", "headtoheadjoin.ui", "networkheadtohead.ui"));
    InstallGen::WriteFile(root, "assets/Ui/multiadventure.ui",
        ModeMenu("The adventure for several players on this machine or over the network.", "MultiAdventureFrame",
            "multiadventureFrame", "Adventure", "adventurejoin.ui", "networkmultiadventure.ui"));
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(61, "menus", &WriteMenus);

} // namespace
