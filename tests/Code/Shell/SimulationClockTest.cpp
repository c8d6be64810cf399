// The application object's clocks: fixed steps, the real clock, the pause and the offset.
#include "tests/Code/Shell/ShellFixture.h"

#include <cmath>
#include "Code/Shell/Simulation.h"
#include "Technology/Code/Base/Os/Timer.h"

namespace {

using ShellFixture::FakeGame;
using ShellFixture::Options;

TEST(SimulationClock, AtRateSixtyTheFrameClockStartsOneStepInAndStepsExactlyPerTick)
{
    const Options options;
    options.SetFrameRate(60);
    Simulation simulation;
    simulation.StartFrameClock();
    EXPECT_EQ(simulation.GetFrameTime(), 1.0 / 60);
    double expected = 1.0 / 60;
    for (int tick = 0; tick < 120; ++tick) {
        simulation.Tick();
        expected += 1.0 / 60;
        ASSERT_EQ(simulation.GetFrameTime(), expected) << "tick " << tick;
    }
    // The game clock is the frame clock less the offset.
    simulation.AddTimeOffset(0.5);
    EXPECT_EQ(simulation.GetGameTime(), expected - 0.5);
}

// Rates below 1 follow the real clock; 0 (which has no step) too, and never becomes infinite.
TEST(SimulationClock, RatesOfZeroAndBelowFollowTheRealClock)
{
    for (const int rate : {-1, 0}) {
        const Options options;
        options.SetFrameRate(rate);
        const Timer before;
        Simulation simulation;
        simulation.StartFrameClock();
        simulation.Tick();
        simulation.Tick();
        const double frame = simulation.GetFrameTime();
        const double game = simulation.GetGameTime();
        EXPECT_TRUE(std::isfinite(frame)) << rate;
        EXPECT_GE(game, frame) << rate;
        EXPECT_LE(game, before.Elapsed()) << rate;
        // It moves on without ticks.
        while (simulation.GetFrameTime() == frame) {
        }
        EXPECT_GT(simulation.GetFrameTime(), frame) << rate;
    }
}

TEST(SimulationClock, WhileTheGameIsPausedTheGameClockStandsAtThePauseTime)
{
    const Options options;
    options.SetFrameRate(60);
    Simulation simulation;
    simulation.StartFrameClock();
    auto game = std::make_unique<FakeGame>();
    FakeGame& fake = *game;
    simulation.SetGame(std::move(game));
    fake.myPaused = true;
    fake.myPausedAt = 7.25;
    simulation.AddTimeOffset(2.0);
    for (int tick = 0; tick < 3; ++tick) {
        simulation.Tick();
        EXPECT_EQ(simulation.GetGameTime(), 5.25);
    }
    fake.myPaused = false;
    EXPECT_EQ(simulation.GetGameTime(), 4.0 / 60 - 2.0);
    // Each tick ran the game's update and post-update once; nothing was drawn without a display.
    EXPECT_EQ(fake.myUpdates, 3);
    EXPECT_EQ(fake.myPostUpdates, 3);
    EXPECT_EQ(fake.myDraws, 0);
}

TEST(SimulationClock, DeactivationPausesTheLoopAndActivationResumesIt)
{
    const Options options;
    Simulation simulation;
    const struct {
        uint32_t myState;
        bool myPaused;
    } steps[] = {{0, true}, {1, false}, {0, true}, {2, false}, {0, true}, {3, false}};
    for (const auto& step : steps) {
        simulation.OnActivate(step.myState);
        EXPECT_EQ(PausedFlag(), step.myPaused) << step.myState;
    }
}

} // namespace
