// The game's network session: the arenas of a game and the nodes that carry its messages.
#pragma once
#include <string>

// One per process. Until a game is started it holds no arena and no node, and a tick does
// nothing. Main thread only.
class NetSession {
public:
    // The name this machine's server announces (the computer's name).
    const std::string& GetServerName() const { return myServerName; }
    void SetServerName(const std::string& name) { myServerName = name; }

    // Once per main-loop tick: the arenas simulate and exchange their messages.
    void Tick();
    // Whether this machine holds the arena that rules the game (it hosts or plays alone).
    bool HasServerArena() const { return false; }

private:
    std::string myServerName;
};

// The process-wide session.
NetSession& GetNetSession();
