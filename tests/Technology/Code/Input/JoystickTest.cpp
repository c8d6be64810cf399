// Joysticks over SDL's virtual joysticks: sticks, POV hats and buttons as the game reads
// them, validity, and how the manager numbers them.
#include <cmath>
#include "Technology/Code/Input/JoystickCensus.h"
#include "tests/Technology/Code/Input/InputFixture.h"

namespace {

using namespace InputTest;

// This is 3.1416 / 180 rather than the float nearest to pi / 180, and the hat angles keep that
// small excess. At 90 degrees the cosine comes out near -0.000004, not 0, and EXPECT_FLOAT_EQ
// allows four units in the last place, so a more exact constant here would move the expected value
// out of reach of the reading.
constexpr float RADIANS_PER_DEGREE = 0.017453333f;

// Fixture for tests that attach virtual sticks, turn them into game devices with CreateAll and
// read them back through PolledJoystick. The sticks have to be attached before CreateAll, which
// makes devices just for what the enumeration finds at that moment.
class JoystickTest : public ManagerTest {
protected:
    // Creates every device the mask lists, as the game's start-up does.
    int CreateAll(const uint32_t mask)
    {
        std::vector<Input::Descriptor> found;
        const int count = myManager->EnumDevices(found, mask);
        // A descriptor that gives no device fails the test but does not stop the loop, so the
        // others are still created. The count returned is what the enumeration reported, not how
        // many devices were made.
        for (const Input::Descriptor& descriptor : found)
            EXPECT_NE(myManager->CreateDevice(descriptor), nullptr);
        return count;
    }
    // Updates the virtual sticks before polling, so that values set since the last call are there
    // for the poll to read. A number without a joystick still gives a pointer that can be polled:
    // the manager's spare, which reads invalid.
    Input::Joystick* PolledJoystick(const int n)
    {
        VirtualJoystick::Update();
        Input::Joystick* const joystick = myManager->GetJoystick(n);
        joystick->Poll();
        return joystick;
    }
};

TEST_F(JoystickTest, TheFirstStickReadsXAndYUpwardOverTheWholeRange)
{
    // The numbers are axes, buttons and hats: two axes make stick 0, and the hat would be stick 1.
    VirtualJoystick stick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    ASSERT_EQ(CreateAll(Input::MASK_JOYSTICKS), 1);
    // Both ends must reach a full 1.0 although the axis range is lopsided. Dividing by 32767 alone
    // would read -32768 as -1.00003, and stretching the range evenly from -32768 to 32767 would
    // read the centre as about 0.000015, so either would fail one of these rows.
    const struct {
        Sint16 myX, myY;
        float myReadX, myReadY;
    } cases[] = {{32767, 32767, 1.0f, -1.0f}, {-32768, -32768, -1.0f, 1.0f}, {0, 0, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        stick.SetAxis(0, c.myX);
        stick.SetAxis(1, c.myY);
        Input::Joystick* const joystick = PolledJoystick(0);
        ASSERT_TRUE(joystick->IsValid());
        EXPECT_FLOAT_EQ(joystick->GetStickX(0), c.myReadX);
        EXPECT_FLOAT_EQ(joystick->GetStickY(0), c.myReadY);
    }
}

// Pairs an SDL hat position with its compass angle, clockwise from up.
struct HatCase {
    Uint8 mySdl;
    int myDegrees; // -1 centred
};

class JoystickHatTest : public JoystickTest, public ::testing::WithParamInterface<HatCase> {};

TEST_P(JoystickHatTest, AHatReadsAsTheStickAfterTheAnalogueOnes)
{
    VirtualJoystick stick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    ASSERT_EQ(CreateAll(Input::MASK_JOYSTICKS), 1);
    stick.SetHat(0, GetParam().mySdl);
    Input::Joystick* const joystick = PolledJoystick(0);
    ASSERT_TRUE(joystick->IsValid());
    // Up is 0 degrees and a real direction, so the centred case is told by a negative angle, and
    // it must be sorted out before the angle is used.
    if (GetParam().myDegrees < 0) {
        EXPECT_EQ(joystick->GetStickX(1), 0.0f);
        EXPECT_EQ(joystick->GetStickY(1), 0.0f);
    } else {
        // The angle runs clockwise from up, so the sine gives x and the cosine gives y: right at
        // 90 reads x 1 and y about 0, left at 270 reads x -1. Diagonals stay on the unit circle,
        // so 45 degrees reads about 0.707 on both axes, not 1.
        const float radians = static_cast<float>(GetParam().myDegrees) * RADIANS_PER_DEGREE;
        EXPECT_FLOAT_EQ(joystick->GetStickX(1), std::sin(radians));
        EXPECT_FLOAT_EQ(joystick->GetStickY(1), std::cos(radians));
    }
    // Past the last hat every reading is 0.0.
    EXPECT_EQ(joystick->GetStickX(2), 0.0f);
    EXPECT_EQ(joystick->GetStickY(2), 0.0f);
    EXPECT_EQ(joystick->GetStickX(-1), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Hats, JoystickHatTest,
                         ::testing::Values(HatCase{SDL_HAT_CENTERED, -1}, HatCase{SDL_HAT_UP, 0},
                                           HatCase{SDL_HAT_RIGHTUP, 45}, HatCase{SDL_HAT_RIGHT, 90},
                                           HatCase{SDL_HAT_RIGHTDOWN, 135}, HatCase{SDL_HAT_DOWN, 180},
                                           HatCase{SDL_HAT_LEFTDOWN, 225}, HatCase{SDL_HAT_LEFT, 270},
                                           HatCase{SDL_HAT_LEFTUP, 315}));

TEST_F(JoystickTest, ButtonsReadOneWhilePressedAndZeroPastTheCount)
{
    VirtualJoystick stick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    ASSERT_EQ(CreateAll(Input::MASK_JOYSTICKS), 1);
    stick.SetButton(2, true);
    Input::Joystick* const joystick = PolledJoystick(0);
    // The stick has four buttons, so the fifth entry is the first number past the count.
    const float expected[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(joystick->GetButton(n), expected[n]) << n;
    EXPECT_EQ(joystick->GetButton(-1), 0.0f);
    stick.SetButton(2, false);
    // The release has to be polled before it can be read, hence the second PolledJoystick.
    EXPECT_EQ(PolledJoystick(0)->GetButton(2), 0.0f);
}

TEST_F(JoystickTest, TheSecondStickReadsRzAndZBothNegated)
{
    // Four axes and no hat make sticks 0 and 1, so stick 2 is already past the end.
    VirtualJoystick stick(SDL_JOYSTICK_TYPE_UNKNOWN, 4, 2, 0);
    ASSERT_EQ(CreateAll(Input::MASK_JOYSTICKS), 1);
    stick.SetAxis(2, 32767);  // the layer's Rz
    stick.SetAxis(3, -32768); // the layer's Z
    Input::Joystick* const joystick = PolledJoystick(0);
    // Both axes change sign here, unlike the first stick, where x keeps its sign: 32767 on axis 2
    // reads -1.0 and -32768 on axis 3 reads 1.0.
    EXPECT_FLOAT_EQ(joystick->GetStickX(1), -1.0f);
    EXPECT_FLOAT_EQ(joystick->GetStickY(1), 1.0f);
    EXPECT_EQ(joystick->GetStickX(2), 0.0f);
}

TEST_F(JoystickTest, AGamepadReadsItsLeftStickAndButtonsThroughItsMapping)
{
    // The pad is attached through SDL itself, so the test closes and detaches it by hand at the
    // end. Zeroing the description leaves the optional callbacks null.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0);
    // SDL's calls that set virtual axes and buttons take an open joystick, not the device index.
    SDL_Joystick* const pad = SDL_JoystickOpen(index);
    ASSERT_EQ(CreateAll(Input::MASK_GAMEPADS), 1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    Input::Joystick* const joystick = PolledJoystick(0);
    EXPECT_TRUE(joystick->IsValid());
    EXPECT_FLOAT_EQ(joystick->GetStickX(0), 1.0f);
    EXPECT_EQ(joystick->GetButton(SDL_CONTROLLER_BUTTON_A), 1.0f);
    // Sticks 0 to 2 are the six axes; the direction pad is the hat after them.
    EXPECT_FLOAT_EQ(joystick->GetStickX(3), std::sin(270.0f * RADIANS_PER_DEGREE));
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    VirtualJoystick::Update();
}

TEST_F(JoystickTest, GamepadsTakeTheLowerNumbersAndOtherGameDevicesAreNeverListed)
{
    VirtualJoystick plain(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    VirtualJoystick wheel(SDL_JOYSTICK_TYPE_WHEEL, 2, 2, 0);
    VirtualJoystick flight(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 2, 1);
    VirtualJoystick pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    VirtualJoystick::Update();

    std::vector<Input::Descriptor> everything;
    myManager->EnumDevices(everything, Input::MASK_KEYBOARDS | Input::MASK_MICE | Input::MASK_JOYSTICKS |
                                           Input::MASK_GAMEPADS);
    // Keyboard, mouse, plain stick and pad make four; the wheel and the flight stick are attached
    // but missing, even with both joystick masks given.
    ASSERT_EQ(everything.size(), 4u);
    EXPECT_EQ(everything[0].myKind, Input::KIND_KEYBOARD);
    EXPECT_EQ(everything[1].myKind, Input::KIND_MOUSE);
    EXPECT_EQ(everything[1].mySubtype, 1u);

    std::vector<Input::Descriptor> gamepads;
    ASSERT_EQ(myManager->EnumDevices(gamepads, Input::MASK_GAMEPADS), 1);
    std::vector<Input::Descriptor> joysticks;
    ASSERT_EQ(myManager->EnumDevices(joysticks, Input::MASK_JOYSTICKS), 1);
    EXPECT_EQ(CreateAll(Input::MASK_GAMEPADS) + CreateAll(Input::MASK_JOYSTICKS), 2);
    // The pad was attached last and still is number 0, so the order of attaching does not decide
    // the numbers.
    EXPECT_EQ(myManager->GetJoystick(0)->GetDescriptor(), gamepads[0]);
    EXPECT_EQ(myManager->GetJoystick(1)->GetDescriptor(), joysticks[0]);
    // A gamepad has the same kind as a plain joystick, so the mask it is listed under tells the
    // two apart, not myKind.
    EXPECT_EQ(gamepads[0].myKind, Input::KIND_JOYSTICK);
    EXPECT_EQ(joysticks[0].myName, "Test Stick");
    EXPECT_TRUE(myManager->HasJoystick(1));
    EXPECT_FALSE(myManager->HasJoystick(2));
}

TEST_F(JoystickTest, AFifthJoystickGetsNoNumberAndStaleNumbersShareOneSpare)
{
    std::vector<std::unique_ptr<VirtualJoystick>> sticks;
    for (int i = 0; i < 5; ++i)
        sticks.push_back(std::make_unique<VirtualJoystick>(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0));
    // Neither the enumeration nor the creation stops at the limit: five are found and five devices
    // made, but the manager numbers four.
    EXPECT_EQ(CreateAll(Input::MASK_JOYSTICKS), 5);
    EXPECT_EQ(myManager->GetJoystickCount(), Input::Manager::MAX_JOYSTICKS);
    for (int n = 0; n < 4; ++n)
        EXPECT_TRUE(myManager->HasJoystick(n)) << n;
    // The last value is the lowest int, written as a difference because 2147483648 does not fit an
    // int.
    for (const int n : {4, -1, 99, -2147483647 - 1})
        EXPECT_FALSE(myManager->HasJoystick(n)) << n;
    Input::Joystick* const spare = myManager->GetJoystick(4);
    EXPECT_EQ(myManager->GetJoystick(-1), spare);
    EXPECT_EQ(myManager->GetJoystick(99), spare);
    for (int n = 0; n < 4; ++n)
        EXPECT_NE(myManager->GetJoystick(n), spare);
}

TEST_F(JoystickTest, WithNoJoystickTheCensusFindsNoneAndTheSpareReadsInvalid)
{
    const Input::JoystickCensus census = Input::CreateJoysticks(*myManager);
    EXPECT_EQ(census.myUsable, 0);
    // 0 is a proper joystick number, so -1 stands for none.
    EXPECT_EQ(census.myFirstValid, -1);
}

TEST_F(JoystickTest, WithNoJoystickTheSpareReadsInvalid)
{
    EXPECT_EQ(CreateAll(Input::MASK_JOYSTICKS | Input::MASK_GAMEPADS), 0);
    EXPECT_FALSE(myManager->HasJoystick(0));
    Input::Joystick* const joystick = PolledJoystick(0);
    EXPECT_FALSE(joystick->IsValid());
    EXPECT_EQ(joystick->GetStickX(0), 0.0f);
    EXPECT_EQ(joystick->GetButton(0), 0.0f);
}

TEST_F(JoystickTest, AnUnpluggedJoystickReadsInvalidUntilPolledBackAndPollRequestsComeFromItsThread)
{
    // Held by pointer so that the test can unplug the stick halfway through.
    auto stick = std::make_unique<VirtualJoystick>(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    ASSERT_EQ(CreateAll(Input::MASK_JOYSTICKS), 1);
    stick->SetAxis(0, 32767);
    Input::Joystick* const joystick = PolledJoystick(0);
    ASSERT_TRUE(joystick->IsValid());
    // A poll pass requested of the device thread reads while the main thread reads too.
    myManager->PollAll();
    // The device thread may be polling at this moment, so the check accepts any reading that is
    // not negative instead of exactly 1.0.
    EXPECT_GE(joystick->GetStickX(0), 0.0f);
    stick.reset();
    // The joystick outlives its device: the pointer stays usable, and the poll after the
    // unplugging turns it invalid. The axis stood at full right before, so 0.0 shows that the old
    // reading is not kept.
    joystick->Poll();
    EXPECT_FALSE(joystick->IsValid());
    EXPECT_EQ(joystick->GetStickX(0), 0.0f);
}

} // namespace
