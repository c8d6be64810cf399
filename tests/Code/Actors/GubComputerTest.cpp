// Computer players deciding: plans over a small fixture land (the nearest goal, a ghost in the
// way, a route up a ramp, the stuck wiggle and the cut link, coasting), and four of them playing
// default levels on a server and a client arena.
#include "Code/Actors/Arena.h"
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
#include "tests/Code/Actors/DefaultLevelServer.h"
#include "tests/Code/Actors/FairyClock.h"
#include "tests/Code/Actors/InstalledLevel.h"
#include "tests/Code/World/CarFixture.h"
#include "tests/Code/World/FixtureLand.h"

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
        situation.myNow = myNow;
        situation.myLand = myLand;
        return true;
    }
    void CollectComputerGoals(const Gub&, AiSituation& situation) const override
    {
        situation.myGoals = myGoals;
        situation.myAvoidedGhosts = myGhosts;
    }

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
        myGub.ApplyMessage(OPCODE_STATE, message);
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
    // The first plan takes its reference point; the second, not 5 away, starts the timer.
    struct Step {
        double myNow;
        const char* myWhat;
        bool myWiggles;
        bool myConnected;
    };
    const Step steps[] = {
        { 1.0, "a reference point", false, true },
        { 1.5, "the timer starts", false, true },
        { 3.5, "stuck for option 11", false, true },
        { 3.6, "longer: a wiggle", true, true },
        { 5.5, "up to twice option 11: still a wiggle", true, true },
        { 5.6, "longer: the link is cut", false, false },
    };
    const Vector waypoint = LinkOf(myFloor, myRamp).myConnectionPoint;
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
            WorldTests::ExpectNear(direction, waypoint - Vector(50, 50, 0), 1e-3f);
        }
        EXPECT_EQ(LinkOf(myFloor, myRamp).myConnected, s.myConnected) << s.myWhat;
        ++seed;
    }
    EXPECT_EQ(myGub.myAiStuckSince, 1.5);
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
        myGub.Simulate(OPCODE_INPUT, message);
        const std::vector<uint8_t> record = WorldTests::WrittenBytes(message);
        ASSERT_EQ(record.size(), static_cast<size_t>(Gub::INPUT_RECORD_SIZE));
        Vector sent;
        std::memcpy(&sent, record.data() + 1, sizeof(sent));
        WorldTests::ExpectNear(sent, want);
        WorldTests::ExpectNear(myGub.myInputDir, east);
    }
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
        client.Simulate(uint8_t(OPCODE_INPUT), input);
        client.UpdateFrame(input);
        ActorsTests::Apply(server, input);
        GameMessage state;
        server.Simulate(uint8_t(OPCODE_STATE), state);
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
