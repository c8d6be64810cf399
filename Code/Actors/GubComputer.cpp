// A computer player's decision: the two accumulators, then a plan over the goals its arena offers,
// with the sidestep round ghosts, the stuck timer, the wiggle and the cutting of a link it cannot
// cross; and the arena's side of it, the goals collected from its level.
#include "Code/Actors/Arena.h"
#include "Code/Actors/Fruit.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/GubBrain.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Actors/PlayerArena.h"
#include "Code/World/Land.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Debug/DebugPrint.h"

#include <string>

namespace {

bool HasRegion(const RegionKey key) { return key.myObject != RegionKey::NONE; }

// Each byte prints as the signed number it holds.
void PrintRegion(const std::string& label, const RegionKey key)
{
    DebugPrintValue(label, static_cast<int8_t>(key.myObject));
    DebugPrintValue(label + "       ", static_cast<int8_t>(key.mySurface));
}

void ShowTarget(Thing& target, const bool shown, const Vector& point)
{
    if (!shown) {
        target.ForceVisible(false);
        return;
    }
    target.SetPosition(point);
    target.ForceVisible(true);
}

// The first ghost near the ray towards the best point moves it aside.
void AvoidGhosts(const std::vector<Vector>& ghosts, const Vector& position, AiBest& best)
{
    const float reach = *GetGubPreferences().myGhostAvoidDistance;
    const float extension = PhysicsSizes::BodyRadius() + PhysicsSizes::GhostRadius();
    for (const Vector& ghost : ghosts)
        if (GubBrain::Sidestep(position, ghost, reach, extension, best))
            return;
}

// The best of the goals, scored over the land's routes, then moved aside for a ghost in the way.
AiBest ChooseBest(Gub& player, const AiSituation& situation, const Vector& position, const RegionKey own)
{
    const GubPreferences& options = GetGubPreferences();
    AiBest best;
    best.myPoint = position;
    AiPlanner planner;
    planner.myRoutes = situation.myLand != nullptr ? &situation.myLand->GetRouteGraph() : nullptr;
    planner.myPosition = position;
    planner.myOwnRegion = own;
    planner.myNearWaypoint = player.myAiNearWaypoint != 0;
    planner.myStraightLine = *options.myAimStraight;
    planner.myAimAtExit = *options.myRouteTargetChoice;
    planner.myOnRoute = player.myAiOnRoute;
    for (const AiGoal& goal : situation.myGoals)
        planner.ConsiderTarget(goal.myWeight, goal.myPosition, goal.myRegion, best);
    player.myAiOnRoute = planner.myOnRoute;
    AvoidGhosts(situation.myAvoidedGhosts, position, best);
    return best;
}

// A waypoint within reach counts as reached; a new goal region starts the stuck test afresh.
void FollowTarget(Gub& player, const AiBest& best, const Vector& direction)
{
    const float distance2 = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    if (player.myAiOnRoute != 0 && distance2 < *GetGubPreferences().myWaypointDistanceSquared)
        player.myAiNearWaypoint = 1;
    if (best.myRegion != player.myAiTargetRegion) {
        player.myAiStuckSince = GubBrain::STUCK_TIMER_OFF;
        player.myAiNearWaypoint = 0;
    }
    player.myAiTargetRegion = best.myRegion;
}

// Moving from one known region into another completes the link between them.
void CountCrossing(Gub& player, Land* land, const RegionKey own)
{
    if (!HasRegion(own))
        return;
    if (HasRegion(player.myAiLastRegion) && player.myAiLastRegion != own && land != nullptr)
        ++land->GetRouteGraph().At(LinkKey { player.myAiLastRegion, own }).myTraversals;
    player.myAiLastRegion = own;
}

// A player stuck too long wiggles at random, then cuts the link towards its goal's region.
void Unstick(const Gub& player, const AiSituation& situation, const RegionKey own, const AiBest& best, Vector& direction)
{
    const float seconds = *GetGubPreferences().myStuckSeconds;
    switch (GubBrain::ChooseUnstick(situation.myNow, player.myAiStuckSince, seconds, HasRegion(best.myRegion))) {
    case GubBrain::Unstick::WIGGLE:
        // One draw for x, then one for y.
        direction.x = static_cast<float>(RandomInt(-1, 1));
        direction.y = static_cast<float>(RandomInt(-1, 1));
        break;
    case GubBrain::Unstick::SEVER:
        if (situation.myLand != nullptr)
            situation.myLand->SeverRegionLink(LinkKey { own, best.myRegion });
        break;
    case GubBrain::Unstick::NONE:
        break;
    }
}

RegionKey RegionAt(const Land* land, const Vector& position)
{
    return land != nullptr ? land->RegionBelow(position) : RegionKey();
}

// The "to" region of the last connected link from own, in key order; false when there is none.
bool LastLinkedRegion(const Land* land, const RegionKey own, RegionKey& to)
{
    bool found = false;
    if (land != nullptr)
        for (const auto& [key, link] : land->GetRouteGraph().GetLinks())
            if (key.myFrom == own && link.myConnected) {
                to = key.myTo;
                found = true;
            }
    return found;
}

// The present ghosts: goals while the player holds the power pellet, else ones to keep away
// from unless it is recovering or avoidance is off.
void CollectGhosts(const IPlayerArena& arena, const Gub& player, const Land* land, AiSituation& situation)
{
    const GubPreferences& options = GetGubPreferences();
    const bool chasing = player.myPowerUp == PowerUpKind::POWER;
    if (!chasing && (player.GetBody().myRecovering != 0 || !*options.myGhostAvoidance))
        return;
    for (int32_t i = 0; i < arena.GetGhostCount(); ++i) {
        GhostContact ghost;
        if (!arena.GetGhost(i, ghost) || !ghost.myPresent)
            continue;
        if (chasing)
            situation.myGoals.push_back(AiGoal { *options.myScaredGhostWeight, ghost.myPosition, RegionAt(land, ghost.myPosition) });
        else
            situation.myAvoidedGhosts.push_back(ghost.myPosition);
    }
}

// The game as the arena describes it; the defaults without an arena.
AiGame GameOf(const IPlayerArena* arena)
{
    AiSituation situation;
    if (arena != nullptr)
        arena->DescribeForComputer(situation);
    return situation.myGame;
}

} // namespace

float Gub::AiProgress() const { return GubBrain::Progress(GameOf(myPlayerArena)); }

float Gub::AiSteerRate() const { return GubBrain::SteerRate(GameOf(myPlayerArena)); }

float Gub::AiReplanRate() const { return GubBrain::ReplanRate(GameOf(myPlayerArena)); }

Vector Gub::DecideComputerDirection(bool& coasting)
{
    coasting = false;
    AiSituation situation;
    if (myPlayerArena == nullptr || !myPlayerArena->DescribeForComputer(situation))
        return Vector::ZERO;
    switch (GubBrain::Advance(myAiSteerClock, myAiReplanClock, AiSteerRate(), AiReplanRate())) {
    case GubBrain::Tick::COAST:
        coasting = true;
        return Vector::ZERO;
    case GubBrain::Tick::KEEP_DIRECTION:
        return myInputDir;
    case GubBrain::Tick::PLAN:
        break;
    }
    const GubPreferences& options = GetGubPreferences();
    const Vector position = GetPosition();
    const RegionKey own = GetFloorRegion();
    const bool human = !*options.myAllComputer && GetBody().myHuman != 0;
    const bool printing = *options.myComputerForHumans && human;

    GubBrain::UpdateStuckTimer(position, *options.myStuckDistance, situation.myNow, myAiStuckSince, myAiStuckPos);
    if (printing)
        PrintRegion("Region ", own);
    myPlayerArena->CollectComputerGoals(*this, situation);
    const AiBest best = ChooseBest(*this, situation, position, own);
    if (printing)
        PrintRegion("                                                    To ", best.myRegion);
    ShowTarget(GetDebugTarget(), *options.myShowDebugTarget, best.myPoint);
    Vector direction = best.myPoint - position;
    FollowTarget(*this, best, direction);
    CountCrossing(*this, situation.myLand, own);
    if (!human)
        Unstick(*this, situation, own, best, direction);
    return direction;
}

bool Arena::DescribeForComputer(AiSituation& situation) const
{
    const ArenaGameFields& game = Game();
    situation.myGame.myPlayMode = *game.myPlayMode;
    situation.myGame.myHeadToHead = *game.myHeadToHead;
    situation.myGame.myLevel = *game.myLevel;
    situation.myGame.myDifficulty = *game.myDifficulty;
    situation.myNow = GetGameTime();
    situation.myLand = myLand.get();
    return true;
}

void Arena::CollectComputerGoals(const Gub& player, AiSituation& situation) const
{
    const GubPreferences& options = GetGubPreferences();
    const int32_t slot = player.GetPlayerIndex();
    const Land* land = myLand.get();
    std::vector<AiGoal>& goals = situation.myGoals;
    const int type = LevelType::Get();
    if (type == LevelType::GRAB_A_HAT) {
        RegionKey neighbour;
        if (myHatHolder == slot) {
            // The holder runs off to a neighbouring region.
            if (LastLinkedRegion(land, player.GetFloorRegion(), neighbour))
                goals.push_back(AiGoal { 1.0f, Vector::ZERO, neighbour });
        } else if (const Zanwick* hat = mySpells.GetHat()) {
            goals.push_back(AiGoal { 1.0f, hat->GetPosition(), RegionAt(land, hat->GetPosition()) });
        }
        return;
    }
    for (int i = 0; i < myPills.PelletCount(); ++i) {
        const Pill& pill = *myPills.GetPellet(i);
        if (!pill.IsShowAllowed() || (type == LevelType::PAINT_A_PELLET && pill.GetOwner() == slot))
            continue;
        goals.push_back(AiGoal { *options.myPelletWeight, pill.GetPosition(), pill.myRegion });
    }
    if (const FlowerManager* flowers = myPills.GetFlowers())
        for (int32_t w = 0; w < flowers->GetCount(); ++w)
            if (const Cage* flower = flowers->GetFlower(w); flower != nullptr && flower->myShown)
                goals.push_back(AiGoal { *options.myFlowerWeight, flower->GetPosition(), flower->myRegion });
    if (myFruit && myFruit->IsShowAllowed())
        goals.push_back(AiGoal { *options.myFruitWeight, myFruit->GetPosition(), RegionAt(land, myFruit->GetPosition()) });
    for (const std::unique_ptr<PowerUp>& item : myPowerUps.GetItems())
        if (item->IsShowAllowed() && HasRegion(item->myRegion)) {
            goals.push_back(AiGoal { *options.myPowerUpWeight, item->GetPosition(), item->myRegion });
            break;
        }
    CollectGhosts(*this, player, land, situation);
}
