// The records the game's events carry to the effects; a sender's record is only valid during
// its call.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>

// Event 1: a pellet shown by its wave's ring, at its scene position plus its model offset.
struct PillPlacedRecord {
    Vector myPosition;
};

// Event 2: a wave's ring as it spreads.
struct WaveRingRecord {
    Vector myCentre;
    float myRadius = 0.0f;
    // No pellet is still ahead of the ring.
    bool myComplete = false;
};

// Events 3 and 4: a flower shown or wilting, at its scene position plus its model offset.
struct FlowerEventRecord {
    Vector myPosition;
};

// Event 5: the leader.
struct LeaderRecord {
    Vector myPosition;
    Vector myUp;
    Vector myDisplacement;
    // No later player has the same points.
    bool myAlone = false;
};

// Event 8: a player whose pellet multiplier is high.
struct MultiplierRecord {
    Vector myPosition;
    Vector myUp;
    int32_t mySlot = 0;
};

// Event 9: where the hat is, and the puff's size.
struct HatRecord {
    Vector myPosition;
    float myScale = 0.0f;
};
