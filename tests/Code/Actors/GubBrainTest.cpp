// The computer player's rates, accumulators, goal scoring over the route graph and sidestep.
#include "Code/Actors/GubBrain.h"
#include "Code/World/RouteGraph.h"
#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ActorsTests {
namespace {

constexpr RegionKey A { 0, 0 };
constexpr RegionKey B { 0, 1 };
constexpr RegionKey C { 1, 0 };
constexpr RegionKey NO_REGION {};

class GubBrainTest : public ::testing::Test {
protected:
    void SetRates(const float fixedSteer, const float fixedReplan)
    {
        myOptions.SetFloat("AI", 2, fixedSteer);
        myOptions.SetFloat("AI", 3, fixedReplan);
        // Start and end rates by difficulty, steering then re-planning.
        const float steer[] = { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f };
        const float replan[] = { 0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 0.9f };
        for (int i = 0; i < 6; ++i) {
            myOptions.SetFloat("AI", 4 + i, steer[i]);
            myOptions.SetFloat("AI", 10 + i, replan[i]);
        }
        myOptions.SetFloat("AI", 1, 0.25f);
        myOptions.SetFloat("AiAdjustment", 1, 2.0f);
        myOptions.SetFloat("AiAdjustment", 2, 0.5f);
    }

    WorldTests::OptionScope myOptions;
};

TEST_F(GubBrainTest, TheRatesFollowTheDifficultyAndTheAdventuresProgressUnlessFixed)
{
    SetRates(-1.0f, -1.0f);
    struct Case {
        AiGame myGame;
        float myProgress;
        float mySteer;
        float myReplan;
    };
    const Case cases[] = {
        // Story mode, first level, easy: the start rates.
        { { 0, 0, 0, 0 }, 0.0f, 0.5f * 0.2f, 2.0f * 0.1f },
        // Story mode, the 24th level, hard: the end rates.
        { { 0, 0, 23, 2 }, 1.0f, 0.5f * 1.2f, 2.0f * 0.9f },
        // The adventure for several players: option 1 as progress for re-planning; the steering
        // still by level. Difficulties past 2 count as hard.
        { { 1, 0, 23, 1 }, 0.25f, 0.5f * 1.0f, 2.0f * (0.2f * 0.75f + 0.7f * 0.25f) },
        { { 1, 1, 0, 5 }, 0.0f, 0.5f * 0.6f, 2.0f * 0.3f },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GubBrain::Progress(c.myGame), c.myProgress, 1e-6f);
        EXPECT_NEAR(GubBrain::SteerRate(c.myGame), c.mySteer, 1e-6f);
        EXPECT_NEAR(GubBrain::ReplanRate(c.myGame), c.myReplan, 1e-6f);
    }
    SetRates(0.0f, 0.75f);
    EXPECT_EQ(GubBrain::SteerRate({}), 0.0f);
    EXPECT_EQ(GubBrain::ReplanRate({}), 0.75f);
}

TEST_F(GubBrainTest, AFixedSteeringRateOfZeroCoastsEveryTick)
{
    float steer = 0.25f;
    float replan = 0.25f;
    for (int tick = 0; tick < 10; ++tick)
        EXPECT_EQ(GubBrain::Advance(steer, replan, 0.0f, 1.0f), GubBrain::Tick::COAST);
    EXPECT_EQ(replan, 0.25f);
}

TEST_F(GubBrainTest, QuarterRatesPlanOnlyWhenBothClocksPassAWholeNumber)
{
    // Steering every second tick, re-planning on every second steering tick.
    float steer = 0.0f;
    float replan = 0.0f;
    const GubBrain::Tick expected[] = { GubBrain::Tick::COAST, GubBrain::Tick::KEEP_DIRECTION, GubBrain::Tick::COAST, GubBrain::Tick::PLAN };
    for (const GubBrain::Tick tick : expected)
        EXPECT_EQ(GubBrain::Advance(steer, replan, 0.5f, 0.5f), tick);
}

class ConsiderTargetTest : public ::testing::Test {
protected:
    ConsiderTargetTest()
    {
        Link& direct = myRoutes.At(LinkKey { A, B });
        direct.myConnected = true;
        direct.myExitPoint = Vector(10.0f, 0.0f, 0.0f);
        direct.myConnectionPoint = Vector(20.0f, 0.0f, 0.0f);
        // C only through B.
        Link& far = myRoutes.At(LinkKey { A, C });
        far.myRoutes.push_back(Route { { A, B, C } });
        myPlanner.myRoutes = &myRoutes;
        myPlanner.myOwnRegion = A;
    }

    RouteGraph myRoutes;
    AiPlanner myPlanner;
    AiBest myBest;
};

TEST_F(ConsiderTargetTest, EachGoalIsScoredByItsRouteOverItsWeight)
{
    struct Case {
        float myWeight;
        Vector myTarget;
        RegionKey myRegion;
        bool myAimAtExit;
        float myScore;
        Vector myPoint;
        RegionKey myBestRegion;
        uint8_t myOnRoute;
    };
    const Case cases[] = {
        // No region known: a straight line; the best region stays as it was.
        { 2.0f, { 30.0f, 40.0f, 0.0f }, NO_REGION, false, 25.0f, { 30.0f, 40.0f, 0.0f }, NO_REGION, 0 },
        // The same region: a straight line, and the region is the goal's.
        { 1.0f, { 0.0f, 5.0f, 0.0f }, A, false, 5.0f, { 0.0f, 5.0f, 0.0f }, A, 0 },
        // A linked region: through its waypoint.
        { 1.0f, { 20.0f, 10.0f, 0.0f }, B, false, 30.0f, { 20.0f, 0.0f, 0.0f }, B, 1 },
        // Aiming at the exit while away from the waypoint.
        { 1.0f, { 20.0f, 10.0f, 0.0f }, B, true, 30.0f, { 10.0f, 0.0f, 0.0f }, B, 1 },
        // A region reached only through another: the first step's waypoint and region.
        { 2.0f, { 20.0f, 30.0f, 0.0f }, C, false, 25.0f, { 20.0f, 0.0f, 0.0f }, B, 1 },
    };
    for (const Case& c : cases) {
        AiBest best;
        myPlanner.myAimAtExit = c.myAimAtExit;
        myPlanner.myOnRoute = 7;
        myPlanner.ConsiderTarget(c.myWeight, c.myTarget, c.myRegion, best);
        EXPECT_NEAR(best.myScore, c.myScore, 1e-4f);
        EXPECT_EQ(best.myPoint, c.myPoint);
        EXPECT_EQ(best.myRegion, c.myBestRegion);
        EXPECT_EQ(myPlanner.myOnRoute, c.myOnRoute);
    }
}

TEST_F(ConsiderTargetTest, OnlyAStrictlySmallerScoreWinsAndNoWeightOrNoRouteIsSkipped)
{
    myPlanner.ConsiderTarget(1.0f, Vector(3.0f, 4.0f, 0.0f), A, myBest);
    // The same score from another goal: the first stays.
    myPlanner.ConsiderTarget(1.0f, Vector(-4.0f, 3.0f, 0.0f), A, myBest);
    EXPECT_EQ(myBest.myPoint, Vector(3.0f, 4.0f, 0.0f));
    for (const float weight : { 0.0f, -1.0f })
        myPlanner.ConsiderTarget(weight, Vector(1.0f, 0.0f, 0.0f), A, myBest);
    // A region without a route-table entry from here.
    myPlanner.ConsiderTarget(100.0f, Vector(1.0f, 0.0f, 0.0f), RegionKey { 5, 5 }, myBest);
    EXPECT_EQ(myBest.myPoint, Vector(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(myBest.myScore, 5.0f);
}

TEST(GubBrainSidestep, AGhostOnTheWaySendsThePlayerAtRightAnglesUnlessItStandsOnItsGoal)
{
    const Vector position(0.0f, 0.0f, 0.0f);
    struct Case {
        Vector myGoal;
        Vector myGhost;
        bool mySidesteps;
        Vector myPoint;
    };
    const Case cases[] = {
        // Ahead on the ray: reach 10 to the right of +x, i.e. towards -y.
        { { 100.0f, 0.0f, 0.0f }, { 5.0f, 1.0f, 0.0f }, true, { 0.0f, -10.0f, 0.0f } },
        // Behind the player: the nearest point of the ray is the player itself.
        { { 100.0f, 0.0f, 0.0f }, { -5.0f, 0.0f, 0.0f }, false, { 100.0f, 0.0f, 0.0f } },
        // Beyond reach.
        { { 100.0f, 0.0f, 0.0f }, { 5.0f, 11.0f, 0.0f }, false, { 100.0f, 0.0f, 0.0f } },
        // Standing on the goal.
        { { 0.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f }, false, { 0.0f, 0.0f, 0.0f } },
    };
    for (const Case& c : cases) {
        AiBest best;
        best.myPoint = c.myGoal;
        EXPECT_EQ(GubBrain::Sidestep(position, c.myGhost, 10.0f, 3.0f, best), c.mySidesteps);
        EXPECT_NEAR(best.myPoint.x, c.myPoint.x, 1e-4f);
        EXPECT_NEAR(best.myPoint.y, c.myPoint.y, 1e-4f);
    }
}

TEST(GubBrainStuck, TheTimerRunsWhileThePlayerStaysNearItsReference)
{
    double since = GubBrain::STUCK_TIMER_OFF;
    Vector reference(0.0f, 0.0f, 0.0f);
    GubBrain::UpdateStuckTimer(Vector(1.0f, 0.0f, 0.0f), 2.0f, 10.0, since, reference);
    EXPECT_EQ(since, 10.0);
    // Still near: the timer keeps its start.
    GubBrain::UpdateStuckTimer(Vector(1.5f, 0.0f, 0.0f), 2.0f, 11.0, since, reference);
    EXPECT_EQ(since, 10.0);
    GubBrain::UpdateStuckTimer(Vector(3.0f, 0.0f, 0.0f), 2.0f, 12.0, since, reference);
    EXPECT_EQ(since, GubBrain::STUCK_TIMER_OFF);
    EXPECT_EQ(reference, Vector(3.0f, 0.0f, 0.0f));
}

TEST(GubBrainStuck, AStuckPlayerWigglesThenCutsTheLinkToAKnownRegionOnly)
{
    struct Case {
        double myNow;
        double mySince;
        bool myRegionKnown;
        GubBrain::Unstick myExpected;
    };
    // Stuck after 2 s.
    const Case cases[] = {
        { 20.0, GubBrain::STUCK_TIMER_OFF, true, GubBrain::Unstick::NONE },
        { 12.0, 10.0, true, GubBrain::Unstick::NONE },
        { 12.5, 10.0, true, GubBrain::Unstick::WIGGLE },
        { 14.0, 10.0, true, GubBrain::Unstick::WIGGLE },
        { 14.5, 10.0, true, GubBrain::Unstick::SEVER },
        { 14.5, 10.0, false, GubBrain::Unstick::NONE },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GubBrain::ChooseUnstick(c.myNow, c.mySince, 2.0f, c.myRegionKnown), c.myExpected) << c.myNow << " " << c.myRegionKnown;
}

} // namespace
} // namespace ActorsTests
