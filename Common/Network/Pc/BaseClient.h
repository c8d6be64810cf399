// The network library's client node: finds the servers of one game, joins one, and notices
// when it falls silent.
#pragma once
#include "Common/Network/Pc/NetAddress.h"
#include "Common/Network/Pc/Node.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class BaseServer;

struct ServerInfo {
    std::string myName;
    NetAddress myAddress;
    int32_t myPlayerCount = 0;
    std::vector<std::string> myNames;
};

class BaseClient : public Node {
public:
    // Keyed by the IPv4 number's bytes read little-endian: ordered by the last octet first.
    using ServerList = std::map<uint32_t, std::unique_ptr<ServerInfo>>;

    BaseClient();
    // A paired server forgets this node.
    ~BaseClient() override;

    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) override;
    // The server port.
    uint16_t GetRemotePort() const override;
    // To the paired server when there is one, whatever the address.
    void SendTo(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address) override;
    void Send(std::unique_ptr<NetMemoryPack> pack) override;
    Node* GetLocalPeer() const override;
    // Pairs this node with a server of the same process (not owned) and counts as joined.
    void SetLocalPeer(BaseServer* server);

    // Starts on the client port, joining the address at once when one is given.
    bool Connect(const NetAddress* address);
    // Once per frame: takes what arrived and drops a joined server silent for longer than the time-out.
    void Update();
    // Asks the entry at that position of the list to take this node; nothing past the end.
    void JoinServer(size_t index);
    void JoinServerByKey(uint32_t key);
    // For derived nodes: after each Update.
    virtual void AfterUpdate();
    // Empties the list and asks every server of the game on the network for its description.
    void FindServers(const std::string& identifier);
    const ServerList& GetServerList() const;
    void ClearServerList();
    // Unpaired and not joined.
    void Reset();
    void SetTimeout(double seconds);
    bool IsJoined() const;
    // Only to a connected server.
    void SendErrorText(const std::string& text);
    static uint32_t KeyOf(const NetAddress& address);

protected:
    void UpdateServerInfo(NetMemoryReader& reader, const NetAddress& address);
    void AddServer(NetMemoryReader& reader, const NetAddress& address);
    // Only from a server this node asked to join; false otherwise or when the sender cannot connect.
    bool JoinAccepted(NetMemoryReader& reader, const NetAddress& address);
    void JoinRefused(NetMemoryReader& reader, const NetAddress& address);
    void ServerDropped(const NetAddress& address);

private:
    // The entry read from the reader, or none when its reads fail.
    static std::unique_ptr<ServerInfo> ReadServer(NetMemoryReader& reader, const NetAddress& address);

    bool myJoined = false;
    ServerList myServers;
    BaseServer* myLocalPeer = nullptr;
    // IPv4 numbers this node sent a join to.
    std::set<uint32_t> myJoinTargets;
    double myTimeout = 120.0;
};
