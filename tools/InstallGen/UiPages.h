// The pieces the front end's page files are written from: the framed page round a screen's
// frame, and a column of buttons with their links.
#pragma once
#include <string>
#include <vector>

namespace InstallGen {

// The page's screen frame: screenClass named frameName, holding a title at the top, a line
// under it (each only when given) and then the children (widgets, links and their positions).
inline std::string ScreenPage(const std::string& comment, const std::string& screenClass, const std::string& frameName,
    const std::string& title, const std::string& line, const std::string& children)
{
    return "// " + comment + "\n"
        "Frame Page pf_ROOT {\n"
        "  Attr AllowSelect\n"
        "  Size 256 256\n"
        "  Children {\n"
        "    " + screenClass + " Inside " + frameName + " {\n"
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
        "    " + frameName + " 0 0\n"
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

// The buttons one under another in a frame named name whose middle is at y, 40 units apart;
// the arrows move the focus along them.
inline std::string ButtonColumn(const std::string& name, const int y, const std::vector<MenuButton>& buttons)
{
    const int height = static_cast<int>(buttons.size()) * 40;
    std::string text = "        Frame Options " + name + " {\n"
        "          Attr AllowSelect\n"
        "          Size 176 " + std::to_string(height) + "\n"
        "          Children {\n";
    for (const MenuButton& button : buttons)
        text += "            PushButton MenuButton " + button.myName + " 176 32 \"" + button.myText + "\"\n";
    for (const MenuButton& button : buttons)
        if (!button.myLink.empty())
            text += "            Link " + button.myName + " \"" + button.myLink + "\"\n";
    int at = height / 2 - 20;
    for (const MenuButton& button : buttons) {
        text += "            " + button.myName + " 0 " + std::to_string(at) + "\n";
        at -= 40;
    }
    return text + "          }\n"
        "        }\n"
        "        " + name + " 0 " + std::to_string(y) + "\n";
}

} // namespace InstallGen
