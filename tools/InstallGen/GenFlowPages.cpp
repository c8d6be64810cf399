// The plain quit page that Escape opens in the front end: how to quit, and a way back that an
// arrow key picks (nothing has the focus on a new page) and Return follows.
#include "tools/InstallGen/InstallGen.h"

#include <string>

namespace {

const std::string QUIT_PAGE =
    "// The quit page: the screens replace it.\n"
    "Frame Menu pf_ROOT {\n"
    "  Attr AllowSelect\n"
    "  Size 256 256\n"
    "  Children {\n"
    "    Static Title s_title \"Quit\"\n"
    "    Static Text s_note 240 40 \"Return chooses, the arrows move.\"\n"
    "    Static Text s_line 240 40 \"Alt+F4 or closing the window quits.\"\n"
    "    PushButton Button b_back 128 32 \"Back\"\n"
    "    Link b_back \"mainmenu.ui\"\n"
    "    s_title 0 90\n"
    "    s_note 0 50\n"
    "    s_line 0 10\n"
    "    b_back 0 -60\n"
    "  }\n"
    "}\n"
    "pf_ROOT 0 0\n";

void WriteFlowPages(const std::string& root) { InstallGen::WriteFile(root, "assets/Ui/quit.ui", QUIT_PAGE); }

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(60, "flow pages", &WriteFlowPages);

} // namespace
