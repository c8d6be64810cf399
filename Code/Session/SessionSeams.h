// What the session reads and writes of the game object, and the makers of its arenas and nodes,
// which the game's libraries (or tests) install.
#pragma once
#include "Code/World/ArenaServices.h"
#include "Common/Network/Pure/NetMemoryPack.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The game object's fields the session uses; every pointer must be set before Start.
struct SessionGameFields {
    // 0 story, 1 local, 2 network.
    int16_t* myPlayMode = nullptr;
    int16_t* myHeadToHead = nullptr;
    uint8_t* myPlayersCreated = nullptr;
    // The two player counts the launch sets together.
    int32_t* myPlayerCount = nullptr;
    int32_t* mySecondPlayerCount = nullptr;
    int32_t* myHumanPlayers = nullptr;
    int32_t* myLevel = nullptr;
    int32_t* myHeadToHeadEntry = nullptr;
    uint8_t* myIsHost = nullptr;
    uint8_t* mySendInput = nullptr;
    // The wizard's level's random value, 1 to 6.
    int32_t* myRandomValue = nullptr;
};

// The game's client node as the session drives it.
class ISessionClient {
public:
    virtual ~ISessionClient() = default;
    // Starts on the client port with no server address.
    virtual void Connect() = 0;
    virtual void FindServers(const std::string& game) = 0;
    virtual void Update() = 0;
    virtual void AfterUpdate() = 0;
    // Whether it has asked its server for a slot.
    virtual bool HasJoined() const = 0;
    virtual void Send(std::unique_ptr<NetMemoryPack> pack) = 0;
};

// The game's server node as the session drives it.
class ISessionServer {
public:
    virtual ~ISessionServer() = default;
    // False: the node is kept and sends and receives nothing.
    virtual bool Start() = 0;
    virtual void Update() = 0;
    virtual void StatusTick() = 0;
    virtual void Broadcast(std::unique_ptr<NetMemoryPack> pack) = 0;
};

struct SessionMakers {
    std::function<std::unique_ptr<IArena>()> myArena;
    std::function<std::unique_ptr<ISessionServer>()> myServer;
    // Null when the sockets could not start.
    std::function<std::unique_ptr<ISessionClient>()> myClient;
};
