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

RegionKey RegionAt(const Land* land, const Vector& position)
{
    return land != nullptr ? land->RegionBelow(position) : RegionKey();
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
    const PhysicsBody& body = GetBody();
    const Vector position = GetPosition();
    const RegionKey own = GetFloorRegion();
    const bool human = !*options.myAllComputer && body.myHuman != 0;
    const bool printing = *options.myComputerForHumans && human;

    GubBrain::UpdateStuckTimer(position, *options.myStuckDistance, situation.myNow, myAiStuckSince, myAiStuckPos);
    if (printing)
        PrintRegion("Region ", own);
    myPlayerArena->CollectComputerGoals(*this, situation);

    AiBest best;
    best.myPoint = position;
    AiPlanner planner;
    planner.myRoutes = situation.myLand != nullptr ? &situation.myLand->GetRouteGraph() : nullptr;
    planner.myPosition = position;
    planner.myOwnRegion = own;
    planner.myNearWaypoint = myAiNearWaypoint != 0;
    planner.myStraightLine = *options.myAimStraight;
    planner.myAimAtExit = *options.myRouteTargetChoice;
    planner.myOnRoute = myAiOnRoute;
    for (const AiGoal& goal : situation.myGoals)
        planner.ConsiderTarget(goal.myWeight, goal.myPosition, goal.myRegion, best);
    myAiOnRoute = planner.myOnRoute;
    AvoidGhosts(situation.myAvoidedGhosts, position, best);

    if (printing)
        PrintRegion("                                                    To ", best.myRegion);
    ShowTarget(GetDebugTarget(), *options.myShowDebugTarget, best.myPoint);
    Vector direction = best.myPoint - position;
    const float distance2 = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    if (myAiOnRoute != 0 && distance2 < *options.myWaypointDistanceSquared)
        myAiNearWaypoint = 1;
    if (best.myRegion != myAiTargetRegion) {
        myAiStuckSince = GubBrain::STUCK_TIMER_OFF;
        myAiNearWaypoint = 0;
    }
    myAiTargetRegion = best.myRegion;
    if (HasRegion(own)) {
        if (HasRegion(myAiLastRegion) && myAiLastRegion != own && situation.myLand != nullptr)
            ++situation.myLand->GetRouteGraph().At(LinkKey { myAiLastRegion, own }).myTraversals;
        myAiLastRegion = own;
    }
    if (human)
        return direction;
    switch (GubBrain::ChooseUnstick(situation.myNow, myAiStuckSince, *options.myStuckSeconds, HasRegion(best.myRegion))) {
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
        if (myHatHolder == slot) {
            // The holder runs off to a neighbouring region: the last linked one in key order.
            const RegionKey own = player.GetFloorRegion();
            const Link* last = nullptr;
            RegionKey to;
            if (land != nullptr)
                for (const auto& [key, link] : land->GetRouteGraph().GetLinks())
                    if (key.myFrom == own && link.myConnected) {
                        last = &link;
                        to = key.myTo;
                    }
            if (last != nullptr)
                goals.push_back(AiGoal { 1.0f, Vector::ZERO, to });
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
    const bool chasing = player.myPowerUp == PowerUpKind::POWER;
    if (!chasing && (player.GetBody().myRecovering != 0 || !*options.myGhostAvoidance))
        return;
    for (int32_t i = 0; i < GetGhostCount(); ++i) {
        GhostContact ghost;
        if (!GetGhost(i, ghost) || !ghost.myPresent)
            continue;
        if (chasing)
            goals.push_back(AiGoal { *options.myScaredGhostWeight, ghost.myPosition, RegionAt(land, ghost.myPosition) });
        else
            situation.myAvoidedGhosts.push_back(ghost.myPosition);
    }
}
