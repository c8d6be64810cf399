// The installed arena host.
#include "Code/Actors/ArenaHost.h"

namespace {

// Keeps one host pointer in a function-local static, initialised on first use, null until set.
IArenaHost*& TheHost()
{
    static IArenaHost* theHost = nullptr;
    return theHost;
}

} // namespace

void SetArenaHost(IArenaHost* host) { TheHost() = host; }

IArenaHost* GetArenaHost() { return TheHost(); }
