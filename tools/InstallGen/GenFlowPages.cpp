// The quit page that Escape and the main menu open: whether to leave the program.
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/UiPages.h"

#include <string>

namespace {

void WriteFlowPages(const std::string& root)
{
    InstallGen::WriteFile(root, "assets/Ui/quit.ui",
        InstallGen::ScreenPage("The quit page: yes ends the program, no goes back to the main menu.", "QuitFrame",
            "quitFrame", "Quit", "Do you want to quit?",
            InstallGen::ButtonColumn("quitOptions", -30,
                { { "btnYes", "Yes", "" }, { "btnNo", "No", "mainmenu.ui" } })));
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(60, "flow pages", &WriteFlowPages);

} // namespace
