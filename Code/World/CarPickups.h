// What a car's pickup checks see of its arena in one tick: the pellets, flowers, fruit, hat,
// power-ups and the wizard's fireball, each with whether it can be touched.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <vector>

struct CarPickups {
    // No owner: a pellet nobody has painted.
    static constexpr int32_t NO_OWNER = -1;

    struct Pellet {
        Vector myPosition;
        // False for a pellet that is not shown; it is skipped and keeps its index.
        bool myShown = false;
        int32_t myOwner = NO_OWNER;
        int16_t myPoints = 0;
    };
    struct Item {
        Vector myPosition;
        bool myShown = false;
    };
    struct PowerUp {
        Vector myPosition;
        bool myShown = false;
        int16_t myKind = 0;
    };

    // In the arena's list order.
    std::vector<Pellet> myPellets;
    // In wave order; shown only when the flower is shown and open.
    std::vector<Item> myFlowers;
    Item myFruit;
    Item myHat;
    std::vector<PowerUp> myPowerUps;
    // The fireball's centre in game space; only in the wizard's level, while it flies.
    Item myFireball;

    // The level's values the checks need.
    int32_t myLevelType = -1;
    int16_t myHatType = 0;
    // The magnet's reach and its pull per second.
    float myMagnetReach = 0.0f;
    float myMagnetPull = 0.0f;
};
