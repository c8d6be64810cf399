// The level's fruit: its kind, placed at the level's fruit position; its looks and points come in
// a later step.
#pragma once
#include "Code/World/Thing.h"

#include <cstdint>

class Land;

class Fruit : public Thing {
public:
    Fruit(int32_t kind, Land* land);

    int32_t GetKind() const { return myKind; }
    // At the level's fruit position.
    void Place();
    void Update() {}
    void AddDirtyRects() {}

private:
    int32_t myKind;
    Land* myLand;
};
