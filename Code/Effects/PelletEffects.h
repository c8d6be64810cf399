// The pellets' effects: sparks thrown where a wave places a pellet, a double helix of blue sparks
// about each player whose multiplier is high, and a flat ring on the ground that follows a wave's
// spreading front and fades when the wave is done or the round is over.
#pragma once
#include "Code/Effects/EffectRecords.h"
#include "Code/Effects/QuadEffect.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <vector>

struct SparkParticle {
    Vector myPosition;
    Vector myVelocity;
    float myAngle = 0.0f;
    int32_t myLife = 0;
};

// What the two spark effects share: adding a spark and the update pass.
class SparkEffect : public QuadEffect {
public:
    static constexpr float TURN = EffectQuads::HALF_PI * 0.05f;

    const EffectRecords<SparkParticle>& GetSparks() const { return mySparks; }

protected:
    SparkEffect(const EffectLook& look, int32_t life, float gravity);
    void AddSpark(const Vector& position, const Vector& velocity);
    void Update();
    EffectRecords<SparkParticle> mySparks { 50, 50 };
    int32_t mySparkLife;

private:
    float myGravity;
};

class PillAddedEffect : public SparkEffect {
public:
    static constexpr int32_t LIFE = 50;
    static constexpr float HALF_SIZE = 0.5f;

    PillAddedEffect();
    // Event 1 with the pellet's position: three sparks; every other event: the update pass.
    void HandleEvent(int32_t event, const void* data) override;
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;
};

struct MultiplierTrail {
    float myPhase = 0.0f;
    int32_t myCountdown = 0;
};

class PillMultiplierEffect : public SparkEffect {
public:
    static constexpr int32_t LIFE = 15;
    static constexpr float HALF_SIZE = 0.75f;
    static constexpr float RADIUS = 1.25f;
    static constexpr float PHASE_STEP = EffectQuads::HALF_PI * 0.2f;
    // More slots than any game has players: a slot beyond them is not the arena's.
    static constexpr int32_t MAX_SLOTS = 16;

    PillMultiplierEffect();
    // Event 8 with the player's record: two sparks opposite each other about its line of
    // travel; every other event: the trails' phases turn, then the update pass.
    void HandleEvent(int32_t event, const void* data) override;
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;

    const std::vector<MultiplierTrail>& GetTrails() const { return myTrails; }

private:
    void Spiral(const Vector& position, const Vector& direction, int32_t slot);

    std::vector<MultiplierTrail> myTrails;
};

struct WaveRing {
    Vector myCentre;
    float myRadius = 0.0f;
    int32_t myLife = 0;
};

class PillWaveEffect : public QuadEffect {
public:
    static constexpr int32_t FULL_LIFE = 20;
    static constexpr int32_t SEGMENTS = 30;
    static constexpr int32_t RING_VERTICES = 2 * (SEGMENTS + 1);
    static constexpr int32_t RING_INDICES = 6 * SEGMENTS;
    // A wave's centre within this on each axis is the same wave.
    static constexpr float SAME_CENTRE = 0.01f;

    PillWaveEffect();
    // Event 2: a ring follows its wave; event 10: every held ring starts to fade; every other
    // event: the fading rings age.
    void HandleEvent(int32_t event, const void* data) override;
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;
    void OnDrawIndices(uint16_t* destination, uint32_t indexCount, uint32_t time) override;

    const EffectRecords<WaveRing>& GetRings() const { return myRings; }

private:
    void Follow(const Vector& centre, float radius, bool done);
    void FadeAll();
    void Age();
    void UpdateCounts();

    EffectRecords<WaveRing> myRings;
};
