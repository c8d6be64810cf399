// A link that moves an emitter with a particle owner until the owner's life runs out, and the
// owner record it follows.
#pragma once
#include <cstdint>

namespace Vandrel {

class ParticleEmitter;
class ParticlePosition;
class ParticleRotation;

// What a link reads of the particle that carries its emitter.
struct ParticleOwner {
    int32_t myLinkCount = 0; // each finished link takes one off
    float myLimit = 0.0f;
    float myProgress = 0.0f; // alive while below the limit
    const ParticlePosition* myPosition = nullptr; // null: the default block
    const ParticleRotation* myRotation = nullptr;
};

// Owned by the particle system manager; the emitter and the owner are not.
class ParticleEmitterLink {
public:
    ParticleEmitterLink() = default;
    ParticleEmitterLink(ParticleEmitter* emitter, ParticleOwner* owner, bool switchOnFinish, float finalDuration);
    virtual ~ParticleEmitterLink() = default;

    // True without an owner, or once the owner's progress reaches its limit.
    bool IsFinished() const;
    // The emitter advanced by elapsed at the owner's pose; nothing without either.
    void Advance(float elapsed);
    // At the end: with switch-on-finish the emitter flips and runs its final duration at the
    // owner's pose; then the owner counts one link fewer.
    void Finalise();

    bool mySwitchOnFinish = false;
    float myFinalDuration = 0.0f;
    ParticleEmitter* myEmitter = nullptr;
    ParticleOwner* myOwner = nullptr;

private:
    void AdvanceEmitter(float elapsed);
};

} // namespace Vandrel
