// The flowers' sparkles: a shown flower starts an emitter that sends up blue sparkles for 50
// frames, each pulled back towards its birth point so that it bobs about it as it rises; a wilt
// stops the emitters at the wilting flowers, and their sparkles live on.
#pragma once
#include "Code/Effects/EffectRecords.h"
#include "Code/Effects/QuadEffect.h"
#include "Technology/Code/Base/Geometry/Vector.h"

struct FlowerEmitter {
    Vector myPosition;
    int32_t myFrames = 0;
};

struct FlowerParticle {
    Vector myPosition;
    Vector myAnchor;
    Vector myVelocity;
    float myAngle = 0.0f;
    int32_t myLife = 0;
};

class FlowerAddedEffect : public QuadEffect {
public:
    static constexpr int32_t PARTICLE_LIFE = 100;
    static constexpr int32_t EMITTER_LIFE = 50;
    // Every emitter sends a sparkle on every EMIT_EVERY-th frame, all on the same frames.
    static constexpr int32_t EMIT_EVERY = 4;
    static constexpr float HALF_SIZE = 0.75f;
    static constexpr float SPRING = 0.005f;
    static constexpr float LIFT = 0.003f;
    static constexpr float TURN = EffectQuads::HALF_PI * 0.08f;

    FlowerAddedEffect();
    // Event 3: an emitter at the flower; event 4: the emitters exactly at the flower stop; every
    // other event: the emitters' pass, then the sparkles'.
    void HandleEvent(int32_t event, const void* data) override;
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;

    const EffectRecords<FlowerEmitter>& GetEmitters() const { return myEmitters; }
    const EffectRecords<FlowerParticle>& GetParticles() const { return myParticles; }
    int32_t GetCountdown() const { return myCountdown; }

private:
    static Vector Above(const Vector& flower);
    void Stop(const Vector& flower);
    void EmitterPass();
    void Emit(const Vector& position, const Vector& velocity);
    void ParticlePass();

    EffectRecords<FlowerEmitter> myEmitters { 5, 5 };
    int32_t myCountdown = 0;
    EffectRecords<FlowerParticle> myParticles { 50, 50 };
};
