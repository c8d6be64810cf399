// The ghost's construction.
#include "Code/Actors/Ghost.h"

Ghost::Ghost(const IArena* arena, const int32_t index, const int32_t kind)
    : myIndex(index)
    , myKind(kind)
{
    myArena = arena;
    myIsNetworked = true;
}
