// The world's view of the game clock.
#include "Code/World/WorldClock.h"

namespace {
GameTimeSource theSource = nullptr;
}

void SetGameTimeSource(const GameTimeSource source)
{
    theSource = source;
}

double GetWorldGameTime()
{
    return theSource ? theSource() : 0.0;
}
