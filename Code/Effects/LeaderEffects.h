// The leader's effects: one large grey glow on the player who leads alone, and a trail of
// streaks stretched along the leader's motion (registered; the arena makes only the glow).
#pragma once
#include "Code/Effects/EffectRecords.h"
#include "Code/Effects/QuadEffect.h"
#include "Technology/Code/Base/Geometry/Vector.h"

class LeaderGlowEffect : public QuadEffect {
public:
    static constexpr float HALF_SIZE = 3.0f;
    static constexpr int32_t GREY = 102;

    LeaderGlowEffect();
    // Event 5: the glow on the leader, or none while nobody leads alone; other events: nothing.
    void HandleEvent(int32_t event, const void* data) override;
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;

    const EffectRecords<Vector>& GetGlows() const { return myGlows; }

private:
    EffectRecords<Vector> myGlows { 10, 10 };
};

struct StreakParticle {
    Vector myPosition;
    Vector myVelocity;
    int32_t myLife = 0;
};

class LeaderEffect : public QuadEffect {
public:
    static constexpr int32_t LIFE = 20;
    static constexpr float HALF_WIDTH = 0.45f;
    static constexpr float MAX_SPEED = 0.06f;

    LeaderEffect();
    // Event 5: a streak near the leader along its motion; other events: the update pass.
    void HandleEvent(int32_t event, const void* data) override;
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;

    const EffectRecords<StreakParticle>& GetStreaks() const { return myStreaks; }
    // The streak vector's scale and the brightness of a streak with life frames left.
    static float StreakScale(int32_t life);
    static int32_t Brightness(int32_t life);

private:
    void Trail(const Vector& position);
    void Update();

    EffectRecords<StreakParticle> myStreaks { 50, 50 };
    int32_t myCountdown = 0;
    Vector myLastPosition;
};
