// One pellet: a billboard the players eat, its wave, its size step and its painted owner; and
// the option blocks "Pill" and "Pills".
#pragma once
#include "Code/World/RegionKey.h"
#include "Code/World/Thing.h"

#include <cstdint>

// The options of the "Pill" block, in registration order.
struct PillOptions {
    bool* myLoadModels;
    bool* myUnused;
};
const PillOptions& GetPillOptions();

// The options of the "Pills" block, in registration order.
struct PillsOptions {
    // The current wave's pellets grow one size step each time a flower appears.
    bool* myGrowWithFlowers;
    // Game units per second of the ring that shows a starting wave.
    float* myRingSpeed;
};
const PillsOptions& GetPillsOptions();

class Pill : public Thing {
public:
    static constexpr int32_t NO_OWNER = -1;
    static constexpr const char* TEXTURE = "assets/Billboards/pill.tga";

    // The shadow only with effects on a hardware device.
    explicit Pill(bool withShadow = false);

    // The model only when the "Pill" block asks for it.
    void Load() override;
    // Each size step above 1 makes the billboard half as large again.
    void UpdateVisual() override;

    // The player slot whose colour the pellet takes; NO_OWNER the plain one.
    void SetOwner(int32_t slot);
    int32_t GetOwner() const { return myPaintOwner; }
    // The texture of a pellet painted by slot (NO_OWNER: unpainted).
    static std::string TextureFor(int32_t slot);

    RegionKey myRegion;
    // Eaten, or its wave has not started; false while waiting for the ring.
    bool myDone = true;
    // -1 for pellets thrown out of a player.
    int32_t myWave = -1;
    int32_t mySize = 1;
    Vector myHomePosition;

private:
    int32_t myPaintOwner = NO_OWNER;
};
