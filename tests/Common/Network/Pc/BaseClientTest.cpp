// The client node over a recording transport: the server list, joins and the silence check.
#include "Common/Network/Pc/BaseClient.h"
#include "Common/Network/Pure/NetMemoryReader.h"
#include "tests/Common/Network/Pc/RecordingTransport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Records the kinds it is handed, the silence check's raised kind 6 among them.
class ObservingClient : public BaseClient {
public:
    // Each call is noted before the base class acts on it, so a kind the base refuses is in the
    // list as well.
    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) override
    {
        handled.push_back({ kind, address.GetText() });
        return BaseClient::HandleMessage(kind, reader, address);
    }
    std::vector<std::pair<uint8_t, std::string>> handled;
};
using RecordingClient = RecordingTransport<ObservingClient>;

const NetAddress NEAR = Host(0x0A000005);
const NetAddress FAR = Host(0x0A000104);

// Replies, statuses and acceptances are all fed to the client in this one layout: the kind byte,
// then a description that names the single player "Gubbo".
std::vector<uint8_t> Info(uint8_t kind, const std::string& name, int32_t players = 0)
{
    NetMemoryPack pack;
    pack.WriteUInt8(kind);
    PackLayout::WriteServerDescription(pack, { name, players, { "Gubbo" } });
    return std::vector<uint8_t>(pack.GetData(), pack.GetData() + pack.GetLength());
}

struct ClientTest : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so no list, clock or sent pack carries over.
    RecordingClient client;
};
} // namespace

TEST_F(ClientTest, ServersAreListedByTheirLastOctetFirst)
{
    client.Arrive(NEAR, Info(PackLayout::KIND_DISCOVER_REPLY, "near"));
    client.Arrive(FAR, Info(PackLayout::KIND_DISCOVER_REPLY, "far"));
    client.Update();
    // A wrong count has to end the test here, since begin() of an empty list must not be
    // dereferenced below.
    ASSERT_EQ(client.GetServerList().size(), 2u);
    EXPECT_EQ(client.GetServerList().begin()->second->myName, "far");
    EXPECT_EQ(client.GetServerList().begin()->second->myAddress.GetText(), "10.0.1.4");
    EXPECT_EQ(client.GetServerList().begin()->second->myNames, (std::vector<std::string> { "Gubbo" }));
    // The index counts in list order, so 0 is FAR although NEAR answered first.
    client.JoinServer(0);
    EXPECT_EQ(client.KindsSentTo(FAR), (std::vector<uint8_t> { PackLayout::KIND_JOIN }));
    EXPECT_TRUE(client.KindsSentTo(NEAR).empty());
}

TEST_F(ClientTest, TheFirstAnswerWinsAndStatusesAddOrRefresh)
{
    client.Arrive(NEAR, Info(PackLayout::KIND_DISCOVER_REPLY, "first"));
    // A second discovery reply from a listed address leaves the entry as it is, while a status
    // from the same address overwrites it further down.
    client.Arrive(NEAR, Info(PackLayout::KIND_DISCOVER_REPLY, "second"));
    client.Arrive(FAR, Info(PackLayout::KIND_STATUS, "status", 3));
    client.Update();
    ASSERT_EQ(client.GetServerList().size(), 2u);
    EXPECT_EQ(client.GetServerList().at(BaseClient::KeyOf(NEAR))->myName, "first");
    EXPECT_EQ(client.GetServerList().at(BaseClient::KeyOf(FAR))->myPlayerCount, 3);
    // A status is answered while not joined.
    EXPECT_EQ(client.KindsSentTo(FAR), (std::vector<uint8_t> { PackLayout::KIND_STILL_HERE }));
    client.Arrive(NEAR, Info(PackLayout::KIND_STATUS, "renamed", 2));
    // A description whose name count cannot be real changes nothing.
    client.Arrive(FAR, { PackLayout::KIND_STATUS, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F });
    client.Update();
    EXPECT_EQ(client.GetServerList().at(BaseClient::KeyOf(NEAR))->myName, "renamed");
    // The last four bytes of the bad pack read as a count of 2147483647 names. The entry keeps
    // "status" because the description is refused as a whole, not taken up to the bad field.
    EXPECT_EQ(client.GetServerList().at(BaseClient::KeyOf(FAR))->myName, "status");
}

TEST_F(ClientTest, JoinsOnlyListedServers)
{
    for (uint32_t i = 1; i <= 5; ++i)
        client.Arrive(Host(0x0A000000 + i), Info(PackLayout::KIND_DISCOVER_REPLY, "s"));
    client.Update();
    ASSERT_EQ(client.GetServerList().size(), 5u);
    client.sent.clear();
    // Five servers have the indices 0 to 4, so 5 is the first one past the end.
    client.JoinServer(5);
    client.JoinServerByKey(12345);
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(ClientTest, AnAcceptanceConnectsOnlyToTheServerAskedToJoin)
{
    client.Arrive(FAR, Info(PackLayout::KIND_DISCOVER_REPLY, "far"));
    client.Update();
    // No join has been asked for yet, so this acceptance must change neither the joined state nor
    // the connected address.
    client.Arrive(NEAR, Info(PackLayout::KIND_JOIN_ACCEPTED, "stranger"));
    client.Update();
    EXPECT_FALSE(client.IsJoined());
    EXPECT_FALSE(client.connected.has_value());
    client.JoinServer(0);
    client.Arrive(FAR, Info(PackLayout::KIND_JOIN_ACCEPTED, "far"));
    client.Update();
    EXPECT_TRUE(client.IsJoined());
    ASSERT_TRUE(client.connected.has_value());
    EXPECT_EQ(client.connected->GetText(), "10.0.1.4");
    // Joined: statuses are no longer answered.
    client.sent.clear();
    client.Arrive(FAR, Info(PackLayout::KIND_STATUS, "far"));
    client.Update();
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(ClientTest, ASilentServerIsDroppedInEveryUpdate)
{
    client.Arrive(FAR, Info(PackLayout::KIND_DISCOVER_REPLY, "far"));
    client.Update();
    client.JoinServer(0);
    client.Arrive(FAR, Info(PackLayout::KIND_JOIN_ACCEPTED, "far"));
    // The clock is moved before Update because a pack counts as heard when Update handles it: the
    // server is last heard at 10.0.
    client.now = 10.0;
    client.Update();
    client.sent.clear();
    client.handled.clear();
    // 130.0 is exactly 120 seconds after 10.0, and the limit itself is still in time.
    client.now = 130.0;
    client.Update();
    EXPECT_TRUE(client.handled.empty());
    // At 120.5 seconds the check fires, and again in the next Update, since raising the kind does
    // not reset the silence: two updates give two raised kinds and two leaves.
    client.now = 130.5;
    client.Update();
    client.Update();
    ASSERT_EQ(client.handled.size(), 2u);
    EXPECT_EQ(client.handled[0], (std::pair<uint8_t, std::string> { 6, "0.0.0.1" }));
    ASSERT_EQ(client.sent.size(), 2u);
    EXPECT_EQ(client.sent[0].bytes, (std::vector<uint8_t> { PackLayout::KIND_LEAVE }));
    // A leave without a target goes by the plain send to the connected server.
    EXPECT_FALSE(client.sent[0].target.has_value());
    // Heard again: no more.
    client.Arrive(FAR, { PackLayout::KIND_JOIN_REFUSED });
    client.Update();
    client.Update();
    EXPECT_EQ(client.sent.size(), 2u);
}

TEST_F(ClientTest, AServerNeverHeardIsNeverDropped)
{
    client.connected = FAR;
    // The record exists but holds no heard time, so there is no moment to measure the silence
    // from, even at 1000 seconds.
    client.AddIncomingRecord(FAR);
    client.now = 1000.0;
    client.Update();
    EXPECT_TRUE(client.handled.empty());
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(ClientTest, ASearchStartsAFreshList)
{
    client.Arrive(FAR, Info(PackLayout::KIND_DISCOVER_REPLY, "far"));
    client.Update();
    client.sent.clear();
    // The old list is emptied at once, before any answer can come in.
    client.FindServers("Brimvale");
    EXPECT_TRUE(client.GetServerList().empty());
    ASSERT_EQ(client.sent.size(), 1u);
    ASSERT_TRUE(client.sent[0].target.has_value());
    EXPECT_EQ(client.sent[0].target->GetText(), "255.255.255.255");
    // The reader starts after the kind byte, hence one byte further on and one fewer in length.
    NetMemoryReader reader(client.sent[0].bytes.data() + 1, static_cast<int32_t>(client.sent[0].bytes.size()) - 1);
    std::string identifier;
    ASSERT_TRUE(reader.ReadString(identifier));
    EXPECT_EQ(identifier, "Brimvale");
    // Dropped by a listed server: its entry goes.
    client.Arrive(FAR, Info(PackLayout::KIND_DISCOVER_REPLY, "far"));
    client.Arrive(FAR, { PackLayout::KIND_DROPPED });
    client.Update();
    EXPECT_TRUE(client.GetServerList().empty());
    // Error texts only to a connected server.
    client.sent.clear();
    client.SendErrorText("x");
    EXPECT_TRUE(client.sent.empty());
    // Setting the address is enough here: sending an error text asks for a connected server, not
    // for an accepted join.
    client.connected = FAR;
    client.SendErrorText("x");
    EXPECT_EQ(client.sent.size(), 1u);
}
