// The launch words' player counts and the launches that are refused.
#include "Code/Session/LaunchWords.h"

#include "Technology/Code/Base/Os/CommandLine.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The refusal cases for counts and arrangements compare the whole text with this, so a change of
// wording in CheckLaunchWords must be repeated here.
const char* const FORM = "the launch words are: <level> <players 1-4> [<human players 0 to players; empty for all>] "
                         "[local|networked|client|server]";

// A folder with one level that loads, Castle/Level1, and one without visual files, Castle/Level9.
class LaunchWords : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so myFolder already exists when the levels
    // are written into it.
    LaunchWords()
    {
        myFolder.Write("assets/Levels/Castle/Level1/Land.visual", "visual {}\n");
        myFolder.Write("assets/Levels/Castle/Level9/LevelPrefs.txt", "\n");
        // This level has a .visual file but lies beside assets, not under it. A climbing path that
        // reaches it would pass a check for the file alone, so its refusal has to come from where
        // the folder lies.
        myFolder.Write("outside/Level1/Land.visual", "visual {}\n");
    }
    // The command line is process-wide, so it is emptied to keep one test's words from reaching
    // the next.
    ~LaunchWords() override { CommandLine::Set(""); }

    Support::TempDir myFolder;
    // Must stay declared after myFolder: it is built from that folder's path, and reverse
    // destruction order ends it before the folder goes.
    Support::CurrentDir myInside { myFolder.Path() };
};

TEST_F(LaunchWords, CountsAreOneDigitEachAndAnEmptyHumansWordMeansEveryPlayer)
{
    // For a refused line the expected counts are 0 and 0, so a failed read must not leave a
    // half-read result behind.
    struct Case {
        const char* myLine;
        bool myGood;
        int32_t myPlayers;
        int32_t myHumans;
    };
    // Words are split at single spaces, so "3  local" has an empty humans word and gives 3 humans,
    // while an explicit 0 in "2 0 local" stays 0. In "2 local" the word local stands in the humans
    // place and is refused as a count.
    const Case cases[] = {
        { "Castle/Level1 1", true, 1, 1 },
        { "Castle/Level1 3", true, 3, 3 },
        { "Castle/Level1 4 4", true, 4, 4 },
        { "Castle/Level1 2 0 local", true, 2, 0 },
        { "Castle/Level1 3  local", true, 3, 3 },
        { "Castle/Level1", false, 0, 0 },
        { "Castle/Level1 0", false, 0, 0 },
        { "Castle/Level1 5", false, 0, 0 },
        // Only the first character was read once: "12" was one player, "4x 1y" four with one human.
        { "Castle/Level1 12", false, 0, 0 },
        { "Castle/Level1 4x 1y", false, 0, 0 },
        { "Castle/Level1 4 1y", false, 0, 0 },
        // 'a' - '0' would be 49 players, '!' - '0' a negative count.
        { "Castle/Level1 a", false, 0, 0 },
        { "Castle/Level1 ! 1", false, 0, 0 },
        { "Castle/Level1 2 3", false, 0, 0 },
        { "Castle/Level1 2 -", false, 0, 0 },
        { "Castle/Level1 2 local", false, 0, 0 },
    };
    for (const Case& c : cases) {
        CommandLine::Set(c.myLine);
        // A new object per case keeps the counts of an accepted line from showing up in the next
        // refused one.
        LaunchCounts counts;
        EXPECT_EQ(ReadLaunchCounts(counts), c.myGood) << c.myLine;
        EXPECT_EQ(counts.myPlayers, c.myPlayers) << c.myLine;
        EXPECT_EQ(counts.myHumans, c.myHumans) << c.myLine;
        EXPECT_EQ(CheckLaunchWords(true), c.myGood ? "" : FORM) << c.myLine;
    }
}

TEST_F(LaunchWords, OnlyTheKnownArrangementsAndNoFurtherWordsAreTaken)
{
    struct Case {
        const char* myLine;
        bool myKnown;
        bool myNeedsNode;
    };
    // The arrangement is matched by case, so "Local" is unknown. In "2 1  local" the empty word
    // takes the arrangement's place and local becomes a further word, which is refused.
    const Case cases[] = {
        { "Castle/Level1 2 1", true, false },
        { "Castle/Level1 2 1 local", true, false },
        { "Castle/Level1 2 1 networked", true, true },
        { "Castle/Level1 2 1 client", true, true },
        { "Castle/Level1 2 1 server", true, true },
        { "Castle/Level1 2 1 bogus", false, false },
        { "Castle/Level1 2 1 Local", false, false },
        { "Castle/Level1 2 1 local more", false, false },
        { "Castle/Level1 2 1  local", false, false },
    };
    for (const Case& c : cases) {
        CommandLine::Set(c.myLine);
        EXPECT_EQ(LaunchArrangementIsKnown(), c.myKnown) << c.myLine;
        EXPECT_EQ(LaunchNeedsNode(), c.myNeedsNode) << c.myLine;
        EXPECT_EQ(CheckLaunchWords(true), c.myKnown ? "" : FORM) << c.myLine;
        // Without nodes a line can fail for two reasons with different texts, so only emptiness is
        // compared here. The node text is checked once, below the loop.
        EXPECT_EQ(CheckLaunchWords(false).empty(), c.myKnown && !c.myNeedsNode) << c.myLine;
    }
    CommandLine::Set("Castle/Level1 2 1 client");
    EXPECT_EQ(CheckLaunchWords(false), "this build has no network nodes: launch \"client\" cannot start.");
}

TEST_F(LaunchWords, ALevelThatCannotLoadIsRefusedWithOneLine)
{
    struct Case {
        const char* myLine;
        const char* myRefusal;
    };
    // Castle/Level9 exists as a folder, which shows that existence alone is not enough. The
    // refusals quote the level without its mark, and " 4 1" begins with a space, so its first word
    // is empty.
    const Case cases[] = {
        { "Castle/Level1 4 1", "" },
        // The type marks come off before the folder is looked for.
        { "*Castle/Level1 4 1", "" },
        { "%Castle/Level1 1", "" },
        { "Castle/Level9 4 1", "there is no level \"Castle/Level9\": assets/Levels/Castle/Level9 holds no .visual file." },
        { "NoSuchWorld/Level1 4 1",
            "there is no level \"NoSuchWorld/Level1\": assets/Levels/NoSuchWorld/Level1 holds no .visual file." },
        { "&NoSuchWorld/Level1 4 1",
            "there is no level \"NoSuchWorld/Level1\": assets/Levels/NoSuchWorld/Level1 holds no .visual file." },
        { " 4 1", "the first launch word names no level: give a folder under assets/Levels, such as Castle/Level1." },
        { "* 4 1", "the first launch word names no level: give a folder under assets/Levels, such as Castle/Level1." },
        { "Castle/../../../outside/Level1 4 1", "the level \"Castle/../../../outside/Level1\" does not lie inside assets/Levels." },
        // The mark comes off first: what is left must not climb out either.
        { "*../../outside/Level1 4 1", "the level \"../../outside/Level1\" does not lie inside assets/Levels." },
        { "Castle/..\\..\\..\\outside/Level1 4 1",
            "the level \"Castle/..\\..\\..\\outside/Level1\" does not lie inside assets/Levels." },
        { "*/tmp/Level1 4 1", "the level \"/tmp/Level1\" does not lie inside assets/Levels." },
    };
    for (const Case& c : cases) {
        CommandLine::Set(c.myLine);
        EXPECT_EQ(CheckLaunchWords(true), c.myRefusal) << c.myLine;
    }
}

TEST_F(LaunchWords, NoLaunchIsNeverRefused)
{
    // False is the stricter argument, as it also refuses launches that need nodes; even so, an
    // empty line or one that starts with "!" passes.
    for (const char* line : { "", "!", "! a server" }) {
        CommandLine::Set(line);
        EXPECT_EQ(CheckLaunchWords(false), "") << line;
    }
}

} // namespace
