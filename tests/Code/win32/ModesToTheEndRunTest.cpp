// The whole program in this process, on both devices, played from its main menu to each game's
// end by keys put into SDL's queue as a player would, every level a timed one of a second: a
// head-to-head match of three rounds runs round after round to its totals and back to the main
// menu, drawn on the start-up blue again; an adventure of two players on this machine finishes
// its first level and goes on to the next. The quit page then ends the run.
#include "tests/Code/win32/MenuRun.h"
#include "tests/Code/win32/OverlayTexts.h"
#include "tests/Code/win32/ProgramRun.h"

#include "Code/Shell/ShellFlags.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/win32/FrameShot.h"
#include "Code/win32/WinMain.h"
#include "Platform/Win32/WinSingleInstance.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Vandrel/Display.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

namespace {

using namespace ProgramRun;

bool AnyStartsWith(const std::vector<std::string>& texts, const std::string& start)
{
    return std::any_of(texts.begin(), texts.end(), [&start](const std::string& text) { return text.rfind(start, 0) == 0; });
}

// The game as one of its levels or rounds is over, or plays.
struct Finished {
    int32_t myRound = -1;
    int32_t myRoundCount = -1;
    int32_t myLevel = -1;
    std::string myLevelPath;
    std::vector<std::string> myTexts;
};

class ModesToTheEndRun : public MenuRunTest {
protected:
    ModesToTheEndRun()
    {
        myInstallation.SetLine(PREFERENCES, "float STATE_SECONDS is", "float STATE_SECONDS is 0.5");
        MakeEveryLevelShortAndTimed();
    }

    // Every level is won against a clock of one second, whatever its own keys make it.
    void MakeEveryLevelShortAndTimed() const
    {
        namespace fs = std::filesystem;
        myInstallation.SetLine("Config/LevelPrefsDefaults.txt", "float LEVEL_TIME is", "float LEVEL_TIME is 1");
        const fs::path levels = fs::path(SORVANTO_INSTALL) / "assets/Levels";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(levels)) {
            if (entry.path().filename() != "LevelPrefs.txt")
                continue;
            const std::string name = fs::relative(entry.path(), SORVANTO_INSTALL).string();
            myInstallation.SetLine(name, "int LEVEL_TYPE", "int LEVEL_TYPE min 0 max 7 is 0");
            if (Support::ReadAll(entry.path().string()).find("float LEVEL_TIME is") != std::string::npos)
                myInstallation.SetLine(name, "float LEVEL_TIME is", "float LEVEL_TIME is 1");
        }
    }

    // Notes the game when a level or round is over.
    std::vector<Action> NoteWhenOver()
    {
        return { { "", "", [this] { Note(); }, "", [] { return InState(ROUND_OVER); } } };
    }
    void Note()
    {
        myFinished.push_back(
            { theGame->myRound, theGame->myRoundCount, theGame->myLevel, theGame->myLevelPath, ShownTexts() });
    }

    // Runs the program from its main menu until it ends; every state entered is kept in turn.
    void Run(const std::vector<Action>& actions) { EXPECT_EQ(RunNotingStates("ModeFrames", actions), ""); }

    std::vector<Finished> myFinished;
};

TEST_P(ModesToTheEndRun, AHeadToHeadOfThreeRoundsPlaysEachRoundThenShowsItsTotalsAndReturnsToTheMainMenu)
{
    const std::vector<Action> actions = Join({
        // Gubbo against the computer on this machine, three games.
        OpenTheHeadToHeadMenu("menu-before"),
        Tap("multiheadtoheadFrame", "btnLocalGame", SDL_SCANCODE_RETURN),
        JoinGubboAlone("multiplayerJoinFrame", "btnContinue"),
        StartThreeGames(),
        NoteWhenOver(),
        { { "", "", [] {}, "", [] { return !InState(ROUND_OVER); } } },
        NoteWhenOver(),
        { { "", "", [] {}, "", [] { return !InState(ROUND_OVER); } } },
        NoteWhenOver(),
        // No key ends the match: the main menu comes back by itself.
        ShootTheMainMenu("menu-after"),
        QuitFromTheMainMenu(),
    });
    Run(actions);
    // Three rounds, each started, introduced, played, over and advanced; the last one's advance
    // goes back to the menu.
    const std::vector<int16_t> round = { ROUND_LEVEL_START, ROUND_LOBBY, ROUND_LEVEL_INTRO, ROUND_PLAYING, ROUND_OVER,
        ROUND_ADVANCE };
    std::vector<int16_t> expected = { ROUND_FRONT_END };
    for (int played = 0; played < 3; ++played)
        expected.insert(expected.end(), round.begin(), round.end());
    expected.insert(expected.end(), { ROUND_BACK_TO_MENU, ROUND_FRONT_END });
    EXPECT_EQ(myStates, expected);
    ASSERT_EQ(myFinished.size(), 3u);
    for (size_t i = 0; i < myFinished.size(); ++i) {
        SCOPED_TRACE(i);
        const Finished& over = myFinished[i];
        EXPECT_EQ(over.myRound, static_cast<int32_t>(i));
        EXPECT_EQ(over.myRoundCount, 3);
        // Every round shows the totals; the last one also congratulates its winner.
        EXPECT_TRUE(AnyStartsWith(over.myTexts, "Round Totals"));
        for (const char* const player : { "Player 1 - Rounds Won : ", "Player 4 - Rounds Won : " })
            EXPECT_TRUE(AnyStartsWith(over.myTexts, player)) << player;
        EXPECT_EQ(AnyStartsWith(over.myTexts, "Congratulations Player"), i == 2);
    }
    ExpectStartUpBlue("menu-before");
    ExpectStartUpBlue("menu-after");
}

TEST_P(ModesToTheEndRun, AnAdventureOfTwoFinishesItsFirstLevelAndGoesOnToTheNext)
{
    const std::vector<Action> actions = Join({
        // Gubbo and Gubbina, the computer in the other places.
        JoinAnAdventureOfTwo(),
        StartTheWorldInHand(),
        NoteWhenOver(),
        // The next level plays; Escape and "Yes" leave it.
        { { "", "", [this] { Note(); }, "", [] { return PlayingLevel(1); } } },
        LeaveByTheQuitQuestion([] { return PlayingLevel(1); }),
        QuitFromTheMainMenu(),
    });
    Run(actions);
    ASSERT_EQ(myFinished.size(), 2u);
    EXPECT_EQ(myFinished[0].myLevel, 0);
    EXPECT_EQ(myFinished[0].myLevelPath, "SwampForest/Level1");
    // The level's points by place.
    EXPECT_TRUE(AnyStartsWith(myFinished[0].myTexts, "Points Awarded"));
    EXPECT_TRUE(AnyStartsWith(myFinished[0].myTexts, "1st. Player "));
    // The level table's second entry, "Forest - L2".
    EXPECT_EQ(myFinished[1].myLevel, 1);
    EXPECT_EQ(myFinished[1].myLevelPath, "SwampForest/Level2");
    // The first level at a world's start opens with the map; the second, within the world, with
    // the loading picture (the start state stays while it shows).
    const std::vector<int16_t> expected = { ROUND_FRONT_END, ROUND_LEVEL_START, ROUND_WORLD_MAP, ROUND_LEVEL_START,
        ROUND_LOBBY, ROUND_LEVEL_INTRO, ROUND_PLAYING, ROUND_OVER, ROUND_ADVANCE, ROUND_LEVEL_START, ROUND_LOBBY,
        ROUND_LEVEL_INTRO, ROUND_PLAYING, ROUND_QUIT_QUESTION, ROUND_BACK_TO_MENU, ROUND_FRONT_END };
    EXPECT_EQ(myStates, expected);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ModesToTheEndRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hardware" : "Software"; });

} // namespace
