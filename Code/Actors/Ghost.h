// A ghost of the level: its kind and phase as the arena sets them; the ghosts' rules come in a
// later step.
#pragma once
#include "Code/World/Thing.h"

#include <cstdint>

class Ghost : public Thing {
public:
    enum Kind : int32_t { DRONE = 0, SKARVO = 1, MELBO = 2, TAZZO = 3, GRUMO = 4, WIZARD = 11 };

    // index is the ghost's place in the arena's list: it travels in messages as target 4 + index.
    Ghost(const IArena* arena, int32_t index, int32_t kind);

    int32_t GetIndex() const { return myIndex; }
    int32_t GetKind() const { return myKind; }
    void SetPhase(int32_t phase) { myPhase = phase; }
    int32_t GetPhase() const { return myPhase; }
    void AddDirtyRects() {}

    // The ghost may leave home.
    bool myReleased = false;

private:
    int32_t myIndex;
    int32_t myKind;
    int32_t myPhase = 0;
};
