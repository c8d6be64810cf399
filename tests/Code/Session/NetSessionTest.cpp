// The session's arrangements, tick order, routing and forwarders, on recording arenas.
#include "tests/Code/Session/RecordingArena.h"

#include "Code/Actors/LevelKeys.h"
#include "Platform/Win32/WinMessageBox.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Base/Os/CrashException.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class NetSessionTest : public ::testing::Test {
protected:
    // With "!" there are no launch words, so the arrangement comes from the game fields that a
    // test sets.
    void SetUp() override { CommandLine::Set("!"); }
    void TearDown() override { CommandLine::Set(""); }

    // Game fields set before this call take effect because the session gets pointers to them. The
    // command line and the makers have to be in place before Start, which reads the first and
    // calls the second.
    void StartWith(const std::string& commandLine, bool withNodes = false)
    {
        CommandLine::Set(commandLine);
        myRig.Install(mySession, withNodes);
        mySession.Start();
    }
    // Compares whole lines, so "server update" does not count "server update frame".
    int Count(const std::string& line) const { return static_cast<int>(std::count(myRig.myLog.begin(), myRig.myLog.end(), line)); }
    // Where the line is in the log; the log's size when it is not there.
    size_t Position(const std::string& line) const
    {
        return static_cast<size_t>(std::find(myRig.myLog.begin(), myRig.myLog.end(), line) - myRig.myLog.begin());
    }
    static std::vector<uint8_t> Bytes(const NetMemoryPack& pack)
    {
        return { pack.GetData(), pack.GetData() + pack.GetLength() };
    }

    // Declared before mySession so that it is destroyed after it: arenas still owned by the
    // session add to the rig's counter in their destructors.
    SessionRig myRig;
    NetSession mySession;
};

TEST_F(NetSessionTest, LocalGameOfTwoAddsTwoPlayersFromSenderZeroOnce)
{
    myRig.myGame.myPlayerCount = 2;
    StartWith("!");
    EXPECT_TRUE(mySession.HasServerArena());
    EXPECT_TRUE(mySession.HasClientArena());
    EXPECT_EQ(myRig.myArenasMade, 2);
    EXPECT_EQ(Count("server apply 105 from 0"), 2);
    EXPECT_EQ(Count("server visuals off"), 1);
    // The joins come last, after both arenas have been set up and their levels created.
    EXPECT_EQ(myRig.myLog.back(), "server apply 105 from 0");
    EXPECT_EQ(Count("client local player 0"), 1);
    EXPECT_EQ(Count("client create level"), 1);
    EXPECT_EQ(myRig.myGame.myPlayersCreated, 1);

    // A second Start creates both levels again, taking those counts from 1 to 2, but makes no
    // further arenas and adds no further players.
    mySession.Start();
    EXPECT_EQ(Count("server apply 105 from 0"), 2);
    EXPECT_EQ(myRig.myArenasMade, 2);
    EXPECT_EQ(Count("server create level"), 2);
    EXPECT_EQ(Count("client create level"), 2);
}

TEST_F(NetSessionTest, LaunchWordsSetTheCountsAndAddThePlayers)
{
    // The first number is the total and the second the humans among them: 3 players with 1 human
    // still give three join items.
    StartWith("go 3 1");
    EXPECT_EQ(myRig.myGame.myPlayMode, 1);
    EXPECT_EQ(myRig.myGame.myPlayerCount, 3);
    EXPECT_EQ(myRig.myGame.mySecondPlayerCount, 3);
    EXPECT_EQ(myRig.myGame.myHumanPlayers, 1);
    EXPECT_EQ(Count("server apply 105 from 0"), 3);
}

TEST_F(NetSessionTest, OneTickCarriesInputToTheServerAndStateBackInputFirst)
{
    StartWith("!");
    // Arenas are indexed in the order they were made: 0 is the server's, 1 the client's.
    myRig.Arena(1).myInput = { 7 };
    myRig.Arena(0).myState = { 9 };
    myRig.myLog.clear();
    mySession.Tick();
    // The client's 7 is written first and reaches the server arena before that arena simulates, so
    // the state it then writes can already reflect this tick's input. The 9 is applied by the
    // server arena itself and then by the client arena. Looped items carry sender 255.
    const CallLog expected = {
        "client simulate 111",
        "client update frame",
        "server apply 111 from 255 = 7",
        "client score panels",
        "server simulate 126",
        "server update frame",
        "server apply 126 from 255 = 9",
        "client apply 126 from 255 = 9",
        "server score panels",
    };
    EXPECT_EQ(myRig.myLog, expected);
}

TEST_F(NetSessionTest, ASilentServerTickSendsNothingItem)
{
    StartWith("!");
    myRig.myLog.clear();
    mySession.Tick();
    // With no state items the tick still delivers a 127 to both arenas, whereas an empty input
    // list delivers no 111 at all.
    EXPECT_EQ(Count("client apply 127 from 255"), 1);
    EXPECT_EQ(Count("server apply 127 from 255"), 1);
    EXPECT_EQ(Count("server apply 111 from 255"), 0);
}

TEST_F(NetSessionTest, WithoutSendInputTheClientArenaDoesNotSimulate)
{
    myRig.myGame.mySendInput = 0;
    StartWith("!");
    myRig.myLog.clear();
    mySession.Tick();
    EXPECT_EQ(Count("client simulate 111"), 0);
    EXPECT_EQ(Count("server simulate 126"), 1);
}

TEST_F(NetSessionTest, LocalLaunchRunsOneArenaInBothRolesResetAndDeletedOnce)
{
    StartWith("go 2 2 local");
    // The single arena is the first one made, so its lines say "server" even for what it does as
    // the client.
    EXPECT_EQ(myRig.myArenasMade, 1);
    EXPECT_TRUE(mySession.HasServerArena());
    EXPECT_TRUE(mySession.HasClientArena());
    // Visuals stay on because this arena is also the one that plays the client's part; with two
    // arenas the server's are switched off.
    EXPECT_EQ(Count("server visuals off"), 0);
    // The level is created once for each role, although both roles are the same arena.
    EXPECT_EQ(Count("server create level"), 2);
    EXPECT_EQ(Count("server local player 0"), 1);

    mySession.ResetArenas();
    // Reset must see that both roles share one arena, or the level would be destroyed twice.
    EXPECT_EQ(Count("server destroy level"), 1);
    myRig.myLog.clear();
    mySession.Tick();
    EXPECT_EQ(Count("server simulate 111"), 1);
    EXPECT_EQ(Count("server simulate 126"), 1);

    mySession.DestroyArenas();
    // One teardown and one deletion for two roles: treating the roles as separate owners would
    // delete the arena twice.
    EXPECT_EQ(Count("server teardown"), 1);
    EXPECT_EQ(myRig.myDeleted, 1);
    EXPECT_FALSE(mySession.HasServerArena());
    EXPECT_FALSE(mySession.HasClientArena());
}

TEST_F(NetSessionTest, NodesCarryLoneItemsUnreliablyAndSeveralItemsReliably)
{
    myRig.myGame.myPlayMode = 2;
    myRig.myGame.myIsHost = 1;
    StartWith("!", true);
    // The rig sets these pointers only when the session calls the makers, so they are checked
    // before the loop dereferences them.
    ASSERT_NE(myRig.myClient, nullptr);
    ASSERT_NE(myRig.myServer, nullptr);
    EXPECT_EQ(Count("server start"), 1);
    EXPECT_EQ(Count("client find Brimvale"), 1);
    // With nodes the client arena starts as local player 254 instead of 0, and no join items are
    // looped into the server arena.
    EXPECT_EQ(Count("client local player 254"), 1);
    EXPECT_EQ(Count("client local player 0"), 0);
    EXPECT_EQ(Count("server apply 105 from 0"), 0);

    struct Case {
        std::vector<uint8_t> myInput;
        std::vector<uint8_t> myState;
        std::vector<uint8_t> mySent;
        std::vector<uint8_t> myBroadcast;
    };
    // A lone item goes out under its single opcode, so input 1 becomes 13, 1. Two items keep the
    // ordinary opcode before each byte: 111, 1, 111, 3. With nothing to send, the client that has
    // not joined sends no pack, while the server still broadcasts a bare 127.
    const Case cases[] = {
        { { 1 }, { 2 }, { 13, 1 }, { 16, 2 } },
        { { 1, 3 }, { 2, 4 }, { 111, 1, 111, 3 }, { 126, 2, 126, 4 } },
        { {}, {}, {}, { 127 } },
    };
    for (const Case& c : cases) {
        myRig.Arena(1).myInput = c.myInput;
        myRig.Arena(0).myState = c.myState;
        // The doubles keep every pack they are given, so both lists are emptied to count just this
        // tick's.
        myRig.myClient->myPacks.clear();
        myRig.myServer->myPacks.clear();
        mySession.Tick();
        ASSERT_EQ(myRig.myClient->myPacks.size(), c.mySent.empty() ? 0u : 1u);
        if (!c.mySent.empty()) {
            EXPECT_EQ(Bytes(*myRig.myClient->myPacks[0]), c.mySent);
        }
        ASSERT_EQ(myRig.myServer->myPacks.size(), 1u);
        EXPECT_EQ(Bytes(*myRig.myServer->myPacks[0]), c.myBroadcast);
    }
}

TEST_F(NetSessionTest, AJoinedClientWithNothingToSendKeepsAlive)
{
    // myIsHost stays 0, so this session has a client node and no server arena.
    myRig.myGame.myPlayMode = 2;
    StartWith("!", true);
    ASSERT_NE(myRig.myClient, nullptr);
    EXPECT_FALSE(mySession.HasServerArena());
    mySession.Tick();
    // Before joining, an empty tick sends nothing; after joining, the same empty tick sends one
    // idle item.
    EXPECT_TRUE(myRig.myClient->myPacks.empty());
    myRig.myClient->myJoined = true;
    mySession.Tick();
    ASSERT_EQ(myRig.myClient->myPacks.size(), 1u);
    EXPECT_EQ(Bytes(*myRig.myClient->myPacks[0]), std::vector<uint8_t> { MSG_CLIENT_IDLE });
    // No server arena: its forwarders do nothing.
    myRig.myLog.clear();
    mySession.SetGameState(4);
    mySession.BroadcastMenuCursor(2);
    EXPECT_TRUE(myRig.myLog.empty());
}

TEST_F(NetSessionTest, ServerLaunchHasNoClientArena)
{
    StartWith("go 2 0 server", true);
    EXPECT_TRUE(mySession.HasServerArena());
    EXPECT_FALSE(mySession.HasClientArena());
    EXPECT_FALSE(mySession.HasClientNode());
    // A server launch leaves the play mode at 1, although it runs a server node.
    EXPECT_EQ(myRig.myGame.myPlayMode, 1);
    myRig.myLog.clear();
    mySession.Tick();
    // Input is simulated by the client arena, so without one the tick goes straight to the
    // server's part.
    EXPECT_EQ(Count("server simulate 111"), 0);
    EXPECT_EQ(Count("server update"), 1);
    EXPECT_EQ(Count("server simulate 126"), 1);
}

TEST_F(NetSessionTest, RoutedAnswersGoOnToTheOtherArena)
{
    StartWith("!");
    // Makes the server arena write a slot item into the very message it is applying, which is how
    // an answer gets back to the session.
    myRig.Arena(0).myAnswerJoins = true;
    myRig.myLog.clear();
    GameMessage join;
    join.SetOpcode(MSG_JOIN_WITH_CHARACTER);
    // The join keeps its sender 1, while the answer it causes is looped with sender 255.
    join.SetSender(1);
    mySession.RouteToServerArena(join);
    EXPECT_EQ(Count("server apply 104 from 1"), 1);
    // The answer is looped into the server arena itself, then goes to the client arena.
    EXPECT_EQ(Count("server apply 120 from 255 = 0"), 1);
    EXPECT_EQ(Count("client apply 120 from 255 = 0"), 1);
}

TEST_F(NetSessionTest, EachArenaTakesOnlyItsOwnDirection)
{
    StartWith("!");
    struct Case {
        bool toServer;
        uint8_t opcode;
        bool applied;
    };
    // 129 awards points and 121 sets the round state: a server's items, never a client's.
    const Case cases[] = {
        { true, MSG_INPUT, true }, { true, MSG_INPUT_SINGLE, true }, { true, MSG_CLIENT_IDLE, true },
        { true, MSG_AWARD_POINTS, false }, { true, 121, false }, { true, MSG_STATE, false },
        { false, MSG_STATE, true }, { false, MSG_STATE_SINGLE, true }, { false, MSG_AWARD_POINTS, true },
        { false, MSG_INPUT, false }, { false, MSG_HELLO, false }, { false, MSG_INPUT_SINGLE, false },
    };
    for (const Case& c : cases) {
        myRig.myLog.clear();
        // Just the opcode and sender are set. With no payload byte to read, the log line has no "
        // = " part, even for opcodes that normally carry one.
        GameMessage received;
        received.SetOpcode(c.opcode);
        received.SetSender(1);
        if (c.toServer)
            mySession.RouteToServerArena(received);
        else
            mySession.RouteToClientArena(received);
        const std::string line = std::string(c.toServer ? "server" : "client") + " apply " + std::to_string(c.opcode) + " from 1";
        EXPECT_EQ(Count(line), c.applied ? 1 : 0) << line;
    }
}

TEST_F(NetSessionTest, LoopedItemsOfTheWrongDirectionEndTheMessage)
{
    StartWith("!");
    myRig.myLog.clear();
    GameMessage input;
    // The first 111 is applied and the 129 ends the message. The last 111 would be valid by
    // itself, but is not reached, hence a single log line.
    for (const uint8_t opcode : { MSG_INPUT, MSG_AWARD_POINTS, uint8_t(121), MSG_INPUT }) {
        input.WriteOpcode(opcode);
        input.GetWriter().WriteUInt8(5);
    }
    mySession.SendToServer(input);
    EXPECT_EQ(myRig.myLog, (CallLog { "server apply 111 from 255 = 5" }));

    myRig.myLog.clear();
    GameMessage state;
    // The same rule towards the clients: the 126 after the 111 is dropped with it. SendToClients
    // reaches the client arena alone, unlike a tick, where the server arena applies the state too.
    for (const uint8_t opcode : { MSG_STATE, MSG_INPUT, MSG_STATE }) {
        state.WriteOpcode(opcode);
        state.GetWriter().WriteUInt8(6);
    }
    mySession.SendToClients(state);
    EXPECT_EQ(myRig.myLog, (CallLog { "client apply 126 from 255 = 6" }));
}

TEST_F(NetSessionTest, ForwardersReachTheirArenasInOrder)
{
    StartWith("!");
    // The level type is process-wide. A timed level draws no random value, so myRandomValue still
    // has its initial 0 at the end.
    LevelType::Set(LevelType::TIMED);
    myRig.myLog.clear();
    mySession.StartLevel();
    mySession.LoadLevel();
    mySession.SetLives(3);
    mySession.ShowPlayers(-1);
    mySession.SetPlayersVisible(false);
    mySession.SetPlayersPoseFlag(true);
    mySession.SetGameState(12);
    mySession.BroadcastMenuCursor(5);
    mySession.SendLocalPlayers();
    mySession.ResetArenas();
    // The order differs by call: start, load, lives and show go to the server arena first, but the
    // pose flag and the reset go to the client arena first. Hiding players and join messages reach
    // just the client arena, game state and menu cursor just the server arena.
    const CallLog expected = {
        "server start level", "client start level", "server load level", "client load level", "server lives 3",
        "client lives 3", "server show -1", "client show -1", "client hidden", "client pose on", "server pose on",
        "server game state 12", "server queue 5", "client join messages", "client destroy level",
        "server destroy level",
    };
    EXPECT_EQ(myRig.myLog, expected);
    EXPECT_EQ(myRig.myGame.myRandomValue, 0);

    mySession.DestroyArenas();
    EXPECT_EQ(myRig.myDeleted, 2);
    // A second destroy must find nothing left to delete, so the count stays at 2.
    mySession.DestroyArenas();
    EXPECT_EQ(myRig.myDeleted, 2);
}

TEST_F(NetSessionTest, TheWizardsLevelDrawsItsValueFromTheGenerator)
{
    StartWith("!");
    LevelType::Set(LevelType::WIZARD);
    // The same seed is set twice: once to work out the expected value, then again to rewind the
    // generator, so LoadLevel makes the same draw. Any other draw between the second seeding and
    // LoadLevel would break the comparison.
    Maths::CSRand(11);
    const int expected = Maths::CRand() % 6 + 1;
    Maths::CSRand(11);
    mySession.LoadLevel();
    EXPECT_EQ(myRig.myGame.myRandomValue, expected);
    // Puts the process-wide level type back for the tests that follow.
    LevelType::Set(LevelType::NONE);
}

TEST_F(NetSessionTest, EndShowsAFaultAsFatalErrorAndDropsOtherExceptions)
{
    std::vector<std::string> boxes;
    // The sink captures the local boxes by reference, so the old sink has to be put back before
    // the test returns.
    const auto old = Platform::Win32::SetMessageBoxSink([&](const std::string& caption, const std::string& text, uint32_t style) {
        boxes.push_back(caption + "|" + text + "|" + std::to_string(style));
        return Platform::Win32::IDOK;
    });
    StartWith("!");
    myRig.Arena(1).myTeardownThrows = [] { throw CrashException { "Fault was raised", "Lib.a(Obj.o)", "Func" }; };
    mySession.End();
    // The text is function, fault and module joined without separators, and the style is logged as
    // the number 16.
    EXPECT_EQ(boxes, std::vector<std::string> { "Fatal Error|FuncFault was raisedLib.a(Obj.o)|16" });
    // The throw from the client arena's teardown does not stop the deletion of either arena.
    EXPECT_EQ(myRig.myDeleted, 2);

    myRig.myGame.myPlayersCreated = 0;
    mySession.Start();
    // The rig's list still holds pointers to the two deleted arenas, so the newest one is taken
    // from the back; Arena(1) would point to a destroyed object.
    myRig.myArenas.back()->myTeardownThrows = [] { throw std::runtime_error("gone"); };
    EXPECT_NO_THROW(mySession.End());
    // The count stays at 1: the runtime_error is swallowed without a second box.
    EXPECT_EQ(boxes.size(), 1u);
    Platform::Win32::SetMessageBoxSink(old);
}

} // namespace

namespace {

TEST_F(NetSessionTest, SocketsThatCannotStartEndTheStartBeforeTheClientNode)
{
    myRig.myGame.myPlayMode = 2;
    myRig.myGame.myIsHost = 1;
    CommandLine::Set("!");
    // Install is called for the game fields; SetMakers below then replaces its makers, so
    // myRig.myClient and myRig.myServer stay null here.
    myRig.Install(mySession, true);
    SessionMakers makers;
    makers.myArena = [this]() { return std::make_unique<RecordingArena>("arena", myRig.myLog, myRig.myDeleted); };
    makers.myServer = [this]() { return std::make_unique<RecordingServer>(myRig.myLog); };
    // A null client stands for sockets that could not start.
    makers.myClient = []() { return std::unique_ptr<ISessionClient>(); };
    mySession.SetMakers(std::move(makers));
    mySession.Start();
    EXPECT_TRUE(mySession.HasServerNode());
    EXPECT_FALSE(mySession.HasClientNode());
    EXPECT_TRUE(mySession.HasClientArena());
    // Both arenas share the name "arena", so the lines do not tell them apart. One "create level"
    // instead of two shows that Start ended before the client's level was created.
    const CallLog expected = { "server start", "arena visuals off", "arena create level", "arena local player 254" };
    EXPECT_EQ(myRig.myLog, expected);
    EXPECT_EQ(myRig.myGame.myPlayersCreated, 0);
}

} // namespace
