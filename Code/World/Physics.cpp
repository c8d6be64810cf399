// The physics step of a player's body: steering, fixed sub-steps caught up with the physics clock,
// one query of the land, the forces of a sub-step and its sweep.
#include "Code/World/Physics.h"

#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/ArenaLand.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/GameMaths.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/PhysicsOptions.h"
#include "Code/World/PhysicsSubStep.h"
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Os/ShowError.h"
#include "Technology/Code/Vandrel/Display.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace Physics;

// Moves a player's body up to the physics clock and then settles its animation state and the sound
// of the step. Step reads the input once, counts the sub-steps owed and fetches the land around
// the body; the sub-steps share that land, the drive direction and the thrust. A sub-step applies
// surface effects, drag, grip, thrust and gravity in that order, then sweeps the sphere and
// handles contacts with players. The surfaces touched by one sweep act in the next sub-step, so
// state carries over in the body between sub-steps and between calls.
constexpr Vector UP { 0.0f, 0.0f, 1.0f };
constexpr int LOWEST_SOUND_ID = 1;
constexpr int HIGHEST_SOUND_ID = 254;
const char* const PHYSICS_TITLE = "Physics";
const char* const NO_SUB_STEP = "The physics sub-step length is 0 or less; bodies do not move.";

Physics::SoundIdSource theSoundIds = nullptr;

// Without an arena the result is -1, which matches none of the spell constants, so the step runs
// with its ordinary forces.
int32_t ActiveSpell()
{
    const IArena* arena = ArenaOfLand();
    return arena ? arena->GetActiveSpell() : -1;
}

Quaternion FacingRotation(const Vector& facing)
{
    Quaternion q;
    // The angle is measured from +y and negated: a facing of +y gives no rotation, and +x gives
    // -90 degrees about the vertical.
    q.SetAxisAngle(UP, -std::atan2(facing.x, facing.y));
    return q;
}

// The facing and the thrust of the body's input.
float Steer(PhysicsBody& b)
{
    float thrust = 0.0f;
    if (b.mySteeringMode != 0) {
        const float speed = b.myVelocity.Length();
        // Degrees to turn per call, smaller at speed. With a rate of 1 at 50 frames per second a
        // resting body turns 2 degrees; when speed times damping is 1 it turns 1. The stored frame
        // rate is at least 5, so the division holds.
        const float turn = (1.0f / (speed * GubPhysics::TurnDamping() + 1.0f)) * (GubPhysics::TurnRate() * 100.0f / GetFrameRate());
        b.myHeading = NormaliseDegrees(b.myHeading - turn * b.myInput.x);
        b.myFacing = HeadingVector(b.myHeading);
        // A stunned body still turns but gets no thrust. Input y of -0.5 gives 0.5 with analog
        // thrust and 1 without; +0.5 gives -0.5 with it and 0 without.
        if (!b.myStunned)
            thrust = GubPhysics::AnalogThrust() ? -b.myInput.y : (b.myInput.y < 0.0f ? 1.0f : 0.0f);
    } else if (!(b.myInput == Vector::ZERO) && (!b.myWarped || b.myWarpDirection == Vector::ZERO)) {
        // Zero input keeps the old facing, and so does a warp that set a direction, until
        // LeaveWarp clears the warped flag.
        b.myFacing = b.myInput;
        if (!b.myStunned)
            thrust = 1.0f;
    }
    if (b.myFaceFront)
        b.myFacing = Vector(1.0f, 0.0f, 0.0f);
    return thrust;
}

// The sub-steps that catch the body up with the physics clock, at most the catch-up's worth;
// counted in double so that a late clock still adds whole sub-steps.
int CountSubSteps(PhysicsBody& b)
{
    const double clock = GetPhysicsClock();
    const double length = GubPhysics::SubStepLength();
    // A time of exactly 0 marks a body that has not stepped yet; it is placed one sub-step behind
    // the clock so that it has something to run.
    if (b.myLastStepTime == 0.0)
        b.myLastStepTime = clock - length;
    // Time beyond the limit is dropped, not saved for later: a body 2 seconds late with a limit of
    // 0.5 simulates 0.5 seconds.
    if (clock - b.myLastStepTime > GubPhysics::MostCatchUp())
        b.myLastStepTime = clock - GubPhysics::MostCatchUp();
    // This test must stay ahead of the loop below, which would never reach the clock with a length
    // of 0 or less. The message is shown once per run of the program.
    if (length <= 0.0) {
        static bool reported = false;
        if (!reported)
            ShowError(PHYSICS_TITLE, NO_SUB_STEP);
        reported = true;
        return 0;
    }
    int n = 0;
    // The last sub-step may pass the clock, and the surplus counts towards the next call. With a
    // length of 0.02 and a body 0.05 behind, three sub-steps run and leave it about 0.01 ahead.
    for (; b.myLastStepTime < clock; ++n)
        b.myLastStepTime += length;
    return n;
}

// The nearest point of the triangle to position is farther than m, or its plane is.
bool Beyond(const LandTriangle& triangle, const Vector& position, const float m)
{
    const float t = triangle.PlaneDistance(position);
    if (t > m)
        return true;
    const Vector onPlane = position - triangle.GetNormal() * t;
    // When the foot of the perpendicular lies inside the triangle it is the nearest point, so its
    // distance settles the question.
    if (triangle.Contains(onPlane))
        return Distance(onPlane, position) > m;
    if (triangle.BoxFartherThan(position, m))
        return true;
    // Outside the triangle the nearest point is on an edge. The edge point closest to the
    // projected point is also the closest to position, because the offset along the normal is the
    // same for the whole plane.
    return Distance(triangle.ClosestEdgePoint(onPlane), position) > m;
}

Vector DebugPoint(const Vector& game)
{
    Vector scene = GameToScene(game);
    scene.z -= 0.1f;
    return scene;
}

void DrawCandidates(const Geometry::AABox& box, const LandCandidates& candidates)
{
    if (theDisplay == nullptr)
        return;
    const Vandrel::Colour white { 1.0f, 1.0f, 1.0f, 1.0f };
    const Vandrel::Colour grey { 0.5f, 0.5f, 0.5f, 0.5f };
    Vector corners[8];
    // The three low bits of i pick the maximum or minimum per axis: i = 5 takes maximum x, minimum
    // y and maximum z.
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector(i & 1 ? box.myMax.x : box.myMin.x, i & 2 ? box.myMax.y : box.myMin.y, i & 4 ? box.myMax.z : box.myMin.z);
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j)
            theDisplay->AddLine(DebugPoint(corners[i]), DebugPoint(corners[j]), white, grey);
    for (const LandTriangle* triangle : candidates)
        for (int k = 0; k < 3; ++k)
            theDisplay->AddLine(DebugPoint(triangle->GetVertex(k)), DebugPoint(triangle->GetVertex((k + 1) % 3)), white, grey);
}

// One query of the land for every sub-step's reach.
LandCandidates Candidates(const PhysicsBody& b, const int n)
{
    // Half the side of the query cube. With 3 sub-steps, gravity -0.1, speed 1 and radius 2 it is
    // 3 * 1.1 + 2 = 5.3; with no sub-steps it is the radius alone.
    const float half = n * (std::fabs(PhysicsSizes::Gravity()) + b.myVelocity.Length()) + PhysicsSizes::BodyRadius();
    const Vector extent(half, half, half);
    const Geometry::AABox box(b.myPosition - extent, b.myPosition + extent);
    LandCandidates candidates = QueryArenaLand(box);
    // The cube's corners lie about 1.7 times farther out than its faces, so pruning by distance
    // drops triangles that only the corners reach.
    if (GubPhysics::PruneCandidates()) {
        const float m = half + GubPhysics::PruneMargin();
        std::erase_if(candidates, [&](const LandTriangle* t) { return Beyond(*t, b.myPosition, m); });
    }
    if (GubPhysics::DebugDrawing())
        DrawCandidates(box, candidates);
    return candidates;
}

// The facing laid onto the floor's plane, so that the drive climbs and descends slopes.
Vector DriveDirection(const PhysicsBody& b)
{
    Vector dir = b.myFacing;
    if (b.myFloorTriangle != nullptr) {
        const Vector n = b.myFloorTriangle->GetNormal();
        Vector across;
        // The two cross products remove the part of the facing along the normal. On a 45 degree
        // slope rising towards +x, a facing of (1, 0, 0) becomes (0.5, 0, 0.5).
        across.Cross(n, b.myFacing);
        dir.Cross(across, n);
        // Scaling comes before normalising, so the factor changes the steepness of the drive and
        // not its strength: a factor of 0 turns (0.5, 0, 0.5) into (1, 0, 0).
        dir.z *= GubPhysics::SlopeDriveFactor();
        dir.Normalise();
    }
    return dir;
}

// A spell listed here takes precedence over the power-up and the hat, and those two do not add up.
// For an option of 4 the results are 2 for slow, 4.5 for grip, 3 for heavy, 6 with power-up or
// hat, and 4 otherwise.
float TopSpeed(const PhysicsBody& b, const int32_t spell)
{
    const float t = GubPhysics::TopSpeed();
    switch (spell) {
    case SPELL_SLOW: return t * 0.5f;
    case SPELL_GRIP: return t + 0.5f;
    case SPELL_HEAVY: return t - 1.0f;
    default: return b.myPowerUpKind == POWER_UP_SPEED || b.myHasHat ? t * 0.5f + t : t;
    }
}

// Grip against sliding sideways, thrust below the top speed and gravity; or, without control,
// the body faces where it goes.
void ApplySteeringForces(PhysicsBody& b, const Vector& acceleration, const float friction, const int32_t spell)
{
    // Without control the sub-step adds no grip, thrust or gravity. A resting body keeps its
    // facing, since a zero velocity has no direction to normalise.
    if (b.myNoControl) {
        if (!(b.myVelocity == Vector::ZERO)) {
            b.myFacing = b.myVelocity;
            b.myFacing.Normalise();
            b.myOrientation = FacingRotation(b.myFacing);
        }
        return;
    }
    if (!(b.myWarped && !(b.myWarpDirection == Vector::ZERO))) {
        const Vector side = PerpendicularXY(b.myFacing);
        // Grip is the share of sideways velocity removed: 1 removes it entirely, and friction 0.3
        // with floor grip 1 comes to about 1. In the air the air grip replaces this value, even
        // under the grip spell.
        float grip = spell == SPELL_GRIP ? 1.0f : friction * GubPhysics::FloorGrip() * 3.3333333f;
        if (!b.myOnFloor)
            grip = GubPhysics::AirGrip();
        b.myVelocity += NegatedProjection(b.myVelocity, side) * grip;
    }
    // The limit looks at horizontal speed before the push and only withholds thrust. At speed 3.9
    // with a limit of 4, an acceleration of 0.5 still gives 4.4, and drag has to bring that down.
    if (std::sqrt(b.myVelocity.x * b.myVelocity.x + b.myVelocity.y * b.myVelocity.y) < TopSpeed(b, spell))
        b.myVelocity += acceleration;
    b.myVelocity.z += spell == SPELL_HEAVY ? 2.0f * PhysicsSizes::Gravity() : PhysicsSizes::Gravity();
}

// Off warp surfaces the body may warp again, unless it still steers along the way it came out.
void LeaveWarp(PhysicsBody& b)
{
    // The difference is zero when the input is the exact reverse of myWarpDirection: direction (0,
    // 1, 0) with input (0, -1, 0) keeps the body warped, within 0.01 per axis.
    const Vector off = -b.myWarpDirection - b.myInput;
    const bool alongWarp = !(b.myWarpDirection == Vector::ZERO) && std::fabs(off.x) <= 0.01f && std::fabs(off.y) <= 0.01f
        && std::fabs(off.z) <= 0.01f;
    if (!alongWarp)
        b.myWarped = 0;
}

// The sweep of one sub-step's displacement; with no displacement per unit of velocity the body
// stays and keeps its velocity.
void Move(const LandCandidates& candidates, PhysicsBody& b, const float friction, bool& onFloor)
{
    b.myTouchedSurfaces.clear();
    b.myPreviousPosition = b.myPosition;
    const float scale = GubPhysics::SubStepDisplacement();
    // The sweep works on displacements, so velocity is scaled going in and divided back coming
    // out. At a scale of 0.5, velocity 4 sweeps 2 units; if the sweep leaves 1, the new velocity
    // is 2.
    Vector velocity = b.myVelocity * scale;
    onFloor = false;
    SweepSphere(candidates, b.myPosition, velocity, velocity, friction, onFloor, b.myTouchedSurfaces, b.myFloorTriangle, 1);
    if (scale != 0.0f)
        b.myVelocity = velocity / scale;
}


// One sub-step; false when a teleport or warp ends the step's sub-steps.
bool SubStep(StepState& step, const LandCandidates& candidates, const Vector& dir, const float thrust)
{
    PhysicsBody& b = step.myBody;
    const float turn = (b.myStunned ? GubPhysics::StunnedTurnFactor() : 1.0f) * LandTypePhysics::ModelTurn();
    b.myOrientation.Slerp(b.myOrientation, FacingRotation(b.myFacing), turn);
    b.myDriveAcceleration = dir * (thrust * GubPhysics::Thrust());
    // Cleared ahead of both surface calls and read after them by ApplySteeringForces, so a loss of
    // control has to be renewed in each sub-step.
    b.myNoControl = 0;
    ApplySurfaceAbove(step);

    const float control = b.myOnFloor ? 1.0f : (b.myInUpdraft ? GubPhysics::UpdraftThrust() : GubPhysics::AirThrust());
    const Vector acceleration = b.myDriveAcceleration * control;
    SurfaceEffects effects;
    effects.myFriction = GubPhysics::BaseFriction();
    effects.myDrag = b.myOnFloor ? GubPhysics::FloorDrag() : GubPhysics::AirDrag();
    // The touched surfaces are still those of the previous sweep, because Move clears the list
    // later in this sub-step.
    ApplyTouchedSurfaces(step, effects);

    if (step.mySpell == SPELL_NO_FRICTION) {
        effects.myFriction = 0.0f;
        effects.myDrag = 0.0f;
    } else {
        // Keeps the factor 1 - drag between 0 and 1, so that summed surface drags can stop a body
        // but neither reverse it nor speed it up.
        effects.myDrag = std::clamp(effects.myDrag, 0.0f, 1.0f);
    }
    b.myVelocity *= 1.0f - effects.myDrag;
    if (!effects.myInPit)
        b.myPitTime = PhysicsBody::NOT_IN_PIT;
    if (!effects.myOnWarp)
        LeaveWarp(b);
    ApplySteeringForces(b, acceleration, effects.myFriction, step.mySpell);
    // Leaves before the sweep, because the candidates were gathered around the position the body
    // had at the start of the step.
    if (step.myWarpedNow)
        return false;

    const Vector before = b.myVelocity;
    bool onFloor = false;
    Move(candidates, b, effects.myFriction, onFloor);
    // Both options are compared with squared horizontal speeds: a speed of 3 counts as 9. The
    // sound needs a fast body before the sweep and a slow one after it.
    if (before.x * before.x + before.y * before.y > GubPhysics::WallHitSpeed()
        && b.myVelocity.x * b.myVelocity.x + b.myVelocity.y * b.myVelocity.y < GubPhysics::WallStopSpeed())
        ChooseSound(step, "SFX_GUB_HIT_WALL");
    // Contacts can shift the body after its sweep, so the optional push-out from the land has to
    // follow them.
    HitPlayers(step);
    if (GubPhysics::PushOutAfterSweep()) {
        int count = 0;
        bool pushedOnFloor = false;
        PushOutSphere(candidates, b.myPosition, b.myTouchedSurfaces, count, pushedOnFloor, b.myFloorTriangle, 1);
        onFloor = onFloor || pushedOnFloor;
    }
    b.myOnFloor = onFloor ? 1 : 0;
    return true;
}


} // namespace

bool PhysicsBody::IsAnimState(const int32_t state)
{
    // The values 7 to 9 between the two ranges are not states and are rejected.
    return (state >= ANIM_MOVING && state <= ANIM_STUNNED) || (state >= ANIM_IDLE && state <= ANIM_CAUGHT);
}

// Starting at the current clock keeps a body made late in a game from owing the time before it
// existed.
PhysicsBody::PhysicsBody() : myLastStepTime(GetPhysicsClock()) {}

namespace Physics {

void SetSoundIdSource(const SoundIdSource source)
{
    theSoundIds = source;
}

void ChooseSound(StepState& step, const std::string& tag)
{
    const int id = theSoundIds ? theSoundIds(tag) : -1;
    // An id outside 1 to 254, including the -1 of a missing tag, leaves an earlier choice of this
    // step in place.
    if (id >= LOWEST_SOUND_ID && id <= HIGHEST_SOUND_ID)
        step.mySound = static_cast<uint8_t>(id);
}

void Step(PhysicsBody& body, uint8_t& sound)
{
    sound = 0;
    StepState step { body, sound };
    step.mySpell = ActiveSpell();
    // Taken before the sub-steps, since a sweep that lands the body changes its vertical velocity;
    // the animation needs the speed of the fall for its impact.
    const float startVelocityZ = body.myVelocity.z;
    const float thrust = Steer(body);
    const int n = CountSubSteps(body);
    const LandCandidates candidates = Candidates(body, n);
    const Vector dir = DriveDirection(body);
    // Cleared once per step and not per sub-step, so an updraft found in one sub-step still
    // selects the thrust in the following ones.
    body.myInUpdraft = 0;
    step.myAbove = ArenaTriangleBelow(body.myPosition, true);
    for (int i = 0; i < n; ++i)
        if (!SubStep(step, candidates, dir, thrust))
            break;
    // Runs even when no sub-step was due or a warp cut them short. The mud and water sounds come
    // after it and so replace a sound chosen here.
    Animate(step, startVelocityZ);
    LandInMudOrWater(step);
}

} // namespace Physics
