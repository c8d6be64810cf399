// The world's view of the game's round state.
#include "Code/World/RoundState.h"

namespace {
RoundStateSource theSource = nullptr;
}

RoundStateSource SetRoundStateSource(const RoundStateSource source)
{
    const RoundStateSource previous = theSource;
    theSource = source;
    return previous;
}

int32_t GetWorldRoundState()
{
    return theSource ? theSource() : RoundStateValue::FRONT_END;
}
