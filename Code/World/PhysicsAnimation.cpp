// The animation state a physics step leaves the body in, and the sounds of landing in mud or water.
#include "Code/World/PhysicsSubStep.h"

#include "Code/World/PhysicsOptions.h"
#include "Code/World/WorldClock.h"
#include "Technology/Code/Base/Geometry/CRand.h"

namespace {

using namespace Physics;

// One step of a single-precision float above 0.01: slower bodies stand still.
constexpr float STILL_SPEED_SQUARED = 0.010000001f;

// Sorts by vertical speed around a split value. With a split of 2, a speed of 3 is rising and -3
// is falling; 1 is the jump top after a rise, but plain moving for a body that never rose, such as
// one leaving a ledge.
int32_t AirState(PhysicsBody& b, const int32_t prev)
{
    const float vz = b.myVelocity.z;
    const float split = LandTypePhysics::JumpTopSpeed();
    if (vz >= split || vz <= -split)
        return vz <= 0.0f ? PhysicsBody::ANIM_FALLING : PhysicsBody::ANIM_RISING;
    if (prev == PhysicsBody::ANIM_RISING || prev == PhysicsBody::ANIM_JUMP_TOP) {
        b.myAnimSpeed = GubPhysics::JumpTopAnimSpeed();
        return PhysicsBody::ANIM_JUMP_TOP;
    }
    return PhysicsBody::ANIM_MOVING;
}

int32_t GroundState(StepState& step, const int32_t prev, const float startVelocityZ)
{
    PhysicsBody& b = step.myBody;
    if (prev == PhysicsBody::ANIM_FALLING) {
        b.myLandingEnd = GetWorldGameTime() + LandTypePhysics::LandingHold();
        // The velocity of a fall is negative, so -5 is stored as an impact speed of 5; Animate
        // scales the landing and the state after it by this value.
        b.myImpactSpeed = -startVelocityZ;
        if (step.mySound == 0)
            ChooseSound(step, "SFX_GUB_LANDING");
        return PhysicsBody::ANIM_LANDING;
    }
    // The landing state holds until its end time even if the body already moves; a new fall is the
    // branch above and restarts it.
    if (prev == PhysicsBody::ANIM_LANDING && GetWorldGameTime() <= b.myLandingEnd)
        return prev;
    if (b.myVelocity.LengthSquared() >= STILL_SPEED_SQUARED)
        return PhysicsBody::ANIM_MOVING;
    // Keeps the idle state already picked, so the random choice is made once when the body comes
    // to rest and does not flicker from step to step.
    if (prev == PhysicsBody::ANIM_IDLE || prev == PhysicsBody::ANIM_IDLE_OTHER)
        return prev;
    return RandomBelow(2) != 0 ? PhysicsBody::ANIM_IDLE_OTHER : PhysicsBody::ANIM_IDLE;
}

// The order is the priority: caught hides flattened, which hides stunned, and the three override
// both floor and air states.
int32_t NextAnimState(StepState& step, const int32_t prev, const float startVelocityZ)
{
    PhysicsBody& b = step.myBody;
    if (b.myCaught)
        return PhysicsBody::ANIM_CAUGHT;
    if (b.myFlattened)
        return PhysicsBody::ANIM_FLATTENED;
    if (b.myStunned)
        return PhysicsBody::ANIM_STUNNED;
    return b.myOnFloor ? GroundState(step, prev, startVelocityZ) : AirState(b, prev);
}

} // namespace

namespace Physics {

void Animate(StepState& step, const float startVelocityZ)
{
    PhysicsBody& b = step.myBody;
    const int32_t prev = b.myAnimState;
    b.myAnimState = NextAnimState(step, prev, startVelocityZ);
    if (b.myAnimState != prev) {
        if (b.myAnimState == PhysicsBody::ANIM_FALLING)
            b.myFallStart = GetWorldGameTime();
        if (b.myAnimState == PhysicsBody::ANIM_RISING && step.mySound == 0)
            ChooseSound(step, "SFX_GUB_RISING");
        // A harder landing plays slower and what follows plays faster. With an impact of 5 and
        // options of 10 and 0.1, landing runs at 2 and the next state at 0.5.
        if (b.myAnimState == PhysicsBody::ANIM_LANDING)
            b.myAnimSpeed = LandTypePhysics::LandingAnimSpeed() / b.myImpactSpeed;
        else if (prev == PhysicsBody::ANIM_LANDING)
            b.myAnimSpeed = b.myImpactSpeed * LandTypePhysics::AfterLandingAnimSpeed();
        else
            b.myAnimSpeed = 1.0f;
    }
    // The flag limits the sound to one per fall and is cleared on the floor. This choice does not
    // look for an earlier sound, so it replaces one.
    if (b.myAnimState == PhysicsBody::ANIM_FALLING && !b.myFallSoundPlayed
        && GetWorldGameTime() - b.myFallStart > GubPhysics::FallSoundDelay()) {
        b.myFallSoundPlayed = 1;
        ChooseSound(step, "SFX_GUB_FALLING");
    }
    if (b.myOnFloor)
        b.myFallSoundPlayed = 0;
}

void LandInMudOrWater(StepState& step)
{
    PhysicsBody& b = step.myBody;
    // Sounds mark entry, not presence. Entering both in one step gives the mud sound alone;
    // entering water while already in mud gives the water sound.
    if (!b.myWasInMud && step.myInMud)
        ChooseSound(step, "SFX_GUB_LANDING_MUD");
    else if (!b.myWasInWater && step.myInWater)
        ChooseSound(step, "SFX_GUB_LANDING_WATER");
    b.myWasInMud = step.myInMud;
    b.myWasInWater = step.myInWater;
}

} // namespace Physics
