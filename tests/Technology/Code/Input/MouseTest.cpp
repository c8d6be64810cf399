// The mouse over injected SDL motion, wheel and button events: movement and button calls,
// swapped buttons, the inverted y, the state history and the buttons down.
#include "Platform/Win32/WinKeyboard.h"
#include "tests/Technology/Code/Input/InputFixture.h"

namespace {

using namespace InputTest;

// Injects SDL mouse events and checks what the mouse makes of them. A motion is split into one
// record for each axis that moved; records for axes, wheel and buttons move the mouse's state and
// history and go to the enabled notifiers as calls. A notifier applies its own settings for
// swapped buttons and inverted y, so its calls and its view of the state can differ from the
// mouse's own. As with the keyboard, a test waits for the log to reach a count before it reads
// anything.
class MouseTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        myMouse = myManager->GetMouse();
        // Failing here skips the test body, so the tests can use myMouse unchecked.
        ASSERT_NE(myMouse, nullptr);
    }

    Input::Mouse* myMouse = nullptr;
};

TEST_F(MouseTest, MotionAndWheelBecomeMovesWithYUpwardWhileInverted)
{
    RecordingMouse notifier(false);
    myMouse->AddNotifier(&notifier);
    InjectMotion(3, 5);
    InjectWheel(1);
    ASSERT_TRUE(notifier.myLog.WaitFor(3));
    // Changed after the wait, so that the first three calls were made with y still inverted.
    notifier.GetSettings().myInvertY = false;
    InjectMotion(0, 5);
    InjectWheel(-2);
    ASSERT_TRUE(notifier.myLog.WaitFor(5));

    // The motion by (3, 5) gives two calls, one for each axis, while (0, 5) gives one, since an
    // axis that did not move makes no record. A wheel step counts 120, so -2 steps give -240.
    const int32_t expected[][3] = {{3, 0, 0}, {0, -5, 0}, {0, 0, 120}, {0, 5, 0}, {0, 0, -240}};
    const std::vector<Call> calls = notifier.myLog.Calls();
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(calls[i].myKind, Call::MOVE) << i;
        EXPECT_EQ(calls[i].myMove[0], expected[i][0]) << i;
        EXPECT_EQ(calls[i].myMove[1], expected[i][1]) << i;
        EXPECT_EQ(calls[i].myMove[2], expected[i][2]) << i;
    }
    const Input::MouseState state = myMouse->GetState();
    EXPECT_EQ(state.myX, 3);
    // The mouse's own state is not inverted: y sums to 5 + 5 = 10, whatever the notifier was told.
    // The wheel sums to 120 - 240 = -120.
    EXPECT_EQ(state.myY, 10);
    EXPECT_EQ(state.myWheel, -120);
}

// SDL counts buttons from 1 and the game from 0, and the middle and right buttons change places:
// SDL's 2 is the middle button and becomes 2, its 3 is the right one and becomes 1.
struct ButtonCase {
    uint8_t mySdl;
    uint32_t myButton;
};

class MouseButtonTest : public MouseTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MouseButtonTest, APressAndReleaseAreButtonCallsAndMoveTheStateBit)
{
    RecordingMouse notifier(false);
    myMouse->AddNotifier(&notifier);
    const uint32_t button = GetParam().myButton;
    InjectButton(GetParam().mySdl, true);
    ASSERT_TRUE(notifier.myLog.WaitFor(1));
    // Read as soon as the call is logged, so the state must hold the button by then.
    EXPECT_EQ(myMouse->GetState().myButtons, 1u << button);
    EXPECT_EQ(myMouse->GetButtonsDown(), 1);
    InjectButton(GetParam().mySdl, false);
    ASSERT_TRUE(notifier.myLog.WaitFor(2));
    EXPECT_EQ(myMouse->GetState().myButtons, 0u);
    EXPECT_EQ(myMouse->GetButtonsDown(), 0);

    const std::vector<Call> calls = notifier.myLog.Calls();
    EXPECT_EQ(calls[0].myKind, Call::DOWN);
    EXPECT_EQ(calls[0].myKey, button);
    EXPECT_EQ(calls[0].myHeld, 0u);
    EXPECT_EQ(calls[1].myKind, Call::UP);
    EXPECT_EQ(calls[1].myKey, button);
}

// The last row has no SDL name: past the first three buttons the number is SDL's less one, so 8
// becomes 7.
INSTANTIATE_TEST_SUITE_P(Buttons, MouseButtonTest,
                         ::testing::Values(ButtonCase{SDL_BUTTON_LEFT, 0}, ButtonCase{SDL_BUTTON_RIGHT, 1},
                                           ButtonCase{SDL_BUTTON_MIDDLE, 2}, ButtonCase{SDL_BUTTON_X1, 3},
                                           ButtonCase{SDL_BUTTON_X2, 4}, ButtonCase{8, 7}));

TEST_F(MouseTest, SwappedButtonsExchangeTheFirstTwoInCallsAndState)
{
    // The notifier takes over the system's setting when it is constructed, so the swap has to
    // surround the constructor. Restoring it right after leaves the system as it was, and the
    // notifier still swaps.
    const bool before = Platform::Win32::SwapMouseButton(true);
    RecordingMouse notifier(false);
    Platform::Win32::SwapMouseButton(before);
    EXPECT_EQ(notifier.GetSettings().mySwapped, 1);
    myMouse->AddNotifier(&notifier);
    InjectButton(SDL_BUTTON_LEFT, true);
    InjectMotion(0, 4);
    ASSERT_TRUE(notifier.myLog.WaitFor(2));
    EXPECT_EQ(notifier.myLog.Calls()[0].myKind, Call::DOWN);
    EXPECT_EQ(notifier.myLog.Calls()[0].myKey, 1u);

    Input::MouseState state;
    ASSERT_TRUE(notifier.GetState(state));
    // The left button is bit 0 in the mouse's state, value 1, and the notifier's view moves it to
    // bit 1, value 2. Its y is inverted as well, so 4 reads as -4.
    EXPECT_EQ(state.myButtons, 2u);
    EXPECT_EQ(state.myY, -4);
    EXPECT_EQ(myMouse->GetState().myButtons, 1u);
    InjectButton(SDL_BUTTON_LEFT, false);
    ASSERT_TRUE(notifier.myLog.WaitFor(3));
    EXPECT_EQ(notifier.myLog.Calls()[2].myKey, 1u);
}

TEST_F(MouseTest, AReleaseOfAButtonNotDownLowersNoCount)
{
    RecordingMouse notifier(false);
    myMouse->AddNotifier(&notifier);
    InjectButton(SDL_BUTTON_LEFT, true);
    // The right button was never pressed. Its release is still a call, but the count stays at 1
    // for the left button.
    InjectButton(SDL_BUTTON_RIGHT, false);
    ASSERT_TRUE(notifier.myLog.WaitFor(2));
    EXPECT_EQ(myMouse->GetButtonsDown(), 1);
    InjectButton(SDL_BUTTON_LEFT, false);
    ASSERT_TRUE(notifier.myLog.WaitFor(3));
    EXPECT_EQ(myMouse->GetButtonsDown(), 0);
}

TEST_F(MouseTest, AHeldButtonRepeatsAtEachPollToNotifiersWantingRepeats)
{
    RecordingMouse repeating(true);
    RecordingMouse plain(false);
    myMouse->AddNotifier(&repeating);
    myMouse->AddNotifier(&plain);
    InjectButton(SDL_BUTTON_RIGHT, true);
    ASSERT_TRUE(repeating.myLog.WaitFor(1));
    myManager->PollAll();
    // Waiting between the two requests keeps them two separate polls with one repeat each.
    ASSERT_TRUE(repeating.myLog.WaitFor(2));
    myManager->PollAll();
    ASSERT_TRUE(repeating.myLog.WaitFor(3));
    InjectButton(SDL_BUTTON_RIGHT, false);
    ASSERT_TRUE(plain.myLog.WaitFor(2));
    const std::vector<Call> calls = repeating.myLog.Calls();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].myKind, Call::DOWN);
        EXPECT_EQ(calls[i].myKey, 1u);
    }
    // Two polls may fall in the same millisecond, so equal held times are accepted.
    EXPECT_LE(calls[1].myHeld, calls[2].myHeld);
    EXPECT_EQ(plain.myLog.Calls()[1].myKind, Call::UP);
    ASSERT_TRUE(repeating.myLog.WaitFor(4));
    EXPECT_EQ(repeating.myLog.Calls()[3].myKind, Call::UP);
    EXPECT_EQ(plain.myLog.Count(), 2u);
}

TEST_F(MouseTest, AButtonHeldAcrossAnUnacquireIsUpAndItsLateReleaseLowersNoCount)
{
    RecordingMouse notifier(false);
    myMouse->AddNotifier(&notifier);
    InjectButton(SDL_BUTTON_LEFT, true);
    ASSERT_TRUE(notifier.myLog.WaitFor(1));
    myManager->UnacquireAll();
    EXPECT_EQ(myMouse->GetButtonsDown(), 0);
    EXPECT_EQ(myMouse->GetState().myButtons, 0u);
    myManager->AcquireAll();
    InjectButton(SDL_BUTTON_LEFT, false);
    InjectButton(SDL_BUTTON_RIGHT, true);
    // The late release reaches the notifiers too: the press is the third call.
    ASSERT_TRUE(notifier.myLog.WaitFor(3));
    // The count is 1 because the late release took nothing away; had it done so, the press of the
    // right button would leave 0. The state bit of value 2 is the right button.
    EXPECT_EQ(myMouse->GetButtonsDown(), 1);
    EXPECT_EQ(myMouse->GetState().myButtons, 2u);
}

TEST_F(MouseTest, EveryRecordOfABurstFromOnePumpReachesTheNotifiers)
{
    RecordingMouse notifier(false);
    myMouse->AddNotifier(&notifier);
    // Five motions of two axes each and a press: eleven records, more than one read takes.
    for (int i = 1; i <= 5; ++i) {
        // The events are queued directly and pumped together once after the loop, so the mouse
        // gets them in one burst. The sizes differ from motion to motion, which would show a lost
        // or reordered record.
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.xrel = i;
        motion.motion.yrel = -i;
        ASSERT_EQ(SDL_PushEvent(&motion), 1);
    }
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    Platform::DInput8::PumpEvents();
    ASSERT_TRUE(notifier.myLog.WaitFor(11)) << notifier.myLog.Count();
    const std::vector<Call> calls = notifier.myLog.Calls();
    for (int i = 0; i < 5; ++i) {
        // A motion gives its x call first and its y call next, so motion i fills calls 2i and 2i +
        // 1. The y pushed was negative and comes out positive: the third motion, (3, -3), reads 3
        // in both.
        EXPECT_EQ(calls[2 * i].myMove[0], i + 1) << i;
        // y counts upward while inverted.
        EXPECT_EQ(calls[2 * i + 1].myMove[1], i + 1) << i;
    }
    // Ten axis calls come before it, so the press is the eleventh.
    EXPECT_EQ(calls[10].myKind, Call::DOWN);
    EXPECT_EQ(calls[10].myKey, 0u);
}

TEST_F(MouseTest, TheHistoryKeepsTwoHundredAndOneStatesNewestFirst)
{
    RecordingMouse notifier(false);
    myMouse->AddNotifier(&notifier);
    for (int i = 1; i <= 202; ++i) {
        InjectMotion(1, 0);
        ASSERT_TRUE(notifier.myLog.WaitFor(static_cast<size_t>(i)));
    }
    // Starts with two entries to show that GetHistory replaces what the list holds: appending
    // would give 203.
    Input::MouseHistory history{Input::MouseState{}, Input::MouseState{}};
    myMouse->GetHistory(history);
    ASSERT_EQ(history.size(), 201u);
    // The 202nd record took the place of the state the first made: the oldest left sums 2.
    EXPECT_EQ(history.front().myX, 202);
    EXPECT_EQ(history.back().myX, 2);
    Input::MouseHistory seen;
    ASSERT_TRUE(notifier.GetHistory(seen));
    // The motions never touch y or a button, so the notifier's inversion and swapping change
    // nothing and both histories must agree.
    EXPECT_EQ(seen, history);
}

TEST_F(MouseTest, ADetachedNotifierHasNoStateAndADisabledOneNoCalls)
{
    RecordingMouse detached(false);
    Input::MouseState state;
    Input::MouseHistory history;
    // Without a device these return false, where the keyboard's notifier throws.
    EXPECT_FALSE(detached.GetState(state));
    EXPECT_FALSE(detached.GetHistory(history));

    RecordingMouse disabled(false);
    RecordingMouse witness(false);
    disabled.SetEnabled(false);
    myMouse->AddNotifier(&disabled);
    myMouse->AddNotifier(&witness);
    InjectMotion(2, 0);
    InjectButton(SDL_BUTTON_LEFT, true);
    // The motion has one axis that moved, so it and the press make two calls.
    ASSERT_TRUE(witness.myLog.WaitFor(2));
    EXPECT_EQ(disabled.myLog.Count(), 0u);
    EXPECT_EQ(myMouse->GetState().myX, 2);
    InjectButton(SDL_BUTTON_LEFT, false);
    ASSERT_TRUE(witness.myLog.WaitFor(3));
}

TEST_F(MouseTest, ExclusiveUseChangesAndTheMouseStillReads)
{
    // Exclusive use is how the mouse starts out.
    EXPECT_TRUE(myMouse->IsExclusive());
    myMouse->SetExclusive(false);
    EXPECT_FALSE(myMouse->IsExclusive());
    RecordingMouse notifier(false);
    myMouse->AddNotifier(&notifier);
    InjectMotion(1, 0);
    ASSERT_TRUE(notifier.myLog.WaitFor(1));
}

} // namespace
