// The pieces the front end's page files are written from: the framed page round a screen's
// frame, and a column of buttons with their links.
#pragma once
#include <string>
#include <vector>

namespace InstallGen {

// The page's screen frame: screenClass named frameName, holding a title at the top, a line
// under it (each only when given) and then the children (widgets, links and their positions).
// The screen's frame is the page, 256 units square with the page's picture; the top frame
// round it covers the whole screen, so that the pictures the screens add to it show wherever
// they stand, beside the page too, and the page stands at depth 200, behind those pictures
// (the one shown at depth 90, the others at 100), so that they show on the page as well.
inline std::string ScreenPage(const std::string& comment, const std::string& screenClass, const std::string& frameName,
    const std::string& title, const std::string& line, const std::string& children)
{
    return "// " + comment + "\n"
        "Frame Inside pf_ROOT {\n"
        "  Attr AllowSelect\n"
        "  Size 640 480\n"
        "  Children {\n"
        "    " + screenClass + " Page " + frameName + " {\n"
        "      Attr AllowSelect\n"
        "      Size 256 256\n"
        "      Children {\n" +
        (title.empty() ? std::string() : "        Static Title s_title \"" + title + "\"\n") +
        (line.empty() ? std::string() : "        Static Text s_line 240 24 \"" + line + "\"\n") +
        children +
        (title.empty() ? std::string() : "        s_title 0 100\n") +
        (line.empty() ? std::string() : "        s_line 0 70\n") +
        "      }\n"
        "    }\n"
        "    " + frameName + " 0 0 200\n"
        "  }\n"
        "}\n"
        "pf_ROOT 0 0\n";
}

// One button of a column: its name, its text and the page its link opens (none when empty).
struct MenuButton {
    std::string myName;
    std::string myText;
    std::string myLink;
};

// How a column's buttons look: their style, the column frame's style (whose focus outlines
// them), their height and the distance between their middles.
struct ColumnLook {
    const char* myButtonStyle;
    const char* myFrameStyle;
    int myHeight;
    int mySpacing;
};
constexpr ColumnLook MENU_COLUMN { "MenuButton", "Options", 32, 40 };
// For a page with more buttons than the menu column fits.
constexpr ColumnLook COMPACT_COLUMN { "CompactButton", "CompactOptions", 26, 30 };

// The buttons one under another in a frame named name whose middle is at y; the arrows move
// the focus along them.
inline std::string ButtonColumn(const std::string& name, const int y, const std::vector<MenuButton>& buttons,
    const ColumnLook& look = MENU_COLUMN)
{
    const int height = static_cast<int>(buttons.size()) * look.mySpacing;
    std::string text = "        Frame " + std::string(look.myFrameStyle) + " " + name + " {\n"
        "          Attr AllowSelect\n"
        "          Size 176 " + std::to_string(height) + "\n"
        "          Children {\n";
    for (const MenuButton& button : buttons)
        text += "            PushButton " + std::string(look.myButtonStyle) + " " + button.myName + " 176 " +
            std::to_string(look.myHeight) + " \"" + button.myText + "\"\n";
    for (const MenuButton& button : buttons)
        if (!button.myLink.empty())
            text += "            Link " + button.myName + " \"" + button.myLink + "\"\n";
    int at = height / 2 - look.mySpacing / 2;
    for (const MenuButton& button : buttons) {
        text += "            " + button.myName + " 0 " + std::to_string(at) + "\n";
        at -= look.mySpacing;
    }
    return text + "          }\n"
        "        }\n"
        "        " + name + " 0 " + std::to_string(y) + "\n";
}

} // namespace InstallGen
