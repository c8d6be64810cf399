// The fairy's and the queen's construction and resets.
#include "Code/Actors/Fairy.h"

Fairy::Fairy(Land* land)
    : myLand(land)
{
}

void Fairy::Reset() {}
void Fairy::Finish() {}

FairyQueen::FairyQueen(Land* land)
    : myLand(land)
{
}

void FairyQueen::Reset() {}
