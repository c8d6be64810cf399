// The server node over a recording transport: discovery, joins, leaves, status and silence.
#include "Common/Network/Pc/BaseServer.h"
#include "Common/Network/Pure/NetMemoryReader.h"
#include "tests/Common/Network/Pc/RecordingTransport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using RecordingServer = RecordingTransport<BaseServer>;

const NetAddress CLIENT = Host(0x0A000002);
const NetAddress OTHER = Host(0x0A000014);

// The kind byte, then the game identifier as a length-prefixed string, which the server compares
// with its own.
std::vector<uint8_t> Discovery(const std::string& identifier)
{
    NetMemoryPack pack;
    pack.WriteUInt8(PackLayout::KIND_DISCOVER);
    pack.WriteString(identifier);
    return std::vector<uint8_t>(pack.GetData(), pack.GetData() + pack.GetLength());
}

// The server description after the kind byte of a sent pack.
PackLayout::ServerDescription DescriptionOf(const SentPack& sent)
{
    // Skips the kind byte, which is not part of the description.
    NetMemoryReader reader(sent.bytes.data() + 1, static_cast<int32_t>(sent.bytes.size()) - 1);
    PackLayout::ServerDescription description;
    // The ASSERT macros return without a value and so cannot be used in a function that returns
    // one. After a failure here the test is marked failed but goes on with whatever was read.
    EXPECT_TRUE(PackLayout::ReadServerDescription(reader, description));
    // Bytes left over would mean that the writer and the reader disagree about the layout.
    EXPECT_TRUE(reader.AtEnd());
    return description;
}

struct ServerTest : ::testing::Test {
    // A maximum of -1 means no limit on players, as the join test shows by setting it again.
    RecordingServer server { "host", "Brimvale", -1 };
};
} // namespace

TEST_F(ServerTest, AnswersDiscoveriesOfItsOwnGame)
{
    server.SetPlayerCount(1);
    server.AddPlayerName("Gubbo");
    server.Arrive(CLIENT, Discovery("Brimvale"));
    server.Arrive(CLIENT, Discovery("Brimvale"));
    // The identifier is compared with its case, so "brimvale" is another game and gets no answer.
    server.Arrive(OTHER, Discovery("brimvale"));
    // Two bytes are too few for the four-byte length of the string, so the pack cannot be read and
    // is ignored.
    server.Arrive(OTHER, { PackLayout::KIND_DISCOVER, 9, 0 });
    server.Update();
    // Both discoveries are answered with kind 2, yet the address is kept once.
    EXPECT_EQ(server.KindsSentTo(CLIENT), (std::vector<uint8_t> { 2, 2 }));
    EXPECT_TRUE(server.KindsSentTo(OTHER).empty());
    EXPECT_EQ(server.GetDiscoveredClients().size(), 1u);
    const PackLayout::ServerDescription description = DescriptionOf(server.sent[0]);
    EXPECT_EQ(description.myName, "host");
    EXPECT_EQ(description.myPlayerCount, 1);
    EXPECT_EQ(description.myNames, (std::vector<std::string> { "Gubbo" }));
}

TEST_F(ServerTest, JoinsUpToTheMaximum)
{
    server.SetMaxPlayers(2);
    // The limit is checked against this set player count, not against the client list: the join is
    // refused with kind 10 although no client has joined.
    server.SetPlayerCount(2);
    server.Arrive(CLIENT, { PackLayout::KIND_JOIN });
    server.Update();
    EXPECT_EQ(server.KindsSentTo(CLIENT), (std::vector<uint8_t> { 10 }));
    EXPECT_EQ(server.GetClientCount(), 0);

    server.SetMaxPlayers(-1);
    server.Arrive(CLIENT, Discovery("Brimvale"));
    server.Arrive(CLIENT, { PackLayout::KIND_JOIN });
    server.Arrive(OTHER, { PackLayout::KIND_JOIN });
    server.Update();
    // The sent packs were not cleared, so the earlier refusal is still in front of the reply 2 and
    // the acceptance 9.
    EXPECT_EQ(server.KindsSentTo(CLIENT), (std::vector<uint8_t> { 10, 2, 9 }));
    EXPECT_EQ(server.KindsSentTo(OTHER), (std::vector<uint8_t> { 9 }));
    EXPECT_EQ(server.GetClientCount(), 2);
    // A join takes the address out of the discovered set, so a client is in one set or the other.
    EXPECT_TRUE(server.GetDiscoveredClients().empty());
    // The lookup goes by the IPv4 number: the extra argument 9 makes no difference. Indices follow
    // the order of joining, and -1 stands for an address that has not joined.
    EXPECT_EQ(server.IndexOfClient(Host(0x0A000002, 9)), 0);
    EXPECT_EQ(server.IndexOfClient(OTHER), 1);
    EXPECT_EQ(server.IndexOfClient(Host(0x0A000003)), -1);
}

TEST_F(ServerTest, LeavesOfStrangersAreAnswered)
{
    server.Arrive(CLIENT, { PackLayout::KIND_JOIN });
    server.Arrive(CLIENT, { PackLayout::KIND_LEAVE });
    server.Arrive(OTHER, { PackLayout::KIND_LEAVE });
    server.Update();
    EXPECT_EQ(server.GetClientCount(), 0);
    // A member's leave gets no answer, so the acceptance of the join is all that CLIENT is sent.
    EXPECT_EQ(server.KindsSentTo(CLIENT), (std::vector<uint8_t> { 9 }));
    ASSERT_EQ(server.KindsSentTo(OTHER), (std::vector<uint8_t> { 11 }));
    // The answer to OTHER was caused by the last pack to arrive, so it is the last one sent. Its
    // text follows the kind byte.
    NetMemoryReader reader(server.sent.back().bytes.data() + 1, static_cast<int32_t>(server.sent.back().bytes.size()) - 1);
    std::string text;
    ASSERT_TRUE(reader.ReadString(text));
    EXPECT_EQ(text, "Can't remove you: you were not found on my client list.");
}

TEST_F(ServerTest, StatusEveryPeriodOfTheSharedCounter)
{
    // A status needs someone to go to: without this discovered client the ticks would send nothing
    // to count.
    server.Arrive(CLIENT, Discovery("Brimvale"));
    server.Update();
    server.sent.clear();
    // Other servers of the process may have moved the counter: run it to its wrap first.
    for (int i = 0; i < 10 && server.sent.empty(); ++i)
        server.StatusTick();
    // Wherever the counter stood, ten ticks are enough to reach its wrap. The status just sent
    // marks that wrap, so the frames below count from zero.
    ASSERT_EQ(server.KindsSentTo(CLIENT), (std::vector<uint8_t> { 4 }));
    std::vector<int> frames;
    for (int frame = 1; frame <= 30; ++frame) {
        const size_t before = server.sent.size();
        server.StatusTick();
        if (server.sent.size() > before)
            frames.push_back(frame);
    }
    EXPECT_EQ(frames, (std::vector<int> { 10, 20, 30 }));

    RecordingServer second { "second", "Brimvale", -1 };
    second.Arrive(OTHER, Discovery("Brimvale"));
    second.Update();
    second.sent.clear();
    server.sent.clear();
    // Ten frames make twenty ticks and so two wraps. Which server sends depends on whose tick
    // makes the counter wrap, so the sum of both is checked.
    for (int frame = 1; frame <= 10; ++frame) {
        server.StatusTick();
        second.StatusTick();
    }
    // Two servers move the counter twice a frame: a status every fifth frame.
    EXPECT_EQ(server.sent.size() + second.sent.size(), 2u);
}

TEST_F(ServerTest, SilentClientsAreForgotten)
{
    // The clock starts beyond the 120 second time-out, so a discovered client with no later heard
    // time is already overdue at the next Update.
    server.now = 130.0;
    server.Arrive(CLIENT, Discovery("Brimvale"));
    server.Update();
    // Discovered after the time-out, and never heard since: forgotten, though answered.
    server.Update();
    EXPECT_TRUE(server.GetDiscoveredClients().empty());
    EXPECT_EQ(server.KindsSentTo(CLIENT), (std::vector<uint8_t> { 2 }));

    // Forgotten with its records: nothing is numbered or kept for it any more.
    EXPECT_EQ(server.NextSequence(CLIENT), 0u);

    // A joiner is heard by its join, so one that never speaks again is dropped in time.
    server.Arrive(OTHER, { PackLayout::KIND_JOIN });
    server.Update();
    // The join was heard at 130.0, so this is exactly 120 seconds of silence, which is still
    // allowed.
    server.now = 250.0;
    server.Update();
    EXPECT_EQ(server.GetClientCount(), 1);
    server.Arrive(OTHER, { PackLayout::KIND_STILL_HERE });
    server.Update();
    // The pack handled at 250.0 restarted the count: 370.0 is again exactly at the limit, and
    // 370.5 is past it.
    server.now = 370.0;
    server.Update();
    EXPECT_EQ(server.GetClientCount(), 1);
    server.now = 370.5;
    server.Update();
    EXPECT_EQ(server.GetClientCount(), 0);
    // The acceptance of the join, then the notice that the client is dropped.
    EXPECT_EQ(server.KindsSentTo(OTHER), (std::vector<uint8_t> { 9, 6 }));
    // 0 means that no records are kept for the address; fresh records would give 1.
    EXPECT_EQ(server.NextSequence(OTHER), 0u);
}

TEST_F(ServerTest, AJoinOrDiscoveryStartsThePeersRecordsAfresh)
{
    // Each way of coming back runs through the same steps, since both must clear the old
    // numbering.
    for (const std::vector<uint8_t>& again : { std::vector<uint8_t> { PackLayout::KIND_JOIN }, Discovery("Brimvale") }) {
        server.Arrive(CLIENT, { PackLayout::KIND_JOIN });
        server.Update();
        // Two reliable packs each way: the client's are taken (acknowledged 1, 2), the server's kept.
        server.Arrive(CLIENT, { 120, 1, 0, 0, 0, 0 });
        // The bytes are the kind, the sequence number 2 with its lowest byte first, and one byte
        // of payload.
        server.Arrive(CLIENT, { 120, 2, 0, 0, 0, 0 });
        server.Update();
        auto pack = std::make_unique<NetMemoryPack>();
        pack->WriteUInt8(126);
        server.Broadcast(std::move(pack));
        EXPECT_EQ(server.CountUnacknowledged(CLIENT), 1);
        // The machine comes again, numbering from 1: its packs are new, not duplicates.
        // (A machine sends its reliable packs once its join is answered: a frame later at least.)
        server.sent.clear();
        server.Arrive(CLIENT, again);
        server.Update();
        server.Arrive(CLIENT, { 120, 1, 0, 0, 0, 0 });
        server.Update();
        // The answer to the join or discovery and the acknowledgement make at least two packs;
        // back() below needs one.
        ASSERT_GE(server.sent.size(), 2u);
        // With the old records, which had reached 2, sequence 1 would be a duplicate.
        // Acknowledging 1 shows that the count began again.
        EXPECT_EQ(server.sent.back().bytes, (std::vector<uint8_t> { PackLayout::KIND_ACKNOWLEDGEMENT, 1, 0, 0, 0 }));
        // The broadcast pack kept for the earlier session is gone too, so it cannot be sent again
        // into the new one.
        EXPECT_EQ(server.CountUnacknowledged(CLIENT), 0);
        EXPECT_EQ(server.NextSequence(CLIENT), 1u);
        server.Arrive(CLIENT, { PackLayout::KIND_LEAVE });
        server.Update();
    }
}

TEST_F(ServerTest, AClientThatStopsAcknowledgingIsDropped)
{
    server.Arrive(CLIENT, { PackLayout::KIND_JOIN });
    server.Update();
    server.sent.clear();
    // The <= makes one pack more than the archive may hold, and none of them is acknowledged.
    for (size_t i = 0; i <= Node::MAX_ARCHIVED_PACKS; ++i) {
        auto pack = std::make_unique<NetMemoryPack>();
        pack->WriteUInt8(126);
        server.Broadcast(std::move(pack));
    }
    // Overrunning the archive does not remove the client inside Broadcast; the drop waits for the
    // next Update.
    EXPECT_EQ(server.GetClientCount(), 1);
    server.Update();
    EXPECT_EQ(server.GetClientCount(), 0);
    EXPECT_EQ(server.KindsSentTo(CLIENT).back(), PackLayout::KIND_DROPPED);
    EXPECT_EQ(server.CountUnacknowledged(CLIENT), 0);
}

TEST_F(ServerTest, TheClientSetsAreBounded)
{
    // The two address ranges do not overlap. A join from a discovered address would take it out of
    // the discovered set and spoil the first count.
    for (uint32_t i = 0; i < BaseServer::MAX_DISCOVERED_CLIENTS + 3; ++i)
        server.Arrive(Host(0x0B000000 + i), Discovery("Brimvale"));
    for (uint32_t i = 0; i < BaseServer::MAX_JOINED_CLIENTS + 2; ++i)
        server.Arrive(Host(0x0C000000 + i), { PackLayout::KIND_JOIN });
    server.Update();
    EXPECT_EQ(server.GetDiscoveredClients().size(), BaseServer::MAX_DISCOVERED_CLIENTS);
    EXPECT_EQ(server.GetClientCount(), static_cast<int32_t>(BaseServer::MAX_JOINED_CLIENTS));
    // Every discovery is still answered; the joins past the bound are refused.
    EXPECT_EQ(server.KindsSentTo(Host(0x0B000000 + BaseServer::MAX_DISCOVERED_CLIENTS)), (std::vector<uint8_t> { 2 }));
    // Numbering starts at 0, so the address at offset MAX_JOINED_CLIENTS is the first one past the
    // bound.
    EXPECT_EQ(server.KindsSentTo(Host(0x0C000000 + BaseServer::MAX_JOINED_CLIENTS)),
        (std::vector<uint8_t> { PackLayout::KIND_JOIN_REFUSED }));
}

TEST_F(ServerTest, BroadcastNumbersReliablePacksPerClient)
{
    server.Arrive(CLIENT, { PackLayout::KIND_JOIN });
    server.Arrive(OTHER, { PackLayout::KIND_JOIN });
    server.Update();
    server.sent.clear();
    auto pack = std::make_unique<NetMemoryPack>();
    pack->WriteUInt8(126);
    pack->WriteUInt8(3);
    EXPECT_TRUE(server.Broadcast(std::move(pack)));
    auto lone = std::make_unique<NetMemoryPack>();
    lone->WriteUInt8(16);
    EXPECT_TRUE(server.Broadcast(std::move(lone)));
    // Two packs to two clients, one pack after the other: entries 0 and 1 are the first broadcast,
    // 2 and 3 the second.
    ASSERT_EQ(server.sent.size(), 4u);
    // Each client its own first sequence number.
    const std::vector<uint8_t> reliable { 126, 1, 0, 0, 0, 3 };
    EXPECT_EQ(server.sent[0].bytes, reliable);
    EXPECT_EQ(server.sent[1].bytes, reliable);
    // Kind 16 is not reliable, so it goes out as it was written, with no sequence number after the
    // kind.
    EXPECT_EQ(server.sent[2].bytes, (std::vector<uint8_t> { 16 }));
    // The count is 1 and not 2 because the unreliable pack is not kept for sending again.
    EXPECT_EQ(server.CountUnacknowledged(CLIENT), 1);
}
