// The land types' rules of the physics step: the surface above the body and the surfaces it touched.
#include "Code/World/PhysicsSubStep.h"

#include "Code/World/GameMaths.h"
#include "Code/World/LandTypes.h"
#include "Code/World/PhysicsOptions.h"
#include "Code/World/WorldClock.h"
#include "Technology/Code/Base/Geometry/CRand.h"

namespace {

using namespace Physics;

// Turns the property records of the surfaces around a body into changes of its velocity, position
// and control flags, and into the friction and drag of the current sub-step. ApplySurfaceAbove
// handles the one surface overhead; ApplyTouchedSurfaces passes each record of each touched
// surface to ApplyProperty, which runs the land type's own rule, then teleporting, warping,
// friction and fans. Some rules replace the velocity while others add to it, so the order of
// surfaces and records affects the result. Friction and drag build up in SurfaceEffects over all
// records.
constexpr Vector UP { 0.0f, 0.0f, 1.0f };
// A bumper kicks the body at a random whole degree.
constexpr int FULL_TURN = 360;

// Angles of land types run from +x towards +y.
Vector Direction(const float degrees)
{
    return Vector(CosDegrees(degrees), SinDegrees(degrees), 0.0f);
}

bool IsTeleporter(const int32_t code)
{
    return code == TELEPORTER1 || code == TELEPORTER2 || code == TELEPORTER3 || code == DEAD_ZONE;
}

bool IsWarp(const int32_t code)
{
    return code == WARP1 || code == WARP2 || code == WARP3;
}

// Moves the body to one of the surface's destinations. A surface with none (a lone teleporter, a
// dead zone without respawn zones) keeps the body where it is, silently.
void Teleport(StepState& step, const SurfaceProperties& surface)
{
    PhysicsBody& body = step.myBody;
    // The empty test must come first, because the random choice below indexes the list.
    if (surface.myPoints.empty())
        return;
    step.myWarpedNow = true;
    ChooseSound(step, "SFX_WARP");
    body.myPreviousPosition = body.myPosition;
    body.myPosition = surface.myPoints[RandomBelow(static_cast<int>(surface.myPoints.size()))];
    // While this is set, ApplyProperty and ApplyWarp do not teleport the body again, so arriving
    // on another teleporter does not send it straight on.
    body.myWarped = 1;
}

void EnterPit(PhysicsBody& body, const PropertyRecord& p, SurfaceEffects& effects)
{
    effects.myInPit = true;
    const double now = GetWorldGameTime();
    // The first touch only starts the clock; later touches compare against it until PitDelay has
    // passed.
    if (body.myPitTime < 0.0) {
        body.myPitTime = now;
    } else if (now - body.myPitTime >= LandTypePhysics::PitDelay()) {
        body.myPitTime = PhysicsBody::NOT_IN_PIT;
        // The throw replaces the velocity: myB is the angle, myC the horizontal speed and 5 * myA
        // the upward speed. With myB 90, myC 4 and myA 2 the body leaves at about (0, 4, 10).
        body.myVelocity = Vector(CosDegrees(p.myB) * p.myC, SinDegrees(p.myB) * p.myC, 0.0f);
        body.myVelocity.z = 5.0f * p.myA;
    }
}

// The rule of a land type's own code; SPINNER and the flags have none.
void ApplyLandType(StepState& step, const SurfaceProperties& surface, const PropertyRecord& p, SurfaceEffects& effects)
{
    PhysicsBody& body = step.myBody;
    switch (p.myCode) {
    case SPEEDUP:
        // A negative angle means no direction of its own: the present velocity is scaled instead.
        // A direction of -90 therefore has to be written as 270.
        if (p.myB < 0.0f)
            body.myVelocity *= p.myA * LandTypePhysics::SpeedScale();
        else
            body.myVelocity += Direction(p.myB) * (p.myA * LandTypePhysics::Push());
        break;
    case CONVEYER:
        // Moves the position and not the velocity, so the body takes no speed along when it leaves
        // the belt.
        body.myPosition += Direction(p.myB) * (p.myA * LandTypePhysics::Push());
        break;
    case SPRINGBOARD:
        body.myVelocity.z = p.myA * LandTypePhysics::Springboard();
        body.mySpringboardObject = static_cast<int8_t>(surface.myKey.myObject);
        ChooseSound(step, "SFX_HIT_SPRINGBOARD");
        break;
    case BUMPER: {
        const float k = static_cast<float>(Maths::CRand() % FULL_TURN);
        // The horizontal velocity is replaced, but the vertical kick is added to what is there.
        // With myA 2 and k 90 the body gets about (0, 4) horizontally and 6 more upwards.
        body.myVelocity.x = CosDegrees(k) * 2.0f * p.myA;
        body.myVelocity.y = SinDegrees(k) * 2.0f * p.myA;
        body.myVelocity.z += 3.0f * p.myA;
        ChooseSound(step, "SFX_HIT_BUMPER");
        break;
    }
    case PIT:
        EnterPit(body, p, effects);
        break;
    case MUDDY:
        // Kept in StepState and not in SurfaceEffects, because it is needed after the sub-steps,
        // while the drag counts for one sub-step.
        step.myInMud = true;
        effects.myDrag += p.myA * LandTypePhysics::Mud();
        break;
    case WATER:
        step.myInWater = true;
        break;
    case SNOW:
        effects.myDrag += p.myA * LandTypePhysics::Snow();
        break;
    default:
        break;
    }
}

void ApplyWarp(StepState& step, const SurfaceProperties& surface, const PropertyRecord& p, SurfaceEffects& effects)
{
    PhysicsBody& body = step.myBody;
    effects.myOnWarp = true;
    body.myNoControl = 1;
    // Only a body that comes in slowly warps; the push below sets its velocity either way.
    if (Distance(body.myPreviousPosition, body.myPosition) < LandTypePhysics::WarpTrigger() && !body.myWarped)
        Teleport(step, surface);
    // Teleport may just have set myWarped, so a body sent off by this very call already gets the
    // reversed direction, as does one that arrived earlier.
    body.myWarpDirection = body.myWarped ? -Direction(p.myB) : Direction(p.myB);
    body.myVelocity = body.myWarpDirection * (LandTypePhysics::Push() * p.myA);
}

void ApplyFriction(const PhysicsBody& body, const PropertyRecord& p, SurfaceEffects& effects)
{
    // Runs once per record, so a surface with three properties adds the brake friction three
    // times.
    if (!GubPhysics::AnalogThrust() && body.myInput.y > 0.0f)
        effects.myFriction += GubPhysics::BrakeFriction();
    if (p.myCode == ICE)
        effects.myFriction += p.myA * LandTypePhysics::Ice();
    else if (p.myCode == GLUE)
        effects.myFriction += p.myA * LandTypePhysics::Glue();
    // The running sum is cut at zero after each record, so a negative amount cannot eat into later
    // ones: 0.2 with -0.5 added becomes 0, and a further 0.3 gives 0.3.
    if (effects.myFriction <= 0.0f)
        effects.myFriction = 0.0f;
}

void ApplyProperty(StepState& step, const SurfaceProperties& surface, const PropertyRecord& p, SurfaceEffects& effects)
{
    PhysicsBody& body = step.myBody;
    if (p.myCode == NO_CONTROL)
        body.myNoControl = 1;
    ApplyLandType(step, surface, p, effects);
    if (IsTeleporter(p.myCode)) {
        body.myWarpDirection = Vector::ZERO;
        effects.myOnWarp = true;
        // Unlike a warp, a teleporter takes the body at whatever speed it arrives.
        if (!body.myWarped)
            Teleport(step, surface);
    }
    if (IsWarp(p.myCode))
        ApplyWarp(step, surface, p, effects);
    ApplyFriction(body, p, effects);
    if (p.myCode == FAN)
        body.myVelocity += Direction(p.myB) * p.myA;
}

} // namespace

namespace Physics {

void ApplySurfaceAbove(StepState& step)
{
    if (step.myAbove == nullptr || step.myAbove->mySurface == nullptr)
        return;
    PhysicsBody& body = step.myBody;
    for (const PropertyRecord& p : step.myAbove->mySurface->myProperties) {
        if (p.myCode == NO_CONTROL_BELOW_ME) {
            body.myNoControl = 1;
        } else if (p.myCode == UPDRAFT) {
            // The old velocity is damped before the lift is added. With a vertical factor of 0.9
            // and a steady lift of 1, repeated use settles at a rise of 10 instead of growing
            // without end.
            body.myVelocity.x *= LandTypePhysics::UpdraftHorizontal();
            body.myVelocity.y *= LandTypePhysics::UpdraftHorizontal();
            body.myVelocity.z *= LandTypePhysics::UpdraftVertical();
            // Under UpdraftByHeight this becomes a rate per 100 units of distance: a lift of 2
            // gives 1 at 50 units and 2 at 100.
            float lift = p.myA * LandTypePhysics::UpdraftLift();
            // The farther below the updraft, the stronger it lifts.
            if (LandTypePhysics::UpdraftByHeight())
                lift = Distance(step.myAbove->ProjectAlong(body.myPosition, UP), body.myPosition) * lift * 0.01f;
            body.myVelocity.z += lift;
            body.myInUpdraft = 1;
        } else if (p.myCode == LIFT) {
            body.myVelocity.z = 0.0f;
            body.myPosition.z += p.myA * LandTypePhysics::LiftRise();
        }
    }
}

void ApplyTouchedSurfaces(StepState& step, SurfaceEffects& effects)
{
    // The walk goes on after a teleport, so the remaining surfaces of the old place still act on
    // the body.
    for (const SurfaceProperties* surface : step.myBody.myTouchedSurfaces)
        for (const PropertyRecord& p : surface->myProperties)
            ApplyProperty(step, *surface, p, effects);
}

} // namespace Physics
