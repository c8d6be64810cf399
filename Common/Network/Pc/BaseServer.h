// The network library's server node: answers discoveries, sends its status, takes joins and
// sends packs to every joined client.
#pragma once
#include "Common/Network/Pc/NetAddress.h"
#include "Common/Network/Pc/Node.h"
#include "Common/Network/Pure/PackLayout.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class BaseClient;

class BaseServer : public Node {
public:
    // Machines kept at once: a game has four players, so these leave room for every honest
    // machine on a network while a flood of addresses cannot grow the sets without end.
    static constexpr size_t MAX_DISCOVERED_CLIENTS = 64;
    static constexpr size_t MAX_JOINED_CLIENTS = 16;

    // A maximum of -1 takes any number of players.
    BaseServer(const std::string& name, const std::string& identifier, int32_t maxPlayers);
    // Tells every joined client, then every discovered one, that it is dropped.
    ~BaseServer() override;

    // Listens on the server port, whatever port is given.
    bool Start(uint16_t ignoredPort, const NetAddress* connectAddress) override;
    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) override;
    // The client port.
    uint16_t GetRemotePort() const override;
    // To the paired client when there is one and the address is 127.0.0.1.
    void SendTo(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address) override;
    // To the paired client when there is one.
    void Send(std::unique_ptr<NetMemoryPack> pack) override;
    Node* GetLocalPeer() const override;
    // Pairs this node with a client of the same process (not owned), which joins as 127.0.0.1.
    void AddKnownClient(BaseClient* client);
    void ClearLocalPeer();

    // A copy of the pack to every joined client (a reliable kind numbered per client); true.
    bool Broadcast(std::unique_ptr<NetMemoryPack> pack);
    // Once per frame, after Update: every status period-th call of any server of the process
    // sends the status to the discovered clients.
    void StatusTick();
    // Once per frame: takes what arrived and forgets silent clients.
    void Update();

    int32_t GetPlayerCount() const;
    void SetPlayerCount(int32_t count);
    int32_t GetClientCount() const;
    const std::set<NetAddress>& GetClients() const;
    const std::set<NetAddress>& GetDiscoveredClients() const;
    void AddPlayerName(const std::string& name);
    int32_t GetStatusPeriod() const;
    void SetStatusPeriod(int32_t period);
    void SetTimeout(double seconds);
    int32_t GetMaxPlayers() const;
    void SetMaxPlayers(int32_t maxPlayers);
    void DropAllClients();
    void SendErrorText(const NetAddress& address, const std::string& text);
    // The position among the joined clients of the first with the address's IPv4 number; -1 for none.
    int32_t IndexOfClient(const NetAddress& address) const;

protected:
    void Join(NetMemoryReader& reader, const NetAddress& address);
    void Discover(NetMemoryReader& reader, const NetAddress& address);
    void RemoveClient(NetMemoryReader& reader, const NetAddress& address);
    void SkipStillHere(NetMemoryReader& reader);

private:
    std::unique_ptr<NetMemoryPack> InfoPack(uint8_t kind) const;
    void StartRecordsAfresh(const NetAddress& address);

    std::set<NetAddress> myDiscovered;
    std::set<NetAddress> myJoined;
    BaseClient* myLocalPeer = nullptr;
    int32_t myPlayerCount = 0;
    std::vector<std::string> myNames;
    double myTimeout = 120.0;
    std::string myName;
    std::string myIdentifier;
    int32_t myStatusPeriod = 10;
    int32_t myMaxPlayers;
};
