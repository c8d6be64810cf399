// The contacts of a moving player's body with the other players' bodies.
#include "Code/World/PhysicsSubStep.h"

#include "Code/World/ArenaLand.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/GameMaths.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/PhysicsOptions.h"
#include "Code/World/WorldClock.h"

namespace {

using namespace Physics;

// A contact this near to vertical squashes the body below.
constexpr float SQUASH_NORMAL_Z = 0.85f;
// Seconds of game time between two thefts by the same body, measured from myLastTheft.
constexpr double THEFT_INTERVAL = 1.0;

void HitPlayer(StepState& step, PhysicsBody& p, const float distance)
{
    PhysicsBody& b = step.myBody;
    const float r = PhysicsSizes::BodyRadius();
    const Vector nv = b.myPosition - p.myPosition;
    const float length = nv.Length();
    // The vertical part of the unit line between the centres. An offset of (0, 3, 4) gives 0.8,
    // which is short of the squash threshold.
    const float nz = length == 0.0f ? nv.z : nv.z / length;
    // Bodies at one centre have no line between them: nothing to exchange, and apart along x.
    const bool apart = nv.LengthSquared() > 0.0f;
    const Vector ca = apart ? -NegatedProjection(b.myVelocity, nv) : Vector::ZERO;
    const Vector cb = apart ? -NegatedProjection(p.myVelocity, nv) : Vector::ZERO;
    // Both bodies lose their velocity along the line and gain the other's times the bounce. With a
    // bounce of 1, a body at speed 4 hitting a resting one head-on stops and passes the 4 on.
    b.myVelocity -= ca;
    p.myVelocity -= cb;
    const float f = GubPhysics::ContactsAlwaysTriple() || step.mySpell == SPELL_BOUNCY ? 3.0f * GubPhysics::ContactBounce()
                                                                                       : GubPhysics::ContactBounce();
    b.myVelocity += cb * f;
    p.myVelocity += ca * f;
    Vector away = apart ? nv : Vector(1.0f, 0.0f, 0.0f);
    away.Normalise();
    // The stepping body alone is moved, to 1 unit beyond touching: with radius 2 and distance 3 it
    // shifts by 2 and ends 5 away.
    b.myPosition += away * (2.0f * r - distance + 1.0f);

    const IArena* arena = ArenaOfLand();
    if (!b.myStole && b.myPowerUpKind == POWER_UP_THIEF && GetWorldGameTime() - b.myLastTheft >= THEFT_INTERVAL) {
        b.myStole = 1;
        b.myVictim = p.myPlayerIndex;
        b.myLastTheft = GetWorldGameTime();
        ChooseSound(step, "SFX_GUB_THIEF_HIT");
    }
    // The end time must have passed, so a body is not stunned again before its last stun or squash
    // has run out. Without an arena the stun lasts 0 seconds.
    if (!p.myStunned && b.myPowerUpKind == POWER_UP_STRONG && GetWorldGameTime() - p.myStunEnd >= 0.0) {
        p.myStunned = 1;
        p.myStunAnnounced = 0;
        p.myStunEnd = GetWorldGameTime() + (arena ? arena->GetStrongHitSeconds() : 0.0f);
        ChooseSound(step, "SFX_GUB_STRONG_HIT");
    }
    if (!p.mySquashed && (nz >= SQUASH_NORMAL_Z || nz <= -SQUASH_NORMAL_Z)) {
        p.mySquashed = 1;
        // Follows the strong hit on purpose of order: when one contact does both, the squash time
        // replaces the stun end set above.
        p.myStunEnd = GetWorldGameTime() + (arena ? arena->GetSquashSeconds() : 0.0f);
        p.mySquashAnnounced = 0;
    }
}

} // namespace

namespace Physics {

// Runs once per sub-step that gets as far as the sweep. A contact moves the body, so players later
// in the list are measured from its new position.
void HitPlayers(StepState& step)
{
    PhysicsBody& b = step.myBody;
    for (PhysicsBody* p : ArenaPlayers()) {
        if (p == nullptr || p->myPlayerIndex == b.myPlayerIndex)
            continue;
        const float d = Distance(b.myPosition, p->myPosition);
        if (d < 2.0f * PhysicsSizes::BodyRadius())
            HitPlayer(step, *p, d);
    }
}

} // namespace Physics
