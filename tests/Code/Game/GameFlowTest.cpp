// The game flow over fakes: skipped ticks, the round-over wait and what follows it, the continue,
// the lobby's Return, the computer players' characters, the unlock, the host's client check,
// the questions, Escape, the page checks and the menu joystick.
#include "Code/Actors/LevelKeys.h"
#include "Code/Game/GamePreferences.h"
#include "Code/Game/LevelTable.h"
#include "tests/Code/Game/FakeFlow.h"
#include "tests/Code/Game/GameFixture.h"
#include "Common/UI/PC/Keyboard.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Widgets/Static.h"
#include "Technology/Code/Base/Os/CommandLine.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Drives a real Game through its states with FakeFlow as its surroundings and checks the next
// state, the calls made and the fields changed. A test sets the game's fields and the fake's
// inputs, enters a state, runs updates at chosen times and then reads the game and the fake's
// records. Most tests loop over cases with one shared game, so each case has to set again whatever
// an earlier one may have changed. The last three tests use the game's own surroundings and pages
// instead of the fake. All waits count in this duration, which the fixture writes into the
// preferences.
constexpr float DURATION = 3.0f;

// Preferences and the level type are shared by the whole process. The constructor therefore copies
// the four preferences it changes, and the destructor puts them back, or the next test would run
// with this one's durations.
class GameFlowTest : public GameTest {
protected:
    GameFlowTest() : mySavedPreferences(Preferences())
    {
        *Preferences().myStateSeconds = DURATION;
        *Preferences().myQuitAtOnce = false;
        *Preferences().myDebugEndKey = false;
        *Preferences().myPollSeconds = 0.0f;
        auto flow = std::make_unique<FakeFlow>(myGame);
        // The game takes ownership in SetFlowServices, so only a plain pointer is kept for the
        // test; it is valid as long as the game keeps these services.
        myFlow = flow.get();
        myGame.SetFlowServices(std::move(flow));
    }
    ~GameFlowTest() override
    {
        *Preferences().myStateSeconds = mySavedPreferences.myStateSeconds;
        *Preferences().myQuitAtOnce = mySavedPreferences.myQuitAtOnce;
        *Preferences().myDebugEndKey = mySavedPreferences.myDebugEndKey;
        *Preferences().myPollSeconds = mySavedPreferences.myPollSeconds;
        LevelType::Set(LevelType::NONE);
    }

    // Holds the values and not the block: GamePreferences consists of pointers, and a copy of it
    // would show the changed values when they are to be put back.
    struct SavedPreferences {
        explicit SavedPreferences(const GamePreferences& block)
            : myStateSeconds(*block.myStateSeconds), myQuitAtOnce(*block.myQuitAtOnce),
              myDebugEndKey(*block.myDebugEndKey), myPollSeconds(*block.myPollSeconds)
        {
        }
        float myStateSeconds;
        bool myQuitAtOnce;
        bool myDebugEndKey;
        float myPollSeconds;
    };
    static const GamePreferences& Preferences() { return GetGamePreferences(); }

    // Enters the state at the clock's time.
    void Enter(const int16_t state)
    {
        // Written directly and not through RequestState, so entering a state leaves no line in the
        // log that a test compares.
        myGame.myState = state;
        myGame.myStateStart = myFlow->myNow;
    }
    void UpdateAt(const double now)
    {
        // The clock must be set first, since the update reads it for its waits and for the start
        // of a state it moves to.
        myFlow->myNow = now;
        myGame.Update();
    }

    SavedPreferences mySavedPreferences;
    // The base class is built before this member, so the display, the current folder and the
    // start-up pages are there when the game starts.
    Game myGame{ false };
    FakeFlow* myFlow = nullptr;
};

TEST_F(GameFlowTest, SkippedTicksRunNoState)
{
    // Two updates only use up the count; the third is the first to run the state. Running it
    // earlier would close the session and open the menu at once.
    myGame.myFramesToSkip = 2;
    Enter(ROUND_BACK_TO_MENU);
    myGame.Update();
    myGame.Update();
    EXPECT_TRUE(myFlow->myLog.empty());
    EXPECT_EQ(myGame.myState, ROUND_BACK_TO_MENU);
    myGame.Update();
    EXPECT_TRUE(myFlow->Logged("close session"));
    EXPECT_TRUE(myFlow->Logged("open assets/Ui/mainmenu.ui"));
    EXPECT_EQ(myGame.myState, ROUND_FRONT_END);
}

TEST_F(GameFlowTest, ALevelStartsWithTheMapOrTheLoadingPictureOrTheSessionByMode)
{
    // Covers who gets the world map, the loading picture or the session. A story level that starts
    // a world shows the map first. Otherwise the first update only shows the loading picture and
    // keeps the state, and an update with the picture already shown starts the session. A network
    // client at the first level needs no picture: it makes its own level and announces its
    // players.
    struct Case {
        const char* myName;
        int16_t myPlayMode;
        int16_t myHeadToHead;
        int32_t myLevel;
        uint8_t myIsHost;
        uint8_t myMapEnabled;
        uint8_t myLoadingShown;
        int16_t myNext;
        std::vector<std::string> myCalls;
    };
    const Case cases[] = {
        { "story at a world's start", 0, 0, 4, 1, 1, 0, ROUND_WORLD_MAP,
          { "close front end", "players hidden", "open assets/Ui/mapscreen.ui" } },
        { "story within a world", 0, 0, 5, 1, 1, 0, ROUND_LEVEL_START, { "close front end", "loading shown" } },
        { "story, its picture shown", 0, 0, 5, 1, 1, 1, ROUND_LOBBY,
          { "close front end", "start session", "loading hidden" } },
        { "head-to-head on one machine", 1, 1, 0, 1, 1, 0, ROUND_LEVEL_START, { "close front end", "loading shown" } },
        { "network host", 2, 1, 0, 1, 1, 1, ROUND_CONNECTING, { "close front end", "start session", "loading hidden" } },
        { "network client at the first level", 2, 0, 0, 0, 0, 0, ROUND_LOBBY,
          { "close front end", "create client level", "send local players", "loading hidden" } },
        { "network client at a later level", 2, 0, 5, 0, 1, 1, ROUND_CONNECTING,
          { "close front end", "start session", "loading hidden" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        myFlow->myLog.clear();
        myGame.myPlayMode = c.myPlayMode;
        myGame.myHeadToHead = c.myHeadToHead;
        myGame.myLevel = c.myLevel;
        myGame.myRound = 0;
        myGame.myIsHost = c.myIsHost;
        myGame.myMapEnabled = c.myMapEnabled;
        myGame.myMapShown = 0;
        myGame.myLoadingShown = c.myLoadingShown;
        Enter(ROUND_LEVEL_START);
        myGame.Update();
        EXPECT_EQ(myGame.myState, c.myNext);
        // The whole log is compared, so a call too many or in another order fails as well.
        EXPECT_EQ(myFlow->myLog, c.myCalls);
    }
}

TEST_F(GameFlowTest, ANetworkClientSearchesAsksForAdmissionAndTheHostFindsItsOwnServer)
{
    // The state is entered at 0 but starts its session at 1.0, and the wait runs from there: 3.99
    // is still searching, and 1.0 + 3.0 = 4.0 gives up and returns to the front end.
    myFlow->myClientArena = false;
    Enter(ROUND_SEARCHING);
    UpdateAt(1.0);
    EXPECT_TRUE(myFlow->Logged("start session"));
    EXPECT_EQ(myGame.mySearching, 1);
    myFlow->myClientArena = true;
    UpdateAt(3.99);
    EXPECT_EQ(myGame.myState, ROUND_SEARCHING);
    UpdateAt(4.0);
    EXPECT_EQ(myGame.myState, ROUND_FRONT_END);

    myGame.myLocalHumans = 2;
    Enter(ROUND_ASKING_ADMISSION);
    UpdateAt(4.2);
    UpdateAt(4.25);
    UpdateAt(4.3);
    myGame.mySearching = 0;
    UpdateAt(4.4);
    UpdateAt(4.5);
    // Five updates give just two messages, so being polled again does not send a request twice.
    // The second message holds two items and goes out as one.
    const std::vector<std::vector<FlowItem>> sent = { { { 110, {} } }, { { 114, { 2 } }, { 106, { 2 } } } };
    EXPECT_EQ(myFlow->mySent, sent);

    // The host's first poll only starts the clock; from the second on it searches.
    *Preferences().myPollSeconds = 1.0f;
    myFlow->myLog.clear();
    myGame.myIsHost = 1;
    Enter(ROUND_CONNECTING);
    // With one second between polls, 10.0 starts the clock, 10.5 is too early and 11.0 is the
    // second poll, which gives the single search in the log.
    UpdateAt(10.0);
    UpdateAt(10.5);
    UpdateAt(11.0);
    EXPECT_EQ(myFlow->myLog, (std::vector<std::string>{ "clear join", "find Brimvale" }));
    // Once the client node exists and has joined, the state moves on at 11.5, half a second after
    // the last poll and without waiting for the next.
    myFlow->myClientNode = true;
    myFlow->myJoined = true;
    myFlow->mySent.clear();
    UpdateAt(11.5);
    EXPECT_EQ(myGame.myState, ROUND_LOBBY);
    EXPECT_EQ(myFlow->mySent, (std::vector<std::vector<FlowItem>>{ { { 113, {} } } }));
}

TEST_F(GameFlowTest, TheRoundOverWaitAndWhatFollowsDependOnTheModeLevelAndType)
{
    // The waits are in durations of 3 seconds: 3 + 1 = 4 for a head-to-head round or a finished
    // bonus level, 3 * 3 = 9 for the story's last level, and 6 for the other levels here. Level
    // numbers count from 0, so 3 is a world's fourth level and 23 the last one.
    struct Case {
        int16_t myPlayMode;
        int16_t myHeadToHead;
        int32_t myLevel;
        int myType;
        double myWait;
        int16_t myNext;
        int myNextType;
    };
    const Case cases[] = {
        // A head-to-head round: the duration and a second, then the special type stays.
        { 1, 1, 0, LevelType::TIMED, DURATION + 1.0, ROUND_ADVANCE, LevelType::NONE },
        { 1, 1, 0, LevelType::PAINT_A_PELLET, DURATION + 1.0, ROUND_ADVANCE, LevelType::PAINT_A_PELLET },
        // The story's last level: three durations, then it is played again as the wizard's.
        { 0, 0, 23, LevelType::TIMED, DURATION * 3.0, ROUND_LEVEL_INTRO, LevelType::WIZARD },
        // A world's fourth level is played again as the ghost gang's.
        { 0, 0, 3, LevelType::TIMED, 6.0, ROUND_LEVEL_INTRO, LevelType::GHOST_GANG },
        // That bonus level itself moves on.
        { 0, 0, 3, LevelType::GHOST_GANG, DURATION + 1.0, ROUND_ADVANCE, LevelType::NONE },
        { 0, 0, 5, LevelType::POINTS_TOTAL, 6.0, ROUND_ADVANCE, LevelType::NONE },
        // The adventure for several players.
        { 2, 0, 7, LevelType::PELLET_WAVES, 6.0, ROUND_ADVANCE, LevelType::NONE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.myPlayMode << " level " << c.myLevel << " type " << c.myType);
        myGame.myPlayMode = c.myPlayMode;
        myGame.myHeadToHead = c.myHeadToHead;
        myGame.myLevel = c.myLevel;
        LevelType::Set(c.myType);
        // The clock goes back to 100 for each case, so the wait is measured from a start that is
        // not 0 and a time taken as absolute would fail.
        myFlow->myNow = 100.0;
        Enter(ROUND_OVER);
        UpdateAt(100.0 + c.myWait - 0.01);
        EXPECT_EQ(myGame.myState, ROUND_OVER);
        UpdateAt(100.0 + c.myWait);
        EXPECT_EQ(myGame.myState, c.myNext);
        EXPECT_EQ(LevelType::Get(), c.myNextType);
        // The display still gets the round-over state in the very update that leaves it; the new
        // state is shown from the next update on.
        EXPECT_EQ(myFlow->myShown.back(), ROUND_OVER);
        if (c.myNext == ROUND_LEVEL_INTRO) {
            EXPECT_TRUE(myFlow->Logged("load level"));
            // A replayed level starts its intro at the moment of the change, so the intro gets its
            // full length.
            EXPECT_EQ(myGame.myStateStart, 100.0 + c.myWait);
        }
        myFlow->myLog.clear();
    }
}

TEST_F(GameFlowTest, ALostStoryLevelIsPlayedAgain)
{
    myGame.myPlayMode = 0;
    myGame.myHeadToHead = 0;
    myGame.myLevel = 2;
    // The flag alone causes the replay. It is cleared on the way, or the level would repeat even
    // after a win, and the level type stays as it was, unlike in the bonus replays.
    myGame.myRetryLevel = 1;
    LevelType::Set(LevelType::TIMED);
    Enter(ROUND_OVER);
    UpdateAt(6.0);
    EXPECT_EQ(myGame.myState, ROUND_LEVEL_INTRO);
    EXPECT_EQ(myGame.myRetryLevel, 0);
    EXPECT_EQ(myGame.myShowPlayersPending, 1);
    EXPECT_EQ(LevelType::Get(), LevelType::TIMED);
}

TEST_F(GameFlowTest, AContinueCostsFiveThousandInBothArenasAndGivesThreeLives)
{
    struct Case {
        int32_t myCursor;
        int16_t myNext;
        int32_t myTotal;
    };
    // The cursor at 0 accepts: 12000 - 5000 = 7000 and the intro follows. At 1 it declines, and
    // the total stays at 12000.
    for (const Case& c : { Case{ 0, ROUND_LEVEL_INTRO, 7000 }, Case{ 1, ROUND_GAME_OVER, 12000 } }) {
        // Both rows are set and checked, since the cost has to come off the client's and the
        // server's total alike; otherwise the two arenas would disagree on the score.
        myFlow->myTotals[0][0] = 12000;
        myFlow->myTotals[1][0] = 12000;
        myFlow->myLog.clear();
        myGame.myCursor = c.myCursor;
        Enter(ROUND_CONTINUE_OFFER);
        myFlow->myKeys = { 13 };
        UpdateAt(4.0);
        EXPECT_EQ(myGame.myState, c.myNext);
        EXPECT_EQ(myGame.myStateStart, 4.0);
        EXPECT_EQ(myFlow->myTotals[0][0], c.myTotal);
        EXPECT_EQ(myFlow->myTotals[1][0], c.myTotal);
        EXPECT_EQ(myFlow->Logged("lives 3"), c.myCursor == 0);
    }
}

TEST_F(GameFlowTest, TheContinueCursorFollowsTheArrows)
{
    Enter(ROUND_CONTINUE_OFFER);
    // Key 40 is the down arrow, key 38 the up arrow and key 13, used in other tests, Return.
    // Moving the cursor rebuilds the text and does not answer the offer.
    myFlow->myKeys = { 40 };
    myGame.Update();
    EXPECT_EQ(myGame.myCursor, 1);
    myFlow->myKeys = { 38 };
    myGame.Update();
    EXPECT_EQ(myGame.myCursor, 0);
    EXPECT_TRUE(myFlow->Logged("rebuild text"));
    EXPECT_EQ(myGame.myState, ROUND_CONTINUE_OFFER);
}

TEST_F(GameFlowTest, TheLobbyIgnoresAReturnThatAnsweredAQuestion)
{
    myGame.myPlayMode = 2;
    myGame.myHeadToHead = 1;
    myGame.myIsHost = 1;
    myGame.myRound = 0;
    // The Return that answered a question may still be held when the lobby is back. It counts only
    // when more than 0.75 seconds have passed: 10.75 is still ignored, 10.76 starts the game.
    myGame.myQuestionClosed = 10.0;
    Enter(ROUND_LOBBY);
    myFlow->myKeys = { 13 };
    UpdateAt(10.75);
    EXPECT_EQ(myGame.myState, ROUND_LOBBY);
    EXPECT_EQ(myGame.myHostStarted, 0);
    UpdateAt(10.76);
    EXPECT_EQ(myGame.myState, ROUND_FILL_WITH_CPUS);
    EXPECT_EQ(myGame.myHostStarted, 1);
}

TEST_F(GameFlowTest, OneMachineGamesGoFromTheLobbyToTheIntroAtOnce)
{
    // Modes 0 and 1 have nobody to wait for, so one update without any key is enough.
    for (const int16_t mode : { 0, 1 }) {
        myGame.myPlayMode = mode;
        Enter(ROUND_LOBBY);
        UpdateAt(2.0);
        EXPECT_EQ(myGame.myState, ROUND_LEVEL_INTRO);
        EXPECT_EQ(myGame.myStateStart, 2.0);
    }
}

TEST_F(GameFlowTest, ComputerPlayersTakeCharactersNoSlotHasAndThenTheIntroIsRequested)
{
    // Slots 0 and 1 hold characters 1 and 2, so slot 2 steps on to 3. Slot 3 must also see the
    // choice just made for slot 2, and so ends at 4.
    myGame.myJoinedPlayers = 2;
    myGame.myCharacterNames[0] = LevelTable::FindPath(LevelTable::GetCharacterName(1));
    myGame.myCharacterNames[1] = LevelTable::FindPath(LevelTable::GetCharacterName(2));
    // Both draws land on the first character: each slot steps past the characters taken.
    myFlow->myRandoms = { 0, 4 };
    Enter(ROUND_FILL_WITH_CPUS);
    myGame.Update();
    ASSERT_EQ(myFlow->mySent.size(), 1u);
    const std::vector<FlowItem> expected = { { 104, { 0, 3 } }, { 104, { 0, 4 } } };
    EXPECT_EQ(myFlow->mySent[0], expected);
    EXPECT_EQ(myGame.myCharacterNames[3], LevelTable::FindPath(LevelTable::GetCharacterName(4)));
    // Filling and requesting the intro take two updates. The second one finds no empty slot, so
    // the number of messages stays at 1.
    myGame.Update();
    EXPECT_EQ(myGame.myState, ROUND_LEVEL_INTRO);
    EXPECT_EQ(myGame.myLobbyStartSent, 1);
    EXPECT_EQ(myFlow->mySent.size(), 1u);
}

TEST_F(GameFlowTest, TheStoryGoesOnToTheLevelTablesNextLevelAndSavesItsProgressOnlyWhenExceeded)
{
    // The new level number is compared with the progress of the chosen difficulty. From level 3
    // the next is 4, above a progress of 3, so it is stored and saved; from 10 the next is 11,
    // equal to 11, so nothing is written. With four levels to a world, level 11 is the fourth
    // level of the third world.
    struct Case {
        int32_t myLevel;
        int32_t myProgress;
        const char* myNextPath;
        int32_t myNewProgress;
        bool mySaved;
    };
    const Case cases[] = {
        // A level beyond the furthest reached raises the progress and saves it.
        { 0, 0, "SwampForest/Level2", 1, true },
        { 3, 3, "Mine/Level1", 4, true },
        // Played again from an earlier world: the progress stays, nothing is saved.
        { 4, 12, "Mine/Level2", 12, false },
        // Reaching the furthest level again is no more than it was.
        { 10, 11, "SnowyMountain/Level4", 11, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.myLevel << " progress " << c.myProgress);
        myFlow->myLog.clear();
        myGame.myPlayMode = 0;
        myGame.myHeadToHead = 0;
        myGame.myDifficulty = 2;
        myGame.myLevel = c.myLevel;
        myGame.myProgress[2] = c.myProgress;
        myGame.myProgress[0] = 0;
        myGame.myPlayerCount = 1;
        Enter(ROUND_ADVANCE);
        myGame.Update();
        EXPECT_EQ(myGame.myLevel, c.myLevel + 1);
        EXPECT_EQ(myGame.myLevelPath, c.myNextPath);
        EXPECT_EQ(myGame.myProgress[2], c.myNewProgress);
        // Only the chosen difficulty's progress may move, so another one is set to 0 beforehand
        // and checked here.
        EXPECT_EQ(myGame.myProgress[0], 0);
        EXPECT_EQ(myFlow->Logged("save"), c.mySaved);
        EXPECT_EQ(myGame.myState, ROUND_LEVEL_START);
        EXPECT_EQ(myGame.myPlayerCount, 4);
    }
}

TEST_F(GameFlowTest, TheLastStoryLevelUnlocksItsDifficultysPrizeAndSavesOnlyThen)
{
    struct Case {
        uint8_t myUnlocked;
        bool mySaved;
    };
    for (const Case& c : { Case{ 0, true }, Case{ 1, false } }) {
        myFlow->myLog.clear();
        myGame.myPlayMode = 0;
        myGame.myHeadToHead = 0;
        myGame.myDifficulty = 1;
        myGame.myLevel = 23;
        // The progress is already at its highest value, 24, and cannot cause a save. A save in the
        // log therefore comes from the unlock alone.
        myGame.myProgress[1] = 24;
        myGame.myUnlocks[1] = c.myUnlocked;
        Enter(ROUND_ADVANCE);
        myGame.Update();
        EXPECT_EQ(myGame.myLevel, 24);
        // The prize is set in both cases. When it was already there, no save follows, though the
        // credits open all the same.
        EXPECT_EQ(myGame.myUnlocks[1], 1);
        EXPECT_EQ(myGame.myUnlocks[0], 0);
        EXPECT_EQ(myFlow->Logged("save"), c.mySaved);
        EXPECT_TRUE(myFlow->Logged("open assets/Ui/credits.ui"));
    }
}

TEST_F(GameFlowTest, HeadToHeadRoundsAdvanceUntilTheMatchsLastAndStayInBounds)
{
    myGame.myPlayMode = 1;
    myGame.myHeadToHead = 1;
    // Rounds count from 0, so with two rounds the match goes from 0 to 1 and ends on the next
    // advance. The path at index 1 is the one that has to become the current level.
    myGame.myRoundCount = 2;
    myGame.myRoundLevelPaths[1] = "Castle/Level1";
    myGame.SetRound(0);
    Enter(ROUND_ADVANCE);
    myGame.Update();
    EXPECT_EQ(myGame.GetRound(), 1);
    EXPECT_EQ(myGame.myState, ROUND_LEVEL_START);
    EXPECT_EQ(myGame.myLevelPath, "Castle/Level1");
    Enter(ROUND_ADVANCE);
    myGame.Update();
    EXPECT_EQ(myGame.myState, ROUND_BACK_TO_MENU);
    // A match with no round count set still ends after its first round.
    myGame.myRoundCount = 0;
    // Without a round count, round 0 already counts as the last, and no path beyond the match is
    // looked up.
    myGame.SetRound(0);
    Enter(ROUND_ADVANCE);
    myGame.Update();
    EXPECT_EQ(myGame.myState, ROUND_BACK_TO_MENU);
}

TEST_F(GameFlowTest, TheHostHandsOverOnlyTheFirstOfTwoClientsThatLeft)
{
    // Each row is one check: the recorded slots, the client count kept from the check before, and
    // the clients now connected. In the second row the count falls from 3 to 2 and 11 is no longer
    // connected, so 11 is handed over. A -1 is a slot without a client or, as the kept count, no
    // check yet.
    struct Case {
        const char* myName;
        std::vector<int32_t> myBefore;
        int32_t myKept;
        std::vector<int32_t> myClients;
        std::vector<int32_t> myHandedOver;
        std::vector<int32_t> myRecorded;
        int32_t myNextKept;
    };
    const Case cases[] = {
        { "the first check records the list and fills -1", { 10, 11, 12, -1 }, -1, { 10, 11 }, {}, { 10, 11, -1, -1 }, 2 },
        { "one left: handed over, the list kept until the next check", { 10, 11, 12, -1 }, 3, { 10, 12 }, { 11 },
          { 10, 11, 12, -1 }, 2 },
        { "two left: the first handed over, the list rebuilt", { 10, 11, 12, -1 }, 3, { 12 }, { 10 },
          { 12, -1, -1, -1 }, 2 },
        { "a slot of no client hands nothing over", { 10, -1, 11, -1 }, 3, { 10, 11 }, {}, { 10, -1, 11, -1 }, 2 },
        { "no change: the list is taken again", { 10, 11, -1, -1 }, 2, { 10, 11 }, {}, { 10, 11, -1, -1 }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        // Each row gives all four slots, since a shorter list would leave entries of the previous
        // row in place.
        std::copy(c.myBefore.begin(), c.myBefore.end(), myGame.myPlayerClients);
        myGame.myNetState.myLastClients = c.myKept;
        myFlow->myClients = c.myClients;
        myFlow->myHandedOver.clear();
        myGame.CheckClients();
        EXPECT_EQ(myFlow->myHandedOver, c.myHandedOver);
        EXPECT_EQ(std::vector<int32_t>(myGame.myPlayerClients, myGame.myPlayerClients + 4), c.myRecorded);
        EXPECT_EQ(myGame.myNetState.myLastClients, c.myNextKept);
    }
}

TEST_F(GameFlowTest, EscapeAsksTheQuestionOfThePlayModeExceptInStatesWithoutOne)
{
    struct Case {
        int16_t myState;
        int16_t myPlayMode;
        uint8_t myIsHost;
        int16_t myNext;
        bool myPauses;
    };
    const Case cases[] = {
        { ROUND_SEARCHING, 1, 1, ROUND_SEARCHING, false },
        { ROUND_WORLD_MAP, 0, 1, ROUND_WORLD_MAP, false },
        { ROUND_LEVEL_START, 1, 1, ROUND_LEVEL_START, false },
        { ROUND_OVER, 1, 1, ROUND_OVER, false },
        { ROUND_ADVANCE, 1, 1, ROUND_ADVANCE, false },
        { ROUND_RESULTS_SHOWN, 1, 1, ROUND_RESULTS_SHOWN, false },
        { ROUND_PLAYING, 1, 1, ROUND_QUIT_QUESTION, true },
        { ROUND_LEVEL_INTRO, 0, 1, ROUND_QUIT_QUESTION, true },
        { ROUND_PLAYING, 2, 0, ROUND_LEAVE_QUESTION, true },
        // The network host asks its server, which answers with the state.
        { ROUND_PLAYING, 2, 1, ROUND_PLAYING, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.myState << " mode " << c.myPlayMode);
        // The row before may have left the game paused, which would hide whether this Escape
        // pauses it.
        myGame.SetPaused(false);
        myGame.myPlayMode = c.myPlayMode;
        myGame.myIsHost = c.myIsHost;
        myGame.myCursor = 0;
        myGame.mySavedState = -1;
        myFlow->mySent.clear();
        myFlow->myNow = 7.0;
        Enter(c.myState);
        myGame.OnKeyDown(27);
        EXPECT_EQ(myGame.myState, c.myNext);
        EXPECT_EQ(myGame.IsPaused(), c.myPauses);
        // The question opens with the cursor at 1, which is "No", so a Return pressed by accident
        // does not end the game.
        EXPECT_EQ(myGame.myCursor, c.myPauses ? 1 : 0);
        if (c.myPauses) {
            EXPECT_EQ(myGame.mySavedState, c.myState);
            EXPECT_EQ(myGame.myPausedAt, 7.0);
        }
        // The network host does not change its own state. It pauses, remembers the state and sends
        // the request, and the question appears only when the server answers.
        const bool sent = c.myPlayMode == 2 && c.myIsHost != 0;
        // An assertion and not an expectation, because the first message is read right after it
        // and must exist.
        ASSERT_EQ(myFlow->mySent.size(), sent ? 1u : 0u);
        if (sent)
            EXPECT_EQ(myFlow->mySent[0], (std::vector<FlowItem>{ { 106, { 15, 1 } } }));
    }
}

TEST_F(GameFlowTest, EscapeDuringAQuestionOnlyPreselectsNo)
{
    for (const int16_t state : { ROUND_QUIT_QUESTION, ROUND_LEAVE_QUESTION }) {
        myGame.myPlayMode = state == ROUND_QUIT_QUESTION ? 1 : 2;
        myGame.myIsHost = 0;
        // A second Escape must not save again. The saved state would become the question itself,
        // so "No" would lead back to it, and a pause start moved from 3.0 to 9.0 would lose six
        // seconds of pause.
        myGame.mySavedState = ROUND_PLAYING;
        myGame.myPausedAt = 3.0;
        myGame.myCursor = 0;
        myFlow->myNow = 9.0;
        Enter(state);
        myGame.OnKeyDown(27);
        EXPECT_EQ(myGame.myCursor, 1);
        EXPECT_EQ(myGame.mySavedState, ROUND_PLAYING);
        EXPECT_EQ(myGame.myPausedAt, 3.0);
        EXPECT_EQ(myGame.myState, state);
    }
}

TEST_F(GameFlowTest, EscapeInTheFrontEndOpensTheQuitPageExceptOnSettingsPages)
{
    // Contexts 0 to 3 are the settings pages, where Escape only gives the warning sound and keeps
    // the page. Everywhere else in this range it opens the quit page and sets the context to -1.
    for (int32_t context = -1; context <= 7; ++context) {
        SCOPED_TRACE(context);
        myFlow->myLog.clear();
        myGame.myMenuContext = context;
        Enter(ROUND_FRONT_END);
        myGame.OnKeyDown(27);
        const bool settings = context >= 0 && context <= 3;
        EXPECT_EQ(myFlow->Logged("sound SFX_FE_WRONG"), settings);
        EXPECT_EQ(myFlow->Logged("change assets/Ui/quit.ui"), !settings);
        EXPECT_EQ(myGame.myMenuContext, settings ? context : -1);
    }
}

TEST_F(GameFlowTest, NoToTheLeaveQuestionRunsTheClientsClockOn)
{
    myGame.myPlayMode = 2;
    myGame.myIsHost = 0;
    myGame.SetPaused(true);
    // Paused at 2.0 and answered at 5.0, the clock is corrected by 3.0, so the time spent on the
    // question does not count as play.
    myGame.myPausedAt = 2.0;
    myGame.mySavedState = ROUND_PLAYING;
    myGame.myCursor = 1;
    Enter(ROUND_LEAVE_QUESTION);
    myFlow->myKeys = { 13 };
    UpdateAt(5.0);
    EXPECT_EQ(myGame.myState, ROUND_PLAYING);
    EXPECT_FALSE(myGame.IsPaused());
    EXPECT_DOUBLE_EQ(myFlow->myOffset, 3.0);
    EXPECT_EQ(myGame.myQuestionClosed, 5.0);
    // The display gets the resumed state in the same update as the answer, so the question does
    // not stay on screen for another frame.
    EXPECT_EQ(myFlow->myShown.back(), ROUND_PLAYING);
}

TEST_F(GameFlowTest, TheQuitQuestionsAnswers)
{
    struct Case {
        int32_t myCursor;
        bool myQuitAtOnce;
        bool myReturn;
        int16_t myNext;
    };
    // The cursor decides between the menu at 0 and the saved state at 1, but only once there is an
    // answer. The quit-at-once preference counts as a "Yes" even with the cursor on "No" and no
    // key down.
    const Case cases[] = {
        { 0, false, true, ROUND_BACK_TO_MENU },
        { 1, false, true, ROUND_PLAYING },
        { 1, false, false, ROUND_QUIT_QUESTION },
        // Answered "Yes" at once, without a key.
        { 1, true, false, ROUND_BACK_TO_MENU },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.myCursor << c.myQuitAtOnce << c.myReturn);
        *Preferences().myQuitAtOnce = c.myQuitAtOnce;
        myGame.myPlayMode = 1;
        myGame.SetPaused(true);
        myGame.myPausedAt = 1.0;
        myGame.mySavedState = ROUND_PLAYING;
        myGame.myCursor = c.myCursor;
        // The fake only adds to the offset and keeps its keys, so both are cleared here or the row
        // before would show through.
        myFlow->myOffset = 0.0;
        myFlow->myKeys.clear();
        if (c.myReturn)
            myFlow->myKeys = { 13 };
        Enter(ROUND_QUIT_QUESTION);
        UpdateAt(4.0);
        EXPECT_EQ(myGame.myState, c.myNext);
        const bool answered = c.myReturn || c.myQuitAtOnce;
        EXPECT_EQ(myGame.IsPaused(), !answered);
        // Any answer, "Yes" as well as "No", ends the pause and corrects the clock by 4.0 - 1.0 =
        // 3.0. An open question corrects nothing.
        EXPECT_DOUBLE_EQ(myFlow->myOffset, answered ? 3.0 : 0.0);
    }
}

TEST_F(GameFlowTest, TheIntroPlaysItsJingleOnceThenTheWorldsMusicAndTheLevel)
{
    myGame.myPlayMode = 1;
    // Level 9 lies in the third world, since 9 / 4 is 2, which gives the "music 2" below.
    myGame.myLevel = 9;
    LevelType::Set(LevelType::GHOST_GANG);
    Enter(ROUND_LEVEL_INTRO);
    UpdateAt(0.5);
    UpdateAt(1.0);
    // Two updates within the intro must give one jingle. The flag that prevents the repeat is back
    // at 0 once play starts, so the next intro plays its own.
    EXPECT_EQ(std::count(myFlow->myLog.begin(), myFlow->myLog.end(), "jingle SFX_JINGLE_GHOST_GANG_START"), 1);
    EXPECT_EQ(myGame.myState, ROUND_LEVEL_INTRO);
    UpdateAt(DURATION);
    EXPECT_EQ(myGame.myState, ROUND_PLAYING);
    EXPECT_TRUE(myFlow->Logged("music 2"));
    EXPECT_TRUE(myFlow->Logged("start level"));
    EXPECT_EQ(myGame.myJinglePlayed, 0);
}

TEST_F(GameFlowTest, TheGameOverOrResultsGoToTheNamePageOnlyForABeatenSeventhScore)
{
    myGame.myPlayMode = 0;
    myGame.myDifficulty = 2;
    // Index 6 is the seventh and last entry, the score to beat. Only a higher total enters the
    // table: 4000 equals it and goes to the menu, 4001 asks for a name.
    myGame.myHighScores[2].myScores[6] = 4000;
    struct Case {
        int16_t myState;
        int32_t myTotal;
        int16_t myNext;
    };
    const Case cases[] = {
        { ROUND_GAME_OVER, 4000, ROUND_BACK_TO_MENU },
        { ROUND_GAME_OVER, 4001, ROUND_STORY_SCORE_NAME },
        { ROUND_RESULTS_SHOWN, 4000, ROUND_BACK_TO_MENU },
        { ROUND_RESULTS_SHOWN, 4001, ROUND_STORY_SCORE_NAME },
    };
    for (const Case& c : cases) {
        myFlow->myTotals[0][0] = c.myTotal;
        myFlow->myKeys = { 13 };
        Enter(c.myState);
        // The clock is not reset between rows, so the wait is added to the start just entered: the
        // rows run at 3, 6, 9 and 12 seconds.
        UpdateAt(myGame.myStateStart + DURATION);
        EXPECT_EQ(myGame.myState, c.myNext);
        // The new score is stored in every row, also when it does not reach the table.
        EXPECT_EQ(myGame.myNewScore, c.myTotal);
    }
}

TEST_F(GameFlowTest, ARefusedJoinClosesTheSessionAndShowsTheReasonOfTheGamesKind)
{
    struct Case {
        int16_t myState;
        int16_t myHeadToHead;
        const char* myPage;
    };
    // The state gives the reason for the refusal and myHeadToHead the kind of game; each pair has
    // a page of its own.
    const Case cases[] = {
        { ROUND_SERVER_FULL, 1, "assets/Ui/clienth2hserverfull.ui" },
        { ROUND_SERVER_FULL, 0, "assets/Ui/clientadvserverfull.ui" },
        { ROUND_IN_PROGRESS, 1, "assets/Ui/clienth2hserverinprogress.ui" },
        { ROUND_IN_PROGRESS, 0, "assets/Ui/clientadvserverinprogress.ui" },
        { ROUND_WRONG_GAME_TYPE, 1, "assets/Ui/h2hwronggametype.ui" },
        { ROUND_WRONG_GAME_TYPE, 0, "assets/Ui/advwronggametype.ui" },
    };
    for (const Case& c : cases) {
        myFlow->myLog.clear();
        myGame.myHeadToHead = c.myHeadToHead;
        Enter(c.myState);
        myGame.Update();
        EXPECT_EQ(myGame.myState, ROUND_FRONT_END);
        // Comparing the whole log also fixes the order: the session is closed before the page
        // opens.
        EXPECT_EQ(myFlow->myLog, (std::vector<std::string>{ "close session", std::string("open ") + c.myPage }));
    }
}

TEST_F(GameFlowTest, AfterTheAdventureEachHumanWithABeatenSeventhScoreEntersAName)
{
    myGame.myPlayMode = 2;
    myGame.myHeadToHead = 0;
    myGame.myDifficulty = 0;
    // The adventure has tables of its own: at difficulty 0 its scores are in table 3, whereas the
    // story takes the difficulty itself as the index.
    myGame.myHighScores[3].myScores[6] = 1000;
    myFlow->myHumans = 2;
    // Player 0 beats the table, player 1 does not, players 2 and 3 are the computer's.
    const int32_t totals[4] = { 1500, 900, 5000, 5000 };
    std::copy(std::begin(totals), std::end(totals), myFlow->myTotals[0]);
    myFlow->myKeys = { 13 };
    Enter(ROUND_RESULTS_SHOWN);
    myGame.Update();
    ASSERT_EQ(myGame.myState, ROUND_ADVENTURE_SCORES);
    myGame.Update();
    EXPECT_EQ(myGame.myMenuContext, 4);
    EXPECT_TRUE(myFlow->Logged("open assets/Ui/highscorename.ui"));
    // Nothing moves while the name is typed.
    myGame.Update();
    EXPECT_EQ(myGame.myScoreEntryPlayer, 1);
    // Setting the context to -1 stands for the typed name being finished. The updates that follow
    // pass player 1, who is below 1000, and the two computer players, whose 5000 must not open a
    // page, and then end at the high scores.
    myGame.myMenuContext = -1;
    for (int32_t i = 0; i < 4; ++i)
        myGame.Update();
    EXPECT_EQ(myGame.myScoreEntryPlayer, 4);
    EXPECT_EQ(std::count(myFlow->myLog.begin(), myFlow->myLog.end(), "open assets/Ui/highscorename.ui"), 1);
    EXPECT_EQ(myGame.myState, ROUND_FRONT_END);
    EXPECT_TRUE(myFlow->Logged("change assets/Ui/highscore.ui"));
}

TEST_F(GameFlowTest, BackAtTheMenuALaunchedGameEnds)
{
    // A level on the command line means the game was launched straight into it. Back at the menu
    // it quits instead of opening the start page, but the music and the level type are still
    // reset.
    CommandLine::Set("Castle/Level1 4 0");
    Enter(ROUND_BACK_TO_MENU);
    myGame.Update();
    EXPECT_TRUE(myFlow->Logged("quit"));
    EXPECT_FALSE(myFlow->Logged("open assets/Ui/mainmenu.ui"));
    EXPECT_TRUE(myFlow->Logged("music -1"));
    EXPECT_EQ(LevelType::Get(), LevelType::NONE);
}

TEST_F(GameFlowTest, TheChecksOfControllersAndPlayerSlots)
{
    // A controller of -1 means none and may occur more than once; two players on controller 0 are
    // refused.
    struct Controllers {
        int32_t myValues[4];
        bool myAccepted;
    };
    for (const Controllers& c : { Controllers{ { -1, -1, 0, 1 }, true }, Controllers{ { 0, -1, 2, 0 }, false } }) {
        for (int32_t i = 0; i < 4; ++i)
            myGame.myControls[i].myController = c.myValues[i];
        EXPECT_EQ(myGame.CheckControllersUnique(), c.myAccepted);
    }
    struct Slots {
        std::string myNames[4];
        bool myAccepted;
    };
    // Filled slots must come first and without a gap, so a game with slots 0 and 2 is refused
    // although it has two players. All four empty is refused as well.
    const Slots slots[] = {
        { { "EMPTY", "Gubbo", "Gubbina", "Gub_Jnr" }, false },
        { { "EMPTY", "EMPTY", "EMPTY", "EMPTY" }, false },
        { { "Gubbo", "Gubbina", "EMPTY", "EMPTY" }, true },
        { { "Gubbo", "EMPTY", "Gubbina", "EMPTY" }, false },
    };
    for (const Slots& s : slots) {
        std::copy(std::begin(s.myNames), std::end(s.myNames), myGame.myCharacterNames);
        myFlow->myLog.clear();
        EXPECT_EQ(myGame.CheckPlayerSlots(), s.myAccepted);
        EXPECT_EQ(myFlow->Logged("sound SFX_FE_WRONG"), !s.myAccepted);
    }
}

TEST_F(GameFlowTest, TheKeysOfAPlayerMustDifferFromEachOtherAndFromEveryOtherPlayers)
{
    // The selected row is the player whose keys are checked. In the second case 87 occurs twice
    // within player 1, and in the third 38 is already player 0's first key. The controllers, all
    // -1 here, take no part.
    const ControlRecord defaults[4] = { { 38, 40, 37, 39, -1 }, { 87, 83, 65, 68, -1 }, { 73, 75, 74, 76, -1 }, { 84, 71, 70, 72, -1 } };
    struct Case {
        int32_t myPlayer;
        ControlRecord myKeys;
        bool myAccepted;
    };
    const Case cases[] = {
        { 1, { 87, 83, 65, 68, -1 }, true },
        { 1, { 87, 87, 65, 68, -1 }, false },
        { 1, { 87, 83, 65, 38, -1 }, false },
    };
    for (const Case& c : cases) {
        // All four players are put back first, since the previous case left its keys in the table.
        std::copy(std::begin(defaults), std::end(defaults), myGame.myControls);
        myGame.myControls[c.myPlayer] = c.myKeys;
        myGame.mySelectedRow = c.myPlayer;
        EXPECT_EQ(myGame.CheckKeysUnique(), c.myAccepted);
    }
}

TEST_F(GameFlowTest, TheServerListNamesOnlyListedServersWithRoom)
{
    struct Case {
        int32_t myRow;
        std::vector<int32_t> myListed;
        bool myWrong;
        int32_t mySelectedRow;
    };
    // A listed value is a server's player count. A server with 4 players is full, and row 3 is not
    // listed at all. Row 7 is refused even with eight servers listed and room on each, so being
    // listed is not enough for the later rows.
    const Case cases[] = {
        { 0, { 2 }, false, 2 },
        { 1, { 2, 4 }, true, 0 },
        { 3, { 2 }, true, 0 },
        { 4, { 1, 1, 1, 1, 1, 1 }, false, 1 },
        { 7, { 1, 1, 1, 1, 1, 1, 1, 1 }, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myRow);
        myFlow->myLog.clear();
        myFlow->myClientNode = true;
        myFlow->myListed = c.myListed;
        myGame.myHeadToHead = 1;
        myGame.myMenuContext = 6;
        myGame.myCursor = c.myRow;
        myGame.mySelectedRow = 0;
        Enter(ROUND_FRONT_END);
        myGame.OnKeyDown(13);
        // The chosen row is stored even when it is refused; only the sound and the unchanged page
        // show the refusal.
        EXPECT_EQ(myGame.myServerIndex, c.myRow);
        EXPECT_EQ(myFlow->Logged("sound SFX_FE_WRONG"), c.myWrong);
        EXPECT_EQ(myFlow->Logged("change assets/Ui/clienth2haddplayers.ui"), !c.myWrong);
        // When the server is accepted, the first row to fill is the one after the players already
        // there: 2 players lead to row 2.
        EXPECT_EQ(myGame.mySelectedRow, c.mySelectedRow);
    }
}

TEST_F(GameFlowTest, TheJoysticksSelectNeedsExactlyOneAndOneMenuStep)
{
    myGame.myUsableJoysticks = 1;
    myGame.myLastMenuStep = 0.0;
    struct Case {
        double myNow;
        float myButton;
        bool myPressed;
    };
    // More than 0.15 seconds must lie between two presses, so 0.15 itself is too early. The press
    // at 0.3 starts a new interval: 0.4 comes 0.1 later and is dropped, 0.46 comes 0.16 later and
    // counts. At 0.2 the time is long enough, but 0.999 is not a full press.
    const Case cases[] = {
        { 0.15, 1.0f, false },
        { 0.2, 0.999f, false },
        { 0.3, 1.0f, true },
        { 0.4, 1.0f, false },
        { 0.46, 1.0f, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myNow);
        myFlow->myNow = c.myNow;
        myFlow->myButtons[0] = c.myButton;
        EXPECT_EQ(myGame.JoystickSelectPressed(), c.myPressed);
    }
    myGame.myUsableJoysticks = 0;
    // By now the time is long enough and the button still reads 1.0, so only the lack of a usable
    // joystick can refuse the press.
    myFlow->myNow = 10.0;
    EXPECT_FALSE(myGame.JoystickSelectPressed());
}

// What the joystick gave the UI's keyboard driver and the pages, in order.
std::vector<std::string> PageSteps(const FakeFlow& flow)
{
    std::vector<std::string> steps;
    // rfind at position 0 matches only the beginning of a line. Sounds and other calls are left
    // out, so the rows list nothing but keys and page changes.
    for (const std::string& entry : flow.myLog)
        if (entry.rfind("ui key ", 0) == 0 || entry.rfind("change ", 0) == 0)
            steps.push_back(entry);
    return steps;
}

TEST_F(GameFlowTest, TheMenuJoysticksStickStepsThePageAndItsButtonsSelectOrAskToQuit)
{
    struct Case {
        const char* myWhat;
        FlowStick myStick;
        float mySelect;
        float myQuit;
        std::vector<std::string> mySteps;
    };
    // A lean of 0.9 steps and 0.89 does not, in either direction. Both axes are looked at
    // separately, so a corner gives two steps, the vertical one first.
    const Case cases[] = {
        { "up", { 0.0f, 0.9f }, 0.0f, 0.0f, { "ui key 200 3" } },
        { "down", { 0.0f, -0.9f }, 0.0f, 0.0f, { "ui key 208 4" } },
        { "right", { 0.9f, 0.0f }, 0.0f, 0.0f, { "ui key 205 2" } },
        { "left", { -0.9f, 0.0f }, 0.0f, 0.0f, { "ui key 203 1" } },
        { "short of the lean", { 0.89f, -0.89f }, 0.0f, 0.0f, {} },
        { "a corner", { 1.0f, 1.0f }, 0.0f, 0.0f, { "ui key 200 3", "ui key 205 2" } },
        // Return on the controller page, whose controllers differ, goes to the main menu.
        { "select", {}, 1.0f, 0.0f, { "ui key 28 5", "change assets/Ui/mainmenu.ui" } },
        { "select not quite pressed", {}, 0.99f, 0.0f, {} },
        { "quit", {}, 0.0f, 1.0f, { "change assets/Ui/quit.ui" } },
    };
    myGame.myUsableJoysticks = 1;
    myGame.myMenuJoystick = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myWhat);
        myFlow->myLog.clear();
        myFlow->myPolled.clear();
        myFlow->myStick = c.myStick;
        myFlow->myButtons[0] = c.mySelect;
        myFlow->myButtons[1] = c.myQuit;
        // Select needs a page where Return does something visible, here context 0. The quit button
        // acts like Escape, which the settings contexts 0 to 3 refuse, so its row uses -1.
        myGame.myMenuContext = c.myQuit == 0.0f ? 0 : -1;
        // The last step is set to the old time and the clock then moves on by a full second, so a
        // menu step is due in every row.
        myGame.myLastMenuStep = myFlow->myNow;
        myFlow->myNow += 1.0;
        Enter(ROUND_FRONT_END);
        myGame.NavigatePagesWithJoystick();
        EXPECT_EQ(PageSteps(*myFlow), c.mySteps);
        // The step is used up even when the stick is short of the lean and nothing was given.
        EXPECT_EQ(myGame.myLastMenuStep, myFlow->myNow);
        // The expected list is as long as the recorded one and filled with 2, so every poll must
        // have asked the chosen joystick, however many there were. The next check keeps an empty
        // list from passing.
        EXPECT_EQ(myFlow->myPolled, std::vector<int32_t>(myFlow->myPolled.size(), 2));
        EXPECT_FALSE(myFlow->myPolled.empty());
    }
}

TEST_F(GameFlowTest, AHeldStickStepsOncePerMenuStepOnlyInTheFrontEndWithAUsableJoystick)
{
    myFlow->myStick = { 0.0f, 1.0f };
    myGame.myUsableJoysticks = 1;
    myGame.myMenuJoystick = 0;
    myGame.myLastMenuStep = 0.0;
    struct Case {
        int16_t myState;
        double myNow;
        bool myStepped;
    };
    // The stick is held up all the time. A step at 0.2 blocks 0.34, which is 0.14 later, and
    // allows 0.36. Outside the front end nothing is given and the last step stays at 0.36, so the
    // page steps again at 1.01.
    const Case cases[] = {
        { ROUND_FRONT_END, 0.15, false },
        { ROUND_FRONT_END, 0.2, true },
        { ROUND_FRONT_END, 0.34, false },
        { ROUND_FRONT_END, 0.36, true },
        { ROUND_LEVEL_INTRO, 1.0, false },
        { ROUND_FRONT_END, 1.01, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myNow);
        myFlow->myLog.clear();
        myGame.myState = c.myState;
        const double before = myGame.myLastMenuStep;
        // The step is part of every update's tail.
        UpdateAt(c.myNow);
        EXPECT_EQ(PageSteps(*myFlow), c.myStepped ? std::vector<std::string>{ "ui key 200 3" } : std::vector<std::string>{});
        EXPECT_EQ(myGame.myLastMenuStep, c.myStepped ? c.myNow : before);
    }
    myGame.myUsableJoysticks = 0;
    myFlow->myLog.clear();
    myFlow->myPolled.clear();
    Enter(ROUND_FRONT_END);
    UpdateAt(5.0);
    EXPECT_TRUE(PageSteps(*myFlow).empty());
    // Without a usable joystick the device is not even asked, although the stick is still held and
    // a step has long been due.
    EXPECT_TRUE(myFlow->myPolled.empty());
}

// Each tap through the game's own surroundings is a fresh press for the UI's keyboard driver, so
// a held stick steps again; Return also gives its release, which presses a button.
TEST_F(GameTest, EachTapReachesTheUisKeyboardDriverAsAPressAndReturnAlsoAsARelease)
{
    Game game(false);
    const std::unique_ptr<IGameFlowServices> flow = MakeGameFlowServices(game);
    Ui::Keyboard& driver = game.GetUi()->GetKeyboard();
    // Empties the queue, so the numbers below count only this test's taps.
    driver.ClearEvents();
    flow->TapUiKey(200, Ui::Keyboard::ACTION_UP);
    flow->TapUiKey(200, Ui::Keyboard::ACTION_UP);
    // Two events are there and a third is not, which together give the exact number. The waits of
    // 0 return at once. Return then adds a press and a release, which makes 4.
    EXPECT_TRUE(driver.WaitForEvents(2, std::chrono::milliseconds(0)));
    EXPECT_FALSE(driver.WaitForEvents(3, std::chrono::milliseconds(0)));
    flow->TapUiKey(28, Ui::Keyboard::ACTION_RETURN);
    EXPECT_TRUE(driver.WaitForEvents(4, std::chrono::milliseconds(0)));
    EXPECT_FALSE(driver.WaitForEvents(5, std::chrono::milliseconds(0)));
    driver.ClearEvents();
}

// The real pages: a launched game loaded none at start-up, so its first page brings the styles.
TEST_F(GameTest, APageOpenedAfterALaunchHasTheStyles)
{
    myFolder.Write("assets/Ui/Styles/styles.ui", "Style Fill { }\n");
    myFolder.Write("assets/Ui/credits.ui", "");
    // Must be set before the game is built, since the game decides at its start whether to load
    // the start-up pages.
    CommandLine::Set("Castle/Level1 4 0");
    Game game(false);
    ASSERT_FALSE(game.HasPages());
    EXPECT_EQ(game.GetUi()->FindStyle("Fill"), nullptr);
    game.LoadPage("assets/Ui/credits.ui");
    EXPECT_TRUE(game.HasPages());
    EXPECT_NE(game.GetUi()->FindStyle("Fill"), nullptr);
    EXPECT_TRUE(game.GetUi()->IsActive());
    EXPECT_EQ(game.myFrontEndActive, 1);
    game.CloseFrontEnd();
    EXPECT_FALSE(game.GetUi()->IsActive());
    EXPECT_EQ(game.myFrontEndActive, 0);
}

// Escape on the installed start page opens the installed quit page, which asks.
TEST_F(GameTest, EscapeOnTheInstalledStartPageShowsTheQuitPage)
{
    // Makes the installed folder current in place of the test's own before the game loads its
    // pages. Declared before the game, it is also undone only after the game is gone.
    const Support::CurrentDir installation(SORVANTO_INSTALL);
    Game game(false);
    game.OnKeyDown(27);
    const Ui::Widget* const quit = game.GetUi()->FindWidget("pf_ROOT%quitFrame");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->GetType().GetName(), "QuitFrame");
    // The start page's frame must be gone: the quit page replaces it and is not laid on top.
    EXPECT_EQ(game.GetUi()->FindWidget("pf_ROOT%menuFrame"), nullptr);
}

} // namespace
