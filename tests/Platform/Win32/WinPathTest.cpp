// Windows path rules over the Linux file system.
#include "Platform/Win32/WinPath.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

using Platform::Win32::MatchesWildcard;
using Platform::Win32::ResolvePath;

// The whole name must match, not a part of it: "ab" does not take "abc". Case is ignored, '*' may
// stand for nothing, and '?' needs exactly one character, so "a?.txt" refuses "a.txt".
TEST(WinPath, MatchesWildcardsTheWindowsWay)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } const cases[] = {
        { "Mesh_a.x", "*Mesh*.*", true },
        { "myword", "*word*.*", true }, // ".*" also takes names without a dot
        { "wordy.txt", "*word*.*", true },
        { "other.txt", "*word*.*", false },
        { "README", "*.*", true },
        { ".", "*.*", true },
        { "..", "*", true },
        { "FILE.PNG", "*.png", true },
        { "file.pngx", "*.png", false },
        { "a1.txt", "a?.txt", true },
        { "a.txt", "a?.txt", false },
        { "abc", "abc", true },
        { "abc", "ab", false },
        { "", "*", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " against " << c.pattern;
}

// The file is stored as assets/ui/X.UI, and each lookup spells it differently, so every component
// has to be looked up on its own in the folder found before it.
TEST(WinPath, ResolvesComponentsIgnoringCase)
{
    Support::TempDir dir;
    dir.Write("assets/ui/X.UI", "x");
    const std::string root = dir.Path().string();
    EXPECT_EQ(ResolvePath(root + "/assets/Ui/x.ui"), root + "/assets/ui/X.UI");
    // Backslashes count as separators, and the result is written with forward slashes.
    EXPECT_EQ(ResolvePath(root + "\\assets\\UI\\x.ui"), root + "/assets/ui/X.UI");
    EXPECT_EQ(ResolvePath(root + "//assets//Ui/x.ui"), root + "/assets/ui/X.UI");
    // A name that is not there keeps its spelling, in the folder found ignoring case.
    EXPECT_EQ(ResolvePath(root + "/ASSETS/new.txt"), root + "/assets/new.txt");
    // With no folder to search after "missing", the rest is kept as spelled.
    EXPECT_EQ(ResolvePath(root + "/missing/Deeper/x"), root + "/missing/Deeper/x");
}
