// The game camera: the mode keys, the forced fixed mode, the framings, the offset, chase and shake
// modes, the debug flight, the options written back and the projection handed to the display.
#include "Code/World/Camera.h"

#include "Code/Preferences/Preferences.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/ArenaServices.h"
#include "Code/World/Entity.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/PhysicsConsts.h"
#include "Technology/Code/Vandrel/Display.h"
#include "tests/Code/World/CameraFakes.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Code/World/WorldFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>

namespace {

using WorldTests::CameraHost;
using WorldTests::ExpectNear;
using WorldTests::OptionScope;

// Registry positions of the "Camera" options: a Vector takes three.
constexpr int POSITION = 1;
constexpr int ORIENTATION = 4;
// The orientation takes four places, with the vector part at 4 to 6 and w after it, so it is
// written and read in two pieces.
constexpr int ORIENTATION_W = 7;
constexpr int FIELD_OF_VIEW = 8;
constexpr int FLIGHT = 9;
constexpr int FAR_PLANE = 10;
constexpr int NEAR_PLANE = 11;
constexpr int OFFSET = 16;
constexpr int MODE = 19;
constexpr int FIXED_FAR_PLANE = 20;
constexpr int FIXED_NEAR_PLANE = 21;
constexpr int HEIGHT_WEIGHT = 22;
constexpr int MARGIN = 23;
constexpr int DEPTH_SCALE = 24;
constexpr int NEAR_HEIGHT = 25;
constexpr int FAR_HEIGHT = 26;
constexpr int SMOOTHING = 27;
constexpr int FOLLOW_BOX = 28;
constexpr int GROUND_X = 29;
constexpr int GROUND_PERSPECTIVE = 30;
constexpr int VIEW_PERSPECTIVE = 31;
constexpr int VIEW_OFFSET = 32;

constexpr float PI = std::numbers::pi_v<float>;
// The sine and cosine of 45 degrees: the half-angle values of a quarter turn, as in
// Quaternion(HALF, 0, 0, HALF).
const float HALF = std::sqrt(0.5f);

Option& CameraOption(const int position)
{
    const Preferences& registry = Preferences::Instance();
    // Positions count from 1 while the block's index is that of its first option, hence the - 1:
    // position 1 is the index itself.
    return *registry.Get(registry.FindBlock("Camera") + position - 1);
}

Vector ReadVector(const int position)
{
    return Vector(CameraOption(position).GetFloat(), CameraOption(position + 1).GetFloat(), CameraOption(position + 2).GetFloat());
}

// The camera takes its pose and settings from the global options and writes its pose back there.
// The fixture therefore sets known options for each test, builds a camera with Fresh(), and reads
// the result of an update from the position option.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetVector(POSITION, BASE);
        SetVector(ORIENTATION, Vector::ZERO);
        myOptions.SetFloat("Camera", ORIENTATION_W, 1.0f);
        myOptions.SetFloat("Camera", FIELD_OF_VIEW, 1.0f);
        myOptions.SetBool("Camera", FLIGHT, false);
        SetVector(OFFSET, Vector::ZERO);
        myOptions.SetInt("Camera", MODE, CameraMode::FIXED);
        // A view plane without perspective: u = x / 900, v = y / 900.
        myOptions.SetFloat("Camera", HEIGHT_WEIGHT, 0.0f);
        myOptions.SetFloat("Camera", DEPTH_SCALE, 1.0f);
        myOptions.SetFloat("Camera", VIEW_PERSPECTIVE, 1.0f);
        myOptions.SetFloat("Camera", VIEW_OFFSET, 0.0f);
        myOptions.SetFloat("Camera", GROUND_X, 1.0f);
        myOptions.SetFloat("Camera", GROUND_PERSPECTIVE, 1.0f);
        // Equal near and far heights keep the height factor at 40 wherever the ground point lies,
        // which gives the 40 x (1 - k) of the framing tests.
        myOptions.SetFloat("Camera", NEAR_HEIGHT, 40.0f);
        myOptions.SetFloat("Camera", FAR_HEIGHT, 40.0f);
        myOptions.SetFloat("Camera", MARGIN, 1.5f);
        // With a smoothing of 1 a single update reaches the goal. Tests that check the gradual
        // approach set 0.5 themselves.
        myOptions.SetFloat("Camera", SMOOTHING, 1.0f);
        myOptions.SetFloat("Camera", FOLLOW_BOX, 0.1f);
        // The body radius, the r = 12 / 900 of the framing tests.
        myOptions.SetFloat("PhysicsConsts_Sizes", 2, 12.0f);
        LevelSize = Vector(900, 900, 40);
    }
    void TearDown() override { LevelSize = myLevelSize; }

    void SetVector(const int position, const Vector& v)
    {
        myOptions.SetFloat("Camera", position, v.x);
        myOptions.SetFloat("Camera", position + 1, v.y);
        myOptions.SetFloat("Camera", position + 2, v.z);
    }
    void SetOrientation(const Quaternion& q)
    {
        SetVector(ORIENTATION, Vector(q.x, q.y, q.z));
        myOptions.SetFloat("Camera", ORIENTATION_W, q.w);
    }
    // A camera in the fixed mode that captures myStart and myStartOrientation, whatever earlier
    // cameras wrote.
    std::unique_ptr<Camera> Fresh(ICameraHost& host)
    {
        SetCameraMode(CameraMode::FIXED);
        SetVector(POSITION, myStart);
        SetOrientation(myStartOrientation);
        return std::make_unique<Camera>(&host);
    }
    // The position one update leaves in the given mode.
    Vector UpdateIn(Camera& camera, const int32_t mode)
    {
        // The mode is set after the camera was built, because Fresh() leaves it at fixed.
        SetCameraMode(mode);
        camera.Update();
        return ReadVector(POSITION);
    }

    const Vector BASE { 1.0f, 2.0f, -30.0f };
    // Starts as a copy of BASE, so BASE has to be declared above it: members are initialised in
    // the order of their declaration.
    Vector myStart = BASE;
    Quaternion myStartOrientation;
    OptionScope myOptions;
    CameraHost myHost;
    // Taken when the fixture is constructed, before SetUp() changes the global, so TearDown() can
    // put the old size back.
    Vector myLevelSize = LevelSize;
};

TEST_F(CameraTest, TheModeKeys)
{
    struct Case {
        const char* myName;
        uint8_t myKey;
        int32_t myHumans;
        int32_t myModeBefore;
        int32_t myMode;
        int32_t mySaved;
        int32_t myTarget;
    };
    // The local player is in slot 2; the game's targets start at -1.
    for (const Case& c : { Case { "F1", 112, 1, 2, 0, 0, -1 }, Case { "F2", 113, 1, 0, 1, 1, 2 },
             Case { "F3", 114, 1, 0, 2, 2, -1 }, Case { "F2, two humans", 113, 2, 2, 2, -99, -1 },
             Case { "F2, two humans, following", 113, 2, 1, 1, -99, 2 }, Case { "no key", 0, 1, 1, 1, -99, -1 } }) {
        // Each case needs a new host, since the camera writes the saved mode and the target into
        // it and both must start from -99 and -1.
        CameraHost host;
        host.myHumans = c.myHumans;
        host.myArena.myLocalSlot = 2;
        if (c.myKey)
            host.myKeys.insert(c.myKey);
        const auto camera = Fresh(host);
        // Set after Fresh(), which would otherwise overwrite it with the fixed mode.
        SetCameraMode(c.myModeBefore);
        camera->Update();
        EXPECT_EQ(GetCameraMode(), c.myMode) << c.myName;
        // With two humans F2 neither changes the mode nor saves it, so -99 remains.
        EXPECT_EQ(host.mySaved, c.mySaved) << c.myName;
        // Mode 1 alone does not set the target: without a key it stays at -1. F2 held while the
        // mode is 1 does, even with two humans, where it could not have switched the mode.
        EXPECT_EQ(host.myTarget, c.myTarget) << c.myName;
    }
}

TEST_F(CameraTest, SoftwareRenderingAndTheSpecialHeadToHeadLevelsHoldTheFixedPose)
{
    struct Case {
        bool mySoftware;
        bool mySpecial;
        int32_t myMode;
    };
    // A point away from the camera, so that a chase that is allowed to run must move it. That
    // makes an unchanged position proof of the forced fixed mode.
    myHost.myPoint = Vector(100, 0, 0);
    for (const Case& c : { Case { true, false, 0 }, Case { false, true, 0 }, Case { false, false, 10 } }) {
        const WorldTests::SetupScope setup(c.mySoftware ? "{\n\tHardware false\n}\n" : "{\n\tHardware true\n}\n");
        myHost.mySpecial = c.mySpecial;
        const auto camera = Fresh(myHost);
        const Vector position = UpdateIn(*camera, CameraMode::CHASE);
        EXPECT_EQ(GetCameraMode(), c.myMode) << c.mySoftware << c.mySpecial;
        // Compares two truths: the position is still BASE exactly when the mode was forced to 0.
        EXPECT_EQ(position == BASE, c.myMode == 0) << c.mySoftware << c.mySpecial;
    }
}

TEST_F(CameraTest, WithNothingToFrameAMarginOfOneOrMoreGoesToTheDefaultOffset)
{
    // Turned a quarter about z, the offset (2, 0, 3) lies along (0, 2, 3); smoothing a half.
    myStartOrientation = Quaternion(HALF, 0, 0, HALF);
    SetVector(OFFSET, Vector(2, 0, 3));
    myOptions.SetFloat("Camera", SMOOTHING, 0.5f);
    // A smoothing of a half covers half of this offset in one update, so the camera ends at BASE +
    // (0, 1, 1.5).
    const Vector goal = BASE + Vector(0, 2, 3);
    struct Case {
        int32_t myMode;
        float myMargin;
        Vector myPosition;
    };
    // Below a margin of 1 the whole view plane is framed: its centre, the level's middle, below
    // the camera at the height factor 40 x (1 - 0.5).
    for (const Case& c : { Case { 1, 1.0f, (BASE + goal) * 0.5f }, Case { 2, 1.5f, (BASE + goal) * 0.5f },
             Case { 2, 0.5f, BASE + Vector(0, 0, 10) } }) {
        // This inner scope holds the margin of one case only, on top of the options set for the
        // whole test.
        OptionScope options;
        options.SetFloat("Camera", MARGIN, c.myMargin);
        // Slot 3 has no player in the arena, so the follow mode finds nobody to frame.
        myHost.myTarget = 3;
        const auto camera = Fresh(myHost);
        // One update in the fixed mode leaves the camera at BASE, the place from which the
        // smoothing then goes half way. For the margin of 0.5 the goal is 20 up, so it rises by
        // 10.
        camera->Update();
        ExpectNear(UpdateIn(*camera, c.myMode), c.myPosition);
    }
}

TEST_F(CameraTest, FramingZoomsOnTargetsInsideOneBodyBox)
{
    // One target at (675, 225, 0): u = 0.75, v = 0.25; r = 12 / 900. k = 2r x margin until it
    // reaches 1. The ground point is the target: in the scene (11.25, -11.25), giving the offset
    // (scene y, -scene x, 40 (1 - k)) = (-11.25, -11.25, 40 (1 - k)) in the camera's unturned
    // frame. A second target 6 further in y widens v, moving the ground point 3 along y.
    const float r = 12.0f / 900.0f;
    struct Case {
        float myMargin;
        std::vector<Vector> myTargets;
        Vector myOffset;
    };
    // The middle of the level is (450, 450), so the target is 225 off it on both axes; the scene
    // values are a twentieth of that, 225 / 20 = 11.25.
    const Vector target(675, 225, 0);
    // 24 / 900 x 1.5 = 0.04, so the camera stands 40 x 0.96 = 38.4 up. With the second target the
    // side is 30 / 900, k is 0.05 and the height is 38.
    const float k = 2 * r * 1.5f;
    for (const Case& c : { Case { 1.5f, { target }, Vector(-11.25f, -11.25f, 40 * (1 - k)) },
             Case { 1.5f, { target, target + Vector(0, 6, 0) }, Vector(-11.1f, -11.25f, 40 * (1 - (2 * r + 6.0f / 900) * 1.5f)) },
             Case { 1.0f / (2 * r), { target }, Vector::ZERO }, Case { 40.0f, { target }, Vector::ZERO } }) {
        OptionScope options;
        // A margin of 1 / (2r) = 37.5 makes k exactly 1 and 40 takes it past 1. Both give up
        // framing for the default offset, which is zero here.
        options.SetFloat("Camera", MARGIN, c.myMargin);
        myHost.myArena.myTargets = c.myTargets;
        const auto camera = Fresh(myHost);
        ExpectNear(UpdateIn(*camera, CameraMode::FRAME_ALL), BASE + c.myOffset, 1e-3f);
    }
}

TEST_F(CameraTest, FollowingFramesTheFollowedPlayersSquare)
{
    // The box side 0.1 times the margin 1.5 gives k = 0.15, about the player's (0.75, 0.25).
    myHost.myTarget = 1;
    myHost.myArena.myPlayers[1] = Vector(675, 225, 0);
    // A second player in the corner of the level, who must not pull the frame away from the
    // followed one.
    myHost.myArena.myPlayers[0] = Vector(0, 0, 0);
    myOptions.SetFloat("Camera", SMOOTHING, 0.5f);
    const auto camera = Fresh(myHost);
    camera->Update();
    // The height is 40 x 0.85 = 34.
    const Vector goal = BASE + Vector(-11.25f, -11.25f, 40 * (1 - 0.15f));
    ExpectNear(UpdateIn(*camera, CameraMode::FOLLOW), (BASE + goal) * 0.5f, 1e-3f);
    // The second update covers half of what was left: a half plus a quarter makes three quarters
    // of the way to the goal.
    ExpectNear(UpdateIn(*camera, CameraMode::FOLLOW), BASE * 0.25f + goal * 0.75f, 1e-3f);
}

TEST_F(CameraTest, AZeroBodyRadiusFramesWithoutScalingZeroWidths)
{
    myOptions.SetFloat("PhysicsConsts_Sizes", 2, 0.0f);
    myHost.myTarget = 0;
    myHost.myArena.myPlayers[0] = Vector(675, 225, 0);
    // The follow mode looks at the player and the other mode at the targets, so both are put at
    // the same spot and the cases differ only in k.
    myHost.myArena.myTargets = { Vector(675, 225, 0) };
    struct Case {
        int32_t myMode;
        float myK;
    };
    // Mode 2's box stays a point (k = 0); mode 1's side is the follow box whatever the widths.
    for (const Case& c : { Case { 2, 0.0f }, Case { 1, 0.15f } }) {
        const auto camera = Fresh(myHost);
        // k = 0 leaves the full height of 40, while the follow box's 0.15 gives 34.
        ExpectNear(UpdateIn(*camera, c.myMode), BASE + Vector(-11.25f, -11.25f, 40 * (1 - c.myK)), 1e-3f);
    }
}

TEST(ViewPlaneBoxTest, ClampsSideBySideInOrder)
{
    struct Case {
        ViewPlaneBox myBox;
        ViewPlaneBox myClamped;
    };
    for (const Case& c : {
             Case { { { -0.2f, 0.1f, 0 }, { 0.3f, 0.6f, 0 } }, { { 0.0f, 0.1f, 0 }, { 0.5f, 0.6f, 0 } } },
             Case { { { 0.8f, -0.1f, 0 }, { 1.2f, 0.3f, 0 } }, { { 0.6f, 0.0f, 0 }, { 1.0f, 0.4f, 0 } } },
             Case { { { 0.2f, 0.7f, 0 }, { 0.5f, 1.5f, 0 } }, { { 0.2f, 0.2f, 0 }, { 0.5f, 1.0f, 0 } } },
             // Over on the left, then, after the shift, over on the right: the right edge ends at 1.
             Case { { { -0.1f, 0.0f, 0 }, { 1.3f, 0.5f, 0 } }, { { -0.4f, 0.0f, 0 }, { 1.0f, 0.5f, 0 } } },
         }) {
        // Clamp() changes the box in place, so it works on a copy of the case. It shifts without
        // shrinking: 0.8 to 1.2 becomes 0.6 to 1.0. A box 1.4 wide cannot fit, so its left edge
        // ends at -0.4.
        ViewPlaneBox box = c.myBox;
        box.Clamp();
        ExpectNear(box.myMin, c.myClamped.myMin, 1e-6f);
        ExpectNear(box.myMax, c.myClamped.myMax, 1e-6f);
    }
}

TEST_F(CameraTest, OffsetModesAndTheRotationalSteering)
{
    SetVector(OFFSET, Vector(1, 2, 3));
    struct Case {
        int32_t myMode;
        Vector myOffset;
        bool mySteering;
    };
    // Modes 3, 5 and 9 take the offset from the options and turn the steering on. Mode 4 has its
    // own (4, 0, 12) and turns it off, as do modes 0 and 12, which add no offset.
    for (const Case& c : { Case { 3, Vector(1, 2, 3), true }, Case { 4, Vector(4, 0, 12), false },
             Case { 5, Vector(1, 2, 3), true }, Case { 9, Vector(1, 2, 3), true }, Case { 0, Vector::ZERO, false },
             Case { 12, Vector::ZERO, false } }) {
        // Starts from the opposite of the expected value, so an update that left the steering
        // alone would fail in either direction.
        PhysicsSizes::SetRotationalSteering(!c.mySteering);
        const auto camera = Fresh(myHost);
        ExpectNear(UpdateIn(*camera, c.myMode), BASE + c.myOffset);
        EXPECT_EQ(PhysicsSizes::RotationalSteering(), c.mySteering) << c.myMode;
    }
    // The setting is static and outlasts the fixture, so it is switched off for later tests.
    PhysicsSizes::SetRotationalSteering(false);
}

TEST_F(CameraTest, TheShakeAlternatesStartingOnTheMinusSide)
{
    // Turned a quarter about z, (0.15, 0, 0) lies along y.
    myStartOrientation = Quaternion(HALF, 0, 0, HALF);
    const auto camera = Fresh(myHost);
    const Vector q(0, 0.15f, 0);
    // Every step is measured from BASE and not from the last position: the shake is added to the
    // base pose and does not build up.
    for (const Vector& expected : { BASE - q, BASE + q, BASE - q, BASE + q })
        ExpectNear(UpdateIn(*camera, CameraMode::SHAKE), expected);
    // Back in the fixed mode nothing of the shake remains.
    ExpectNear(UpdateIn(*camera, CameraMode::FIXED), BASE);
}

TEST_F(CameraTest, TheChaseTurnsTowardsThePointAndWritesThePoseBack)
{
    myStart = Vector::ZERO;
    myHost.myPoint = Vector(10, 0, 10);
    myHost.myPoint2 = Vector(0, 0, 0);
    const auto camera = Fresh(myHost);
    camera->Update();
    // Someone else's field of view is put back to the captured one.
    CameraOption(FIELD_OF_VIEW).SetFloat(0.5f);
    // One update covers a hundredth of the way to the point, 10 x 0.01 = 0.1 on each axis,
    // although the smoothing option is 1 here.
    ExpectNear(UpdateIn(*camera, CameraMode::CHASE), Vector(0.1f, 0, 0.1f));
    // The heading of (10, 0, 10) in x-z is 45 degrees: a quarter turn about z after an eighth
    // about y, (cz cy, -sz sy, cz sy, cy sz) with z's half-angle pi / 4 and y's pi / 8.
    const float cy = std::cos(PI / 8);
    const float sy = std::sin(PI / 8);
    // Quaternions are built with w first, but the options hold the vector part at ORIENTATION, so
    // the last three terms above are compared here and the first one below.
    ExpectNear(ReadVector(ORIENTATION), Vector(-HALF * sy, HALF * sy, cy * HALF), 1e-4f);
    EXPECT_NEAR(CameraOption(ORIENTATION_W).GetFloat(), HALF * cy, 1e-4f);
    EXPECT_FLOAT_EQ(CameraOption(FIELD_OF_VIEW).GetFloat(), 1.0f);
    EXPECT_EQ(camera->GetPosition(), ReadVector(POSITION));
}

TEST_F(CameraTest, TheFlightMovesOnlyInTheFixedAndChaseModes)
{
    myOptions.SetBool("Camera", FLIGHT, true);
    // Turned a quarter about z, the camera's own x runs along the scene's y.
    myStartOrientation = Quaternion(HALF, 0, 0, HALF);
    struct Case {
        std::set<uint8_t> myKeys;
        int32_t myMode;
        Vector myMove;
    };
    for (const Case& c : { Case { { 101 }, 0, Vector(0, 0, 2) }, Case { { 98, 17 }, 0, Vector(0, 0, -0.2f) },
             Case { { 97 }, 0, Vector(0, 2, 0) }, Case { { 99 }, 0, Vector(0, -2, 0) }, Case { { 101 }, 2, Vector::ZERO },
             Case { { 101, 97 }, 2, Vector::ZERO } }) {
        OptionScope options;
        // With no targets, a margin of 2 sends the framing mode to the default offset, which is
        // zero. The camera then stays at BASE, and any movement in those cases could only come
        // from the flight.
        options.SetFloat("Camera", MARGIN, 2.0f);
        CameraHost host;
        // Key 17 held with 98 gives a step of 0.2, against 2 for the single keys.
        host.myKeys = c.myKeys;
        const auto camera = Fresh(host);
        SCOPED_TRACE(c.myMode);
        ExpectNear(UpdateIn(*camera, c.myMode), BASE + c.myMove);
        // The flight moves the base pose as well, so the step is kept and later updates start from
        // it.
        ExpectNear(camera->GetBasePosition(), BASE + c.myMove);
    }
}

TEST_F(CameraTest, TheFlightTurns)
{
    myOptions.SetBool("Camera", FLIGHT, true);
    // A 240th of a half turn, 0.75 degrees for each update. The quaternions below use half of it,
    // as rotations by quaternion do.
    const float turn = PI * 0.004166667f;
    struct Case {
        uint8_t myKey;
        Quaternion myOrientation;
    };
    // From no rotation: about x for divide and 8, about z for 7 and 9.
    for (const Case& c : { Case { 111, { std::cos(turn / 2), std::sin(turn / 2), 0, 0 } },
             Case { 104, { std::cos(turn / 2), -std::sin(turn / 2), 0, 0 } },
             Case { 103, { std::cos(turn / 2), 0, 0, -std::sin(turn / 2) } },
             Case { 105, { std::cos(turn / 2), 0, 0, std::sin(turn / 2) } } }) {
        CameraHost host;
        host.myKeys = { c.myKey };
        const auto camera = Fresh(host);
        camera->Update();
        const Quaternion& q = camera->GetOrientation();
        EXPECT_NEAR(q.w, c.myOrientation.w, 1e-4f) << int(c.myKey);
        ExpectNear(Vector(q.x, q.y, q.z), Vector(c.myOrientation.x, c.myOrientation.y, c.myOrientation.z), 1e-4f);
        // The turn goes into the base orientation too, not just into the pose shown.
        EXPECT_EQ(camera->GetBaseOrientation(), q);
    }
}

// The display's camera as the camera sets it.
class ViewDisplay : public Vandrel::Display {
public:
    // Only the latest call is kept, so a test sees the view as it was last set.
    bool SetView(Vandrel::IElement* element, const Vandrel::ViewDesc& desc) override
    {
        myElement = element;
        myView = desc;
        return true;
    }
    void SetAmbientColour(const Vandrel::Colour& colour) override { myAmbient = colour; }

    Vandrel::IElement* myElement = nullptr;
    Vandrel::ViewDesc myView;
    // Starts at 1 so that the zeros the camera sets can be told from an untouched colour.
    Vandrel::Colour myAmbient { 1, 1, 1, 1 };
};

class CameraDisplayTest : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The global must be set before a test builds its camera, because the constructor already
        // hands its view to the display.
        theDisplay = &myDisplay;
    }
    void TearDown() override
    {
        // Cleared so that the global does not point at myDisplay after the fixture is gone.
        theDisplay = nullptr;
        CameraTest::TearDown();
    }
    ViewDisplay myDisplay;
};

TEST_F(CameraDisplayTest, TheDisplaysCameraFollowsTheEntity)
{
    const auto camera = Fresh(myHost);
    EXPECT_EQ(myDisplay.myElement, static_cast<Vandrel::IElement*>(camera->GetEntity()));
    EXPECT_EQ(camera->GetEntity()->GetName(), "camera");
    EXPECT_EQ(myDisplay.myView.myFovX, 1.0f);
    // Neither Update() nor Apply() has run, so this is the constructor's view: the vertical angle
    // is simply 0.75 of the horizontal one. Apply() goes through the tangents instead, which for
    // 1.0 would give about 0.778.
    EXPECT_EQ(myDisplay.myView.myFovY, 0.75f);
    EXPECT_EQ(myDisplay.myView.myNearDistance, 0.1f);
    EXPECT_EQ(myDisplay.myView.myFarDistance, 1000.0f);
    EXPECT_EQ(myDisplay.myAmbient.a, 0.0f);
    EXPECT_EQ(myDisplay.myAmbient.r, 0.0f);
}

TEST_F(CameraDisplayTest, ThePlanesSwitchAsSoonAsTheModeLeavesTheFixedOne)
{
    myOptions.SetFloat("Camera", FIELD_OF_VIEW, 1.2f);
    myOptions.SetFloat("Camera", NEAR_PLANE, 0.5f);
    myOptions.SetFloat("Camera", FAR_PLANE, 500.0f);
    myOptions.SetFloat("Camera", FIXED_NEAR_PLANE, 2.0f);
    myOptions.SetFloat("Camera", FIXED_FAR_PLANE, 300.0f);
    struct Case {
        int32_t myMode;
        float myNear;
        float myFar;
    };
    // One camera serves all the cases, so the planes have to switch there and back: fixed, free,
    // fixed, free.
    const auto camera = Fresh(myHost);
    for (const Case& c : { Case { 0, 2.0f, 300.0f }, Case { 11, 0.5f, 500.0f }, Case { 0, 2.0f, 300.0f },
             Case { 2, 0.5f, 500.0f } }) {
        UpdateIn(*camera, c.myMode);
        camera->Apply();
        EXPECT_EQ(myDisplay.myElement, static_cast<Vandrel::IElement*>(camera->GetEntity()));
        EXPECT_EQ(myDisplay.myView.myNearDistance, c.myNear) << c.myMode;
        EXPECT_EQ(myDisplay.myView.myFarDistance, c.myFar) << c.myMode;
        // The view is relative to the entity it is attached to, so it stays at zero and the entity
        // carries the pose, as the last check shows.
        EXPECT_EQ(myDisplay.myView.myPosition, Vector::ZERO);
        EXPECT_EQ(myDisplay.myView.myOrientation, Quaternion::IDENTITY);
        EXPECT_FLOAT_EQ(myDisplay.myView.myFovX, 1.2f);
        // The tangent of the half angle is scaled by 0.75: for 1.2 this gives about 0.948, where
        // scaling the angle itself would give 0.9.
        EXPECT_NEAR(myDisplay.myView.myFovY, 2 * std::atan(std::tan(0.6) * 0.75), 1e-6);
    }
    Vector entityPosition;
    camera->GetEntity()->GetPosition(entityPosition, 0);
    EXPECT_EQ(entityPosition, camera->GetPosition());
}

} // namespace
