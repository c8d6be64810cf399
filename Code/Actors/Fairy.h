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

    // What the round's rules and messages ask; no effect until the flights are built.
    // -1 idle; 3 and 5 are the release's.
    int GetState() const { return -1; }
    void Start(int /*corner*/) {}
    void Release() {}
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
