// Fuzz target: datagrams from a registered peer and a stranger through a node's reliability
// step, acknowledgements and item dispatch, over a transport that records instead of sending.
#include "Common/Network/Pc/ErrorReport.h"
#include "Common/Network/Pc/Node.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {
void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

const NetAddress PEER(0x0500000A, 0);
const NetAddress STRANGER(0x0900000A, 0);

// Kinds 111 and 126 take a payload whose length the kind's first payload byte gives (mod 8).
class FuzzNode : public Node {
public:
    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress&) override
    {
        if (kind != 111 && kind != 126)
            return false;
        uint8_t length = 0;
        if (reader.ReadUInt8(length))
            reader.Advance(length % 8);
        ++handled;
        return true;
    }
    uint16_t GetRemotePort() const override { return 1073; }

    void Arrive(const NetAddress& from, const uint8_t* bytes, size_t size)
    {
        auto message = std::make_unique<IncomingMessage>();
        message->myBytes.assign(bytes, bytes + size);
        message->mySource = from;
        pending.push_back(std::move(message));
    }

    size_t handled = 0;
    size_t sent = 0;

protected:
    bool HasSender() const override { return true; }
    bool GetConnectedAddress(NetAddress&) const override { return false; }
    void Queue(std::unique_ptr<NetMemoryPack> pack, const NetAddress*) override
    {
        Check(pack->GetLength() >= 1 && pack->GetLength() <= 2048);
        ++sent;
    }
    void TakeDatagrams(std::deque<std::unique_ptr<IncomingMessage>>& into) override
    {
        for (auto& message : pending)
            into.push_back(std::move(message));
        pending.clear();
    }

private:
    std::deque<std::unique_ptr<IncomingMessage>> pending;
};
} // namespace

// The input is a run of datagrams, each a header byte (bit 7: from the stranger, bit 6: the
// frame ends after it, the rest: its length) and that many bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool reportSilenced = (SetErrorReportPath(""), true);
    (void)reportSilenced;
    FuzzNode node;
    node.AddIncomingRecord(PEER);
    node.AddOutgoingRecord(PEER);
    size_t at = 0;
    size_t datagrams = 0;
    while (at < size) {
        const uint8_t header = data[at++];
        const size_t length = header & 0x3F;
        const size_t taken = length < size - at ? length : size - at;
        node.Arrive((header & 0x80) != 0 ? STRANGER : PEER, data + at, taken);
        at += taken;
        ++datagrams;
        if ((header & 0x40) != 0)
            node.ProcessIncoming();
        // A node's own reliable packs, so that acknowledgements in the input find an archive.
        if (datagrams % 7 == 0) {
            auto pack = std::make_unique<NetMemoryPack>();
            pack->WriteUInt8(111);
            pack->WriteUInt8(static_cast<uint8_t>(datagrams));
            node.SendTo(std::move(pack), PEER);
        }
    }
    node.ProcessIncoming();
    Check(node.CountUnacknowledged(PEER) <= static_cast<int32_t>(datagrams / 7));
    return 0;
}
