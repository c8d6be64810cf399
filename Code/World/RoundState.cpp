// The world's view of the game's round state.
#include "Code/World/RoundState.h"

namespace {
RoundStateSource theSource = nullptr;
}

void SetRoundStateSource(const RoundStateSource source)
{
    theSource = source;
}

int32_t GetWorldRoundState()
{
    return theSource ? theSource() : RoundStateValue::FRONT_END;
}
