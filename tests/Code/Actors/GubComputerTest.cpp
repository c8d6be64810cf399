// Computer players deciding: plans over a small fixture land (the nearest goal, a ghost in the
// way, a route up a ramp, the stuck wiggle and the cut link, coasting, a human's debug prints), the
// goals an arena offers by level type and player state, and four of them playing default levels
// on a server and a client arena.
#include "Code/Actors/Arena.h"
#include "Code/Actors/Fruit.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/GubBrain.h"
#include "Code/Actors/PlayerArena.h"
#include "Code/Actors/PlayerHost.h"
#include "Code/World/LandTypes.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/RouteGraph.h"
#include "Code/World/WorldClock.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "Technology/Code/Debug/DebugPrint.h"
#include "tests/Code/Actors/DefaultLevelServer.h"
#include "tests/Code/Actors/FairyClock.h"
#include "tests/Code/Actors/InstalledLevel.h"
#include "tests/Code/World/CarFixture.h"
#include "tests/Code/World/FixtureLand.h"
#include "tests/Support/PngFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace {

using WorldTests::Bytes;
using WorldTests::Floor;

std::vector<PropertyRecord> Walkable()
{
    PropertyRecord walkable;
    walkable.myCode = AI_TRAVERSABLE;
    return { walkable };
}

// The plan's view of an arena as each case lays it out.
class PlanArena : public IPlayerArena {
public:
    int32_t GetGhostCount() const override { return 0; }
    bool GetGhost(int32_t, GhostContact&) const override { return false; }
    void SetGhostPhase(int32_t, int32_t) override {}
    Gub* GetFirstPlayer() override { return nullptr; }
    bool DescribeForComputer(AiSituation& situation) const override
    {
        situation.myGame = myGame;
        situation.myNow = myNow;
        situation.myLand = myLand;
        return true;
    }
    void CollectComputerGoals(const Gub&, AiSituation& situation) const override
    {
        situation.myGoals = myGoals;
        situation.myAvoidedGhosts = myGhosts;
    }

    AiGame myGame;
    double myNow = 1.0;
    Land* myLand = nullptr;
    std::vector<AiGoal> myGoals;
    std::vector<Vector> myGhosts;
};

class PlanningGub : public Gub {
public:
    using Gub::DecideComputerDirection;
};

// Three regions in a row: a floor at 0, a ramp up to 20 and a plateau at 20, the floor and the
// plateau meeting nowhere.
class GubComputerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WorldTests::SetRouteGraphOptions(myOptions);
        myOptions.SetFloat("PhysicsConsts_Sizes", 2, 10.0f);
        myOptions.SetFloat("PhysicsConsts_Sizes", 8, 6.0f);
        myOptions.SetBool("PhysicsConsts_Sizes", 14, false);
        myOptions.SetBool("Car", 3, false);
        // Every tick a plan.
        myOptions.SetFloat("AI", 2, 1.0f);
        myOptions.SetFloat("AI", 3, 1.0f);
        myOptions.SetBool("Gub", 10, true);
        myOptions.SetFloat("Gub", 11, 2.0f);
        myOptions.SetFloat("Gub", 12, 5.0f);
        myOptions.SetFloat("Gub", 22, 1.0f);
        myOptions.SetFloat("Gub", 24, 100.0f);
        myOptions.SetFloat("Gub", 29, 60.0f);
        myFloor = myLand.Add({ 0, 0, 100, 100, 0 }, Walkable());
        myRamp = myLand.Add({ 100, 0, 200, 100, 0, false, 20 }, Walkable());
        myPlateau = myLand.Add({ 200, 0, 300, 100, 20 }, Walkable());
        myLand.BuildRouteGraph();
        myWorld.myLand = &myLand;
        myArena.myLand = &myLand;
        myGub.myArena = &myWorld;
        myGub.SetPlayerArena(&myArena);
        myGub.GetBody().myHuman = 0;
    }

    // Where the client's copy of the player stands, as a state record puts it.
    void Stand(const Vector& position, const RegionKey region)
    {
        const std::vector<uint8_t> record = Bytes().U8(1).Vec(position).F32(1).F32(0).F32(0).F32(0).Vec(Vector::ZERO)
            .U8(0).F32(0).U8(0).U8(region.myObject).U8(region.mySurface).Get();
        NetMemoryReader reader(record.data(), static_cast<int32_t>(record.size()));
        GameMessage message(&reader);
        myGub.ApplyMessage(MSG_STATE, message);
        ASSERT_EQ(myGub.GetPosition(), position);
        ASSERT_EQ(myGub.GetFloorRegion(), region);
    }
    Vector Decide()
    {
        bool coasting = true;
        const Vector direction = myGub.DecideComputerDirection(coasting);
        EXPECT_FALSE(coasting);
        return direction;
    }
    // An absent link reads as a default one.
    Link LinkOf(const RegionKey from, const RegionKey to) const
    {
        const Link* link = myLand.GetRouteGraph().Find({ from, to });
        return link != nullptr ? *link : Link();
    }

    WorldTests::OptionScope myOptions;
    WorldTests::RoundStateScope myRound { RoundStateValue::PLAYING };
    WorldTests::FixtureLand myLand;
    WorldTests::FakeArena myWorld;
    PlanArena myArena;
    PlanningGub myGub;
    RegionKey myFloor, myRamp, myPlateau;
};

TEST_F(GubComputerTest, ThePlanSteersAtTheBestGoalAroundAGhostAndUpTheRamp)
{
    ASSERT_TRUE(LinkOf(myFloor, myRamp).myConnected);
    ASSERT_FALSE(LinkOf(myFloor, myPlateau).myConnected) << "the plateau is only reached over the ramp";
    const Vector rampWaypoint = LinkOf(myFloor, myRamp).myConnectionPoint;
    const Vector at(50, 50, 0);
    const RegionKey none;
    struct Case {
        const char* myWhat;
        std::vector<AiGoal> myGoals;
        std::vector<Vector> myGhosts;
        bool myStraight;
        Vector myDirection;
        RegionKey myTarget;
        uint8_t myOnRoute;
    };
    const Case cases[] = {
        { "the nearer of two pellets", { { 1, { 90, 50, 0 }, myFloor }, { 1, { 20, 50, 0 }, myFloor } }, {}, false,
            { -30, 0, 0 }, myFloor, 0 },
        { "a heavier goal wins from farther", { { 1, { 20, 50, 0 }, myFloor }, { 2, { 90, 50, 0 }, myFloor } }, {}, false,
            { 40, 0, 0 }, myFloor, 0 },
        { "of equal scores the first", { { 1, { 50, 80, 0 }, myFloor }, { 1, { 50, 20, 0 }, myFloor } }, {}, false,
            { 0, 30, 0 }, myFloor, 0 },
        // The ray to (90, 50) runs within 5 of the ghost: a step of 60 to its right.
        { "a ghost in the way", { { 1, { 90, 50, 0 }, myFloor } }, { { 70, 55, 0 } }, false, { 0, -60, 0 }, myFloor, 0 },
        { "a ghost behind", { { 1, { 90, 50, 0 }, myFloor } }, { { 20, 52, 0 } }, false, { 40, 0, 0 }, myFloor, 0 },
        { "a ghost out of reach", { { 1, { 90, 50, 0 }, myFloor } }, { { 70, 115, 0 } }, false, { 40, 0, 0 }, myFloor, 0 },
        { "a pellet on the plateau: to where the ramp is entered", { { 1, { 250, 50, 20 }, myPlateau } }, {}, false,
            rampWaypoint - at, myRamp, 1 },
        { "aiming straight ignores the route", { { 1, { 250, 50, 20 }, myPlateau } }, {}, true, { 200, 0, 20 }, none, 0 },
        { "a goal without a region: straight at it", { { 1, { 50, 0, 0 }, none } }, {}, false, { 0, -50, 0 }, none, 0 },
        { "nothing to want: stand", {}, {}, false, Vector::ZERO, none, 1 },
    };
    for (const Case& c : cases) {
        myGub.ResetState();
        myGub.myAiTargetRegion = RegionKey();
        myOptions.SetBool("Gub", 15, c.myStraight);
        Stand(at, myFloor);
        myArena.myGoals = c.myGoals;
        myArena.myGhosts = c.myGhosts;
        WorldTests::ExpectNear(Decide(), c.myDirection, 1e-3f);
        EXPECT_EQ(myGub.myAiTargetRegion, c.myTarget) << c.myWhat;
        EXPECT_EQ(myGub.myAiOnRoute, c.myOnRoute) << c.myWhat;
    }
}

TEST_F(GubComputerTest, NearTheWaypointTheRouteAimsAtItAndACrossingCountsOnce)
{
    myOptions.SetBool("Gub", 25, true);
    myArena.myGoals = { { 1, { 250, 50, 20 }, myPlateau } };
    const Link up = LinkOf(myFloor, myRamp);
    // Far from the waypoint: at the floor's exit point first.
    Stand({ 20, 50, 0 }, myFloor);
    WorldTests::ExpectNear(Decide(), up.myExitPoint - Vector(20, 50, 0), 1e-3f);
    EXPECT_EQ(myGub.myAiNearWaypoint, 0);
    // Within 10 (option 24 squared) of what it aimed at: the waypoint from now on.
    const Vector close = up.myExitPoint - Vector(6, 0, 0);
    Stand(close, myFloor);
    Decide();
    EXPECT_EQ(myGub.myAiNearWaypoint, 1);
    WorldTests::ExpectNear(Decide(), up.myConnectionPoint - close, 1e-3f);
    EXPECT_EQ(LinkOf(myFloor, myRamp).myTraversals, 0);
    // Onto the ramp: the link from the floor was crossed, once however often it plans there.
    Stand({ 150, 50, 10 }, myRamp);
    Decide();
    Decide();
    EXPECT_EQ(LinkOf(myFloor, myRamp).myTraversals, 1);
    EXPECT_EQ(myGub.myAiLastRegion, myRamp);
    EXPECT_EQ(myGub.myAiTargetRegion, myPlateau);
}

TEST_F(GubComputerTest, AStuckPlayerWigglesThenCutsTheLinkItCannotCross)
{
    myArena.myGoals = { { 1, { 250, 50, 20 }, myPlateau } };
    Stand({ 50, 50, 0 }, myFloor);
    const Vector up = LinkOf(myFloor, myRamp).myConnectionPoint - Vector(50, 50, 0);
    // The first plan takes its reference point; the second, not 5 away, starts the timer.
    struct Step {
        double myNow;
        const char* myWhat;
        bool myWiggles;
        bool myConnected;
        // Where it steers when it does not wiggle.
        Vector myDirection;
        double myStuckSince;
    };
    const Step steps[] = {
        { 1.0, "a reference point", false, true, up, -999.0 },
        { 1.5, "the timer starts", false, true, up, 1.5 },
        { 3.5, "stuck for option 11", false, true, up, 1.5 },
        { 3.6, "longer: a wiggle", true, true, {}, 1.5 },
        { 5.5, "up to twice option 11: still a wiggle", true, true, {}, 1.5 },
        { 5.6, "longer: the link is cut", false, false, up, 1.5 },
        { 5.7, "no way up is left: it stands, and the goal region's change stops the timer", false, false, Vector::ZERO, -999.0 },
    };
    unsigned seed = 7;
    for (const Step& s : steps) {
        myArena.myNow = s.myNow;
        Maths::CSRand(seed);
        const Vector direction = Decide();
        if (s.myWiggles) {
            // One draw for x, then one for y, from the same seed.
            Maths::CSRand(seed);
            const float x = static_cast<float>(RandomInt(-1, 1));
            const float y = static_cast<float>(RandomInt(-1, 1));
            EXPECT_EQ(direction.x, x) << s.myWhat;
            EXPECT_EQ(direction.y, y) << s.myWhat;
        } else {
            WorldTests::ExpectNear(direction, s.myDirection, 1e-3f);
        }
        EXPECT_EQ(LinkOf(myFloor, myRamp).myConnected, s.myConnected) << s.myWhat;
        EXPECT_EQ(myGub.myAiStuckSince, s.myStuckSince) << s.myWhat;
        ++seed;
    }
}

TEST_F(GubComputerTest, AStuckPlayerWithoutAGoalRegionKeepsSteeringAndCutsNothing)
{
    myArena.myGoals = { { 1, { 90, 50, 0 }, RegionKey() } };
    Stand({ 50, 50, 0 }, myFloor);
    std::map<LinkKey, bool> connected;
    for (const auto& [key, link] : myLand.GetRouteGraph().GetLinks())
        connected[key] = link.myConnected;
    // A reference point, the timer's start, then stuck for more than twice option 11.
    for (const double now : { 1.0, 1.5, 9.0 }) {
        myArena.myNow = now;
        WorldTests::ExpectNear(Decide(), Vector(40, 0, 0));
    }
    EXPECT_EQ(myGub.myAiStuckSince, 1.5);
    for (const auto& [key, link] : myLand.GetRouteGraph().GetLinks())
        EXPECT_EQ(link.myConnected, connected[key]);
}

// The input records of four ticks at half rates, the clocks starting at 0.5.
TEST_F(GubComputerTest, BetweenStepsThePlayerCoastsAndBetweenPlansItKeepsItsDirection)
{
    myOptions.SetFloat("AI", 2, 0.5f);
    myOptions.SetFloat("AI", 3, 0.5f);
    myArena.myGoals = { { 1, { 90, 50, 0 }, myFloor } };
    Stand({ 50, 50, 0 }, myFloor);
    myGub.myAiSteerClock = 0.5f;
    myGub.myAiReplanClock = 0.5f;
    const Vector east(1, 0, 0);
    const Vector expected[] = { east, Vector::ZERO, east, Vector::ZERO };
    for (const Vector& want : expected) {
        GameMessage message;
        myGub.Simulate(MSG_INPUT, message);
        const std::vector<uint8_t> record = WorldTests::WrittenBytes(message);
        ASSERT_EQ(record.size(), static_cast<size_t>(Gub::INPUT_RECORD_SIZE));
        Vector sent;
        std::memcpy(&sent, record.data() + 1, sizeof(sent));
        WorldTests::ExpectNear(sent, want);
        WorldTests::ExpectNear(myGub.myInputDir, east);
    }
}

// The player's progress and rates follow the game its arena plays.
TEST_F(GubComputerTest, TheRatesComeFromTheArenasGame)
{
    myOptions.SetFloat("AI", 1, 0.25f);
    myOptions.SetFloat("AI", 3, -1.0f);
    myOptions.SetFloat("AI", 12, 0.5f);
    myOptions.SetFloat("AI", 15, 0.9f);
    myOptions.SetFloat("AiAdjustment", 1, 2.0f);
    // The story's last level, hard: the end rate; the adventure for several players: option 1.
    myArena.myGame = AiGame { 0, 0, 23, 2 };
    EXPECT_FLOAT_EQ(myGub.AiProgress(), 1.0f);
    EXPECT_FLOAT_EQ(myGub.AiReplanRate(), 2.0f * 0.9f);
    myArena.myGame = AiGame { 1, 0, 23, 2 };
    EXPECT_FLOAT_EQ(myGub.AiProgress(), 0.25f);
    EXPECT_FLOAT_EQ(myGub.AiReplanRate(), 2.0f * (0.5f * 0.75f + 0.9f * 0.25f));
    EXPECT_FLOAT_EQ(myGub.AiSteerRate(), 1.0f) << "fixed";
}

// A new level or life: the goal and last regions are forgotten with the rest of the plan's state,
// so that a crossing is never counted between regions of different levels.
TEST_F(GubComputerTest, AResetForgetsTheRegionsAndTheStuckTimer)
{
    myArena.myGoals = { { 1, { 250, 50, 20 }, myPlateau } };
    Stand({ 50, 50, 0 }, myFloor);
    myArena.myNow = 1.0;
    Decide();
    myArena.myNow = 1.5;
    Decide();
    ASSERT_EQ(myGub.myAiLastRegion, myFloor);
    ASSERT_EQ(myGub.myAiTargetRegion, myRamp);
    ASSERT_EQ(myGub.myAiStuckSince, 1.5);
    myGub.ResetState();
    EXPECT_TRUE(myGub.myAiLastRegion.IsNone());
    EXPECT_TRUE(myGub.myAiTargetRegion.IsNone());
    EXPECT_EQ(myGub.myAiStuckSince, -999.0);
    EXPECT_EQ(myGub.myAiOnRoute, 1);
    EXPECT_EQ(myGub.myAiNearWaypoint, 0);
}

// Option 13 on a human: the plan runs and prints the regions, marks its goal, and the keys steer.
TEST_F(GubComputerTest, ForAHumanThePlanOnlyPrintsAndMarksItsGoal)
{
    static std::vector<std::string> printed;
    printed.clear();
    SetDebugTextQueue([](float, float, const std::string& text) { printed.push_back(text); });
    myOptions.SetBool("Gub", 13, true);
    myOptions.SetBool("Gub", 6, true);
    myGub.GetBody().myHuman = 1;
    myArena.myGoals = { { 1, { 250, 50, 20 }, myPlateau } };
    Stand({ 50, 50, 0 }, myFloor);
    GameMessage message;
    myGub.Simulate(MSG_INPUT, message);
    SetDebugTextQueue(nullptr);
    const std::string to = std::string(52, ' ') + "To ";
    EXPECT_EQ(printed, (std::vector<std::string> { "Region : 0", "Region        : 0", to + ": 1", to + "       : 0" }));
    EXPECT_EQ(WorldTests::WrittenBytes(message), Bytes().U8(0).Vec(Vector::ZERO).Get()) << "no key is down";
    EXPECT_TRUE(myGub.GetDebugTarget().IsShowAllowed());
    EXPECT_EQ(myGub.GetDebugTarget().GetPosition(), LinkOf(myFloor, myRamp).myConnectionPoint);
    myOptions.SetBool("Gub", 6, false);
    Decide();
    EXPECT_FALSE(myGub.GetDebugTarget().IsShowAllowed());
}

// What a client arena offers a plan on the test level: its pellets, flowers, fruit, power-ups,
// ghosts and hat as the level type and the player's state make them goals.
class ComputerGoalsTest : public ActorsTests::ArenaTest {
protected:
    ComputerGoalsTest()
    {
        myOptions.SetFloat("Pills", 2, 100.0f);
        myOptions.SetBool("Gub", 30, true);
        // Flowers, pellets, scared ghosts, the power-up and the fruit.
        for (const auto& [option, weight] : { std::pair { 21, 3.0f }, { 22, 2.0f }, { 26, 5.0f }, { 27, 4.0f }, { 28, 6.0f } })
            myOptions.SetFloat("Gub", option, weight);
        std::filesystem::create_directories(myFolder.Path() / "assets/Levels/Test");
        for (const char* name : { "pills_0.png", "pills_1.png" })
            Support::WriteArgbPng(myFolder / (std::string("assets/Levels/Test/") + name), 3, 1,
                { 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF });
    }
    ~ComputerGoalsTest() override { LevelType::Set(LevelType::TIMED); }

    void MakeLevel()
    {
        myArena = std::make_unique<Arena>(myHost);
        myArena->SetLocalPlayer(0);
        myArena->SetVisualsEnabled(false);
        myArena->CreateLevel();
        myArena->CreatePlayer(0, 0, false);
        myArena->CreateGhosts();
    }

    std::unique_ptr<Arena> myArena;
};

void ExpectGoals(const std::vector<AiGoal>& actual, const std::vector<AiGoal>& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].myWeight, expected[i].myWeight) << what << " goal " << i;
        EXPECT_EQ(actual[i].myPosition, expected[i].myPosition) << what << " goal " << i;
        EXPECT_EQ(actual[i].myRegion, expected[i].myRegion) << what << " goal " << i;
    }
}

TEST_F(ComputerGoalsTest, EachKindOfGoalInItsOrderWithItsWeight)
{
    MakeLevel();
    Arena& arena = *myArena;
    Gub& player = *arena.GetPlayer(0);
    // The second floor, 100 to 150 across.
    const RegionKey floor { 0, 1 };
    const Vector onFloor(125, 25, 20);
    PillManager& pills = arena.GetPills();
    pills.StartWave(0);
    // Two of the first wave's pellets shown, the first painted in this player's colour.
    std::vector<AiGoal> pellets;
    for (const int i : { 0, 1 }) {
        Pill& pellet = *pills.GetPellet(i);
        pellet.ForceVisible(true);
        pellets.push_back({ 2, pellet.GetPosition(), pellet.myRegion });
    }
    pills.PaintPellet(0, 0);
    ASSERT_NE(pills.GetFlowers(), nullptr);
    Cage& flower = *pills.GetFlowers()->GetFlower(1);
    flower.myShown = true;
    const AiGoal flowerGoal { 3, flower.GetPosition(), flower.myRegion };
    arena.GetFruit()->SetPosition(onFloor);
    arena.GetFruit()->ForceVisible(true);
    const AiGoal fruitGoal { 6, onFloor, floor };
    // The first shown item without a region is passed over; of the rest only the first counts.
    const auto& items = arena.GetPowerUps().GetItems();
    items[0]->ForceVisible(true);
    for (const int i : { 2, 3 }) {
        items[i]->ForceVisible(true);
        items[i]->myRegion = RegionKey { 0, static_cast<uint8_t>(i) };
    }
    const AiGoal powerUpGoal { 4, items[2]->GetPosition(), { 0, 2 } };
    ASSERT_GE(arena.GetGhosts().size(), 2u);
    // The first ghost is out and shown; the second is nowhere, hidden as a ghost waiting is.
    arena.GetGhosts()[0]->SetPosition(onFloor + Vector(5, 0, 0));
    arena.GetGhosts()[0]->ForceVisible(true);
    arena.GetGhosts()[1]->SetPosition(Vector(Thing::NOT_PLACED, Thing::NOT_PLACED, Thing::NOT_PLACED));
    const Vector ghost = onFloor + Vector(5, 0, 0);
    const AiGoal ghostGoal { 5, ghost, floor };

    struct Case {
        const char* myWhat;
        int myType;
        int32_t myPowerUp;
        bool myRecovering;
        bool myAvoidance;
        std::vector<AiGoal> myGoals;
        std::vector<Vector> myGhosts;
    };
    const std::vector<AiGoal> items4 { pellets[0], pellets[1], flowerGoal, fruitGoal, powerUpGoal };
    std::vector<AiGoal> chased = items4;
    chased.push_back(ghostGoal);
    std::vector<AiGoal> painted = items4;
    painted.erase(painted.begin());
    const Case cases[] = {
        { "ghosts avoided", LevelType::TIMED, -1, false, true, items4, { ghost } },
        { "scared ghosts chased with the power pellet", LevelType::TIMED, 6, false, true, chased, {} },
        { "chased even while recovering", LevelType::TIMED, 6, true, false, chased, {} },
        { "no avoidance while recovering", LevelType::TIMED, -1, true, true, items4, {} },
        { "no avoidance when it is off", LevelType::TIMED, -1, false, false, items4, {} },
        { "its own colour skipped when painting", LevelType::PAINT_A_PELLET, -1, false, true, painted, { ghost } },
        { "only the hat on grab-a-hat", LevelType::GRAB_A_HAT, 6, false, true,
            { { 1, arena.GetSpells().GetHatPosition(), arena.GetLevelLand()->RegionBelow(arena.GetSpells().GetHatPosition()) } }, {} },
    };
    for (const Case& c : cases) {
        LevelType::Set(c.myType);
        player.myPowerUp = c.myPowerUp;
        player.GetBody().myRecovering = c.myRecovering ? 1 : 0;
        myOptions.SetBool("Gub", 30, c.myAvoidance);
        AiSituation situation;
        ASSERT_TRUE(arena.DescribeForComputer(situation));
        EXPECT_EQ(situation.myLand, arena.GetLevelLand());
        arena.CollectComputerGoals(player, situation);
        ExpectGoals(situation.myGoals, c.myGoals, c.myWhat);
        EXPECT_EQ(situation.myAvoidedGhosts, c.myGhosts) << c.myWhat;
    }
}

// The hat's holder runs to the last region, in key order, that its own links lead to.
TEST_F(ComputerGoalsTest, TheHatsHolderRunsToANeighbouringRegion)
{
    LevelType::Set(LevelType::GRAB_A_HAT);
    MakeLevel();
    Arena& arena = *myArena;
    GameMessage got;
    got.WriteOpcode(MSG_GOT_HAT);
    got.GetWriter().WriteUInt8(0);
    got.GetWriter().WriteInt16(-1);
    ActorsTests::Apply(arena, got);
    ASSERT_EQ(arena.GetHatHolder(), 0);
    Gub& player = *arena.GetPlayer(0);
    ASSERT_TRUE(player.GetFloorRegion().IsNone());
    RouteGraph& routes = arena.GetLevelLand()->GetRouteGraph();
    const RegionKey own;
    routes.At({ own, { 0, 0 } }).myConnected = true;
    routes.At({ own, { 0, 1 } }).myConnected = true;
    routes.At({ own, { 0, 2 } }).myConnected = false;
    routes.At({ { 0, 1 }, { 0, 2 } }).myConnected = true;
    AiSituation situation;
    arena.CollectComputerGoals(player, situation);
    ExpectGoals(situation.myGoals, { { 1, Vector::ZERO, { 0, 1 } } }, "the holder");
    // Without a link of its own it wants nothing.
    routes.At({ own, { 0, 0 } }).myConnected = false;
    routes.At({ own, { 0, 1 } }).myConnected = false;
    AiSituation none;
    arena.CollectComputerGoals(player, none);
    EXPECT_TRUE(none.myGoals.empty());
}

// Four computer players on a default level, the server's state looped into both arenas and the
// client's input into the server's, as a game on one machine runs them.
class DefaultLevelComputers : public ActorsTests::DefaultLevelServer {
protected:
    static constexpr int RATE = 30;

    DefaultLevelComputers()
    {
        myRate = GetFrameRate();
        SetFrameRate(static_cast<float>(RATE));
    }
    ~DefaultLevelComputers() override { SetFrameRate(myRate); }

    void Tick(Arena& server, Arena& client, const int step)
    {
        const double now = static_cast<double>(step) / RATE;
        ActorsTests::WorldClockScope::theNow = now;
        myHost.myGameTime = now;
        // The physics keeps its own time, which earlier tests have moved on.
        SetPhysicsClock(GetPhysicsClock() + 1.0 / RATE);
        GameMessage input;
        client.Simulate(uint8_t(MSG_INPUT), input);
        client.UpdateFrame(input);
        ActorsTests::Apply(server, input);
        GameMessage state;
        server.Simulate(uint8_t(MSG_STATE), state);
        server.UpdateFrame(state);
        GameMessage replies;
        ActorsTests::Apply(server, state, &replies);
        ActorsTests::Apply(client, state);
        ActorsTests::Apply(client, replies);
    }

    float myRate = 0.0f;
    WorldTests::RoundStateScope myRound { RoundStateValue::PLAYING };
    ActorsTests::WorldClockScope myClock { myHost };
};

TEST_P(DefaultLevelComputers, FourComputerPlayersEatPelletsAndStayInTheLevel)
{
    Arena server(myHost);
    myHost.myServerArena = &server;
    Arena client(myHost);
    client.SetLocalPlayer(0);
    for (Arena* arena : { &server, &client }) {
        arena->SetVisualsEnabled(false);
        arena->CreateLevel();
        for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
            arena->CreatePlayer(slot, 0, false);
        arena->LoadLevel();
        arena->StartLevel();
    }
    ASSERT_FALSE(client.GetLevelLand()->GetRouteGraph().GetLinks().empty()) << "the client plans over the route graph";
    ASSERT_GT(server.GetPills().CountRemaining(), 0);
    // The level's creation seeds the generator from the clock: one seed from here, one run.
    Maths::CSRand(1);
    std::array<Vector, Arena::PLAYER_SLOTS> starts;
    std::array<float, Arena::PLAYER_SLOTS> farthest {};
    for (int step = 1; step <= 30 * RATE; ++step) {
        Tick(server, client, step);
        for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot) {
            const Vector p = server.GetPlayer(slot)->GetPosition();
            // Once the players have landed.
            if (step == RATE)
                starts[slot] = p;
            if (step > RATE)
                farthest[slot] = std::max(farthest[slot], std::hypot(p.x - starts[slot].x, p.y - starts[slot].y));
        }
    }
    int32_t points = 0;
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot) {
        const Vector p = server.GetPlayer(slot)->GetPosition();
        EXPECT_GE(p.x, LevelBounds.myMin.x) << slot;
        EXPECT_GE(p.y, LevelBounds.myMin.y) << slot;
        EXPECT_LE(p.x, LevelBounds.myMax.x) << slot;
        EXPECT_LE(p.y, LevelBounds.myMax.y) << slot;
        EXPECT_GT(p.z, -PhysicsSizes::BodyRadius()) << slot << " fell out of the level";
        EXPECT_GT(farthest[slot], 100.0f) << slot << " stood still";
        points += server.GetScorePanel(slot)->GetScore();
    }
    // Points come from what the players eat.
    EXPECT_GT(points, 0);
    client.Teardown();
    server.Teardown();
}

INSTANTIATE_TEST_SUITE_P(Installation, DefaultLevelComputers,
    ::testing::Values(LevelTable::FindIndex("Forest - L1"), LevelTable::FindIndex("Castle - L1")), &ActorsTests::LevelTestName);

} // namespace
