// A client node joining a server node over real sockets on loopback, and a broadcast between them.
#include "Common/Network/Pc/BaseClient.h"
#include "Common/Network/Pc/BaseServer.h"
#include "Common/Network/Pure/NetSettings.h"
#include "Common/Network/Pure/PackLayout.h"
#include "tests/Common/Network/Pc/Loopback.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// Joins a client node to a server node over real loopback sockets, then checks that broadcasts
// arrive in order and are acknowledged, and that destroying the server still gets its goodbye to
// the client. Join starts the server, connects the client and updates the two in turn until both
// count the connection as made. The ports come from process-wide settings, so a TestPorts object
// has to exist before the nodes use them.
constexpr uint32_t ARRIVAL_WAIT_MS = 5000;

// Takes the state kind 126 with one payload byte.
class StateClient : public BaseClient {
public:
    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) override
    {
        uint8_t payload = 0;
        if (kind == 126 && reader.ReadUInt8(payload)) {
            states.push_back(payload);
            return true;
        }
        // The goodbye is counted and still passed on, so the base class reacts to it as usual.
        if (kind == PackLayout::KIND_DROPPED)
            ++dropped;
        return BaseClient::HandleMessage(kind, reader, address);
    }
    std::vector<uint8_t> states;
    int dropped = 0;
};

// A client joined to a server on the test's ports.
void Join(BaseServer& server, StateClient& client)
{
    // A failed assertion returns from Join only; the calling test carries on.
    ASSERT_TRUE(server.Start(0, nullptr));
    const NetAddress host = Loopback(Network::GetServerPort());
    ASSERT_TRUE(client.Connect(&host));
    // The server has to take in the request before the client can receive its answer, so the
    // server is updated first.
    while (server.GetClientCount() == 0 && server.WaitForIncoming(ARRIVAL_WAIT_MS))
        server.Update();
    ASSERT_EQ(server.GetClientCount(), 1);
    while (!client.IsJoined() && client.WaitForIncoming(ARRIVAL_WAIT_MS))
        client.Update();
    ASSERT_TRUE(client.IsJoined());
}

} // namespace

TEST(NodesLoopback, AClientJoinsAndReceivesBroadcasts)
{
    // Declared before the nodes and so destroyed after them: the ports are put back once both
    // nodes are gone.
    const TestPorts ports;
    BaseServer server("host", "Brimvale", -1);
    StateClient client;
    Join(server, client);
    ASSERT_EQ(client.GetServerList().size(), 1u);
    EXPECT_EQ(client.GetServerList().begin()->second->myName, "host");

    for (uint8_t i = 1; i <= 2; ++i) {
        auto pack = std::make_unique<NetMemoryPack>();
        pack->WriteUInt8(126);
        pack->WriteUInt8(i);
        server.Broadcast(std::move(pack));
    }
    while (client.states.size() < 2 && client.WaitForIncoming(ARRIVAL_WAIT_MS))
        client.Update();
    EXPECT_EQ(client.states, (std::vector<uint8_t> { 1, 2 }));
    const NetAddress local = Loopback(0);
    while (server.CountUnacknowledged(local) > 0 && server.WaitForIncoming(ARRIVAL_WAIT_MS))
        server.Update();
    EXPECT_EQ(server.CountUnacknowledged(local), 0);
}

TEST(NodesLoopback, TheServersGoodbyeReachesItsClientAtEveryShutdown)
{
    // A goodbye lost in a race with the shutdown could still arrive in a single run, so the
    // shutdown is repeated.
    constexpr int RUNS = 40;
    int arrived = 0;
    for (int run = 0; run < RUNS; ++run) {
        const TestPorts ports;
        // The client lives outside the inner block, so it is still listening when the server's
        // destructor runs.
        StateClient client;
        {
            BaseServer server("host", "Brimvale", -1);
            Join(server, client);
            // What the server still had to send goes out with the goodbye.
            for (uint8_t i = 1; i <= 50; ++i) {
                auto pack = std::make_unique<NetMemoryPack>();
                pack->WriteUInt8(126);
                pack->WriteUInt8(i);
                server.Broadcast(std::move(pack));
            }
        }
        // The 50 broadcasts may be waiting ahead of the goodbye, so updating goes on until the
        // goodbye is seen or nothing more comes.
        while (client.dropped == 0 && client.WaitForIncoming(ARRIVAL_WAIT_MS))
            client.Update();
        arrived += client.dropped > 0 ? 1 : 0;
    }
    EXPECT_EQ(arrived, RUNS);
}
