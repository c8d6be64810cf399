// The fruit's construction and placing.
#include "Code/Actors/Fruit.h"

#include "Code/Actors/LevelKeys.h"

Fruit::Fruit(const int32_t kind, Land* land)
    : myKind(kind)
    , myLand(land)
{
}

void Fruit::Place() { SetPosition(*GetLevelKeys().FRUIT_POSITION); }
