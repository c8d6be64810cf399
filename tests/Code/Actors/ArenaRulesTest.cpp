// Tests of the round's rules: the clock of a timed round and its end, the hat award, the
// ranking with shared places and the evaluation of a round's end in each play mode.
#include "tests/Code/Actors/ArenaItems.h"

#include "Code/Actors/Gub.h"
#include "Code/Actors/Fairy.h"

namespace ActorsTests {
namespace {

// The fixture serves two kinds of test. Server tests set myHost.myGameTime, call Simulate and read
// the items it writes; client tests set the score panels and have the round's end evaluated, then
// read the players, the panels and myHost.
class ArenaRulesTest : public ArenaTest {
protected:
    ArenaRulesTest()
    {
        // No ghosts: nothing but the rules' own items is written.
        myOptions.SetInt("Arena", 1, 0);
    }

    // A server-side arena on the test level, started at game time 0 with the level time.
    void StartServer(Arena& server, const float levelTime)
    {
        // The level time goes in after CreateLevel and before StartLevel, so the round starts with
        // it. With the game time put back to 0, a test's later times are seconds since the round's
        // start.
        server.SetVisualsEnabled(false);
        server.CreateLevel();
        *GetLevelKeys().LEVEL_TIME = levelTime;
        myHost.myGameTime = 0.0;
        server.StartLevel();
    }

    // A client-side arena with the four players and their round points and totals.
    void FourPlayers(Arena& client, const std::array<int32_t, 4>& points, const std::array<int32_t, 4>& totals = {})
    {
        client.SetVisualsEnabled(false);
        client.SetLocalPlayer(0);
        // Slot 0 is this machine's player, which is why it alone gets true here. Totals default to
        // zero for tests that look at the round's points alone.
        for (int32_t slot = 0; slot < 4; ++slot) {
            client.CreatePlayer(slot, 0, slot == 0);
            client.GetScorePanel(slot)->SetPoints(points[slot], totals[slot]);
        }
    }
};

TEST_F(ArenaRulesTest, ASixtySecondRoundCountsDownEachSecondAndEndsAsItReachesZero)
{
    Arena server(myHost);
    StartServer(server, 60.0f);
    std::vector<int32_t> seconds;
    int32_t overAtTick = -1;
    // The bound of 260 ticks is 65 s, so a round that fails to end leaves overAtTick at -1 and
    // fails the test instead of looping for ever.
    for (int32_t tick = 1; tick <= 260 && overAtTick < 0; ++tick) {
        // A quarter second is exact in binary, so tick 240 gives 60.0 with no rounding and the end
        // can be expected on one precise tick.
        myHost.myGameTime = 0.25 * tick;
        GameMessage written;
        server.Simulate(uint8_t(MSG_STATE), written);
        for (const Item& item : Items(written)) {
            if (item.myOpcode == 139)
                seconds.push_back(item.I32(0));
            // Item 121 carries a game state, and 12 is the state of a round's end, the same one
            // that the debug end below sets directly.
            if (item.myOpcode == 121 && item.I16(0) == 12)
                overAtTick = tick;
        }
    }
    // The countdown starts at 59, as the full 60 is not written. Comparing whole lists makes a
    // skipped, repeated or misplaced second fail.
    std::vector<int32_t> expected;
    for (int32_t s = 59; s >= 0; --s)
        expected.push_back(s);
    EXPECT_EQ(seconds, expected);
    // 60 s of quarter seconds.
    EXPECT_EQ(overAtTick, 240);
    EXPECT_EQ(server.GetShownSeconds(), 0);
    server.Teardown();
}

TEST_F(ArenaRulesTest, TheLevelsAppearancesComeOnceEach)
{
    Arena server(myHost);
    StartServer(server, 60.0f);
    std::vector<uint8_t> opcodes;
    // The times come in pairs. In a 60 s round, 31 leaves 29 s, below the half of 30, and 41
    // leaves 19 s, below the third of 20. The second time of a pair shows that the appearance does
    // not come again.
    for (const double time : { 1.0, 2.0, 31.0, 32.0, 41.0, 42.0 }) {
        myHost.myGameTime = time;
        GameMessage written;
        server.Simulate(uint8_t(MSG_STATE), written);
        for (const Item& item : Items(written))
            if (item.myOpcode != 139)
                opcodes.push_back(item.myOpcode);
    }
    // The fairy at once (no wait is set), the fruit below half the time, the hat below a third.
    EXPECT_EQ(opcodes, (std::vector<uint8_t> { 141, 143, 142 }));
    EXPECT_EQ(myHost.myLevelFlag, 1);
    server.Teardown();
}

TEST_F(ArenaRulesTest, TheHatAwardCatchesUpInStepsOfItsOption)
{
    // Option 7 is the award's step in seconds, here 2.
    myOptions.SetFloat("Arena", 7, 2.0f);
    Arena server(myHost);
    StartServer(server, 60.0f);
    LevelType::Set(LevelType::GRAB_A_HAT);
    server.CreatePlayer(1, 0, true);
    server.GetPlayer(1)->ForceVisible(false);
    myHost.myCharacterIndex[1] = 2;
    myHost.myGameTime = 10.0;
    GameMessage got;
    // The hat is handed to slot 1 by applying item 133, as if it had arrived in a message. Its
    // byte 0x31 is expected back as the first byte of the award.
    got.WriteOpcode(133);
    got.GetWriter().WriteUInt8(0x31);
    got.GetWriter().WriteInt16(-1);
    Apply(server, got);
    ASSERT_EQ(server.GetHatHolder(), 1);
    // Five seconds pass in a single Simulate call, so several steps are due at once.
    myHost.myGameTime = 15.0;
    GameMessage written;
    server.Simulate(uint8_t(MSG_STATE), written);
    std::vector<Item> awards;
    for (const Item& item : Items(written))
        if (item.myOpcode == 129)
            awards.push_back(item);
    // The steps caught up are summed in one item rather than written as three. Counting back from
    // the next award at 16 in steps of 2 gives 14, 12 and 10, hence the 3.
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(awards[0].myPayload[0], 0x31);
    EXPECT_EQ(awards[0].I16(1), 3);
    // The next award is 6 s after the hat was taken: none at 15.9, one at 16.
    myHost.myGameTime = 15.9;
    GameMessage none;
    server.Simulate(uint8_t(MSG_STATE), none);
    for (const Item& item : Items(none))
        EXPECT_NE(item.myOpcode, 129);
    myHost.myGameTime = 16.0;
    GameMessage next;
    server.Simulate(uint8_t(MSG_STATE), next);
    // The amounts are added up, not the items, so an award of 2 in one item would fail as well.
    int32_t count = 0;
    for (const Item& item : Items(next))
        if (item.myOpcode == 129)
            count += item.I16(1);
    EXPECT_EQ(count, 1);
    server.Teardown();
}

TEST_F(ArenaRulesTest, WhenARoundIsOverByLevelType)
{
    // Each row is a round at its very start, so the level time given to StartServer is also the
    // time left, and 0 means that time is already up.
    struct Case {
        const char* myName;
        int myType;
        int32_t myWavesToGo;
        float myTimeLeft;
        int32_t myPoints;
        uint8_t myQueenFreed;
        bool myOver;
    };
    const Case cases[] = {
        { "points goal reached exactly", LevelType::POINTS_TOTAL, 3, 10.0f, 5000, 0, true },
        { "points goal not reached", LevelType::POINTS_TOTAL, 3, 10.0f, 4999, 0, false },
        { "waves done, no pellet left", LevelType::PELLET_WAVES, 0, 10.0f, 0, 0, true },
        { "waves to go", LevelType::PELLET_WAVES, 1, 10.0f, 0, 0, false },
        // Without a ghost 0 the wizard stands undefeated.
        { "wizard, time up, no ghost 0", LevelType::WIZARD, 0, 0.0f, 0, 0, true },
        { "wizard, time left, queen not freed", LevelType::WIZARD, 0, 10.0f, 0, 0, false },
        { "wizard, time left, queen freed", LevelType::WIZARD, 0, 10.0f, 0, 1, true },
        { "timed, time left", LevelType::TIMED, 3, 0.5f, 0, 0, false },
        { "timed, time up", LevelType::TIMED, 3, 0.0f, 0, 0, true },
        { "none", LevelType::NONE, 3, 0.0f, 0, 0, false },
    };
    for (const Case& c : cases) {
        Arena server(myHost);
        StartServer(server, c.myTimeLeft);
        server.CreatePlayer(2, 0, true);
        server.GetScorePanel(2)->SetPoints(c.myPoints, c.myPoints);
        // The level type is set through LevelType and not on the arena, so it has to be set for
        // each case after the previous one changed it.
        LevelType::Set(c.myType);
        myHost.myWavesToGo = c.myWavesToGo;
        myHost.myQueenFlag = c.myQueenFreed;
        *GetLevelKeys().LEVEL_POINTS = 5000;
        EXPECT_EQ(server.IsRoundOver(), c.myOver) << c.myName;
        // IsRoundOver clears the queen's flag as it reads it. In the row that sets it to 1, the
        // round is over and the flag is 0 afterwards, so one freeing cannot end a later round too.
        EXPECT_EQ(myHost.myQueenFlag, 0) << c.myName;
        server.Teardown();
    }
    // A lost life ends the round with ten seconds still to go, and its flag is likewise used up by
    // the question.
    Arena server(myHost);
    StartServer(server, 10.0f);
    myHost.myLifeLostOver = 1;
    EXPECT_TRUE(server.IsRoundOver());
    EXPECT_EQ(myHost.myLifeLostOver, 0);
    server.Teardown();
}

// RankPoints and PlacesOf are called on the class itself, so no host, level or fixture is needed.
TEST(ArenaRanking, PlacesWithTiesSharingTheBetterOne)
{
    // The order is indexed by rank and holds slots, while the places are indexed by slot. For
    // points 100, 300, 500, 200 the order is 2, 1, 3, 0 and the places are 4, 2, 1, 3. Equal
    // points keep the lower slot first in the order, and the place after a tie is skipped: 1, 1,
    // 3, 4. An empty slot differs from one with 0 points, which does get a place.
    struct Case {
        Arena::SlotPoints myPoints;
        Arena::FinishOrder myOrder;
        std::array<int32_t, 4> myPlaces;
    };
    const Case cases[] = {
        { { 500, 500, 300, 100 }, { 0, 1, 2, 3 }, { 1, 1, 3, 4 } },
        { { 500, 300, 300, 300 }, { 0, 1, 2, 3 }, { 1, 2, 2, 2 } },
        { { 100, 300, 500, 200 }, { 2, 1, 3, 0 }, { 4, 2, 1, 3 } },
        { { 0, 0, 0, 0 }, { 0, 1, 2, 3 }, { 1, 1, 1, 1 } },
        // Fewer than four players: no order entry and no place for an empty slot.
        { { 500, std::nullopt, 300, std::nullopt }, { 0, -1, -1, 2 }, { 1, 0, 2, 0 } },
        { { std::nullopt, 40, std::nullopt, std::nullopt }, { 1, -1, -1, -1 }, { 0, 1, 0, 0 } },
        { { std::nullopt, std::nullopt, std::nullopt, std::nullopt }, { -1, -1, -1, -1 }, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        const Arena::FinishOrder order = Arena::RankPoints(c.myPoints);
        EXPECT_EQ(order, c.myOrder);
        EXPECT_EQ(Arena::PlacesOf(order, c.myPoints), c.myPlaces);
    }
}

TEST_F(ArenaRulesTest, StoryRoundsByDifficultyAndTheLastLife)
{
    struct Case {
        const char* myName;
        int16_t myDifficulty;
        std::array<int32_t, 4> myPoints;
        int32_t myLives;
        int32_t myTotal;
        bool myWon;
        // 0 when nothing is asked.
        int16_t myRequested;
    };
    // The place needed depends on the difficulty: at 2 second place loses, at 1 third place loses,
    // and at 0 third place still wins but last does not. When the last life goes, a total of 5000
    // or more asks for 14 and anything less for 13.
    const Case cases[] = {
        { "difficulty 2, second", 2, { 300, 400, 200, 100 }, 3, 0, false, 0 },
        { "difficulty 2, first", 2, { 500, 400, 200, 100 }, 3, 0, true, 0 },
        { "difficulty 1, third", 1, { 200, 400, 300, 100 }, 3, 0, false, 0 },
        { "difficulty 0, third", 0, { 200, 400, 300, 100 }, 3, 0, true, 0 },
        { "difficulty 0, last", 0, { 0, 400, 300, 100 }, 3, 0, false, 0 },
        { "last life at 4999", 0, { 0, 400, 300, 100 }, 1, 4999, false, 13 },
        { "last life at 5000", 0, { 0, 400, 300, 100 }, 1, 5000, false, 14 },
    };
    for (const Case& c : cases) {
        // The host outlives the cases, so whatever an evaluation may change is put back first. The
        // cursor gets 7 so that its reset to 0 can be told from being left alone.
        myHost.myPlayMode = 0;
        myHost.myDifficulty = c.myDifficulty;
        myHost.myRetryLevel = 0;
        myHost.myCursor = 7;
        Arena client(myHost);
        FourPlayers(client, c.myPoints, { c.myTotal, 0, 0, 0 });
        client.GetPlayer(0)->myLives = c.myLives;
        GameMessage replies;
        EXPECT_EQ(client.EvaluateRoundEnd(replies, false), c.myWon) << c.myName;
        EXPECT_EQ(client.GetPlayer(0)->myRoundEndWon, c.myWon ? 1 : 0) << c.myName;
        EXPECT_EQ(client.GetPlayer(0)->myLives, c.myWon ? c.myLives : c.myLives - 1) << c.myName;
        // A level is retried only with a life to retry it with.
        EXPECT_EQ(myHost.myRetryLevel, !c.myWon && c.myLives > 1 ? 1 : 0) << c.myName;
        // Slot 1 is measured against the points of slot 0, not by the difficulty's rule: with 400
        // points it has won against 300 but not against 500.
        EXPECT_EQ(client.GetPlayer(1)->myRoundEndWon, c.myPoints[1] > c.myPoints[0] ? 1 : 0) << c.myName;
        const std::vector<Item> items = Items(replies);
        if (c.myRequested == 0) {
            EXPECT_TRUE(items.empty()) << c.myName;
        } else {
            // The size is asserted, not just expected, because items[0] is read next.
            ASSERT_EQ(items.size(), 1u) << c.myName;
            EXPECT_EQ(items[0].myOpcode, 106) << c.myName;
            EXPECT_EQ(items[0].I16(0), c.myRequested) << c.myName;
            EXPECT_EQ(myHost.myCursor, c.myRequested == 14 ? 0 : 7) << c.myName;
        }
        for (int32_t slot = 0; slot < 4; ++slot)
            EXPECT_EQ(client.GetPlayer(slot)->myRoundEndPose, 1) << c.myName;
        client.Teardown();
    }
}

TEST_F(ArenaRulesTest, AdventureBonusesOnBothArenasAndTheLastLevelsWinner)
{
    struct Case {
        int32_t myLevel;
        std::array<int32_t, 4> myPoints;
        std::array<int32_t, 4> myTotals;
        std::array<int32_t, 4> myTotalsAfter;
        int32_t myWinner;
    };
    // The bonuses by place are 5000, 2500, 0 and -2500, and a total may fall below zero. Tied
    // leaders both get 5000 and the next player has place 3, so 0. On level 23 first place is
    // worth 20000: slot 1 goes from 0 to 20000, while slot 0 comes last and drops from 22500 to
    // 20000, which makes the tie.
    const Case cases[] = {
        { 3, { 400, 300, 200, 100 }, { 0, 0, 0, 0 }, { 5000, 2500, 0, -2500 }, -1 },
        { 3, { 400, 400, 200, 100 }, { 0, 0, 0, 0 }, { 5000, 5000, 0, -2500 }, -1 },
        // The last level's winner has the most total points after the bonus; a tie goes to
        // the lower slot.
        { 23, { 100, 400, 300, 200 }, { 22500, 0, 0, 0 }, { 20000, 20000, 2500, 0 }, 0 },
    };
    for (const Case& c : cases) {
        myHost.myPlayMode = 1;
        myHost.myHeadToHead = 0;
        myHost.myLevel = c.myLevel;
        myHost.myWinner = -1;
        // In software rendering the camera is left alone.
        myHost.mySoftware = true;
        Arena server(myHost);
        server.SetVisualsEnabled(false);
        for (int32_t slot = 0; slot < 4; ++slot) {
            server.CreatePlayer(slot, 0, false);
            server.GetScorePanel(slot)->SetPoints(c.myPoints[slot], c.myTotals[slot]);
        }
        // The client's evaluation reaches the server-side arena through this pointer, so it must
        // be set before EvaluateRoundEnd. Both arenas start from the same points and totals, and a
        // bonus given twice to one of them would show.
        myHost.myServerArena = &server;
        Arena client(myHost);
        FourPlayers(client, c.myPoints, c.myTotals);
        GameMessage replies;
        EXPECT_TRUE(client.EvaluateRoundEnd(replies, false));
        for (int32_t slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(client.GetScorePanel(slot)->GetTotal(), c.myTotalsAfter[slot]) << slot;
            EXPECT_EQ(server.GetScorePanel(slot)->GetTotal(), c.myTotalsAfter[slot]) << slot;
            EXPECT_EQ(server.GetPlayer(slot)->myPlace, client.GetPlayer(slot)->myPlace) << slot;
            EXPECT_EQ(server.GetPlayer(slot)->myRoundEndPose, 1) << slot;
        }
        EXPECT_EQ(myHost.myWinner, c.myWinner);
        EXPECT_EQ(myHost.myCameraTarget, -1);
        // On the last level the won flag follows the game's winner and not the round: slot 1 has
        // the most round points in that row and still gets 0.
        if (c.myWinner >= 0) {
            for (int32_t slot = 0; slot < 4; ++slot)
                EXPECT_EQ(client.GetPlayer(slot)->myRoundEndWon, slot == c.myWinner ? 1 : 0) << slot;
        }
        // The server arena is local to this pass of the loop, so the pointer is cleared before the
        // arena goes away.
        myHost.myServerArena = nullptr;
        client.Teardown();
        server.Teardown();
    }
}

TEST_F(ArenaRulesTest, HeadToHeadWinnersOfTheRoundCountAndTheLeaderOfRoundsWon)
{
    myHost.myPlayMode = 1;
    myHost.myHeadToHead = 1;
    Arena client(myHost);
    FourPlayers(client, { 100, 300, 300, 200 });
    // Slot 3 brings one round from before. After slots 1 and 2 share this round, three players
    // have one each, and slot 1 leads as the lowest of them.
    client.GetScorePanel(3)->SetRoundsWon(1);
    GameMessage replies;
    EXPECT_TRUE(client.EvaluateRoundEnd(replies, false));
    const std::array<int32_t, 4> won { 0, 1, 1, 1 };
    for (int32_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(client.GetScorePanel(slot)->GetRoundsWon(), won[slot]) << slot;
        // The flag is for this round's winners, so slot 3 gets none despite its earlier round.
        EXPECT_EQ(client.GetPlayer(slot)->myRoundEndWon, slot == 1 || slot == 2 ? 1 : 0) << slot;
    }
    // The first of the most rounds won leads the game; no server-side arena is here.
    EXPECT_EQ(myHost.myFinishOrder[0], 1);
    EXPECT_FALSE(replies.HasWrittenData());
    client.Teardown();
}

TEST_F(ArenaRulesTest, TheDebugEndRanksAndPosesAtOnceWithoutTakingALife)
{
    myHost.myPlayMode = 0;
    // Last place at difficulty 2 with one life left would normally cost that life and ask for
    // another state. The unchanged life and the zero sent items below show that the debug end does
    // neither.
    myHost.myDifficulty = 2;
    Arena client(myHost);
    FourPlayers(client, { 0, 400, 300, 100 });
    client.GetPlayer(0)->myLives = 1;
    // With this flag set, entering state 12 does the ranking and posing within SetGameState
    // itself, so the results can be read straight after it.
    myHost.myDebugEndSent = 1;
    myHost.myFrameTime = 8.0;
    client.SetGameState(12);
    EXPECT_EQ(myHost.myState, 12);
    EXPECT_DOUBLE_EQ(myHost.myStateStart, 8.0);
    EXPECT_EQ(client.GetPlayer(0)->myLives, 1);
    EXPECT_EQ(client.GetPlayer(0)->myPlace, 4);
    EXPECT_EQ(client.GetPlayer(1)->myRoundEndWon, 1);
    for (int32_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(client.GetPlayer(slot)->myRoundEndPose, 1) << slot;
    EXPECT_EQ(myHost.mySentItems, 0);
    client.Teardown();
}

} // namespace
} // namespace ActorsTests
