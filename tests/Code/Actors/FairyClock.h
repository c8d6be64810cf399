// A hand-driven game clock for the world's objects and an arena host installed for the fairies,
// put back when the scope ends.
#pragma once
#include "Code/Actors/ArenaHost.h"
#include "Code/World/WorldClock.h"

namespace ActorsTests {

class WorldClockScope {
public:
    explicit WorldClockScope(IArenaHost& host)
    {
        theNow = 0.0;
        SetGameTimeSource([] { return theNow; });
        SetArenaHost(&host);
    }
    ~WorldClockScope()
    {
        SetArenaHost(nullptr);
        SetGameTimeSource(nullptr);
    }
    WorldClockScope(const WorldClockScope&) = delete;
    WorldClockScope& operator=(const WorldClockScope&) = delete;

    static inline double theNow = 0.0;
};

} // namespace ActorsTests
