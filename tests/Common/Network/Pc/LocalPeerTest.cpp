// A client node and a server node of one process paired: their packs skip the network, come
// from 127.0.0.1, and reliable ones are answered with the acknowledgement 0.
#include "Common/Network/Pc/BaseClient.h"
#include "Common/Network/Pc/BaseServer.h"
#include "tests/Common/Network/Pc/RecordingTransport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
struct Handled {
    uint8_t kind;
    std::string from;
    std::vector<uint8_t> payload;
    bool operator==(const Handled&) const = default;
};

// Records the game items it is handed and the packs its peer gives it.
template <class Base> class Observing : public RecordingTransport<Base> {
public:
    using RecordingTransport<Base>::RecordingTransport;
    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) override
    {
        if (Base::HandleMessage(kind, reader, address))
            return true;
        Handled item { kind, address.GetText(), {} };
        uint8_t byte = 0;
        while (reader.ReadUInt8(byte))
            item.payload.push_back(byte);
        handled.push_back(item);
        return true;
    }
    void ReceiveLocal(std::unique_ptr<NetMemoryPack> pack) override
    {
        given.emplace_back(pack->GetData(), pack->GetData() + pack->GetLength());
        Base::ReceiveLocal(std::move(pack));
    }
    std::vector<Handled> handled;
    std::vector<std::vector<uint8_t>> given;
};

struct PairedServer : Observing<BaseServer> {
    PairedServer()
        : Observing<BaseServer>("host", "Brimvale", -1)
    {
    }
};
using PairedClient = Observing<BaseClient>;

std::unique_ptr<NetMemoryPack> PackOf(std::vector<uint8_t> bytes)
{
    auto pack = std::make_unique<NetMemoryPack>();
    pack->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    return pack;
}

const std::vector<uint8_t> ZERO_ACKNOWLEDGEMENT { PackLayout::KIND_ACKNOWLEDGEMENT, 0, 0, 0, 0 };

struct LocalPeerTest : ::testing::Test {
    LocalPeerTest()
    {
        server->AddKnownClient(client.get());
        client->SetLocalPeer(server.get());
    }
    std::unique_ptr<PairedServer> server = std::make_unique<PairedServer>();
    std::unique_ptr<PairedClient> client = std::make_unique<PairedClient>();
};
} // namespace

TEST_F(LocalPeerTest, PairingJoinsTheClientAsTheLocalAddress)
{
    EXPECT_EQ(server->GetLocalPeer(), client.get());
    EXPECT_EQ(client->GetLocalPeer(), server.get());
    EXPECT_TRUE(client->IsJoined());
    EXPECT_EQ(server->GetClientCount(), 1);
    EXPECT_EQ(server->IndexOfClient(Host(0x7F000001)), 0);
    // Pairing again adds no second entry.
    server->AddKnownClient(client.get());
    EXPECT_EQ(server->GetClientCount(), 1);
}

TEST_F(LocalPeerTest, AReliablePackIsDeliveredAndAnsweredWithTheAcknowledgementZero)
{
    client->Send(PackOf({ 120, 2 }));
    client->SendTo(PackOf({ 50, 7 }), Host(0x0A000001));
    server->Update();
    EXPECT_EQ(server->handled,
              (std::vector<Handled> { { 120, "127.0.0.1", { 2 } }, { 50, "127.0.0.1", { 7 } } }));
    // Only the reliable pack is answered, and only to the peer: nothing reaches the network.
    EXPECT_EQ(client->given, (std::vector<std::vector<uint8_t>> { ZERO_ACKNOWLEDGEMENT }));
    EXPECT_TRUE(client->sent.empty());
    EXPECT_TRUE(server->sent.empty());
    // The acknowledgement is dropped before anything is handed on.
    client->Update();
    EXPECT_TRUE(client->handled.empty());
    EXPECT_EQ(client->given.size(), 1u);
}

TEST_F(LocalPeerTest, TheServerReachesThePeerOnlyAtTheLocalAddress)
{
    server->Broadcast(PackOf({ 126, 9, 8 }));
    server->SendTo(PackOf({ 121, 1 }), Host(0x0A000002));
    server->Send(PackOf({ 127 }));
    client->Update();
    EXPECT_EQ(client->handled,
              (std::vector<Handled> { { 126, "127.0.0.1", { 9, 8 } }, { 127, "127.0.0.1", {} } }));
    ASSERT_EQ(server->sent.size(), 1u);
    EXPECT_EQ(server->sent[0].target->GetText(), "10.0.0.2");
    EXPECT_EQ(server->given, (std::vector<std::vector<uint8_t>> { ZERO_ACKNOWLEDGEMENT, ZERO_ACKNOWLEDGEMENT }));
}

TEST_F(LocalPeerTest, TheServerGoingUnpairsAndResetsTheClient)
{
    server.reset();
    EXPECT_EQ(client->GetLocalPeer(), nullptr);
    EXPECT_FALSE(client->IsJoined());
}

TEST_F(LocalPeerTest, TheClientGoingUnpairsTheServer)
{
    client.reset();
    EXPECT_EQ(server->GetLocalPeer(), nullptr);
    // Unpaired, the local address is an ordinary joined client again.
    server->SendTo(PackOf({ 50 }), Host(0x7F000001));
    ASSERT_EQ(server->sent.size(), 1u);
}

TEST(LocalPeer, ABrokenPairingLeavesNoDroppedPackToTheLocalClient)
{
    auto client = std::make_unique<PairedClient>();
    {
        PairedServer server;
        server.AddKnownClient(client.get());
        client->SetLocalPeer(&server);
    }
    // The server's goodbye went neither over the network nor to the peer.
    EXPECT_TRUE(client->given.empty());
    EXPECT_FALSE(client->IsJoined());
}
