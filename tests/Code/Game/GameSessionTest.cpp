// The game object drives the process's session: the session starts, resets and closes over the
// game's own fields, with the arenas the installed arena maker makes.
#include "tests/Code/Game/GameSessionFixture.h"

namespace {

// The command line asks for three players, one of them human. One "server apply 105 from 0" line
// is logged per added player, so the test counts those lines to see who was added.
TEST_F(GameSessionTest, ALaunchStartsTheSessionWithTheGamesCountsAndAddsThePlayersOnce)
{
    CommandLine::Set("Castle/Level1 3 1");
    Game game(false);
    game.StartSession();
    EXPECT_TRUE(GetNetSession().HasServerArena());
    EXPECT_TRUE(GetNetSession().HasClientArena());
    EXPECT_EQ(game.myPlayMode, 1);
    EXPECT_EQ(game.myPlayerCount, 3);
    EXPECT_EQ(game.myLaunchPlayers, 3);
    EXPECT_EQ(game.myLocalHumans, 1);
    EXPECT_EQ(game.myHostStarted, 1);
    EXPECT_EQ(Count("server apply 105 from 0"), 3);
    EXPECT_EQ(Count("client local player 0"), 1);

    // A second start keeps both arenas and adds nobody, but the client creates its level again.
    // The log is not cleared in between, so one creation per start gives 2.
    game.StartSession();
    EXPECT_EQ(myRig.myArenasMade, 2);
    EXPECT_EQ(Count("server apply 105 from 0"), 3);
    EXPECT_EQ(Count("client create level"), 2);
}

TEST_F(GameSessionTest, ALaunchWithoutAHumansWordPlaysEveryPlayerByHand)
{
    // Without a third word the human count equals the player count, so "3" gives 3. An explicit 0
    // must stay 0 and not be taken for a missing word.
    for (const auto& [line, humans] : { std::pair { "Mine/Level3 1", 1 }, std::pair { "Castle/Level1 3", 3 },
             std::pair { "Castle/Level1 3 0", 0 } }) {
        CommandLine::Set(line);
        // Assigning in place clears the log and counters, while the maker installed by the
        // fixture's constructor keeps recording into this same rig.
        myRig = {};
        Game game(false);
        game.StartSession();
        EXPECT_EQ(game.myLocalHumans, humans) << line;
    }
}

// What the session makes follows the play mode, the host flag, the head-to-head field, the round
// and the level of the game object.
TEST_F(GameSessionTest, TheArrangementFollowsTheGamesSetUp)
{
    // In the first row the player count field is 0, yet two players are added: that number comes
    // from the 2 on the command line.
    const struct {
        const char* myCommandLine;
        GameSetUp mySetUp;
        int32_t myPlayerCount;
        bool myServerArena;
        bool myOneArena;
        int myAdded;
        int myClientLevels;
    } cases[] = {
        // The one-arena game makes its level in both roles.
        {"Castle/Level1 2 0 local", {1, -1, 0, 0, 0}, 0, true, true, 2, 0},
        {"!", {0, 0, 0, 0, 0}, 4, true, false, 4, 1},
        {"!", {1, 1, 0, 0, 0}, 2, true, false, 2, 1},
        // A network game without nodes: the client arena makes its level once one is chosen.
        {"!", {2, 1, 0, 0, 0}, 2, false, false, 0, 0},
        {"!", {2, 1, 2, 0, 0}, 2, false, false, 0, 1},
        {"!", {2, 0, 0, 5, 0}, 2, false, false, 0, 1},
        {"!", {2, 0, 0, 0, 1}, 2, true, false, 0, 1},
    };
    for (const auto& c : cases) {
        CommandLine::Set(c.myCommandLine);
        myRig = {};
        {
            Game game(false);
            // The fields are set between construction and start, so the start sees the row's
            // values.
            c.mySetUp.ApplyTo(game);
            game.myPlayerCount = c.myPlayerCount;
            game.StartSession();
            const std::string at = std::string(c.myCommandLine) + " " + c.mySetUp.Describe();
            EXPECT_EQ(GetNetSession().HasServerArena(), c.myServerArena) << at;
            EXPECT_TRUE(GetNetSession().HasClientArena()) << at;
            // The rig names the first arena made "server", whatever its role.
            const bool two = c.myServerArena && !c.myOneArena;
            EXPECT_EQ(myRig.myArenasMade, two ? 2 : 1) << at;
            EXPECT_EQ(Count("server apply 105 from 0"), c.myAdded) << at;
            const std::string client = two ? "client" : "server";
            // A one-arena game logs two level creations, one per role, both under "server". Taking
            // those 2 off leaves 0, while a separate client arena keeps its count of 1.
            EXPECT_EQ(Count(client + " create level") - (c.myOneArena ? 2 : 0), c.myClientLevels) << at;
            // The last row has a server arena but adds no player, so the flag stays 0 there.
            EXPECT_EQ(game.myHostStarted, c.myAdded > 0 ? 1 : 0) << at;
        }
        // This check sits outside the inner block because the arenas are deleted when the game
        // object goes out of scope.
        EXPECT_EQ(myRig.myDeleted, myRig.myArenasMade) << c.myCommandLine;
    }
}

TEST_F(GameSessionTest, ResetArenasDestroysBothLevelsAndCloseSessionDeletesEachArenaOnce)
{
    CommandLine::Set("Castle/Level1 2");
    Game game(false);
    game.StartSession();
    myRig.myLog.clear();
    game.ResetArenas();
    // Comparing the whole log also fixes the order, client before server, and rules out any extra
    // call.
    EXPECT_EQ(myRig.myLog, (CallLog{ "client destroy level", "server destroy level" }));

    myRig.myLog.clear();
    game.CloseSession();
    EXPECT_FALSE(GetNetSession().HasServerArena());
    EXPECT_FALSE(GetNetSession().HasClientArena());
    EXPECT_EQ(myRig.myLog, (CallLog{ "client teardown", "server teardown" }));
    // Clearing the log leaves this counter alone, so 2 covers the whole test; deleting an arena
    // twice would raise it.
    EXPECT_EQ(myRig.myDeleted, 2);
}

TEST_F(GameSessionTest, ThePauseStopsTheAnimationsOfTheClientArenaThenTheServerArena)
{
    CommandLine::Set("Castle/Level1 2");
    Game game(false);
    // Without a session there is no arena to tell.
    game.SetPaused(true);
    EXPECT_TRUE(game.IsPaused());
    // The game is running again before the session starts, so the later pause is a real change of
    // state.
    game.SetPaused(false);
    game.StartSession();
    myRig.myLog.clear();
    game.SetPaused(true);
    EXPECT_TRUE(game.IsPaused());
    game.SetPaused(false);
    EXPECT_FALSE(game.IsPaused());
    EXPECT_EQ(myRig.myLog, (CallLog{ "client animations paused", "server animations paused",
        "client animations running", "server animations running" }));
}

TEST_F(GameSessionTest, TheTickAndTheLevelLoadUseTheGamesFields)
{
    CommandLine::Set("Castle/Level1 1");
    Game game(false);
    game.StartSession();
    myRig.myLog.clear();
    // With this field at 0 the tick skips the client's simulate 111 but still runs the server's
    // simulate 126.
    game.mySendInput = 0;
    GetNetSession().Tick();
    EXPECT_EQ(Count("client simulate 111"), 0);
    EXPECT_EQ(Count("server simulate 126"), 1);
    game.mySendInput = 1;
    GetNetSession().Tick();
    // The count runs over both ticks, so 1 means that only the second one logged the line.
    EXPECT_EQ(Count("client simulate 111"), 1);

    // The level type outlives the game object; the fixture's destructor sets it back to NONE for
    // the next test.
    LevelType::Set(LevelType::WIZARD);
    GetNetSession().LoadLevel();
    EXPECT_GE(game.myWizardPick, 1);
    EXPECT_LE(game.myWizardPick, 6);
}

TEST_F(GameSessionTest, WithoutAnArenaMakerTheSessionMakesNoArena)
{
    // This replaces the rig's maker with an empty one, which the start must tolerate. The
    // fixture's destructor puts the program's maker back.
    SetArenaMaker({});
    CommandLine::Set("Castle/Level1 2");
    Game game(false);
    game.StartSession();
    EXPECT_FALSE(GetNetSession().HasServerArena());
    EXPECT_FALSE(GetNetSession().HasClientArena());
}

TEST_F(GameSessionTest, AGameUnmadeLeavesNoArenaAndNoFieldsBehind)
{
    CommandLine::Set("Castle/Level1 2");
    {
        Game game(false);
        game.StartSession();
    }
    EXPECT_EQ(myRig.myDeleted, 2);
    EXPECT_FALSE(GetNetSession().HasClientArena());
    // A start with no game object's fields does nothing.
    GetNetSession().Start();
    // The count is still the 2 from the game's own start, so the late start made no arena.
    EXPECT_EQ(myRig.myArenasMade, 2);
}

} // namespace
