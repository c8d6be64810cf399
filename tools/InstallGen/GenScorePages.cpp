// The high-score pages: the six tables one at a time, and the name entry's grid of 42 keys.
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/UiPages.h"

#include <string>

namespace {

// A text widget named name, width wide, showing text, at (x, y). The screens write and colour
// these texts while the page shows: they are drawn every frame, over the captured background.
std::string Text(const std::string& name, const int width, const std::string& text, const int x, const int y)
{
    return "            Static DynamicText " + name + " " + std::to_string(width) + " 20 \"" + text + "\"\n"
        "            " + name + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The frame of a page's widgets, as large as the page.
std::string Options(const std::string& name, const std::string& style, const std::string& children)
{
    return "        Frame " + style + " " + name + " {\n"
        "          Attr AllowSelect\n"
        "          Size 256 256\n"
        "          Children {\n" +
        children +
        "          }\n"
        "        }\n"
        "        " + name + " 0 0\n";
}

std::string HighScores()
{
    std::string children = Text("titleMsg2", 240, "Hall of Fame", 0, 100) +
        Text("s_line", 240, "Left and Right turn the tables", 0, 76);
    for (int place = 1; place <= 7; ++place) {
        const int y = 70 - place * 22;
        children += Text("nameTxt" + std::to_string(place), 120, "", -56, y);
        children += Text("scoreTxt" + std::to_string(place), 96, "", 68, y);
    }
    children += "            PushButton Wide btnExit 96 24 \"Back\"\n"
                "            Link btnExit \"mainmenu.ui\"\n"
                "            btnExit 0 -114\n";
    return InstallGen::ScreenPage("The high-score tables, one at a time.", "HighScoreFrame", "highscoreFrame", "", "",
        Options("highscoreOptions", "SetupRows", children));
}

std::string HighScoreName()
{
    std::string children = Text("titleMsg1", 240, "", 0, 104) + Text("titleHeading", 240, "", 0, 80);
    for (int position = 1; position <= 9; ++position)
        children += Text("name" + std::to_string(position), 20, "", -96 + (position - 1) * 24, 52);
    const char* const signs[] = { "exclam", "!", "quest", "?", "at", "@", "spc", "Spc", "del", "Del", "end", "End" };
    for (int key = 0; key < 42; ++key) {
        std::string name;
        std::string text;
        if (key < 26) {
            name = text = std::string(1, static_cast<char>('A' + key));
        } else if (key < 36) {
            name = "num" + std::to_string(key - 26);
            text = std::to_string(key - 26);
        } else {
            name = signs[(key - 36) * 2];
            text = signs[(key - 36) * 2 + 1];
        }
        // Seven keys a line, six lines.
        children += Text(name, 32, text, -102 + (key % 7) * 34, 22 - (key / 7) * 26);
    }
    return InstallGen::ScreenPage("The name of a new high score: type it, or choose its keys and End.",
        "HighScoreNameFrame", "highscorenameFrame", "", "", Options("highscorenameOptions", "Inside", children));
}

void WriteScorePages(const std::string& root)
{
    InstallGen::WriteFile(root, "assets/Ui/highscore.ui", HighScores());
    InstallGen::WriteFile(root, "assets/Ui/highscorename.ui", HighScoreName());
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(61, "score pages", &WriteScorePages);

} // namespace
