// Fairy dust: while the fairy or the fairy queen is out, every few of her position events throw
// three spinning stars of a random bright tint about her, which rise a little, fall back and play
// the star sheet's sixteen cells once over their life.
#pragma once
#include "Code/Effects/EffectRecords.h"
#include "Code/Effects/QuadEffect.h"
#include "Technology/Code/Base/Geometry/Vector.h"

struct DustParticle {
    Vector myPosition;
    Vector myVelocity;
    float myAngle = 0.0f;
    float mySpin = 0.0f;
    int32_t myLife = 0;
    uint32_t myColour = 0;
};

class FairyDustEffect : public QuadEffect {
public:
    static constexpr int32_t LIFE = 50;
    static constexpr float HALF_SIZE = 1.0f;
    static constexpr float SPREAD = 0.05f;
    static constexpr float LIFT = -0.025f;
    static constexpr float GRAVITY = 0.0025f;
    static constexpr float MAX_SPIN = EffectQuads::HALF_PI * 0.1f;

    FairyDustEffect();

    // The burst event (6 for the fairy) with her scene position: a burst when the countdown runs
    // out; every other event: the update pass.
    void HandleEvent(int32_t event, const void* data) override;
    void Emit(const Vector& centre, const Vector& velocity);
    void Update();
    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;

    const EffectRecords<DustParticle>& GetParticles() const { return myParticles; }
    int32_t GetCountdown() const { return myCountdown; }

protected:
    struct Numbers {
        int32_t myBurstEvent;
        // Added to the position's z for the burst's centre.
        float myCentreZ;
        // Burst events from one burst to the next.
        int32_t myEvery;
        // The jitter's full width on each axis.
        Vector mySpread;
        int32_t myPresize;
    };
    explicit FairyDustEffect(const Numbers& numbers);

private:
    void Burst(const Vector& position);

    Numbers myNumbers;
    EffectRecords<DustParticle> myParticles;
    int32_t myCountdown = 0;
};

// The queen's dust: higher above her, wider in z, every second event, and no room made before
// her first star.
class FairyQueenDustEffect : public FairyDustEffect {
public:
    FairyQueenDustEffect();
};
