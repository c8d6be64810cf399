// The reliable node over a recording transport: order, duplicates, acknowledgements, resends and dispatch.
#include "Common/Network/Pc/ErrorReport.h"
#include "Common/Network/Pc/Node.h"
#include "Common/Network/Pure/PackLayout.h"
#include "Platform/WinSock/WinSock.h"
#include "tests/Common/Network/Pc/RecordingTransport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace WinSock = Platform::WinSock;

namespace {
// Checks the protocol rules of Node without sockets or real time. Datagrams are handed in with
// Arrive, ProcessIncoming runs them through ordering, acknowledgement and dispatch, and the tests
// then read what the handler took, what was sent and what the error report file holds. PEER has an
// incoming and an outgoing record from SetUp and STRANGER has neither, which decides whether
// reliable packs are accepted and numbered. Time stands still unless a test sets the node's clock.
const NetAddress PEER = Host(0x0A000005);
const NetAddress STRANGER = Host(0x0A000009);

// Builds a reliable pack as it looks on the wire: the kind byte, the sequence number in four bytes
// with the lowest first, then the payload. Reliable(111, 1, { 7 }) gives 111, 1, 0, 0, 0, 7.
std::vector<uint8_t> Reliable(uint8_t kind, uint32_t sequence, std::vector<uint8_t> payload = { 0 })
{
    NetMemoryPack pack;
    PackLayout::WriteHeader(pack, { kind, sequence });
    pack.Write(payload.data(), static_cast<int32_t>(payload.size()));
    return std::vector<uint8_t>(pack.GetData(), pack.GetData() + pack.GetLength());
}

// Builds a pack as a caller hands it to SendTo, with no sequence number. For a reliable kind the
// node puts the number in after the kind byte, so { 120, 7 } sent as number 7 leaves as 120, 7, 0,
// 0, 0, 7.
std::unique_ptr<NetMemoryPack> PackOf(const std::vector<uint8_t>& bytes)
{
    auto pack = std::make_unique<NetMemoryPack>();
    pack->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    return pack;
}

// Takes kind 111 (one payload byte) and kind 5 (none); records what it takes.
class HandlingNode : public Node {
public:
    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) override
    {
        // Returning false tells the node that nobody knows this item, which gets it reported and
        // ends its datagram.
        if (kind != 111 && kind != 5)
            return false;
        uint8_t payload = 0;
        if (kind == 111)
            reader.ReadUInt8(payload);
        handled.push_back({ kind, payload });
        fromPort = address.GetPort();
        return true;
    }
    uint16_t GetRemotePort() const override { return 1073; }
    Node* GetLocalPeer() const override { return nullptr; }

    std::vector<std::pair<uint8_t, uint8_t>> handled;
    uint16_t fromPort = 0;
};

using RecordingNode = RecordingTransport<HandlingNode>;

// The sequence numbers of the acknowledgements sent, in order.
std::vector<uint32_t> Acknowledgements(const RecordingNode& node)
{
    // An acknowledgement is five bytes, so 3, 6, 0, 0, 0 acknowledges 6. The top byte is widened
    // to uint32_t before its shift, because a value of 128 or more would reach the sign bit of an
    // int.
    std::vector<uint32_t> numbers;
    for (const SentPack& s : node.sent)
        if (s.bytes.size() == 5 && s.bytes[0] == PackLayout::KIND_ACKNOWLEDGEMENT)
            numbers.push_back(s.bytes[1] | s.bytes[2] << 8 | s.bytes[3] << 16 | uint32_t(s.bytes[4]) << 24);
    return numbers;
}

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name is part of the file name, so tests run side by side do not read
        // each other's reports.
        myReport = std::filesystem::temp_directory_path()
            / ("NodeTest-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt");
        // A file left by an aborted run would otherwise be read as this test's output.
        std::filesystem::remove(myReport);
        SetErrorReportPath(myReport.string());
        node.AddIncomingRecord(PEER);
        node.AddOutgoingRecord(PEER);
    }
    void TearDown() override
    {
        // The report path outlives the fixture, so it is pointed away from the temporary file
        // before that is removed.
        SetErrorReportPath("ErrorReport.txt");
        std::filesystem::remove(myReport);
    }
    std::string Report() const
    {
        // A file that was never written gives an empty string, which is how the tests see that
        // nothing was reported.
        std::ifstream in(myReport, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Collects the payload byte of each handled item, which is what tells packs of the same kind
    // apart.
    std::vector<uint8_t> Kinds() const
    {
        std::vector<uint8_t> kinds;
        for (const auto& h : node.handled)
            kinds.push_back(h.second);
        return kinds;
    }

    RecordingNode node;
    std::filesystem::path myReport;
};
} // namespace

TEST_F(NodeTest, ReliablePacksAreDeliveredInOrder)
{
    node.Arrive(PEER, Reliable(111, 1, { 1 }));
    node.Arrive(PEER, Reliable(111, 3, { 3 }));
    node.Arrive(PEER, Reliable(111, 2, { 2 }));
    node.ProcessIncoming();
    // The 3 came before the 2 and was stored; filling the gap does not deliver it within the same
    // call.
    EXPECT_EQ(Kinds(), (std::vector<uint8_t> { 1, 2 }));
    // The early 3 is answered with 1, the last number taken in order, which tells the sender that
    // 2 is still missing.
    EXPECT_EQ(Acknowledgements(node), (std::vector<uint32_t> { 1, 1, 2 }));
    // Acknowledgements go to the peer on the other role's port.
    ASSERT_TRUE(node.sent[0].target.has_value());
    EXPECT_EQ(node.sent[0].target->GetIpv4(), PEER.GetIpv4());
    EXPECT_EQ(node.sent[0].target->GetPort(), WinSock::HostToNetwork16(1073));
    // The datagrams came from port 5000, yet the handler is given the port from GetRemotePort, so
    // it can answer to that address directly.
    EXPECT_EQ(node.fromPort, WinSock::HostToNetwork16(1073));
    // The stored 3 comes with the next datagram from that peer, before it.
    node.Arrive(PEER, { 5 });
    node.ProcessIncoming();
    // The last 0 belongs to the kind 5 item, which has no payload.
    EXPECT_EQ(Kinds(), (std::vector<uint8_t> { 1, 2, 3, 0 }));
}

TEST_F(NodeTest, ADuplicateIsAcknowledgedAndDropped)
{
    node.Arrive(PEER, Reliable(111, 1, { 7 }));
    node.Arrive(PEER, Reliable(111, 1, { 7 }));
    node.ProcessIncoming();
    EXPECT_EQ(node.handled.size(), 1u);
    // The second copy is acknowledged too, since the first acknowledgement may have been lost and
    // the sender would go on holding the pack.
    EXPECT_EQ(Acknowledgements(node), (std::vector<uint32_t> { 1, 1 }));
}

TEST_F(NodeTest, StrangersGetUnreliableKindsOnly)
{
    node.Arrive(STRANGER, Reliable(111, 1, { 4 }));
    node.Arrive(STRANGER, { 5 });
    node.Arrive(STRANGER, {});
    node.ProcessIncoming();
    // Of the three datagrams only the kind 5 one is handled: the reliable one has no record to
    // check its number against, and the empty one has no kind.
    ASSERT_EQ(node.handled.size(), 1u);
    EXPECT_EQ(node.handled[0].first, 5);
    EXPECT_TRUE(node.sent.empty());
    double heard = -1;
    EXPECT_FALSE(node.GetLastHeard(STRANGER, heard));
    // The output is left as it was when the address has no record.
    EXPECT_EQ(heard, -1);
    // PEER has sent nothing in this test; having a record is enough for an answer.
    EXPECT_TRUE(node.GetLastHeard(PEER, heard));
}

TEST_F(NodeTest, AcknowledgementsReleaseAndResend)
{
    for (uint8_t i = 1; i <= 7; ++i)
        node.SendTo(PackOf({ 120, i }), PEER);
    ASSERT_EQ(node.sent.size(), 7u);
    EXPECT_EQ(node.sent[6].bytes, Reliable(120, 7, { 7 }));
    // Acknowledgements are cumulative: 4 releases packs 1 to 4 and leaves 5, 6 and 7.
    node.MessageAcknowledged(4, PEER);
    ASSERT_EQ(node.CountUnacknowledged(PEER), 3);
    // A late, lower number neither releases anything nor brings anything back.
    node.MessageAcknowledged(3, PEER);
    EXPECT_EQ(node.CountUnacknowledged(PEER), 3);
    node.MessageAcknowledged(6, PEER);
    EXPECT_EQ(node.CountUnacknowledged(PEER), 1);
    // A repeated 6 hints that 7 was lost. Two repeats are tolerated, since reordered packs cause
    // them as well; the third, handed in below as a datagram, resends 7.
    node.MessageAcknowledged(6, PEER);
    node.MessageAcknowledged(6, PEER);
    EXPECT_EQ(node.sent.size(), 7u);
    // Through the listener as kind 3, like any acknowledgement.
    node.Arrive(PEER, { 3, 6, 0, 0, 0 });
    node.ProcessIncoming();
    ASSERT_EQ(node.sent.size(), 8u);
    EXPECT_EQ(node.sent[7].bytes, Reliable(120, 7, { 7 }));
    // The count began again with the resend, so it takes three more repeats before 7 goes out a
    // second time.
    node.MessageAcknowledged(6, PEER);
    node.MessageAcknowledged(6, PEER);
    EXPECT_EQ(node.sent.size(), 8u);
    node.MessageAcknowledged(6, PEER);
    EXPECT_EQ(node.sent.size(), 9u);
    node.MessageAcknowledged(7, PEER);
    EXPECT_EQ(node.CountUnacknowledged(PEER), 0);
    EXPECT_TRUE(node.MessageAcknowledged(9, STRANGER));
}

TEST_F(NodeTest, SequenceNumbersPerPeer)
{
    EXPECT_EQ(node.NextSequence(PEER), 1u);
    // The port differs but the IPv4 number is the same, so both addresses share one counter.
    EXPECT_EQ(node.NextSequence(Host(0x0A000005, 9)), 2u);
    // 0 means that there is no record; real numbers start at 1.
    EXPECT_EQ(node.NextSequence(STRANGER), 0u);
    // A reliable pack to an address without a record carries 0 and is not kept.
    node.SendTo(PackOf({ 111, 1 }), STRANGER);
    ASSERT_EQ(node.sent.size(), 1u);
    EXPECT_EQ(node.sent[0].bytes, Reliable(111, 0, { 1 }));
    EXPECT_EQ(node.CountUnacknowledged(STRANGER), 0);
    // Removing the records forgets the counter, so a record added again starts over at 1 and not
    // at 3.
    node.RemoveRecords(PEER);
    EXPECT_EQ(node.NextSequence(PEER), 0u);
    node.AddOutgoingRecord(PEER);
    EXPECT_EQ(node.NextSequence(PEER), 1u);
    // Unreliable kinds and direct sends go as they are.
    node.SendTo(PackOf({ 13, 2 }), PEER);
    node.DirectSendTo(PackOf({ 111, 9, 0, 0, 0, 1 }), PEER);
    EXPECT_EQ(node.sent[1].bytes, (std::vector<uint8_t> { 13, 2 }));
    EXPECT_EQ(node.sent[2].bytes, (std::vector<uint8_t> { 111, 9, 0, 0, 0, 1 }));
    // The direct send already carried its own number and kind 13 needs none, so neither moved the
    // counter on from 1.
    EXPECT_EQ(node.NextSequence(PEER), 2u);
    // Nothing without a connected address; with one, sends carry no target.
    node.Send(PackOf({ 5 }));
    // The count is still three: the pack sent without a connection was discarded, not kept for
    // later.
    EXPECT_EQ(node.sent.size(), 3u);
    node.connected = PEER;
    node.Send(PackOf({ 5 }));
    ASSERT_EQ(node.sent.size(), 4u);
    EXPECT_FALSE(node.sent[3].target.has_value());
}

TEST_F(NodeTest, ItemsAfterTheFirstAreDispatchedOneByOne)
{
    // One datagram holds two items. Only the first carries a sequence number, which covers the
    // whole datagram, so the second 111 is followed directly by its payload 0x32.
    node.Arrive(PEER, { 111, 1, 0, 0, 0, 0x21, 111, 0x32 });
    node.ProcessIncoming();
    EXPECT_EQ(node.handled, (std::vector<std::pair<uint8_t, uint8_t>> { { 111, 0x21 }, { 111, 0x32 } }));
    EXPECT_EQ(Report(), "");
}

TEST_F(NodeTest, AnItemNoHandlerTakesIsReportedOnceAndEndsItsDatagram)
{
    // What follows an item of unknown length cannot be told from its payload.
    node.Arrive(PEER, { 111, 1, 0, 0, 0, 0x21, 50, 111, 0x32, 51, 52 });
    node.ProcessIncoming();
    EXPECT_EQ(node.handled, (std::vector<std::pair<uint8_t, uint8_t>> { { 111, 0x21 } }));
    // The size is that of the whole datagram, 11 bytes, and not of the unknown item. Kinds 51 and
    // 52 leave no report, because reading stopped at 50.
    EXPECT_EQ(Report(), "Network Node: Unrecognised message header = 2\nMessage was of size 11\n");
}

TEST_F(NodeTest, ReportsOfUnknownItemsAreBoundedPerSecond)
{
    const std::string line = "Network Node: Unrecognised message header = 2\nMessage was of size 3\n";
    // The clock stays at 0.0, so all 40 reports compete for the allowance of a single second.
    for (int i = 0; i < 40; ++i)
        node.Arrive(STRANGER, { 50, 50, 50 });
    node.ProcessIncoming();
    std::string expected;
    for (int32_t i = 0; i < Node::MAX_REPORTS_PER_SECOND; ++i)
        expected += line;
    EXPECT_EQ(Report(), expected);
    // Reports beyond the allowance are counted instead of written.
    EXPECT_EQ(node.GetSuppressedReports(), 40 - Node::MAX_REPORTS_PER_SECOND);
    // The next second has its own allowance.
    node.now = 1.0;
    node.Arrive(STRANGER, { 50, 50, 50 });
    node.ProcessIncoming();
    EXPECT_EQ(Report(), expected + line);
}

TEST_F(NodeTest, ReliableItemsBehindAnUnreliableFirstAreDropped)
{
    // Kind 5 is unreliable; the 111 behind it never had a sequence number checked.
    for (const NetAddress& from : { PEER, STRANGER }) {
        // The peer is tried as well as the stranger, since having a record does not make up for
        // the missing number.
        node.handled.clear();
        node.Arrive(from, { 5, 111, 0x21, 111, 0x22 });
        node.ProcessIncoming();
        EXPECT_EQ(node.handled, (std::vector<std::pair<uint8_t, uint8_t>> { { 5, 0 } })) << from.GetText();
    }
    // Behind a numbered first item they are the pack's own.
    node.handled.clear();
    // Number 1 is still the expected one, because the items dropped above never reached the
    // sequence check.
    node.Arrive(PEER, { 111, 1, 0, 0, 0, 0x21, 5, 111, 0x22 });
    node.ProcessIncoming();
    EXPECT_EQ(node.handled, (std::vector<std::pair<uint8_t, uint8_t>> { { 111, 0x21 }, { 5, 0 }, { 111, 0x22 } }));
}

TEST_F(NodeTest, ArchivesAreBoundedAndAFullOneIsFlagged)
{
    // Nothing is acknowledged here, so each pack stays archived until the limit is reached.
    for (size_t i = 0; i < Node::MAX_ARCHIVED_PACKS; ++i)
        node.SendTo(PackOf({ 120, 1 }), PEER);
    EXPECT_EQ(node.CountUnacknowledged(PEER), static_cast<int32_t>(Node::MAX_ARCHIVED_PACKS));
    EXPECT_FALSE(node.ArchiveOverflowed(PEER));
    // One pack more does not enlarge the archive or push out an older pack; it only raises the
    // flag.
    node.SendTo(PackOf({ 120, 1 }), PEER);
    EXPECT_EQ(node.CountUnacknowledged(PEER), static_cast<int32_t>(Node::MAX_ARCHIVED_PACKS));
    EXPECT_TRUE(node.ArchiveOverflowed(PEER));
    // The peer's records made again start with nothing kept.
    node.RemoveRecords(PEER);
    node.AddOutgoingRecord(PEER);
    EXPECT_FALSE(node.ArchiveOverflowed(PEER));
}

TEST_F(NodeTest, AFrameTakesABoundedShareOfAFlood)
{
    const size_t flood = Node::MAX_DATAGRAMS_PER_FRAME + 100;
    for (size_t i = 0; i < flood; ++i)
        node.Arrive(STRANGER, { 5 });
    // A call takes at most MAX_DATAGRAMS_PER_FRAME datagrams and leaves the other 100 waiting in
    // the transport, where the next call finds them.
    node.ProcessIncoming();
    EXPECT_EQ(node.handled.size(), Node::MAX_DATAGRAMS_PER_FRAME);
    node.ProcessIncoming();
    EXPECT_EQ(node.handled.size(), flood);
}

TEST_F(NodeTest, ErrorTextsAreEveryNodesOwn)
{
    NetMemoryPack pack;
    // The node deals with this kind before the handler is asked, so the item is neither handled
    // nor reported as unknown. Its percent signs are plain text and must never be used as a
    // format.
    pack.WriteUInt8(PackLayout::KIND_ERROR_TEXT);
    pack.WriteString("%s%n not a format");
    node.Arrive(STRANGER, std::vector<uint8_t>(pack.GetData(), pack.GetData() + pack.GetLength()));
    node.ProcessIncoming();
    EXPECT_TRUE(node.handled.empty());
    EXPECT_EQ(Report(), "");
}

TEST_F(NodeTest, PacksTooLongForADatagramAreRefused)
{
    // The limit counts the four bytes of the sequence number: 2044 + 4 = 2048 still fits, while
    // 2045 + 4 = 2049 is refused.
    std::vector<uint8_t> longest(2044, 0);
    longest[0] = 120;
    std::vector<uint8_t> tooLong(2045, 0);
    tooLong[0] = 120;
    node.SendTo(PackOf(tooLong), PEER);
    EXPECT_TRUE(node.sent.empty());
    EXPECT_EQ(Report(), "Network Node: Pack too large to send, kind 120, size 2049\n");
    // The refused pack used no sequence number.
    node.SendTo(PackOf(longest), PEER);
    ASSERT_EQ(node.sent.size(), 1u);
    EXPECT_EQ(node.sent[0].bytes.size(), 2048u);
    // This is the lowest byte of the sequence number. Had the refused pack used up 1, the receiver
    // would wait for a number that never comes.
    EXPECT_EQ(node.sent[0].bytes[1], 1);
}

TEST_F(NodeTest, PacksTooFarAheadAreNotKept)
{
    // While 1 is expected, a number up to PREMATURE_WINDOW ahead of it is stored. The next pack is
    // one further ahead and is discarded.
    node.Arrive(PEER, Reliable(111, 1 + Node::PREMATURE_WINDOW, { 1 }));
    node.Arrive(PEER, Reliable(111, 2 + Node::PREMATURE_WINDOW, { 2 }));
    for (uint32_t s = 1; s <= Node::PREMATURE_WINDOW; ++s)
        node.Arrive(PEER, Reliable(111, s, { 0 }));
    node.Arrive(PEER, { 5 });
    node.ProcessIncoming();
    // Handled are the PREMATURE_WINDOW packs in order, the stored one, which the kind 5 datagram
    // brings out, and that datagram's own item.
    ASSERT_EQ(node.handled.size(), Node::PREMATURE_WINDOW + 2);
    EXPECT_EQ(node.handled[Node::PREMATURE_WINDOW].second, 1);
    EXPECT_EQ(node.handled.back().first, 5);
    // The discarded pack arrives again, as after a resend, and now carries exactly the expected
    // number.
    node.Arrive(PEER, Reliable(111, 2 + Node::PREMATURE_WINDOW, { 2 }));
    node.ProcessIncoming();
    EXPECT_EQ(node.handled.back().second, 2);
}
