// The launch words' player counts and the launches that are refused.
#include "Code/Session/LaunchWords.h"

#include "Technology/Code/Base/Os/CommandLine.h"

#include <gtest/gtest.h>

namespace {

const char* const FORM = "the launch words are: <any word but !> <players 1-4> [<human players 0 to players>] "
                         "[local|networked|client|server]";

TEST(LaunchWords, CountsFromTheFirstCharactersOfWordsOneAndTwo)
{
    struct Case {
        const char* myLine;
        bool myGood;
        int32_t myPlayers;
        int32_t myHumans;
    };
    const Case cases[] = {
        { "go 1", true, 1, -1 },
        { "go 4 4", true, 4, 4 },
        { "go 2 0 local", true, 2, 0 },
        { "go 3x 1y", true, 3, 1 },
        { "go", false, 0, -1 },
        { "go 0", false, 0, -1 },
        { "go 5", false, 0, -1 },
        // 'a' - '0' would be 49 players, '!' - '0' a negative count.
        { "go a", false, 0, -1 },
        { "go ! 1", false, 0, -1 },
        { "go 2 3", false, 0, -1 },
        { "go 2 -", false, 0, -1 },
        { "go 2 local", false, 0, -1 },
    };
    for (const Case& c : cases) {
        CommandLine::Set(c.myLine);
        LaunchCounts counts;
        EXPECT_EQ(ReadLaunchCounts(counts), c.myGood) << c.myLine;
        EXPECT_EQ(counts.myPlayers, c.myPlayers) << c.myLine;
        EXPECT_EQ(counts.myHumans, c.myHumans) << c.myLine;
        EXPECT_EQ(CheckLaunchWords(true), c.myGood ? "" : FORM) << c.myLine;
    }
    CommandLine::Set("");
}

TEST(LaunchWords, ALaunchThatNeedsANodeIsRefusedWithoutNodes)
{
    struct Case {
        const char* myLine;
        bool myNeedsNode;
    };
    const Case cases[] = {
        { "go 2 1", false },
        { "go 2 1 local", false },
        { "go 2 1 networked", true },
        { "go 2 1 client", true },
        { "go 2 1 server", true },
    };
    for (const Case& c : cases) {
        CommandLine::Set(c.myLine);
        EXPECT_EQ(LaunchNeedsNode(), c.myNeedsNode) << c.myLine;
        EXPECT_EQ(CheckLaunchWords(true), "") << c.myLine;
        EXPECT_EQ(CheckLaunchWords(false).empty(), !c.myNeedsNode) << c.myLine;
    }
    CommandLine::Set("go 2 1 client");
    EXPECT_EQ(CheckLaunchWords(false), "this build has no network nodes: launch \"client\" cannot start.");
    CommandLine::Set("");
}

TEST(LaunchWords, NoLaunchIsNeverRefused)
{
    for (const char* line : { "", "!", "! a server" }) {
        CommandLine::Set(line);
        EXPECT_EQ(CheckLaunchWords(false), "") << line;
    }
}

} // namespace
