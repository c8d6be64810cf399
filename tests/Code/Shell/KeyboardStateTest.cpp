// The key table's states and the shared repeat gate of gated presses.
#include "tests/Code/Shell/ShellFixture.h"

#include "Code/Shell/Simulation.h"
#include "Platform/Win32/WinKeyboard.h"

namespace {

using ShellFixture::Options;

TEST(KeyboardState, StatesComeFromTheDownAndToggledBits)
{
    const Options options;
    uint8_t* const table = KeyboardState::GetTable();
    const struct {
        uint8_t myBits;
        int32_t myState;
        bool myPressed;
    } cases[] = {
        {0x00, KeyboardState::STATE_UP, false},
        {0x80, KeyboardState::STATE_DOWN, true},
        {0x81, KeyboardState::STATE_DOWN, true},
        {0x01, KeyboardState::STATE_TOGGLED, false}, // Caps Lock on and not held
        {0x7E, KeyboardState::STATE_UP, false},
    };
    for (const auto& c : cases) {
        table['K'] = c.myBits;
        int32_t state = 0;
        KeyboardState::GetKeyState(0, 'K', state);
        EXPECT_EQ(state, c.myState) << int{c.myBits};
        EXPECT_EQ(IsKeyPressed('K', false), c.myPressed) << int{c.myBits};
    }
    // Another device leaves the caller's state as it was.
    int32_t state = 42;
    KeyboardState::GetKeyState(1, 'K', state);
    EXPECT_EQ(state, 42);
}

// The gate reads the process's frame clock; the ticks that step it refresh the table from the
// window system, so the test's keys are put back after each.
void TickHolding(Simulation& simulation, const std::initializer_list<uint8_t> keys)
{
    simulation.Tick();
    for (const uint8_t key : keys)
        KeyboardState::GetTable()[key] = 0x80;
}

TEST(KeyboardState, TheGateIsStrictAndSharedByAllKeys)
{
    const Options options;
    options.SetFrameRate(64); // steps of 1/64 s, exact in binary
    Simulation& simulation = TheSimulation();
    simulation.StartFrameClock();
    KeyboardState::GateStamp() = 0.0;
    TickHolding(simulation, {'A', 'B'});
    ASSERT_EQ(simulation.GetFrameTime(), 2.0 / 64);
    EXPECT_FALSE(IsKeyPressed('A', true)) << "2/64 s is not past the gate";
    for (int step = 2; step < 13; ++step)
        TickHolding(simulation, {'A', 'B'});
    ASSERT_EQ(simulation.GetFrameTime(), 13.0 / 64); // 0.203125
    EXPECT_TRUE(IsKeyPressed('A', true));
    EXPECT_FALSE(IsKeyPressed('B', true)) << "a second gated key in the same tick";
    EXPECT_TRUE(IsKeyPressed('B', false)) << "ungated reads pass";
    EXPECT_EQ(KeyboardState::GateStamp(), 13.0 / 64);
    // A key held across ticks passes the gate again only once more than 0.2 s went by.
    int passes = 0;
    for (int step = 0; step < 26; ++step) {
        TickHolding(simulation, {'A'});
        passes += IsKeyPressed('A', true) ? 1 : 0;
    }
    EXPECT_EQ(passes, 2) << "at 26/64 and 39/64 s";
}

TEST(KeyboardState, APressExactlyAtTheGateIsRefused)
{
    const Options options;
    options.SetFrameRate(5); // the clock starts one step, 0.2 s, in
    TheSimulation().StartFrameClock();
    KeyboardState::GetTable()['A'] = 0x80;
    KeyboardState::GateStamp() = 0.0;
    EXPECT_FALSE(IsKeyPressed('A', true));
    EXPECT_EQ(KeyboardState::GateStamp(), 0.0);
    KeyboardState::GateStamp() = -0.0001;
    EXPECT_TRUE(IsKeyPressed('A', true));
    EXPECT_EQ(KeyboardState::GateStamp(), 0.2);
}

} // namespace
