// The pieces the front end's page files are written from: the framed page round a screen's
// frame, columns of buttons with their links, option rows and the pages built of them.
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

// The character rows a join page's screen fills.
inline constexpr int PLACES = 4;
// Beyond the screen's right edge, 320 units from the middle, with room for a row's pictures.
inline constexpr int OFF_SCREEN = 1000;

// An option row of class rowClass named name at (x, y): a label when given, the left arrow, the
// text widget showing first and the right arrow.
// An unselectable row is never focused: the arrows pass it by. The text the row cycles is drawn
// every frame, over the captured background.
inline std::string OptionRow(const std::string& rowClass, const std::string& name, const std::string& textName,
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
inline std::string Button(const std::string& style, const std::string& name, const std::string& text, const int width,
    const int height, const int x, const int y, const std::string& link = std::string())
{
    return "        PushButton " + style + " " + name + " " + std::to_string(width) + " " + std::to_string(height) +
        " \"" + text + "\"\n" + (link.empty() ? std::string() : "        Link " + name + " \"" + link + "\"\n") +
        "        " + name + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The frame that holds a page's rows and buttons, as large as the page and at its middle, so
// that the pictures the screens place beside the rows stand where the rows do.
inline std::string RowsFrame(const std::string& name, const std::string& style, const std::string& title,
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
inline std::string JoinPage(const std::string& comment, const std::string& screenClass, const std::string& frameName,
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

// The head-to-head set-up: game type, number of games, five maps; back links the way back.
inline std::string GameSetupPage(const std::string& back)
{
    const char* const labels[] = { "Game", "Games", "Map 1", "Map 2", "Map 3", "Map 4", "Map 5" };
    const char* const rows[] = { "gametype", "numgames", "map1", "map2", "map3", "map4", "map5" };
    const char* const firsts[] = { "Normal", "1", "RANDOM", "RANDOM", "RANDOM", "RANDOM", "RANDOM" };
    std::string children;
    for (int i = 0; i < 7; ++i)
        children += OptionRow("GameSetupTypeFrame", std::string(rows[i]) + "Settings", std::string(rows[i]) + "Option",
            firsts[i], 0, 70 - i * 26, labels[i]);
    children += Button("Wide", "btnStartGame", "Start", 96, 24, -52, -114);
    children += Button("Wide", "btnExit", "Back", 96, 24, 52, -114, back);
    return ScreenPage("The head-to-head match's game type, number of games and maps.", "GameSetupFrame",
        "gameSetupFrame", "", "", RowsFrame("gamesetupSelectSettings", "SetupRows", "Head to Head", children));
}

} // namespace InstallGen
