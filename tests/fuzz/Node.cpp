// Fuzz target: datagrams from a registered peer and a stranger through a node's reliability
// step, acknowledgements and item dispatch, and through the client and server nodes' handlers,
// over transports that record instead of sending.
#include "Common/Network/Pc/ErrorReport.h"
#include "Common/Network/Pc/BaseClient.h"
#include "Common/Network/Pc/BaseServer.h"
#include "Common/Network/Pc/Node.h"
#include "tests/Common/Network/Pc/RecordingTransport.h"

#include <cstdint>
#include <set>
#include <vector>

namespace {
void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

const NetAddress PEER(0x0500000A, 0);
const NetAddress STRANGER(0x0900000A, 0);

bool IsReliable(uint8_t kind)
{
    return kind >= 101 && kind <= 200;
}

// Kinds 111 and 126 take a payload whose length the kind's first payload byte gives (mod 8).
// It counts the reliable items it is given: a pack's first item is read from offset 5.
class HandlingNode : public Node {
public:
    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) override
    {
        if (kind != 111 && kind != 126)
            return false;
        if (IsReliable(kind)) {
            Check(address.GetIpv4() == PEER.GetIpv4());
            firstItems += reader.GetOffset() == 5 ? 1 : 0;
        }
        uint8_t length = 0;
        if (reader.ReadUInt8(length))
            reader.Advance(length % 8);
        return true;
    }
    uint16_t GetRemotePort() const override { return 1073; }
    Node* GetLocalPeer() const override { return nullptr; }

    size_t firstItems = 0;
};

// How many reliable packs the peer's datagrams can deliver at most: each sequence number from 1
// on once, up to the first one missing.
size_t Deliverable(const std::set<uint32_t>& sequences)
{
    uint32_t next = 1;
    while (sequences.count(next) != 0)
        ++next;
    return next - 1;
}

template <class NodeKind> void CheckSent(const RecordingTransport<NodeKind>& node)
{
    for (const SentPack& sent : node.sent)
        Check(!sent.bytes.empty() && sent.bytes.size() <= 2048);
}

// The same datagrams reach a bare node, a client node and a server node.
struct Nodes {
    Nodes()
    {
        for (Node* node : { static_cast<Node*>(&plain), static_cast<Node*>(&client), static_cast<Node*>(&server) }) {
            node->AddIncomingRecord(PEER);
            node->AddOutgoingRecord(PEER);
        }
    }
    void Arrive(const NetAddress& from, const uint8_t* bytes, size_t size)
    {
        const std::vector<uint8_t> datagram(bytes, bytes + size);
        plain.Arrive(from, datagram);
        client.Arrive(from, datagram);
        server.Arrive(from, datagram);
    }
    void Process()
    {
        plain.ProcessIncoming();
        client.Update();
        server.Update();
        server.StatusTick();
        client.JoinServer(0);
    }

    RecordingTransport<HandlingNode> plain;
    RecordingTransport<BaseClient> client;
    RecordingTransport<BaseServer> server { "host", "Brimvale", 2 };
};
} // namespace

// The input is a run of datagrams, each a header byte (bit 7: from the stranger, bit 6: the
// frame ends after it, the rest: its length) and that many bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool reportSilenced = (SetErrorReportPath(""), true);
    (void)reportSilenced;
    Nodes nodes;
    std::set<uint32_t> sequences;
    size_t at = 0;
    size_t datagrams = 0;
    while (at < size) {
        const uint8_t header = data[at++];
        const size_t length = header & 0x3F;
        const size_t taken = length < size - at ? length : size - at;
        const bool fromStranger = (header & 0x80) != 0;
        if (!fromStranger && taken >= 5 && IsReliable(data[at]))
            sequences.insert(static_cast<uint32_t>(data[at + 1] | data[at + 2] << 8 | data[at + 3] << 16)
                | static_cast<uint32_t>(data[at + 4]) << 24);
        nodes.Arrive(fromStranger ? STRANGER : PEER, data + at, taken);
        at += taken;
        ++datagrams;
        if ((header & 0x40) != 0)
            nodes.Process();
        // A node's own reliable packs, so that acknowledgements in the input find an archive.
        if (datagrams % 7 == 0) {
            auto pack = std::make_unique<NetMemoryPack>();
            pack->WriteUInt8(111);
            pack->WriteUInt8(static_cast<uint8_t>(datagrams));
            nodes.plain.SendTo(std::move(pack), PEER);
        }
    }
    nodes.Process();
    // No pack twice, none out of turn, none from the stranger (checked as they come).
    Check(nodes.plain.firstItems <= Deliverable(sequences));
    Check(nodes.plain.CountUnacknowledged(PEER) <= static_cast<int32_t>(datagrams / 7));
    // Two addresses only: no list or client set can hold more.
    Check(nodes.client.GetServerList().size() <= 2 && nodes.server.GetClientCount() <= 2);
    CheckSent(nodes.plain);
    CheckSent(nodes.client);
    CheckSent(nodes.server);
    return 0;
}
