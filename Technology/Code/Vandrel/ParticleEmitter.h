// The base of particle emitters: emission over elapsed time at a pose, switching on or off after
// a delay.
#pragma once
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

namespace Vandrel {

class ParticleSystemManager;

class ParticleEmitter {
public:
    virtual ~ParticleEmitter() = default;

    // Called when a particle visual takes the emitter, with that visual's manager.
    virtual void SetManager(ParticleSystemManager* manager);
    // Emits the particles of duration time units at that world pose.
    virtual void Emit(float duration, const Vector& position, const Quaternion& orientation) = 0;

    // Emits for elapsed time at the owner's pose moved by the local offset and orientation; a
    // pending switch that falls due inside elapsed splits the emission at that moment.
    void Advance(float elapsed, const Vector& ownerPosition, const Quaternion& ownerOrientation);

    bool IsActive() const { return myIsActive; }
    void SetActive(bool active) { myIsActive = active; }
    // The active flag flips once delay time units have passed.
    void SwitchAfter(float delay);
    bool HasPendingSwitch() const { return myHasPendingSwitch; }
    float GetDelay() const { return myDelay; }
    // Flips the active flag now and drops a pending switch.
    void Toggle();
    void SetLocalPose(const Vector& offset, const Quaternion& orientation);

protected:
    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter&) = default;
    ParticleEmitter& operator=(const ParticleEmitter&) = default;

private:
    bool myIsActive = false;
    bool myHasPendingSwitch = false;
    float myDelay = 0.0f; // left until the pending switch
    Vector myLocalOffset;
    Quaternion myLocalOrientation;
};

} // namespace Vandrel
