// The computer player's pacing and scoring: how often it steers and re-plans, each goal scored
// over the route graph, and the sidestep round a ghost in the way.
#pragma once
#include "Code/World/RegionKey.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <vector>

class Land;
class RouteGraph;

// The "AI" and "AiAdjustment" blocks, in registration order.
struct AiOptions {
    static constexpr int DIFFICULTIES = 3;
    // Level progress in the adventure for several players.
    float* myProgress;
    // Used when 0 or more.
    float* myFixedSteerRate;
    float* myFixedReplanRate;
    // By difficulty, at the adventure's start and end.
    float* mySteerStart[DIFFICULTIES];
    float* mySteerEnd[DIFFICULTIES];
    float* myReplanStart[DIFFICULTIES];
    float* myReplanEnd[DIFFICULTIES];
    float* myReplanScale;
    float* mySteerScale;
};
const AiOptions& GetAiOptions();

// What the rates read of the game.
struct AiGame {
    int16_t myPlayMode = 0;
    int16_t myHeadToHead = 0;
    int32_t myLevel = 0;
    int16_t myDifficulty = 1;
};

// One goal of a plan: its weight, where it lies and its region ((255, 255) when unknown).
struct AiGoal {
    float myWeight = 1.0f;
    Vector myPosition;
    RegionKey myRegion;
};

// What one plan reads of its arena: the game, the clock, the land, and the goals in the order
// they are examined, with the ghosts to keep away from.
struct AiSituation {
    AiGame myGame;
    double myNow = 0.0;
    // Null without a level: no route graph, nothing is severed.
    Land* myLand = nullptr;
    std::vector<AiGoal> myGoals;
    // The present ghosts in list order; empty when they are not avoided.
    std::vector<Vector> myAvoidedGhosts;
};

namespace GubBrain {

constexpr int32_t LAST_LEVEL = 23;

float Progress(const AiGame& game);
float SteerRate(const AiGame& game);
float ReplanRate(const AiGame& game);

enum class Tick { COAST, KEEP_DIRECTION, PLAN };
// Both accumulators advance as far as this tick goes: a tick whose steering clock keeps its
// whole part coasts, one whose re-planning clock keeps its whole part keeps the last direction.
Tick Advance(float& steerClock, float& replanClock, float steerRate, float replanRate);

} // namespace GubBrain

// The best goal so far of one plan.
struct AiBest {
    float myScore = 999999.0f;
    Vector myPoint;
    RegionKey myRegion;
};

// One plan's view of the player: where it is, its region and route flags, and the route graph.
struct AiPlanner {
    const RouteGraph* myRoutes = nullptr;
    Vector myPosition;
    RegionKey myOwnRegion;
    bool myNearWaypoint = false;
    // Every goal scored in a straight line.
    bool myStraightLine = false;
    // On a route, aim at the link's exit point until near the waypoint.
    bool myAimAtExit = false;
    // Set by the last goal that won.
    uint8_t myOnRoute = 0;

    // Keeps the goal when its score is strictly below the best; a weight of 0 or less is skipped.
    void ConsiderTarget(float weight, const Vector& target, RegionKey targetRegion, AiBest& best);
};

namespace GubBrain {

constexpr double STUCK_TIMER_OFF = -999.0;

// At each plan: a player that moved less than distance from the reference point starts the
// timer (when it is not running); else the timer stops and the reference is the position.
void UpdateStuckTimer(const Vector& position, float distance, double now, double& since, Vector& reference);

enum class Unstick { NONE, WIGGLE, SEVER };
// A player stuck past stuckSeconds wiggles; past twice that, the link to a known best region is
// cut, and without one it keeps steering at its goal.
Unstick ChooseUnstick(double now, double since, float stuckSeconds, bool bestRegionKnown);

// A ghost within reach of the ray towards the best point, extended by extension, moves the best
// point reach to the side at right angles to the ray; true when it did.
bool Sidestep(const Vector& position, const Vector& ghost, float reach, float extension, AiBest& best);

} // namespace GubBrain
