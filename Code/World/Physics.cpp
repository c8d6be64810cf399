// The physics step of a player's body.
#include "Code/World/Physics.h"

#include "Code/World/PhysicsConsts.h"

namespace {

Physics::SoundIdSource theSoundIds = nullptr;

} // namespace

bool PhysicsBody::IsAnimState(const int32_t state)
{
    return (state >= ANIM_MOVING && state <= ANIM_STUNNED) || (state >= ANIM_IDLE && state <= ANIM_CAUGHT);
}

PhysicsBody::PhysicsBody() : myLastStepTime(GetPhysicsClock()) {}

namespace Physics {

void SetSoundIdSource(const SoundIdSource source)
{
    theSoundIds = source;
}

void Step(PhysicsBody& /*body*/, uint8_t& sound)
{
    sound = 0;
}

} // namespace Physics
