// What one physics step's sub-steps share, between the step and the rules of the land types.
#pragma once
#include "Code/World/Physics.h"

#include <cstdint>
#include <string>

namespace Physics {

struct StepState {
    PhysicsBody& myBody;
    uint8_t& mySound;
    int32_t mySpell = -1;
    const LandTriangle* myAbove = nullptr;
    bool myInMud = false;
    bool myInWater = false;
    // A teleport or warp took place in this sub-step: the rest of the step's sub-steps are dropped.
    bool myWarpedNow = false;
};

// What the touched surfaces leave for the rest of one sub-step.
struct SurfaceEffects {
    float myFriction = 0.0f;
    float myDrag = 0.0f;
    bool myInPit = false;
    bool myOnWarp = false;
};

// The id of tag into sound, unless the tag list lacks it: an id outside 1 to 254 cannot be sent,
// so the sound chosen before stays.
void ChooseSound(StepState& step, const std::string& tag);

// The rules of the surface straight above the body.
void ApplySurfaceAbove(StepState& step);
// The rules of the surfaces the body touched in the last sub-step, in set order.
void ApplyTouchedSurfaces(StepState& step, SurfaceEffects& effects);

// Separates the body from every other player it reaches into, with the power-ups' hits.
void HitPlayers(StepState& step);

// The animation state after the sub-steps; startVelocityZ is the vertical speed the step began with.
void Animate(StepState& step, float startVelocityZ);
// The sound of a first touch of mud or water, and what the next step remembers of both.
void LandInMudOrWater(StepState& step);

} // namespace Physics
