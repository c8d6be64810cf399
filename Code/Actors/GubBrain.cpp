// The computer player's rates, goal scoring and sidestep.
#include "Code/Actors/GubBrain.h"

#include "Code/Preferences/Preferences.h"
#include "Code/World/GameMaths.h"
#include "Code/World/RouteGraph.h"

#include <cmath>

namespace {

// The options keep pointers, not values, so a preference changed later takes effect at the next
// rate calculation.
AiOptions RegisterAiOptions()
{
    AiOptions options {};
    GetPreferences().RegisterBlock(__FILE__, "AI");
    options.myProgress = RegisterFloat(0.0f);
    options.myFixedSteerRate = RegisterFloat(0.0f);
    options.myFixedReplanRate = RegisterFloat(0.0f);
    for (float*& rate : options.mySteerStart)
        rate = RegisterFloat(0.0f);
    for (float*& rate : options.mySteerEnd)
        rate = RegisterFloat(0.0f);
    for (float*& rate : options.myReplanStart)
        rate = RegisterFloat(0.0f);
    for (float*& rate : options.myReplanEnd)
        rate = RegisterFloat(0.0f);
    GetPreferences().RegisterBlock(__FILE__, "AiAdjustment");
    options.myReplanScale = RegisterFloat(0.0f);
    options.mySteerScale = RegisterFloat(0.0f);
    return options;
}

// Registered during static initialisation, as every block is.
[[maybe_unused]] const AiOptions& theOptions = GetAiOptions();

// Anything other than 0 or 1, negatives included, becomes 2, so the result always fits the
// three-entry rate arrays.
int DifficultyIndex(const int16_t difficulty) { return difficulty == 0 ? 0 : difficulty == 1 ? 1 : 2; }

// t is not clamped: a level above LAST_LEVEL carries the rate past high.
float Blend(const float low, const float high, const float t) { return low * (1.0f - t) + high * t; }

bool HasRegion(const RegionKey key) { return key.myObject != RegionKey::NONE; }

} // namespace

const AiOptions& GetAiOptions()
{
    // Built on the first call, so a caller that runs before this file's own static initialisation
    // still gets registered options.
    static const AiOptions options = RegisterAiOptions();
    return options;
}

float GubBrain::Progress(const AiGame& game)
{
    if (game.myPlayMode == 0 || game.myHeadToHead != 0)
        return static_cast<float>(game.myLevel) * (1.0f / LAST_LEVEL);
    return *GetAiOptions().myProgress;
}

float GubBrain::SteerRate(const AiGame& game)
{
    const AiOptions& options = GetAiOptions();
    // A fixed rate skips the scale as well as the difficulty blend. Zero counts as fixed and stops
    // the clock, so only a negative value enables the blend.
    if (*options.myFixedSteerRate >= 0.0f)
        return *options.myFixedSteerRate;
    const float t = static_cast<float>(game.myLevel) * (1.0f / LAST_LEVEL);
    const int d = DifficultyIndex(game.myDifficulty);
    return *options.mySteerScale * Blend(*options.mySteerStart[d], *options.mySteerEnd[d], t);
}

float GubBrain::ReplanRate(const AiGame& game)
{
    const AiOptions& options = GetAiOptions();
    if (*options.myFixedReplanRate >= 0.0f)
        return *options.myFixedReplanRate;
    const int d = DifficultyIndex(game.myDifficulty);
    return *options.myReplanScale * Blend(*options.myReplanStart[d], *options.myReplanEnd[d], Progress(game));
}

GubBrain::Tick GubBrain::Advance(float& steerClock, float& replanClock, const float steerRate, const float replanRate)
{
    // Only crossing a whole number lets the tick through: from 0 at a rate of 0.25, three ticks
    // coast and the fourth steers.
    const float steerBefore = std::floor(steerClock);
    steerClock += steerRate;
    if (std::floor(steerClock) == steerBefore)
        return Tick::COAST;
    // This clock moves only on ticks that steer, so its rate is per steering tick: steering at
    // 0.25 and re-planning at 0.5 plan once in eight ticks.
    const float replanBefore = std::floor(replanClock);
    replanClock += replanRate;
    if (std::floor(replanClock) == replanBefore)
        return Tick::KEEP_DIRECTION;
    return Tick::PLAN;
}

void AiPlanner::ConsiderTarget(const float weight, const Vector& target, const RegionKey targetRegion, AiBest& best)
{
    // A weight of 0 would divide by zero, and a negative one would make the farthest goal best.
    if (weight <= 0.0f)
        return;
    if (myStraightLine || !HasRegion(myOwnRegion) || !HasRegion(targetRegion) || myOwnRegion == targetRegion) {
        // Lower is better, and weight shortens the distance: a goal 10 away with weight 2 scores 5
        // and beats one 6 away with weight 1.
        const float score = Distance(target, myPosition) / weight;
        if (score < best.myScore) {
            best.myScore = score;
            best.myPoint = target;
            if (!myStraightLine && HasRegion(myOwnRegion) && myOwnRegion == targetRegion)
                best.myRegion = targetRegion;
            myOnRoute = 0;
        }
        return;
    }
    if (myRoutes == nullptr)
        return;
    RegionKey used = targetRegion;
    const Link* link = myRoutes->Find(LinkKey { myOwnRegion, targetRegion });
    if (link == nullptr)
        return;
    // Without a direct link, the first stored route supplies the next region: for A, B, C the
    // player heads for B, and the link looked up again is the one into B.
    if (!link->myConnected) {
        if (link->myRoutes.empty() || link->myRoutes.front().myRegions.size() < 2)
            return;
        used = link->myRoutes.front().myRegions[1];
        link = myRoutes->Find(LinkKey { myOwnRegion, used });
        if (link == nullptr)
            return;
    }
    const Vector& waypoint = link->myConnectionPoint;
    // The path bends at the first crossing only; from there the distance to the goal is straight,
    // however many regions remain.
    const float score = (Distance(waypoint, myPosition) + Distance(target, waypoint)) / weight;
    if (score >= best.myScore)
        return;
    best.myScore = score;
    best.myPoint = myNearWaypoint || !myAimAtExit ? waypoint : link->myExitPoint;
    // This is the next region, not the goal's. FollowTarget compares it between plans, so a new
    // one clears the near-waypoint flag and the stuck timer.
    best.myRegion = used;
    myOnRoute = 1;
}

bool GubBrain::Sidestep(const Vector& position, const Vector& ghost, const float reach, const float extension, AiBest& best)
{
    // The equality test also keeps the division by length below from dividing by zero.
    if (Distance(position, ghost) >= reach || best.myPoint == position)
        return false;
    const Vector d = best.myPoint - position;
    const float length = Distance(best.myPoint, position);
    const Vector end = position + d * ((length + extension) / length);
    // The point of the segment from position to end nearest the ghost.
    const Vector ray = end - position;
    const float rayLength2 = ray.x * ray.x + ray.y * ray.y + ray.z * ray.z;
    const Vector toGhost = ghost - position;
    float u = (toGhost.x * ray.x + toGhost.y * ray.y + toGhost.z * ray.z) / rayLength2;
    u = std::fmax(0.0f, std::fmin(1.0f, u));
    const Vector closest = position + ray * u;
    // A nearest point at either end means the ghost is behind the player or beyond the extended
    // ray, so it does not block the way.
    if (closest == position || closest == end || Distance(closest, ghost) >= reach)
        return false;
    // Exact here, where every other length takes the table root.
    const float planar = std::sqrt(ray.x * ray.x + ray.y * ray.y);
    if (planar == 0.0f)
        return false;
    // Ray (3, 4, 0) with reach 10 has planar length 5 and gives the offset (8, -6, 0). The score
    // and region stay those of the chosen goal.
    best.myPoint = position + Vector(ray.y, -ray.x, 0.0f) * (reach / planar);
    return true;
}

void GubBrain::UpdateStuckTimer(const Vector& position, const float distance, const double now, double& since, Vector& reference)
{
    // Distance is measured from the fixed reference, not the previous plan, so slow steady
    // movement eventually stops the timer.
    if (Distance(position, reference) < distance) {
        if (since < 0.0)
            since = now;
        return;
    }
    since = STUCK_TIMER_OFF;
    reference = position;
}

GubBrain::Unstick GubBrain::ChooseUnstick(const double now, const double since, const float stuckSeconds, const bool bestRegionKnown)
{
    const double elapsed = now - since;
    // With stuckSeconds 3, an elapsed 3 does nothing, 5 wiggles and 7 severs if the region is
    // known. The test on since also covers STUCK_TIMER_OFF.
    if (since <= 0.0 || elapsed <= stuckSeconds)
        return Unstick::NONE;
    if (elapsed <= 2.0 * stuckSeconds)
        return Unstick::WIGGLE;
    return bestRegionKnown ? Unstick::SEVER : Unstick::NONE;
}
