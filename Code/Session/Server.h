// The game's server node: the network server that gives each machine a slot and hands the
// machines' game messages to the session.
#pragma once
#include "Code/Session/SessionSeams.h"
#include "Common/Network/Pc/BaseServer.h"

#include <cstdint>
#include <map>
#include <vector>

class NetSession;

class Server : public BaseServer, public ISessionServer {
public:
    // The slots given at once: one per machine the server takes.
    static constexpr size_t MAX_SLOTS = BaseServer::MAX_JOINED_CLIENTS;
    // The node refuses no join of its own: the arenas refuse a machine whose players find no
    // place, and the flow one that comes when the game is full or running.
    static constexpr int32_t NO_MAXIMUM = -1;
    // A machine silent for this long is forgotten.
    static constexpr double TIMEOUT_SECONDS = 30.0;

    // Named after the computer (the session's server name).
    explicit Server(NetSession& session);
    ~Server() override;

    bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) override;

    bool Start() override;
    void Update() override;
    void StatusTick() override;
    void Broadcast(std::unique_ptr<NetMemoryPack> pack) override;
    int32_t GetClientCount() const override { return BaseServer::GetClientCount(); }
    std::vector<int32_t> GetClientSlots() const override;
    void SetMaxPlayers(int32_t maxPlayers) override { BaseServer::SetMaxPlayers(maxPlayers); }
    void SetPlayerCount(int32_t count) override { BaseServer::SetPlayerCount(count); }

    // The slot of the machine at the address, or none.
    bool GetSlot(const NetAddress& address, uint8_t& slot) const;

private:
    void GiveSlot(const NetAddress& address);
    void TakeSlotBack(const NetAddress& address);

    NetSession& mySession;
    std::map<NetAddress, uint8_t> mySlots;
};
