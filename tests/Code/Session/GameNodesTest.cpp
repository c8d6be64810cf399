// The game's client and server nodes over recording transports, with a session of recording arenas.
#include "Code/Session/Client.h"
#include "Code/Session/Server.h"
#include "Common/Network/Pure/GameMessage.h"
#include "tests/Code/Session/RecordingArena.h"
#include "tests/Common/Network/Pc/RecordingTransport.h"
#include "Technology/Code/Base/Os/CommandLine.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
using GameClient = RecordingTransport<Client>;
using GameServer = RecordingTransport<Server>;

// Drives a client or a server alone with hand-made packs: Arrive hands in a pack from an address,
// Update handles it, and the tests then look at the packs sent, the game's values and the arenas'
// call log. A client lists a server from its description, asks to join it and counts as joined
// once accepted. A server admits a machine on KIND_JOIN, gives it a slot on MSG_HELLO, and passes
// messages to the arenas from slot holders.
const NetAddress HOST = Host(0x0A000001);
const NetAddress OTHER = Host(0x0A000009);
// Sender of the drop that stands for the joined server's silence. It matches no machine here, yet
// the client has to obey it.
const NetAddress SILENCE = Host(0x00000001, 0);
const NetAddress FIRST = Host(0x0A000011);
const NetAddress SECOND = Host(0x0A000012);
const NetAddress THIRD = Host(0x0A000013);
const std::string COMPUTER = "gubhost";

// Builds a kind byte followed by a server description. Discover replies, statuses and acceptances
// share this layout, so the kind is all that tells them apart. The bytes are copied out because
// the pack ends with the function.
std::vector<uint8_t> Info(uint8_t kind, const std::string& name)
{
    NetMemoryPack pack;
    pack.WriteUInt8(kind);
    PackLayout::WriteServerDescription(pack, { name, 0, {} });
    return { pack.GetData(), pack.GetData() + pack.GetLength() };
}

// The sent packs' bytes, with targets or to the connected server alike.
std::vector<std::vector<uint8_t>> Bytes(const std::vector<SentPack>& sent)
{
    std::vector<std::vector<uint8_t>> all;
    for (const SentPack& s : sent)
        all.push_back(s.bytes);
    return all;
}

// Holds the rig and the session that the nodes are built on. The session has no arenas until
// StartSession installs them, and that also empties the log so that start-up calls do not count.
class GameNodesTest : public ::testing::Test {
protected:
    // The command line belongs to the whole process, so it is set for each test and emptied
    // afterwards.
    void SetUp() override { CommandLine::Set("!"); }
    void TearDown() override { CommandLine::Set(""); }
    // A session with both arenas, as on a host.
    void StartSession()
    {
        myRig.Install(mySession, false);
        mySession.SetServerName(COMPUTER);
        mySession.Start();
        myRig.myLog.clear();
    }
    // The client asked to join the host and accepted by it.
    void Join(GameClient& client)
    {
        client.Arrive(HOST, Info(PackLayout::KIND_DISCOVER_REPLY, COMPUTER));
        client.Update();
        client.JoinServer(0);
        client.Arrive(HOST, Info(PackLayout::KIND_JOIN_ACCEPTED, COMPUTER));
        client.Update();
    }
    // Counts log lines that are equal as a whole, the value after the equals sign included.
    int Count(const std::string& line) const
    {
        return static_cast<int>(std::count(myRig.myLog.begin(), myRig.myLog.end(), line));
    }

    // Stands before mySession, so the session is destroyed first, while the rig installed in it
    // still exists.
    SessionRig myRig;
    NetSession mySession;
};
} // namespace

TEST_F(GameNodesTest, TheGameEndsOnlyWhenItsOwnServerDropsIt)
{
    StartSession();
    // With an empty address list no server counts as this machine's own, so the join comes from
    // the helper alone.
    GameClient client(mySession, std::vector<uint32_t> {});
    Join(client);
    struct Case {
        NetAddress from;
        int16_t state;
    };
    // A stranger's kind 6 changes nothing; the joined server's and the silence check's end the game.
    for (const Case& c : { Case { OTHER, 0 }, Case { SILENCE, 17 }, Case { HOST, 17 } }) {
        // Put back before each case, or the 17 left by the silence case would pass for the host's.
        // The client is not joined again in between, so one drop does not keep it from obeying the
        // next.
        myRig.myGame.myState = 0;
        client.Arrive(c.from, { PackLayout::KIND_DROPPED });
        client.Update();
        EXPECT_EQ(myRig.myGame.myState, c.state) << c.from.GetText();
    }
}

TEST_F(GameNodesTest, AnAcceptedJoinAsksForASlotAndAnnouncesThePlayers)
{
    // The command line and host flag choose the path, and sent and state are what must follow the
    // acceptance. State 1 is the client still waiting for admission.
    struct Case {
        std::string commandLine;
        bool host;
        std::vector<std::vector<uint8_t>> sent;
        int16_t state;
    };
    // The acceptance's description is answered as a status is (kind 5), before the join counts.
    const std::vector<uint8_t> still { PackLayout::KIND_STILL_HERE };
    // The four bytes after the kind are the number of a reliable pack, low byte first. This is the
    // client's first, and the players that follow go out as number 2.
    const std::vector<uint8_t> slot { MSG_HELLO, 1, 0, 0, 0 };
    // Both players travel in one pack, and its number stands once, after the first kind byte. Each
    // player then has 1, 0 and a character, low byte first: 0 and 1 when launched, 4 and 2 on the
    // host.
    const Case cases[] = {
        // Launched: word 1's players, characters 0 and up.
        { "Castle/Level1 2", true, { still, slot, { MSG_JOIN_WITH_CHARACTER, 2, 0, 0, 0, 1, 0, 0, 0, MSG_JOIN_WITH_CHARACTER, 1, 0, 1, 0 } }, 0 },
        // The host: its human players with their characters.
        { "!", true, { still, slot, { MSG_JOIN_WITH_CHARACTER, 2, 0, 0, 0, 1, 0, 4, 0, MSG_JOIN_WITH_CHARACTER, 1, 0, 2, 0 } }, 0 },
        // Another machine asks for admission first.
        { "!", false, { still, slot }, 1 },
    };
    for (const Case& c : cases) {
        // A rig and session for each case keep one case's state out of the next, and with a new
        // client the pack numbers start at 1 again.
        SessionRig rig;
        NetSession session;
        rig.myGame.myHumanPlayers = 2;
        rig.myGame.myPlayMode = 2;
        rig.myGame.myIsHost = c.host ? 1 : 0;
        rig.Install(session, false);
        session.Start();
        // Stands from before the client is built until the acceptance is handled, since it decides
        // which players are announced.
        CommandLine::Set(c.commandLine);
        GameClient client(session, std::vector<uint32_t> {});
        client.Arrive(HOST, Info(PackLayout::KIND_DISCOVER_REPLY, COMPUTER));
        client.Update();
        client.JoinServer(0);
        // Drops what discovery and the join request sent, so the comparison covers the answer to
        // the acceptance alone.
        client.sent.clear();
        client.Arrive(HOST, Info(PackLayout::KIND_JOIN_ACCEPTED, COMPUTER));
        client.Update();
        CommandLine::Set("!");
        EXPECT_TRUE(client.HasJoined()) << c.commandLine;
        EXPECT_EQ(Bytes(client.sent), c.sent) << c.commandLine;
        EXPECT_EQ(rig.myGame.myState, c.state) << c.commandLine;
    }
}

TEST_F(GameNodesTest, TheHostsClientJoinsItsOwnServerByNameAndAddress)
{
    StartSession();
    // The list holds this machine's own address. A status that matches it and the session's server
    // name starts the join without a call to JoinServer.
    GameClient client(mySession, { HOST.GetIpv4() });
    // The same name from another machine is not this host's server.
    client.Arrive(OTHER, Info(PackLayout::KIND_STATUS, COMPUTER));
    client.Update();
    EXPECT_FALSE(client.HasJoinRequested());
    // A status is answered even when its server is not one to join.
    EXPECT_TRUE(client.KindsSentTo(OTHER) == std::vector<uint8_t> { PackLayout::KIND_STILL_HERE });
    client.Arrive(HOST, Info(PackLayout::KIND_STATUS, COMPUTER));
    client.Update();
    EXPECT_TRUE(client.HasJoinRequested());
    // One status brings two packs, the answer first and the join request after it.
    EXPECT_EQ(client.KindsSentTo(HOST), (std::vector<uint8_t> { PackLayout::KIND_STILL_HERE, PackLayout::KIND_JOIN }));
    // Asked once, until the flow clears the request.
    client.Arrive(HOST, Info(PackLayout::KIND_STATUS, COMPUTER));
    client.Update();
    EXPECT_EQ(client.KindsSentTo(HOST).back(), PackLayout::KIND_STILL_HERE);
    client.ClearJoinRequested();
    client.Arrive(HOST, Info(PackLayout::KIND_STATUS, COMPUTER));
    client.Update();
    EXPECT_EQ(client.KindsSentTo(HOST).back(), PackLayout::KIND_JOIN);
}

TEST_F(GameNodesTest, TheClientRoutesOnlyItsServersMessagesOnceJoined)
{
    StartSession();
    GameClient client(mySession, std::vector<uint32_t> {});
    // Before the join: dropped.
    client.Arrive(HOST, { MSG_STATE_SINGLE, 1 });
    client.Update();
    // A log line gives the message kind, the sender and the byte after the kind. The packs in this
    // test carry 1, 2 and 3, so the counts tell which of them came through.
    EXPECT_EQ(Count("client apply 16 from 255 = 1"), 0);
    Join(client);
    ASSERT_TRUE(client.HasJoined());
    client.Arrive(OTHER, { MSG_STATE_SINGLE, 2 });
    client.Arrive(HOST, { MSG_STATE_SINGLE, 3 });
    client.Arrive(HOST, { MSG_SERVER_IDLE, 1, 0, 0, 0 });
    client.Update();
    EXPECT_EQ(Count("client apply 16 from 255 = 2"), 0);
    EXPECT_EQ(Count("client apply 16 from 255 = 3"), 1);
    // The idle message is from the joined server too, but the node keeps it to itself and the
    // arena does not see it.
    EXPECT_EQ(Count("client apply 127 from 255"), 0);
    // The list has one server, described with 0 players. An index past it gives -1.
    EXPECT_EQ(client.GetListedServerPlayers(0), 0);
    EXPECT_EQ(client.GetListedServerPlayers(1), -1);
}

TEST_F(GameNodesTest, SlotsAreDistinctAndTheLastGivenIsGivenAgain)
{
    StartSession();
    GameServer server(mySession);
    // (A join is answered before the machine's first reliable pack comes.)
    for (const NetAddress& machine : { FIRST, SECOND, THIRD })
        server.Arrive(machine, { PackLayout::KIND_JOIN });
    server.Update();
    for (const NetAddress& machine : { FIRST, SECOND, THIRD })
        server.Arrive(machine, { MSG_HELLO, 1, 0, 0, 0 });
    server.Update();
    // Starts from 255, which the checks below take as having no slot.
    const auto slotOf = [&](const NetAddress& machine) {
        uint8_t slot = 255;
        server.GetSlot(machine, slot);
        return slot;
    };
    EXPECT_EQ(slotOf(FIRST), 0);
    EXPECT_EQ(slotOf(SECOND), 1);
    EXPECT_EQ(slotOf(THIRD), 2);
    EXPECT_EQ(server.GetClientSlots(), (std::vector<int32_t> { 0, 1, 2 }));
    // Each answer 120 carries the slot to its machine alone.
    const auto answers = [&](const NetAddress& machine) {
        std::vector<std::vector<uint8_t>> found;
        // A pack may have no target, so that is tested before its address is read.
        for (const SentPack& s : server.sent)
            if (s.target && s.target->GetIpv4() == machine.GetIpv4() && s.bytes[0] == MSG_YOUR_ID)
                found.push_back(s.bytes);
        return found;
    };
    // The pack number is 1 although this is the third answer sent, so each machine has a count of
    // its own. The last byte is the slot.
    EXPECT_EQ(answers(THIRD), (std::vector<std::vector<uint8_t>> { { MSG_YOUR_ID, 1, 0, 0, 0, 2 } }));
    // The third leaves: its slot and the join lock go.
    server.Arrive(THIRD, { MSG_GOODBYE, 2, 0, 0, 0 });
    server.Update();
    EXPECT_EQ(slotOf(THIRD), 255);
    // 255 means that no one holds the join lock.
    EXPECT_EQ(myRig.myGame.myJoinLock, 255);
    EXPECT_EQ(myRig.myGame.myJoinsExpected, 0);
    // A goodbye from a machine without a slot changes nothing.
    myRig.myGame.myJoinLock = 3;
    // The lock was just set to 3, which a release would turn into 255. The goodbye carries the
    // machine's next number, so it is a new message and not the earlier one repeated.
    server.Arrive(THIRD, { MSG_GOODBYE, 3, 0, 0, 0 });
    server.Update();
    EXPECT_EQ(myRig.myGame.myJoinLock, 3);
    // The next machine gets slot 2 again; the first asking twice gets another slot in place of its own.
    const NetAddress fourth = Host(0x0A000014);
    server.Arrive(fourth, { PackLayout::KIND_JOIN });
    server.Update();
    server.Arrive(fourth, { MSG_HELLO, 1, 0, 0, 0 });
    server.Update();
    // Number 2 makes this a new request and not the first hello sent again.
    server.Arrive(FIRST, { MSG_HELLO, 2, 0, 0, 0 });
    server.Update();
    EXPECT_EQ(slotOf(fourth), 2);
    // Slot 0 is still its own while the new one is chosen, and 1 and 2 are taken, the latter by
    // the fourth machine. That leaves 3.
    EXPECT_EQ(slotOf(FIRST), 3);
    // A machine that never joined gets no slot.
    server.Arrive(OTHER, { MSG_HELLO, 1, 0, 0, 0 });
    server.Update();
    EXPECT_EQ(slotOf(OTHER), 255);
    // It is not told of the refusal either: no answer goes out to it.
    EXPECT_TRUE(answers(OTHER).empty());
}

TEST_F(GameNodesTest, TheServerRoutesOnlyFromSlotHoldersWithTheirSlot)
{
    StartSession();
    GameServer server(mySession);
    server.Arrive(FIRST, { PackLayout::KIND_JOIN });
    server.Arrive(SECOND, { PackLayout::KIND_JOIN });
    server.Update();
    server.Arrive(FIRST, { MSG_HELLO, 1, 0, 0, 0 });
    server.Arrive(FIRST, { MSG_HELLO, 2, 0, 0, 0 });
    // The two hellos move the first machine from slot 0 to slot 1, so the sender in the log below
    // cannot be a mere zero.
    server.Update();
    // Clears what the joins and slots logged, so that the whole log can be compared and not just
    // searched.
    myRig.myLog.clear();
    // From a slot holder (slot 1 now), a joined machine without a slot, and a stranger.
    server.Arrive(FIRST, { MSG_INPUT_SINGLE, 5 });
    server.Arrive(SECOND, { MSG_INPUT_SINGLE, 6 });
    server.Arrive(OTHER, { MSG_INPUT_SINGLE, 7 });
    // The server handles the idle message itself, so it leaves no line in the log although its
    // sender holds a slot.
    server.Arrive(FIRST, { MSG_CLIENT_IDLE, 3, 0, 0, 0 });
    server.Update();
    EXPECT_EQ(myRig.myLog, (CallLog { "server apply 13 from 1 = 5" }));
}

TEST_F(GameNodesTest, TheServerForgetsSilentMachinesAfterThirtySeconds)
{
    StartSession();
    GameServer server(mySession);
    // The recording transport's clock is set by hand, so no time has to pass.
    server.now = 10.0;
    server.Arrive(FIRST, { PackLayout::KIND_JOIN });
    server.Update();
    server.now = 10.0 + Server::TIMEOUT_SECONDS;
    server.Update();
    // A silence of exactly the limit still keeps the machine. Half a second more is over it, and
    // the next Update drops the machine.
    EXPECT_EQ(server.GetClientCount(), 1);
    server.now += 0.5;
    server.Update();
    EXPECT_EQ(server.GetClientCount(), 0);
}

TEST_F(GameNodesTest, TheServerTakesAJoinWhateverItsPlayerCount)
{
    StartSession();
    GameServer server(mySession);
    server.SetPlayerCount(4);
    server.Arrive(FIRST, { PackLayout::KIND_JOIN });
    server.Update();
    // The count of 4 does not act as a limit: the acceptance is the one pack sent to the machine.
    EXPECT_EQ(server.KindsSentTo(FIRST), (std::vector<uint8_t> { PackLayout::KIND_JOIN_ACCEPTED }));
}

TEST_F(GameNodesTest, ALaunchedClientTurnedAwayJoinsAgain)
{
    SessionRig rig;
    NetSession session;
    rig.myGame.myPlayMode = 2;
    rig.Install(session, false);
    session.Start();
    // Launched as a client, it asks to join as soon as a server answers, with no call to
    // JoinServer and no address of its own in the list.
    CommandLine::Set("Castle/Level1 1 1 client");
    GameClient client(session, std::vector<uint32_t> {});
    client.Arrive(HOST, Info(PackLayout::KIND_DISCOVER_REPLY, COMPUTER));
    client.Update();
    EXPECT_TRUE(client.HasJoinRequested());
    client.Arrive(HOST, { PackLayout::KIND_JOIN_REFUSED });
    client.Update();
    // The refusal takes back the request. While it stood, a further status would be answered
    // without a new join.
    EXPECT_FALSE(client.HasJoinRequested());
    // Removes the first join request, so the one found below must be the second.
    client.sent.clear();
    client.Arrive(HOST, Info(PackLayout::KIND_STATUS, COMPUTER));
    client.Update();
    EXPECT_EQ(client.KindsSentTo(HOST), (std::vector<uint8_t> { PackLayout::KIND_STILL_HERE, PackLayout::KIND_JOIN }));
    EXPECT_TRUE(client.HasJoinRequested());
}
