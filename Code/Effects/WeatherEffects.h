// The weather over a whole level: rain falling as streaks along its motion and snow falling as
// small spinning flakes that sway across the wind. Both spawn high above a square about the
// scene's origin and die below the ground height (z points down).
#pragma once
#include "Code/Effects/EffectRecords.h"
#include "Code/Effects/QuadEffect.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <vector>

struct RainDrop {
    Vector myPosition;
    Vector myVelocity;
};

struct SnowFlake {
    Vector myPosition;
    Vector myVelocity;
    float myPhase = 0.0f;
    float myAngle = 0.0f;
};

// The ground of the first parameter record, else 0.
float WeatherGround(const std::vector<EffectParam>& params);

class RainEffect : public QuadEffect {
public:
    static constexpr float SPAWN_ODDS = 0.8f;
    static constexpr float SPAWN_SIDE = 50.0f;
    static constexpr float SPAWN_HEIGHT = -50.0f;
    static constexpr float DRIFT = 0.0325f;
    static constexpr float FALL_MIN = 1.4f;
    static constexpr float FALL_RANGE = 0.6f;
    static constexpr float BIRTH_WIND = 0.125f;
    static constexpr float WIND_PUSH = 0.005f;
    static constexpr float GRAVITY = 0.0003f;
    static constexpr float STREAK_LENGTH = 1.5f;
    static constexpr float HALF_WIDTH = 0.25f;

    explicit RainEffect(float ground);

    // Whatever the event: the spawn, then the fall of every drop.
    void HandleEvent(int32_t event, const void* data) override;
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;

    const EffectRecords<RainDrop>& GetDrops() const { return myDrops; }
    float GetGround() const { return myGround; }

private:
    void Spawn();
    void Fall();

    EffectRecords<RainDrop> myDrops { 50 };
    float myGround;
};

class SnowEffect : public QuadEffect {
public:
    static constexpr float SPAWN_ODDS = 0.6f;
    static constexpr float SPAWN_SIDE = 40.0f;
    static constexpr float SPAWN_HEIGHT = -50.0f;
    static constexpr float DRIFT = 0.0325f;
    static constexpr float WIND_PUSH = 0.0015f;
    static constexpr float GRAVITY = 0.0003f;
    static constexpr float PHASE_STEP = 0.05f;
    static constexpr float TURN = EffectQuads::HALF_PI * 0.1f;
    static constexpr float HALF_SIZE = 0.21f;

    explicit SnowEffect(float ground);

    // Whatever the event: the spawn, then the fall of every flake.
    void HandleEvent(int32_t event, const void* data) override;
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;

    const EffectRecords<SnowFlake>& GetFlakes() const { return myFlakes; }
    float GetGround() const { return myGround; }

private:
    void Spawn();
    void Fall();

    EffectRecords<SnowFlake> myFlakes { 50 };
    float myGround;
};
