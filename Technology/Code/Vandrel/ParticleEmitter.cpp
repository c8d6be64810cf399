// The emitter's advance: its world pose, and emission around a pending switch.
#include "Technology/Code/Vandrel/ParticleEmitter.h"

namespace Vandrel {

// Turns an owner's pose into the emitter's world pose and passes Emit the spans of time during
// which the emitter is active. A pending switch cuts the elapsed time in two, with Toggle run
// between the parts.
void ParticleEmitter::SetManager(ParticleSystemManager*) { }

void ParticleEmitter::SwitchAfter(const float delay)
{
    myHasPendingSwitch = true;
    myDelay = delay;
}

void ParticleEmitter::Toggle()
{
    myIsActive = !myIsActive;
    myHasPendingSwitch = false;
}

void ParticleEmitter::SetLocalPose(const Vector& offset, const Quaternion& orientation)
{
    myLocalOffset = offset;
    myLocalOrientation = orientation;
}

void ParticleEmitter::Advance(const float elapsed, const Vector& ownerPosition, const Quaternion& ownerOrientation)
{
    // A copy, because the rotation changes the vector in place.
    Vector offset = myLocalOffset;
    const Vector position = ownerPosition + offset.RotateByQuaternion(ownerOrientation);
    Quaternion orientation;
    orientation.Multiply(myLocalOrientation, ownerOrientation);

    if (!myHasPendingSwitch) {
        if (myIsActive)
            Emit(elapsed, position, orientation);
        return;
    }
    // With 5 left and 3 elapsed, 2 remain; a delay equal to elapsed switches now.
    if (elapsed < myDelay) {
        myDelay -= elapsed;
        if (myIsActive)
            Emit(elapsed, position, orientation);
        return;
    }
    // With 5 left and 8 elapsed, an active emitter emits for 5 and stops, while an inactive one
    // starts and emits for 3. Toggle leaves myDelay alone, so the last subtraction still reads it.
    if (myIsActive)
        Emit(myDelay, position, orientation);
    Toggle();
    if (myIsActive)
        Emit(elapsed - myDelay, position, orientation);
}

} // namespace Vandrel
