// What the session reads and writes of the game object, and the makers of its arenas and nodes,
// which the game's libraries (or tests) install.
#pragma once
#include "Code/World/ArenaServices.h"
#include "Common/Network/Pure/NetMemoryPack.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // What the game's nodes change: the game state, the join lock and the joins still expected,
    // and read: the players' characters (four).
    int16_t* myState = nullptr;
    uint8_t* myJoinLock = nullptr;
    int32_t* myJoinsExpected = nullptr;
    int16_t* myCharacterIndex = nullptr;
    // When the state was entered (the frame clock, seconds).
    double* myStateStart = nullptr;
};

// A server the search found, as the server list page shows it.
struct ListedServer {
    std::string myName;
    int32_t myPlayerCount = 0;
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
    // Asks the server at that place of the list (in the list's order) to take this machine.
    virtual void JoinServer(int32_t index) = 0;
    // A host's client looks for its own server again.
    virtual void ClearJoinRequested() = 0;
    // The player count a listed server reported; -1 past the list's end.
    virtual int32_t GetListedServerPlayers(int32_t entry) const = 0;
    // Tells the server this machine leaves.
    virtual void Leave() = 0;
    // The servers found, in the list's order.
    virtual std::vector<ListedServer> CopyServerList() const = 0;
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
    // The machines joined, and their slots in the same order (-1 for one without a slot).
    virtual int32_t GetClientCount() const = 0;
    virtual std::vector<int32_t> GetClientSlots() const = 0;
    // A join is refused once the player count reaches the maximum (-1: no maximum).
    virtual void SetMaxPlayers(int32_t maxPlayers) = 0;
    virtual void SetPlayerCount(int32_t count) = 0;
};

struct SessionMakers {
    std::function<std::unique_ptr<IArena>()> myArena;
    std::function<std::unique_ptr<ISessionServer>()> myServer;
    // Null when the sockets could not start.
    std::function<std::unique_ptr<ISessionClient>()> myClient;
};
