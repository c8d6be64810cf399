// The wave flowers: one animated flower per pellet wave, popping up while the current wave is
// eaten and starting its own wave when touched; and the option block "Flower".
#pragma once
#include "Code/Effects/EffectEventRecords.h"
#include "Code/World/RegionKey.h"
#include "Code/World/Thing.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Land;
class IPillArena;

// The options of the "Flower" block: the flower's scale in game units.
struct FlowerOptions {
    Vector* myScale;
};
const FlowerOptions& GetFlowerOptions();

class Cage : public Thing {
public:
    enum State : int16_t { HIDDEN = -1, APPEARING = 0, IDLE = 1, BURSTING = 2, CLOSING = 3, WILTING = 4 };
    static constexpr int32_t ANIMATION_COUNT = 5;
    static constexpr float BLEND = 0.35f;
    static constexpr float SPEEDS[ANIMATION_COUNT] = { 1.0f, 1.0f, 1.0f, 2.25f, 1.0f };
    static constexpr double DURATIONS[ANIMATION_COUNT] = { 1.0, 1.0, 0.9, 0.2, 0.1 };

    // clock: the game clock the state machine times itself by.
    explicit Cage(std::function<double()> clock);

    void Load() override;
    // Nothing without a list controller; otherwise, with animations on, the last animation
    // fades out as n fades in; the state follows n either way.
    void PlayAnim(int32_t n, bool reversed);
    // The state machine's step at the clock's time.
    void Step();

    int32_t myAnimation = 0;
    RegionKey myRegion;
    // Popped up for the current wave, so it may be touched.
    bool myShown = false;
    int16_t myState = HIDDEN;
    double myStateStart = -1.0;

private:
    std::function<double()> myClock;
};

class FlowerManager {
public:
    // Places a spot cursor steps through a wave's pellets by.
    static constexpr int32_t SPOT_STEP = 10;
    // Above the ground and the item height, for the model's stem.
    static constexpr float STEM_HEIGHT = 13.0f;

    // wavePellets(w) lists the game positions of wave w's pellets, in list order.
    FlowerManager(int32_t count, IPillArena* arena, std::function<std::vector<Vector>(int32_t)> wavePellets);
    ~FlowerManager();

    int32_t GetCount() const { return myCount; }
    // Null until created, and for a wave outside the list.
    Cage* GetFlower(int32_t wave) const;

    void CreateFlower(int32_t wave, Land& land);
    void PlaceFlower(int32_t wave, float x, float y, Land& land);
    // The flower stage (1 to 3) of current wave w pops up the next flower; nothing without waves.
    void ShowNextFlower(int32_t stage, int32_t wave);
    // The next spot of wave w; (0, 0, 0) when the wave has no pellets.
    Vector PickPelletSpot(int32_t wave);
    // Wave w starts: every other visible flower closes; none stays touchable.
    void WiltOthers(int32_t wave);
    void Update();
    // Software rendering: each shown flower's area.
    void AddDirtyRects() const;
    void DeleteFlowers();
    void SetAnimationsPaused(bool paused);

    // The index the stage would show for current wave w, updating the stage markers.
    int32_t ChooseFlower(int32_t stage, int32_t wave);

private:
    std::vector<std::unique_ptr<Cage>> myFlowers;
    int32_t myCount;
    Land* myLand = nullptr;
    int32_t myFirstShown = -1;
    int32_t mySecondShown = -1;
    int32_t mySpotCursor = 0;
    IPillArena* myArena;
    std::function<std::vector<Vector>(int32_t)> myWavePellets;
};
