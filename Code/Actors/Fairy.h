// The level's caged fairy and the fairy queen, as the arena drives them; their flights come in a
// later step.
#pragma once
#include "Code/World/Thing.h"

class Land;

class Fairy : public Thing {
public:
    explicit Fairy(Land* land);

    void Reset();
    // Ends a flight at once.
    void Finish();
    void Update() {}
    void AddDirtyRects() {}

private:
    Land* myLand;
};

class FairyQueen : public Thing {
public:
    explicit FairyQueen(Land* land);

    void Reset();
    void Update() {}
    void AddDirtyRects() {}

private:
    Land* myLand;
};
