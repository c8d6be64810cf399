// The game's network session: the arenas of a game and the nodes that carry its messages.
#pragma once
#include "Code/Session/SessionSeams.h"

#include <string>

// One per process. Until a game is started it holds no arena and no node, and a tick does
// nothing. It owns its arenas and nodes; one arena may serve in both roles. Main thread only.
class NetSession {
public:
    // The name the game's client searches with and its server answers to.
    static constexpr const char* GAME_NAME = "Brimvale";

    NetSession() = default;
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;
    // End.
    ~NetSession();

    // The name this machine's server announces (the computer's name).
    const std::string& GetServerName() const { return myServerName; }
    void SetServerName(const std::string& name) { myServerName = name; }

    void SetGameFields(const SessionGameFields& fields) { myGame = fields; }
    const SessionGameFields& GetGameFields() const { return myGame; }
    void SetMakers(SessionMakers makers) { myMakers = std::move(makers); }
    // Whether nodes can be made: until they are, a game that needs one cannot start.
    bool CanMakeNodes() const { return myMakers.myClient && myMakers.myServer; }

    // Makes what the asked arrangement lacks, makes the level again and, once per local game,
    // adds its players. Without game fields it does nothing.
    void Start();
    // Once per main-loop tick: the client side, then the server side.
    void Tick();

    bool HasClientArena() const { return myClientArena != nullptr; }
    // Null outside a game.
    const IArena* GetClientArena() const { return myClientArena; }
    // Whether this machine holds the arena that rules the game (it hosts or plays alone).
    bool HasServerArena() const { return myServerArena != nullptr; }
    // Null when absent; the game's host reaches both arenas of the round's rules through them.
    IArena* GetServerArena() const { return myServerArena; }
    IArena* GetClientArenaToChange() const { return myClientArena; }
    bool HasClientNode() const { return myClientNode != nullptr; }
    bool HasServerNode() const { return myServerNode != nullptr; }
    // Null when absent.
    ISessionClient* GetClientNode() const { return myClientNode.get(); }
    ISessionServer* GetServerNode() const { return myServerNode.get(); }

    // The arena applies the message under its opcode; what it answers is passed on. The server
    // arena takes only what a client may send and the client arena only what a server may:
    // a message of the other direction is dropped.
    void RouteToServerArena(GameMessage& message);
    void RouteToClientArena(GameMessage& message);
    // Over the node when there is one, else straight into the other arena. A message with
    // nothing written is not passed on.
    void SendToServer(GameMessage& message);
    void SendToClients(GameMessage& message);
    // The arena applies every item the message wrote; what it writes meanwhile is passed on.
    // The server arena's own messages loop back whole; into the client arena go only the items
    // of a server's direction.
    void LoopToServerArena(GameMessage& message);
    void LoopToClientArena(GameMessage& message);

    void ResetArenas();
    void DestroyArenas();
    void DestroyNetwork();
    void StartLevel();
    void LoadLevel();
    void SetLives(int32_t lives);
    void ShowPlayers(int32_t player);
    void SetPlayersVisible(bool visible);
    void SetPlayersPoseFlag(bool flag);
    void SetGameState(int16_t state);
    void BroadcastMenuCursor(int16_t cursor);
    void SendLocalPlayers();
    // On the client arena, then the server arena: their animations stand still while paused.
    void SetAnimationsPaused(bool paused);

    // DestroyArenas and DestroyNetwork; a processor fault meanwhile shows the "Fatal Error"
    // box, and any other exception is dropped: the process is ending.
    void End();

private:
    struct Arrangement;
    Arrangement Choose() const;
    void MakeServerSide(const Arrangement& wanted);
    // False for a dedicated server, which has no client side.
    bool MakeClientArena(const Arrangement& wanted);
    // False when the sockets could not start.
    bool MakeClientNode(const Arrangement& wanted);
    void AddPlayers(bool launched);
    // The arena applies every item the message wrote that accepts takes (all without accepts);
    // then passOn takes what it wrote meanwhile.
    void LoopInto(IArena* arena, GameMessage& message, bool (*accepts)(uint8_t),
                  void (NetSession::*passOn)(GameMessage&));
    void TickClientSide();
    void TickServerSide();
    // Both arenas, each once: the server arena first when serverFirst.
    void ForEachArena(bool serverFirst, const std::function<void(IArena&)>& call);

    std::string myServerName;
    SessionGameFields myGame;
    SessionMakers myMakers;
    // The client arena may be the server arena.
    IArena* myClientArena = nullptr;
    IArena* myServerArena = nullptr;
    std::unique_ptr<ISessionServer> myServerNode;
    std::unique_ptr<ISessionClient> myClientNode;
};

// The process-wide session.
NetSession& GetNetSession();
