// The wizard's hat's smoke: where the hat is shown or moves, a puff of slowly spinning grey smoke
// whose size and life follow the event's strength; each particle fades in, holds and fades out
// over its own life.
#pragma once
#include "Code/Effects/EffectRecords.h"
#include "Code/Effects/QuadEffect.h"
#include "Technology/Code/Base/Geometry/Vector.h"

struct SmokeParticle {
    Vector myPosition;
    Vector myVelocity;
    float myAngle = 0.0f;
    float mySpin = 0.0f;
    int32_t myLife = 0;
    int32_t myInitialLife = 0;
};

class ZanwickHatEffect : public QuadEffect {
public:
    // A puff of strength 1 lives this long.
    static constexpr int32_t LIFE = 100;
    static constexpr int32_t PUFF_PARTICLES = 20;
    // Strengths above this are the same as this: a record is not trusted to be small.
    static constexpr float MAX_STRENGTH = 10.0f;
    static constexpr float HALF_SIZE = 1.0f;
    static constexpr float TOWARDS_CAMERA = 1.5f;
    static constexpr float MAX_SPIN = EffectQuads::HALF_PI * 0.01f;
    static constexpr float GREY = 70.0f;

    ZanwickHatEffect();
    // Event 9: the puff; every other event: the update pass.
    void HandleEvent(int32_t event, const void* data) override;
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;

    const EffectRecords<SmokeParticle>& GetParticles() const { return myParticles; }
    // The brightness of a particle with life frames left of initialLife.
    static int32_t Brightness(int32_t life, int32_t initialLife);

private:
    void Puff(const Vector& position, float strength);
    void Add(const Vector& position, const Vector& velocity, int32_t life);
    void Update();

    EffectRecords<SmokeParticle> myParticles { 50, 50 };
};
