// The game's client node: the network client that asks its server for a slot, announces its
// players and hands the server's game messages to the session.
#pragma once
#include "Code/Session/SessionSeams.h"
#include "Common/Network/Pc/BaseClient.h"

#include <cstdint>
#include <string>
#include <vector>

class NetSession;

class Client : public BaseClient, public ISessionClient {
public:
    // How often a launched client that has found no host searches again.
    static constexpr double SEARCH_PERIOD_SECONDS = 1.0;

    // ownAddresses are this machine's IPv4 numbers (network order): the host's client joins only
    // a server named like this computer that answers from one of them.
    Client(NetSession& session, std::vector<uint32_t> ownAddresses);
    ~Client() override;

    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) override;

    void Connect() override;
    void FindServers(const std::string& game) override;
    void Update() override;
    void AfterUpdate() override;
    bool HasJoined() const override { return myJoined; }
    void Send(std::unique_ptr<NetMemoryPack> pack) override;
    void JoinServer(int32_t index) override;
    void ClearJoinRequested() override { myJoinRequested = false; }
    int32_t GetListedServerPlayers(int32_t entry) const override;
    void Leave() override;
    std::vector<ListedServer> CopyServerList() const override;
    bool HasJoinRequested() const { return myJoinRequested; }

private:
    bool IsFromServer(const NetAddress& address) const;
    bool IsOwnAddress(const NetAddress& address) const;
    void OnJoinAccepted();
    // The game state, entered now.
    void SetState(int16_t state);
    void JoinOwnServer();
    void JoinFirstServer();
    void RouteGameMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address);

    NetSession& mySession;
    std::vector<uint32_t> myOwnAddresses;
    bool myJoinRequested = false;
    bool myJoined = false;
    double myLastSearch = 0.0;
};
