// The level's bonus fruit: its kind's looks and points, placed at the level's fruit position,
// spinning in place while shown.
#pragma once
#include "Code/World/Thing.h"

#include <cstdint>
#include <functional>

class Land;

class Fruit : public Thing {
public:
    static constexpr int32_t KIND_COUNT = 7;
    // Radians per second: one turn in five seconds.
    static constexpr float SPIN_SPEED = 1.2566371f;
    static constexpr float FULL_TURN = 6.2831855f;
    static constexpr float SCALE = 0.7f * 0.05f;

    // The model path of kind; empty outside 0 to 6.
    static const char* ModelPathOf(int32_t kind);
    // The points of kind; 0 outside 0 to 6.
    static int32_t PointsOf(int32_t kind);

    // clock: the game clock the spin follows; the arena's own when not given.
    Fruit(int32_t kind, Land* land, std::function<double()> clock = nullptr);

    void Load() override;
    int32_t GetKind() const { return myKind; }
    int32_t GetPoints() const { return myPoints; }
    // At the level's fruit position.
    void Place();
    // One spin step to the clock's time.
    void Update();
    void Hide() { ForceVisible(false); }
    // Software rendering: the fruit's area is drawn again next frame.
    void AddDirtyRects() const;

    float mySpinAngle = 0.0f;
    double mySpinTime = 0.0;

private:
    int32_t myKind;
    int32_t myPoints;
    std::function<double()> myClock;
};
