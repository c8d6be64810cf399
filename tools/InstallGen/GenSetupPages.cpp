// The pages a game is set up on after its menu: the story's and this machine's join pages with
// their character rows, the world choice of the adventure and the head-to-head set-up.
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/UiPages.h"

#include <string>
#include <vector>

namespace {

using InstallGen::ButtonColumn;
using InstallGen::GameSetupPage;
using InstallGen::JoinPage;
using InstallGen::OptionRow;
using InstallGen::ScreenPage;

// Writes five pages that link to one another by file name: the adventure and head-to-head join
// pages each lead on to a page written here, so renaming one means changing its link as well. Only
// the world choice is put together in this code, with its selector in a frame of its own above the
// buttons; the others come whole from the shared page builders.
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
    // Start is given an empty link where Back names its page, so the text passed here sets no
    // target for Start.
    return ScreenPage("The world an adventure starts in.", "WorldSelectFrame", "worldselectFrame", "World",
        "Left and Right choose", row +
            ButtonColumn("menuOptions", -52,
                { { "btnStartGame", "Start", "" }, { "btnExit", "Back", "mainmenu.ui" } }));
}

void WriteSetupPages(const std::string& root)
{
    InstallGen::WriteFile(root, "assets/Ui/storyjoin.ui",
        JoinPage("The story's character choice; Continue goes to the map.", "StoryJoinFrame", "storyJoinFrame",
            "Story", 1, "RANDOM", "btnContinue", "Continue", "mapscreen.ui", "mainmenu.ui"));
    // Uses the same frame names as the head-to-head page below; the description and the two links
    // tell them apart, here worldselect.ui and multiadventure.ui.
    InstallGen::WriteFile(root, "assets/Ui/adventurejoin.ui",
        JoinPage("The players' characters of an adventure on this machine; Continue chooses the world.",
            "MultiplayerJoinFrame", "multiplayerJoinFrame", "Players", 4, "CPU", "btnContinue", "Continue",
            "worldselect.ui", "multiadventure.ui"));
    InstallGen::WriteFile(root, "assets/Ui/headtoheadjoin.ui",
        JoinPage("The players' characters of a head-to-head match on this machine; Continue sets it up.",
            "MultiplayerJoinFrame", "multiplayerJoinFrame", "Players", 4, "CPU", "btnContinue", "Continue",
            "gamesetup.ui", "headtohead.ui"));
    // Has to keep the name that the adventure's Continue link uses.
    InstallGen::WriteFile(root, "assets/Ui/worldselect.ui", WorldSelectPage());
    InstallGen::WriteFile(root, "assets/Ui/gamesetup.ui", GameSetupPage("mainmenu.ui"));
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(61, "setup pages", &WriteSetupPages);

} // namespace
