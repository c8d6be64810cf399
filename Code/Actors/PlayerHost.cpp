// The player characters' host: the one installed, or one that answers as a game without a host.
#include "Code/Actors/PlayerHost.h"

namespace {
IPlayerHost theDefaultHost;
IPlayerHost* theHost = nullptr;
}

IPlayerHost* SetPlayerHost(IPlayerHost* const host)
{
    IPlayerHost* const previous = theHost;
    theHost = host;
    return previous;
}

IPlayerHost& GetPlayerHost()
{
    return theHost ? *theHost : theDefaultHost;
}
