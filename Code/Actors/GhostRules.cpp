// The ghosts' movement while active: the drones' paths, the chaser, the ambusher, the charger,
// the wanderer and the flight from power-pellet holders.
#include "Code/Actors/Arena.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/GhostOptions.h"
#include "Code/Actors/Gub.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Physics.h"
#include "Code/World/Land.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/PhysicsConsts.h"
#include "Technology/Code/Base/Geometry/CRand.h"

#include <algorithm>
#include <numbers>

namespace {

// Moves an active ghost by one tick. Move works out the speed and picks a rule by kind: drones
// follow their path, and the others first need a player from FindTarget. The rules change the
// position, facing or heading of the Step they are given, while the ghost itself keeps what must
// last between ticks, namely the path point and the charge's clock, flag and target.
constexpr float PI = std::numbers::pi_v<float>;
constexpr float NO_TARGET_DISTANCE = 999999.0f;

// Per tick, scaled so that the ghosts keep their speed at any frame rate.
float StepScale()
{
    // Speeds are distances per tick at 20 ticks a second: at 60 frames a second the scale is 1/3,
    // so a speed of 0.3 moves 0.1 a frame.
    return 20.0f / GetFrameRate();
}

Vector ClampIntoLevel(const Vector& p)
{
    const float margin = PhysicsSizes::GhostRadius();
    // std::clamp needs its upper bound no lower than the lower one. In a level narrower than two
    // margins, std::max makes both bounds equal.
    return Vector(std::clamp(p.x, LevelBounds.myMin.x + margin, std::max(LevelBounds.myMin.x + margin, LevelBounds.myMax.x - margin)),
        std::clamp(p.y, LevelBounds.myMin.y + margin, std::max(LevelBounds.myMin.y + margin, LevelBounds.myMax.y - margin)), p.z);
}

Quaternion TurnAboutZ(const float angle)
{
    return Quaternion().FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), angle);
}

} // namespace

// Picks the nearest player who can be caught or, when scared, the nearest of those holding a power
// pill. The comparison is strict, so of two equally distant players the lower slot wins.
Gub* Ghost::FindTarget(const bool scared) const
{
    const Arena* owner = Owner();
    Gub* best = nullptr;
    float bestDistance = NO_TARGET_DISTANCE;
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot) {
        Gub* player = owner->GetPlayer(slot);
        if (!player || !player->CanBeCaught() || (scared && player->myPowerUp != POWER_PILL))
            continue;
        const float distance = Distance(player->GetPosition(), GetPosition());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = player;
        }
    }
    return best;
}

void Ghost::Move(Step& step, const bool scared)
{
    const GhostOptions& options = GetGhostOptions();
    const float speed = *options.mySpeed * (myKind == DRONE ? 1.0f : *options.myNamedSpeedFactor)
        * (scared ? *options.myScaredSpeedFactor : 1.0f);
    if (myKind == DRONE) {
        MovePath(step, speed);
        return;
    }
    Gub* target = FindTarget(scared);
    // Without a target the step stays untouched and the ghost stands still; drones have already
    // moved by now.
    if (!target)
        return;
    // The range covers kinds 1 to 4. The wizard, kind 11, goes on to the switch even when scared.
    const bool named = myKind >= SKARVO && myKind <= GRUMO;
    if (named && scared) {
        MoveFlee(step, *target, speed);
        return;
    }
    switch (myKind) {
    case SKARVO:
        MoveTowards(step, target->GetPosition(), speed);
        break;
    case WIZARD:
        if (myWizardState != CASTING && myWizardState != SUMMONED)
            MoveTowards(step, target->GetPosition(), speed);
        break;
    case MELBO:
        MoveAmbush(step, *target, speed);
        break;
    case TAZZO:
        MoveCharge(step, *target);
        break;
    case GRUMO:
        MoveWander(step, speed);
        break;
    default:
        break;
    }
}

// Takes a whole step without stopping at the point, so a caller that cares about arrival tests the
// distance itself.
void Ghost::MoveTowards(Step& step, const Vector& point, const float speed) const
{
    Vector direction = point - step.myPosition;
    direction.Normalise();
    step.myFacing = direction;
    step.myPosition += direction * (speed * StepScale());
}

void Ghost::MovePath(Step& step, const float speed)
{
    const Land* land = myArena ? dynamic_cast<const Land*>(myArena->GetLand()) : nullptr;
    if (!land || land->GetDronePaths().empty())
        return;
    const std::vector<DronePath>& paths = land->GetDronePaths();
    // The ghost's index chooses the path. With three paths, index 5 is clamped to 2, so surplus
    // drones share the last one.
    const DronePath& path = paths[std::clamp(myIndex, 0, static_cast<int32_t>(paths.size()) - 1)];
    const int32_t count = static_cast<int32_t>(path.myPoints.size());
    // A path without points gives the drone nowhere to go.
    if (count == 0)
        return;
    myPathPoint = std::clamp(myPathPoint, 0, count - 1);
    // Arrival means being within the ghost's own radius, since a full step could jump over the
    // exact point. The sign of myA gives the direction and its size the speed: -1.5 runs backwards
    // at one and a half times the speed.
    if ((path.myPoints[myPathPoint] - step.myPosition).LengthSquared() < myRadius * myRadius)
        myPathPoint = NextPathPoint(myPathPoint, count, path.myProperty.myA < 0.0f);
    MoveTowards(step, path.myPoints[myPathPoint], speed * std::abs(path.myProperty.myA));
}

void Ghost::MoveAmbush(Step& step, const Gub& target, const float speed) const
{
    const Vector aim = target.GetPosition() + target.GetBody().myFacing * *GetGhostOptions().myAmbushLead;
    MoveTowards(step, ClampIntoLevel(aim), speed);
}

void Ghost::MoveCharge(Step& step, const Gub& target)
{
    const GhostOptions& options = GetGhostOptions();
    const double now = Now();
    step.myFacing = myChargeTarget - step.myPosition;
    step.myFacing.Normalise();
    if (myChargeStart < 0.0)
        myChargeStart = now;
    // With a wait of 3 seconds, the ghost rests for 3, fixes the target's position, then charges
    // until it arrives or 6 seconds have passed since the clock started. Arriving leads to a new
    // rest. Running out of time fixes a new target in the same tick, because NO_CHARGE makes the
    // elapsed time huge.
    if (now - myChargeStart > 2.0 * *options.myChargeWait) {
        myChargeStart = NO_CHARGE;
        myCharging = false;
    }
    if (now - myChargeStart > *options.myChargeWait && !myCharging) {
        myCharging = true;
        myChargeTarget = target.GetPosition();
    }
    if (!myCharging)
        return;
    if ((myChargeTarget - step.myPosition).LengthSquared() < myRadius * myRadius) {
        myChargeStart = NO_CHARGE;
        myCharging = false;
        return;
    }
    MoveTowards(step, myChargeTarget, *options.myChargeSpeed);
}

void Ghost::MoveWander(Step& step, const float speed) const
{
    Vector forward(0.0f, 1.0f, 0.0f);
    forward.RotateByQuaternion(step.myHeading);
    const Vector next = step.myPosition + forward * (speed * StepScale());
    if (!RoamBounds.Contains(next)) {
        // Turns between 90 and 270 degrees and spends the tick on the turn, so the ghost never
        // steps outside the roaming bounds.
        step.myHeading.Multiply(step.myHeading, TurnAboutZ(PI + RandomFloat(-PI / 2.0f, PI / 2.0f)));
        return;
    }
    step.myPosition = next;
    // The rate counts half turns per second: 0.5 gives 90 degrees a second, or 1.5 degrees a frame
    // at 60 frames a second.
    step.myHeading.Multiply(step.myHeading, TurnAboutZ(PI * *GetGhostOptions().myWanderTurnRate / GetFrameRate()));
}

void Ghost::MoveFlee(Step& step, const Gub& target, const float speed) const
{
    Vector away = step.myPosition - target.GetPosition();
    away.Normalise();
    const Vector next = ClampIntoLevel(step.myPosition + away * (speed * StepScale()));
    const ILand* land = myArena->GetLand();
    // A wall or a step up in the way keeps the ghost where it is.
    if (land && land->GroundHeight(next, Land::NOTHING_ABOVE) > next.z + *GetGhostOptions().myGroundSearchHeight)
        return;
    step.myFacing = away;
    step.myPosition = next;
}
