// Two reliable nodes over real sockets on loopback.
#include "Common/Network/Pc/Node.h"
#include "tests/Common/Network/Pc/Loopback.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// Runs two nodes in one process over real UDP sockets, checking that reliable packs arrive in
// order and are acknowledged, and that a port in use cannot be listened on again. A node is built
// with the port it sends to, started on its own port and given records for the loopback address
// before packs flow. The tests then alternate WaitForIncoming and ProcessIncoming by hand.
constexpr uint32_t ARRIVAL_WAIT_MS = 5000;

// Takes kind 111 with one payload byte; sends to the other node's listening port.
class LoopbackNode : public Node {
public:
    explicit LoopbackNode(uint16_t remotePort)
        : myRemotePort(remotePort)
    {
    }
    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress&) override
    {
        uint8_t payload = 0;
        if (kind != 111 || !reader.ReadUInt8(payload))
            return false;
        received.push_back(payload);
        return true;
    }
    uint16_t GetRemotePort() const override { return myRemotePort; }
    Node* GetLocalPeer() const override { return nullptr; }

    std::vector<uint8_t> received;

private:
    uint16_t myRemotePort;
};
} // namespace

TEST(NodeLoopback, ReliablePacksArriveOnceAndAreAcknowledged)
{
    const uint16_t portA = FreePort();
    const uint16_t portB = FreePort();
    LoopbackNode a(portB);
    LoopbackNode b(portA);
    ASSERT_TRUE(a.Start(portA, nullptr));
    ASSERT_TRUE(b.Start(portB, nullptr));
    // Port 0 is enough, because records are found by IPv4 number and packs go to the port from
    // GetRemotePort.
    const NetAddress local = Loopback(0);
    a.AddIncomingRecord(local);
    a.AddOutgoingRecord(local);
    b.AddIncomingRecord(local);
    b.AddOutgoingRecord(local);

    for (uint8_t i = 1; i <= 3; ++i) {
        auto pack = std::make_unique<NetMemoryPack>();
        pack->WriteUInt8(111);
        pack->WriteUInt8(i);
        a.SendTo(std::move(pack), local);
    }
    // a has processed nothing yet, so no acknowledgement can have released any of the three packs.
    EXPECT_EQ(a.CountUnacknowledged(local), 3);
    // A wait that times out ends the loop, so a lost datagram fails the comparison below instead
    // of hanging the test.
    while (b.received.size() < 3 && b.WaitForIncoming(ARRIVAL_WAIT_MS))
        b.ProcessIncoming();
    EXPECT_EQ(b.received, (std::vector<uint8_t> { 1, 2, 3 }));
    while (a.CountUnacknowledged(local) > 0 && a.WaitForIncoming(ARRIVAL_WAIT_MS))
        a.ProcessIncoming();
    EXPECT_EQ(a.CountUnacknowledged(local), 0);
}

TEST(NodeLoopback, AStartOnATakenPortFails)
{
    const uint16_t port = FreePort();
    LoopbackNode first(port);
    ASSERT_TRUE(first.Start(port, nullptr));
    LoopbackNode second(port);
    EXPECT_FALSE(second.Start(port, nullptr));
    // Without a started listener there is nothing to wait for.
    EXPECT_FALSE(second.WaitForIncoming(0));
}
