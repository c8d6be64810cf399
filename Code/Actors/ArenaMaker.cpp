// The installed arena maker.
#include "Code/Actors/ArenaMaker.h"

namespace {

// A function's own static, so a maker installed during static initialisation finds it made.
ArenaMaker& TheMaker()
{
    static ArenaMaker theMaker;
    return theMaker;
}

} // namespace

void SetArenaMaker(ArenaMaker maker) { TheMaker() = std::move(maker); }

const ArenaMaker& GetArenaMaker() { return TheMaker(); }

std::unique_ptr<IArena> MakeArena()
{
    const ArenaMaker& maker = TheMaker();
    return maker ? maker() : nullptr;
}
