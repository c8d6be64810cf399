// The physics step: sub-steps caught up with the clock, steering, the land types' rules, the
// animation states, the sounds, the contacts between players, and a body on a floor and a ramp.
#include "Code/World/Physics.h"

#include "Code/World/GameMaths.h"
#include "Code/World/LandTypes.h"
#include "Technology/Code/Base/Geometry/CRand.h"
#include "tests/Code/World/PhysicsFixture.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using WorldTests::ExpectNear;

// The fixture zeroes the physics options, so a test switches on just the forces it wants to see
// and can work the result out by hand. A land is built in a fixed order: NewLand() where a case
// needs a fresh one, then the quads, then Finish(), which builds the octree over them. Body() also
// sets the physics clock, so a test that wants another clock sets it afterwards.
class PhysicsStepTest : public WorldTests::PhysicsFixture {
protected:
    // The sub-steps a step ran, seen as the distance a body drifting at one unit per sub-step
    // covers in free space.
    int SubStepsRun(PhysicsBody& body, const double clock)
    {
        // Overwrites the body's velocity. The count is right only with option 20 at 1, as the
        // fixture leaves it, and with nothing in the way.
        body.myVelocity = Vector(1, 0, 0);
        const float before = body.myPosition.x;
        SetPhysicsClock(clock);
        uint8_t sound = 0;
        Physics::Step(body, sound);
        // Rounded, so that float noise in the position cannot drop a whole sub-step from the
        // count.
        return static_cast<int>(std::lround(body.myPosition.x - before));
    }
};

TEST_F(PhysicsStepTest, FixedSubStepsCatchUpAtMostTheLimitCountedInDouble)
{
    struct Case {
        const char* myName;
        double myLastStep;
        double myClock;
        int mySubSteps;
    };
    // Sub-steps of 1/128 s with at most 1/16 s caught up, exact in binary; near a million seconds
    // a float could not tell the sub-steps apart.
    constexpr double S = 1.0 / 128;
    constexpr double BIG = 1000000.0;
    // A remainder is rounded up, so 2.5 sub-steps run as 3. The limit of 1/16 s holds 8 sub-steps
    // of 1/128 s. A last step time of 0 marks a fresh body, which runs one sub-step and does not
    // catch up the limit, whereas 0.5 counts as a real time.
    const Case cases[] = {
        { "a stalled clock", 5.0, 5.0, 0 },
        { "three sub-steps late", BIG, BIG + 3 * S, 3 },
        { "part of a sub-step is a whole one", BIG, BIG + 2.5 * S, 3 },
        { "a long pause catches up the limit", 0.5, BIG + 0.5, 8 },
        { "a fresh body runs one", 0.0, BIG, 1 },
    };
    myOptions.SetFloat("PhysicsConsts_Gub", 18, static_cast<float>(S));
    myOptions.SetFloat("PhysicsConsts_Gub", 19, static_cast<float>(8 * S));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        PhysicsBody body = Body({ 0, 0, 100 });
        // Set after Body(), which puts 100 here; the clock that Body() set is replaced in
        // SubStepsRun().
        body.myLastStepTime = c.myLastStep;
        EXPECT_EQ(SubStepsRun(body, c.myClock), c.mySubSteps);
        // The body's time must reach the clock even when the last sub-step was a partial one, or
        // the next call would run that stretch again.
        EXPECT_GE(body.myLastStepTime, c.myClock);
    }
}

TEST_F(PhysicsStepTest, APauseWithTheShippingLengthsRunsTheLimitOrOneMore)
{
    myOptions.SetFloat("PhysicsConsts_Gub", 18, 0.01f);
    myOptions.SetFloat("PhysicsConsts_Gub", 19, 0.1f);
    PhysicsBody body = Body({ 0, 0, 100 });
    // Neither 0.01 nor 0.1 is exact in binary, so dividing one by the other can land just above 10
    // and be rounded up to 11. That is why both counts pass.
    const int n = SubStepsRun(body, body.myLastStepTime + 60.0);
    EXPECT_TRUE(n == 10 || n == 11) << n;
}

TEST_F(PhysicsStepTest, NoSubStepLengthIsReportedOnceAndMovesNothing)
{
    myOptions.SetFloat("PhysicsConsts_Gub", 18, 0.0f);
    Support::BoxCapture boxes;
    PhysicsBody body = Body({ 0, 0, 100 });
    // Both calls set a clock later than the body's last step, so a step is due each time; the
    // second must stay silent as well as still.
    EXPECT_EQ(SubStepsRun(body, 101.0), 0);
    EXPECT_EQ(SubStepsRun(body, 102.0), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].myText.find("sub-step"), std::string::npos);
}

TEST_F(PhysicsStepTest, NoDisplacementPerUnitOfVelocityKeepsTheBodyAndItsVelocity)
{
    // Option 20 scales velocity to distance. At 0 the body goes nowhere, and a step that worked
    // the velocity back out of the distance covered would lose it here.
    myOptions.SetFloat("PhysicsConsts_Gub", 20, 0.0f);
    PhysicsBody body = Body({ 0, 0, 100 });
    body.myVelocity = Vector(1, 2, 3);
    Step(body, 3);
    ExpectNear(body.myPosition, { 0, 0, 100 });
    ExpectNear(body.myVelocity, { 1, 2, 3 });
}

TEST_F(PhysicsStepTest, AStalledClockStillSetsTheAnimationAndForgetsTheMud)
{
    PhysicsBody body = Body({ 0, 0, 100 });
    body.myAnimState = PhysicsBody::ANIM_FALLING;
    body.myOnFloor = 1;
    body.myVelocity = Vector(0, 0, -2);
    body.myWasInMud = 1;
    uint8_t sound = 0;
    // Body() left the clock equal to the last step time, so no sub-step runs. A falling body that
    // is on the floor still turns to landing, and with no mud touched the sound is the plain
    // landing one.
    Physics::Step(body, sound);
    ExpectNear(body.myPosition, { 0, 0, 100 });
    EXPECT_EQ(body.myAnimState, PhysicsBody::ANIM_LANDING);
    EXPECT_EQ(sound, SOUND_IDS.at("SFX_GUB_LANDING"));
    EXPECT_EQ(body.myWasInMud, 0);
}

TEST_F(PhysicsStepTest, SteeringFacesAndDrives)
{
    // A thrust of 1 adds the facing's direction once; no friction, drag or gravity.
    myOptions.SetFloat("PhysicsConsts_Gub", 2, 1.0f);
    // A top speed far above the thrust, since a body at or above its top speed is not driven at
    // all.
    myOptions.SetFloat("PhysicsConsts_Gub", 9, 10.0f);
    myOptions.SetFloat("PhysicsConsts_Gub", 12, 3.0f);
    struct Case {
        const char* myName;
        uint8_t myMode;
        Vector myInput;
        bool myAnalog;
        bool myStunned;
        bool myWarpedAlong;
        bool myFaceFront;
        Vector myFacing;
        // The speed expected along the facing after the one sub-step.
        float myThrust;
    };
    // At rest a rotational turn is 3 x 100 / 10 frames = 30 degrees: heading 330 faces
    // (sin 330, cos 330) = (-0.5, 0.8660254).
    const Vector turned(-0.5f, 0.8660254f, 0);
    // With direct steering the input sets the facing. With rotational steering x turns the body
    // and a negative y drives it, so y = 0.5 gives no thrust and an analog y of -0.5 gives half.
    // Stunning takes the thrust and leaves the turn. The drive follows the facing: with the front
    // faced, an input along y still pushes along x.
    const Case cases[] = {
        { "direct", 0, { 0, 1, 0 }, false, false, false, false, { 0, 1, 0 }, 1 },
        { "direct while stunned", 0, { 0, 1, 0 }, false, true, false, false, { 0, 1, 0 }, 0 },
        { "direct after a warp", 0, { 0, 1, 0 }, false, false, true, false, { 1, 0, 0 }, 0 },
        { "direct, facing the front", 0, { 0, 1, 0 }, false, false, false, true, { 1, 0, 0 }, 1 },
        { "rotational drive", 1, { 1, -1, 0 }, false, false, false, false, turned, 1 },
        { "rotational, not driving", 1, { 1, 0.5f, 0 }, false, false, false, false, turned, 0 },
        { "rotational half analog", 1, { 1, -0.5f, 0 }, true, false, false, false, turned, 0.5f },
        { "rotational while stunned", 1, { 1, -1, 0 }, false, true, false, false, turned, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        myOptions.SetBool("PhysicsConsts_Gub", 15, c.myAnalog);
        PhysicsBody body = Body({ 0, 0, 100 });
        // Thrust on the floor and in the air are separate options, and the fixture leaves the
        // air's at 0, so off the floor nothing would drive the body.
        body.myOnFloor = 1;
        body.mySteeringMode = c.myMode;
        body.myInput = c.myInput;
        body.myStunned = c.myStunned;
        body.myWarped = c.myWarpedAlong;
        body.myWarpDirection = c.myWarpedAlong ? Vector(-1, 0, 0) : Vector::ZERO;
        body.myFaceFront = c.myFaceFront;
        Step(body);
        ExpectNear(body.myFacing, c.myFacing);
        ExpectNear(body.myVelocity, c.myFacing * c.myThrust);
    }
}

TEST_F(PhysicsStepTest, LandTypesActOnTheBodyInOneSubStep)
{
    // Gravity 0.5 per sub-step; base friction 0.5, and floor grip 0.3 x 3.3333333 cuts that
    // fraction of the sideways velocity on a floor.
    myOptions.SetFloat("PhysicsConsts_Sizes", 10, -0.5f);
    // Ice and glue shift this friction of 0.5. Ice at 1 makes it 0.5 - 0.25 = 0.25, and the
    // sideways velocity falls to 0.75. Glue at 1 makes it 1 and stops the body. Ice at 4 would
    // make it -0.5, but it is held at 0, so the velocity stays 1 and is never increased.
    myOptions.SetFloat("PhysicsConsts_Gub", 3, 0.5f);
    myOptions.SetFloat("PhysicsConsts_Gub", 7, 0.3f);
    // In option order: ice, glue, mud, snow, springboard, push, speed scale and pit delay. Mud at
    // 2 takes 0.1 x 2 from the velocity, leaving 0.8. A springboard at 2 gives 3 x 2 = 6 upwards,
    // which gravity cuts to 5.5.
    const float landTypes[] = { -0.25f, 0.5f, 0.1f, 0.05f, 3.0f, 0.5f, 1.05f, 2.0f };
    for (int i = 0; i < 8; ++i)
        myOptions.SetFloat("PhysicsConsts_LandTypes", i + 1, landTypes[i]);
    // Updraft lift 0.25 a, vertical and horizontal factors 0.5 and 0.8; a lift rises 0.5 a.
    myOptions.SetFloat("PhysicsConsts_LandTypes", 14, 0.25f);
    // For an updraft at 2 the lift is 0.25 x 2 = 0.5, which just cancels gravity, so the body
    // keeps its height while 0.8 slows it sideways.
    myOptions.SetFloat("PhysicsConsts_LandTypes", 15, 0.5f);
    myOptions.SetFloat("PhysicsConsts_LandTypes", 16, 0.8f);
    // A lift at 2 raises the position by 0.5 x 2 = 1 and gravity takes 0.5 back, which gives
    // 100.5. The velocity shows just the gravity, because the lift moves the body directly, as the
    // conveyer does.
    myOptions.SetFloat("PhysicsConsts_LandTypes", 18, 0.5f);
    myOptions.SetFloat("PhysicsConsts_LandTypes", 19, 5.0f);
    const double now = 50.0;
    theGameTime = now;
    const Vector away(300, 0, 50);
    struct Case {
        const char* myName;
        PropertyRecord myProperty;
        // The body: on a floor facing +y (so that +x is sideways), in a pit since, already warped.
        bool myOnFloorSideways = false;
        // The game time at which the body entered the pit. With the delay of 2 s, entering stores
        // the present time, one second later that time is kept, and at exactly two seconds the
        // body is thrown out and the mark is cleared.
        double myPitSince = PhysicsBody::NOT_IN_PIT;
        bool myWarped = false;
        // Without a destination the surface gets no points, and a teleporter then leaves the body
        // where it was.
        bool myHasDestination = true;
        Vector myPosition;
        Vector myVelocity;
        std::string mySound = std::string();
        double myPitTime = PhysicsBody::NOT_IN_PIT;
        // The surface lies straight above the body rather than touched by it.
        bool myAbove = false;
    };
    // From (0, 0, 100) at (1, 0, 0); the rule, then drag, then gravity, then the move.
    const Case cases[] = {
        { "speed-up by angle", Property(SPEEDUP, 2, 90), false, -999, false, true, { 1, 1, 99.5f }, { 1, 1, -0.5f } },
        { "speed-up scaled", Property(SPEEDUP, 2), false, -999, false, true, { 2.1f, 0, 99.5f }, { 2.1f, 0, -0.5f } },
        { "conveyer", Property(CONVEYER, 2, 180), false, -999, false, true, { 0, 0, 99.5f }, { 1, 0, -0.5f } },
        { "springboard", Property(SPRINGBOARD, 2), false, -999, false, true, { 1, 0, 105.5f }, { 1, 0, 5.5f }, "SFX_HIT_SPRINGBOARD" },
        { "entering a pit", Property(PIT, 1, 0, 4), false, -999, false, true, { 1, 0, 99.5f }, { 1, 0, -0.5f }, "", now },
        { "a second in a pit", Property(PIT, 1, 0, 4), false, now - 1, false, true, { 1, 0, 99.5f }, { 1, 0, -0.5f }, "", now - 1 },
        { "thrown out of a pit", Property(PIT, 1, 0, 4), false, now - 2, false, true, { 4, 0, 104.5f }, { 4, 0, 4.5f } },
        { "mud", Property(MUDDY, 2), false, -999, false, true, { 0.8f, 0, 99.5f }, { 0.8f, 0, -0.5f }, "SFX_GUB_LANDING_MUD" },
        { "snow", Property(SNOW, 2), false, -999, false, true, { 0.9f, 0, 99.5f }, { 0.9f, 0, -0.5f } },
        { "water", Property(WATER), false, -999, false, true, { 1, 0, 99.5f }, { 1, 0, -0.5f }, "SFX_GUB_LANDING_WATER" },
        { "ice", Property(ICE, 1), true, -999, false, true, { 0.75f, 0, 99.5f }, { 0.75f, 0, -0.5f } },
        { "ice past no friction", Property(ICE, 4), true, -999, false, true, { 1, 0, 99.5f }, { 1, 0, -0.5f } },
        { "glue", Property(GLUE, 1), true, -999, false, true, { 0, 0, 99.5f }, { 0, 0, -0.5f } },
        { "fan", Property(FAN, 2, 90), false, -999, false, true, { 1, 2, 99.5f }, { 1, 2, -0.5f } },
        { "no control: no gravity", Property(NO_CONTROL), false, -999, false, true, { 1, 0, 100 }, { 1, 0, 0 } },
        { "spinner", Property(SPINNER), false, -999, false, true, { 1, 0, 99.5f }, { 1, 0, -0.5f } },
        { "teleporter: no move after it", Property(TELEPORTER1), false, -999, false, true, away, { 1, 0, -0.5f }, "SFX_WARP" },
        { "dead zone", Property(DEAD_ZONE), false, -999, false, true, away, { 1, 0, -0.5f }, "SFX_WARP" },
        { "teleporter without destinations", Property(TELEPORTER2), false, -999, false, false, { 1, 0, 99.5f }, { 1, 0, -0.5f } },
        { "warp", Property(WARP1, 2, 0), false, -999, false, true, away, { -1, 0, 0 }, "SFX_WARP" },
        { "standing on a warp after warping", Property(WARP1, 2, 0), false, -999, true, true, { -1, 0, 100 }, { -1, 0, 0 } },
        { "under an updraft", Property(UPDRAFT, 2), false, -999, false, true, { 0.8f, 0, 100 }, { 0.8f, 0, 0 }, "", -999, true },
        { "under a lift", Property(LIFT, 2), false, -999, false, true, { 1, 0, 100.5f }, { 1, 0, -0.5f }, "", -999, true },
        { "under no control", Property(NO_CONTROL_BELOW_ME), false, -999, false, true, { 1, 0, 100 }, { 1, 0, 0 }, "", -999, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        NewLand();
        // Either height is far out of reach of a body of radius 12 at 100, so the sweep finds no
        // contact of its own. What acts is the surface put into the touched list below, or the one
        // found overhead.
        SurfaceProperties& surface = AddFloor(c.myAbove ? 200.0f : 0.0f, { c.myProperty });
        // Chosen above 127 so that reading it as a signed byte shows: 200 - 256 = -56.
        surface.myKey.myObject = 200;
        if (c.myHasDestination)
            surface.myPoints = { away };
        Finish();
        PhysicsBody body = Body({ 0, 0, 100 });
        body.myVelocity = Vector(1, 0, 0);
        // Rising stays rising and turns to falling silently.
        body.myAnimState = PhysicsBody::ANIM_RISING;
        if (!c.myAbove)
            body.myTouchedSurfaces = { &surface };
        // Just the ice and glue cases stand on a floor. In the air the grip is 0, so base friction
        // leaves the sideways velocity of the other cases alone.
        body.myOnFloor = c.myOnFloorSideways;
        body.myFacing = c.myOnFloorSideways ? Vector(0, 1, 0) : Vector(1, 0, 0);
        body.myPitTime = c.myPitSince;
        body.myWarped = c.myWarped;
        const uint8_t sound = Step(body);
        ExpectNear(body.myPosition, c.myPosition);
        ExpectNear(body.myVelocity, c.myVelocity);
        EXPECT_EQ(sound, c.mySound.empty() ? 0 : SOUND_IDS.at(c.mySound));
        EXPECT_EQ(body.myPitTime, c.myPitTime);
        // The warp sound goes with a fresh warp, which sets the mark. A body that came in warped
        // and still stands on the warp keeps it and is not sent off again.
        EXPECT_EQ(body.myWarped, c.mySound == "SFX_WARP" || c.myWarped);
        if (c.myProperty.myCode == SPRINGBOARD) {
            // The object byte read as signed.
            EXPECT_EQ(body.mySpringboardObject, -56);
        }
        EXPECT_EQ(body.myInUpdraft, c.myProperty.myCode == UPDRAFT);
    }
}

TEST_F(PhysicsStepTest, AnUpdraftByHeightLiftsTheMoreTheFartherBelow)
{
    myOptions.SetFloat("PhysicsConsts_LandTypes", 14, 0.25f);
    myOptions.SetFloat("PhysicsConsts_LandTypes", 15, 1.0f);
    // Factors of 1 for both directions leave the velocity as it is, so the lift is the one thing
    // measured.
    myOptions.SetFloat("PhysicsConsts_LandTypes", 16, 1.0f);
    // Makes the lift depend on height. From 100 below it is 100 x 2 x 0.25 x 0.01 = 0.5, and from
    // 200 below twice that.
    myOptions.SetBool("PhysicsConsts_LandTypes", 17, true);
    struct Case {
        float myUpdraftHeight;
        float myLift;
    };
    // lift = distance below x 2 x 0.25 x 0.01.
    const Case cases[] = { { 200, 0.5f }, { 300, 1.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myUpdraftHeight);
        NewLand();
        AddFloor(c.myUpdraftHeight, { Property(UPDRAFT, 2) });
        Finish();
        PhysicsBody body = Body({ 0, 0, 100 });
        Step(body);
        EXPECT_NEAR(body.myVelocity.z, c.myLift, 1e-4f);
        EXPECT_EQ(body.myInUpdraft, 1);
    }
}

TEST_F(PhysicsStepTest, BrakingAddsFrictionForEveryTouchedProperty)
{
    // On a floor, facing +y with all the velocity sideways; grip = friction x 3.3333333.
    myOptions.SetFloat("PhysicsConsts_Gub", 4, 0.1f);
    myOptions.SetFloat("PhysicsConsts_Gub", 7, 1.0f);
    SurfaceProperties& surface = AddFloor(-50.0f, { Property(SAFE) });
    Finish();
    // Counted on the stored record after the land is built, so the expectation follows whatever
    // the surface holds by then. With one property, braking leaves 1 - 0.1 x 3.3333333 = 0.667 of
    // the velocity.
    const float properties = static_cast<float>(surface.myProperties.size());
    struct Case {
        const char* myName;
        float myInputY;
        bool myAnalog;
        float myFriction;
    };
    const Case cases[] = {
        { "braking", 1.0f, false, 0.1f * properties },
        { "not braking", 0.0f, false, 0.0f },
        { "analog thrust never brakes", 1.0f, true, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        myOptions.SetBool("PhysicsConsts_Gub", 15, c.myAnalog);
        PhysicsBody body = Body({ 0, 0, 100 });
        body.mySteeringMode = 1;
        // With rotational steering a positive y is the brake, the opposite of the negative y that
        // drives.
        body.myInput = Vector(0, c.myInputY, 0);
        body.myOnFloor = 1;
        body.myVelocity = Vector(1, 0, 0);
        // The floor lies 150 below the body and cannot be touched by moving, so the contact is set
        // by hand.
        body.myTouchedSurfaces = { &surface };
        Step(body);
        EXPECT_NEAR(body.myVelocity.x, 1.0f - c.myFriction * 3.3333333f, 1e-4f);
    }
}

TEST_F(PhysicsStepTest, SpellsAndTheSpeedUpChangeDragGripTopSpeedAndGravity)
{
    // On a floor facing +x with drag 0.1, grip 0.3 x 0.5 x 3.3333333 = 0.5 of the sideways
    // velocity, thrust 0.25 below a top speed of 2, and gravity 0.1.
    myOptions.SetFloat("PhysicsConsts_Gub", 2, 0.25f);
    myOptions.SetFloat("PhysicsConsts_Gub", 3, 0.3f);
    myOptions.SetFloat("PhysicsConsts_Gub", 5, 0.1f);
    myOptions.SetFloat("PhysicsConsts_Gub", 7, 0.5f);
    // Compared after the drag. 1.62 is below 2, so thrust makes it 1.87, but with the top speed
    // halved to 1 it stays at 1.62. A start of 2.4 drags to 2.16, too fast for 2, yet below the
    // raised 3, so it becomes 2.41.
    myOptions.SetFloat("PhysicsConsts_Gub", 9, 2.0f);
    // The heavy spell doubles this, to 0.2. Its case also ends at 1.62, which means it gets no
    // thrust at that speed.
    myOptions.SetFloat("PhysicsConsts_Sizes", 10, -0.1f);
    struct Case {
        const char* myName;
        int32_t mySpell;
        int32_t myPowerUp;
        bool myHat;
        Vector myStart;
        Vector myVelocity;
    };
    // Drag first, (1.8, 0.4) -> (1.62, 0.36); grip halves y; then thrust while below the top speed.
    const Case cases[] = {
        { "no spell", -1, -1, false, { 1.8f, 0.4f, 0 }, { 1.87f, 0.18f, -0.1f } },
        { "no friction or drag", Physics::SPELL_NO_FRICTION, -1, false, { 1.8f, 0.4f, 0 }, { 2.05f, 0.4f, -0.1f } },
        { "half the top speed", Physics::SPELL_SLOW, -1, false, { 1.8f, 0.4f, 0 }, { 1.62f, 0.18f, -0.1f } },
        { "full grip", Physics::SPELL_GRIP, -1, false, { 1.8f, 0.4f, 0 }, { 1.87f, 0, -0.1f } },
        { "heavy", Physics::SPELL_HEAVY, -1, false, { 1.8f, 0.4f, 0 }, { 1.62f, 0.18f, -0.2f } },
        { "at the top speed", -1, -1, false, { 2.4f, 0, 0 }, { 2.16f, 0, -0.1f } },
        { "speed-up raises it half again", -1, Physics::POWER_UP_SPEED, false, { 2.4f, 0, 0 }, { 2.41f, 0, -0.1f } },
        { "so does the hat", -1, -1, true, { 2.4f, 0, 0 }, { 2.41f, 0, -0.1f } },
        { "full grip adds a half", Physics::SPELL_GRIP, -1, false, { 2.4f, 0, 0 }, { 2.41f, 0, -0.1f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        // The spell belongs to the arena and not to the body, so it is set again in each case,
        // back to -1 where there is none.
        myArena.mySpell = c.mySpell;
        NewLand();
        Finish();
        PhysicsBody body = Body({ 0, 0, 100 });
        // The land is empty. The flag alone puts the body on a floor for drag and grip, with no
        // surface to stop the fall that gravity starts.
        body.myOnFloor = 1;
        body.myInput = Vector(1, 0, 0);
        body.myPowerUpKind = c.myPowerUp;
        body.myHasHat = c.myHat;
        body.myVelocity = c.myStart;
        Step(body);
        ExpectNear(body.myVelocity, c.myVelocity);
    }
}

TEST_F(PhysicsStepTest, ABumperKicksAtTheGeneratorsAngle)
{
    SurfaceProperties& surface = AddFloor(-50.0f, { Property(BUMPER, 1.5f) });
    Finish();
    Maths::CSRand(7);
    const float k = static_cast<float>(Maths::CRand() % 360);
    // The seed is set again so that the step draws the very number just read into k. Code that
    // drew from the generator before the bumper did would change the angle and fail this test.
    Maths::CSRand(7);
    PhysicsBody body = Body({ 0, 0, 100 });
    body.myAnimState = PhysicsBody::ANIM_RISING;
    body.myTouchedSurfaces = { &surface };
    const uint8_t sound = Step(body);
    // The kick is twice the bumper's 1.5 along the angle and three times it upwards.
    ExpectNear(body.myVelocity, { CosDegrees(k) * 3, SinDegrees(k) * 3, 4.5f });
    EXPECT_EQ(sound, SOUND_IDS.at("SFX_HIT_BUMPER"));
}

TEST_F(PhysicsStepTest, AnimationStates)
{
    myOptions.SetFloat("PhysicsConsts_Gub", 21, 1.0f);
    myOptions.SetFloat("PhysicsConsts_Gub", 28, 0.5f);
    // Below this vertical speed a jump counts as at its top: 0.1 does, 1 does not.
    myOptions.SetFloat("PhysicsConsts_LandTypes", 9, 0.2f);
    // How long a landing is held, in seconds. A landing that ends exactly now still holds, and one
    // that ended 0.01 s ago gives way.
    myOptions.SetFloat("PhysicsConsts_LandTypes", 11, 0.3f);
    myOptions.SetFloat("PhysicsConsts_LandTypes", 12, 1.0f);
    myOptions.SetFloat("PhysicsConsts_LandTypes", 13, 0.5f);
    const double now = 20.0;
    theGameTime = now;
    // States that override the movement. Caught wins over flattened, so one case sets both to pin
    // that order.
    enum Flag { NONE, CAUGHT, FLATTENED, STUNNED, CAUGHT_AND_FLATTENED };
    struct Case {
        const char* myName;
        int32_t myPrevious;
        bool myOnFloor;
        Vector myVelocity;
        // The one or two flags raised on the body for the case; the rest stay false.
        Flag myFlag;
        // The landing's end and the impact speed before the step; the fall's start.
        double myLandingEnd;
        float myImpact;
        double myFallStart;
        // The numbers as the cases use them: 0 moving, 1 rising, 2 top of a jump, 3 falling, 4
        // landing, 5 flattened, 6 stunned, 10 and 11 the idles, 12 caught.
        int32_t myState;
        float mySpeed;
        std::string mySound = std::string();
    };
    // A stalled clock: only the animation runs, over the body as set. The previous speed is 3.
    const Case cases[] = {
        { "caught before all", 0, true, {}, CAUGHT_AND_FLATTENED, 0, 0, 0, 12, 1 },
        { "flattened", 0, true, {}, FLATTENED, 0, 0, 0, 5, 1 },
        { "stunned", 5, false, {}, STUNNED, 0, 0, 0, 6, 1 },
        { "rising", 0, false, { 0, 0, 1 }, NONE, 0, 0, 0, 1, 1, "SFX_GUB_RISING" },
        { "falling", 0, false, { 0, 0, -1 }, NONE, 0, 0, 0, 3, 1 },
        { "top of a jump, first step", 1, false, { 0, 0, 0.1f }, NONE, 0, 0, 0, 2, 1 },
        { "top of a jump, later", 2, false, { 0, 0, -0.1f }, NONE, 0, 0, 0, 2, 0.5f },
        { "slow in the air", 0, false, { 0, 0, 0.1f }, NONE, 0, 0, 0, 0, 3 },
        { "landing", 3, true, { 0, 0, -2 }, NONE, 0, 0, now, 4, 0.5f, "SFX_GUB_LANDING" },
        { "landing holds", 4, true, { 1, 0, 0 }, NONE, now, 2, 0, 4, 3 },
        { "after landing", 4, true, { 1, 0, 0 }, NONE, now - 0.01, 2, 0, 0, 1 },
        { "moving", 10, true, { 0.2f, 0, 0 }, NONE, 0, 0, 0, 0, 1 },
        { "standing still keeps its idle", 11, true, { 0.05f, 0, 0 }, NONE, 0, 0, 0, 11, 3 },
        { "falling a while", 3, false, { 0, 0, -1 }, NONE, 0, 0, now - 1.5, 3, 3, "SFX_GUB_FALLING" },
        { "falling a moment", 3, false, { 0, 0, -1 }, NONE, 0, 0, now - 0.5, 3, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        PhysicsBody body = Body({ 0, 0, 100 });
        body.myAnimState = c.myPrevious;
        body.myAnimSpeed = 3.0f;
        body.myOnFloor = c.myOnFloor;
        body.myVelocity = c.myVelocity;
        body.myCaught = c.myFlag == CAUGHT || c.myFlag == CAUGHT_AND_FLATTENED;
        body.myFlattened = c.myFlag == FLATTENED || c.myFlag == CAUGHT_AND_FLATTENED;
        body.myStunned = c.myFlag == STUNNED;
        body.myLandingEnd = c.myLandingEnd;
        body.myImpactSpeed = c.myImpact;
        body.myFallStart = c.myFallStart;
        uint8_t sound = 0;
        // Called directly and not through the fixture's Step(), which would move the clock on and
        // let a sub-step change the velocity set above.
        Physics::Step(body, sound);
        EXPECT_EQ(body.myAnimState, c.myState);
        // The body starts at a speed of 3, so an expected 3 means that the step left the animation
        // speed alone.
        EXPECT_FLOAT_EQ(body.myAnimSpeed, c.mySpeed);
        EXPECT_EQ(sound, c.mySound.empty() ? 0 : SOUND_IDS.at(c.mySound));
        // The fall's start is stamped on entering the state. Stamping it again while falling would
        // keep the falling sound, due after 1 s, from ever playing.
        if (c.myState == PhysicsBody::ANIM_FALLING && c.myPrevious != c.myState) {
            EXPECT_EQ(body.myFallStart, now);
        }
        if (c.myState == PhysicsBody::ANIM_LANDING && c.myPrevious != c.myState) {
            // The option is a float, and 0.3f differs from 0.3 by about 1e-8, far more than this
            // comparison allows, so the expectation has to use the float too.
            EXPECT_DOUBLE_EQ(body.myLandingEnd, now + 0.3f);
            EXPECT_FLOAT_EQ(body.myImpactSpeed, 2.0f);
        }
    }
    // A body that stands still for the first time takes either idle.
    PhysicsBody body = Body({ 0, 0, 100 });
    body.myOnFloor = 1;
    uint8_t sound = 0;
    Physics::Step(body, sound);
    // Which idle is taken is not fixed, so either passes. The table covers the other half: a body
    // already in an idle keeps it.
    EXPECT_TRUE(body.myAnimState == PhysicsBody::ANIM_IDLE || body.myAnimState == PhysicsBody::ANIM_IDLE_OTHER);
}

TEST_F(PhysicsStepTest, TheLastSoundWinsAndAMissingTagKeepsTheOneBefore)
{
    // A wall at x = 20 facing -x, and a floor far below.
    AddQuad({ { 20, -500, -100 }, { 20, 500, -100 }, { 20, 500, 300 }, { 20, -500, 300 } });
    SurfaceProperties& springboard = AddFloor(-50.0f, { Property(SPRINGBOARD, 1), Property(WATER) });
    Finish();
    // At 10 the body meets the wall well above this speed. At 1 it ends at x = 1, far short of the
    // wall, so that case has no wall sound to choose.
    myOptions.SetFloat("PhysicsConsts_Gub", 22, 1.0f);
    myOptions.SetFloat("PhysicsConsts_Gub", 23, 0.1f);
    struct Case {
        const char* myName;
        Vector myVelocity;
        // A tag made to answer -1 for this case, which shows the sound chosen before it.
        std::string myMissing;
        std::string mySound;
    };
    // The springboard is chosen first; landing in water comes after the sub-steps.
    const Case cases[] = {
        { "springboard, wall, water", { 10, 0, 0 }, "", "SFX_GUB_LANDING_WATER" },
        { "springboard, then a wall", { 10, 0, 0 }, "SFX_GUB_LANDING_WATER", "SFX_GUB_HIT_WALL" },
        { "a missing tag goes out as nothing new", { 1, 0, 0 }, "SFX_GUB_LANDING_WATER", "SFX_HIT_SPRINGBOARD" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        // Set before the step, because SoundId() reads it when the step asks for an id.
        theMissingTag = c.myMissing;
        PhysicsBody body = Body({ 0, 0, 100 });
        body.myAnimState = PhysicsBody::ANIM_RISING;
        body.myVelocity = c.myVelocity;
        // One surface carries both the springboard and the water, so a single contact offers an
        // early sound and a late one.
        body.myTouchedSurfaces = { &springboard };
        EXPECT_EQ(Step(body), SOUND_IDS.at(c.mySound));
    }
}

TEST_F(PhysicsStepTest, InAContactOnlyTheMoverMoves)
{
    // Bounce 0.5; strong hits stun 4 s and squashes last 6 s.
    myOptions.SetFloat("PhysicsConsts_Gub", 1, 0.5f);
    myArena.myStrongHitSeconds = 4.0f;
    myArena.mySquashSeconds = 6.0f;
    const double now = 30.0;
    theGameTime = now;
    enum Power { PLAIN, BOUNCY_SPELL, THIEF, THIEF_TOO_SOON, STRONG, STRONG_ON_STUNNED };
    struct Case {
        const char* myName;
        Vector myOther;
        Vector myVelocity;
        // The other player's state or the mover's power that the case adds. A second theft half a
        // second after the first is refused, and one after a full second goes through.
        Power myPower;
        Vector myEnd;
        Vector myVelocityAfter;
        Vector myOtherVelocity;
        bool mySquash;
        std::string mySound = std::string();
    };
    // The mover ends 19 from the other after its move; it is put 2r - d + 1 = 6 farther away,
    // its velocity along the line goes to the other times the bounce.
    const Case cases[] = {
        { "side by side", { 20, 0, 100 }, { 1, 0, 0 }, PLAIN, { -5, 0, 100 }, {}, { 0.5f, 0, 0 }, false },
        { "the bouncy spell triples", { 20, 0, 100 }, { 1, 0, 0 }, BOUNCY_SPELL, { -5, 0, 100 }, {}, { 1.5f, 0, 0 }, false },
        { "on top squashes", { 0, 0, 80 }, {}, PLAIN, { 0, 0, 105 }, {}, {}, true },
        { "one centre: apart along x", { 0, 0, 100 }, {}, PLAIN, { 25, 0, 100 }, {}, { 0, 1, 0 }, false },
        { "thief", { 20, 0, 100 }, { 1, 0, 0 }, THIEF, { -5, 0, 100 }, {}, { 0.5f, 0, 0 }, false, "SFX_GUB_THIEF_HIT" },
        { "thief again too soon", { 20, 0, 100 }, { 1, 0, 0 }, THIEF_TOO_SOON, { -5, 0, 100 }, {}, { 0.5f, 0, 0 }, false },
        { "strong", { 20, 0, 100 }, { 1, 0, 0 }, STRONG, { -5, 0, 100 }, {}, { 0.5f, 0, 0 }, false, "SFX_GUB_STRONG_HIT" },
        { "strong on the stunned", { 20, 0, 100 }, { 1, 0, 0 }, STRONG_ON_STUNNED, { -5, 0, 100 }, {}, { 0.5f, 0, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        PhysicsBody mover = Body({ 0, 0, 100 });
        PhysicsBody other = Body(c.myOther);
        mover.myPlayerIndex = 0;
        other.myPlayerIndex = 1;
        mover.myVelocity = c.myVelocity;
        // With both centres in one place there is no line between them, so x is taken. The other's
        // velocity along y is across that line and must come out unchanged.
        other.myVelocity = c.myOther == mover.myPosition ? Vector(0, 1, 0) : Vector::ZERO;
        // The mover is in the list as well, so the step has to pass over it and not treat it as
        // its own contact.
        myArena.myBodies = { &mover, &other };
        myArena.mySpell = c.myPower == BOUNCY_SPELL ? Physics::SPELL_BOUNCY : -1;
        mover.myPowerUpKind = c.myPower == THIEF || c.myPower == THIEF_TOO_SOON ? Physics::POWER_UP_THIEF
            : c.myPower == STRONG || c.myPower == STRONG_ON_STUNNED                ? Physics::POWER_UP_STRONG
                                                                                   : -1;
        mover.myLastTheft = c.myPower == THIEF_TOO_SOON ? now - 0.5 : now - 1.0;
        other.myStunned = c.myPower == STRONG_ON_STUNNED;
        // A time already past, so that an untouched stun end can be told from a newly set one.
        other.myStunEnd = now - 1.0;
        Finish();
        const uint8_t sound = Step(mover);
        // Side by side the mover reaches x = 1, which is 19 away, and is put back by 24 - 19 + 1 =
        // 6 to -5. On top it is 20 away, goes up by 5 to 105 and squashes. From one centre it goes
        // the full 25.
        ExpectNear(mover.myPosition, c.myEnd);
        ExpectNear(mover.myVelocity, c.myVelocityAfter);
        // The other body is not moved, although its velocity may change; its position changes in
        // its own step.
        ExpectNear(other.myPosition, c.myOther);
        ExpectNear(other.myVelocity, c.myOtherVelocity);
        EXPECT_EQ(other.mySquashed, c.mySquash);
        // A squash clears this mark on the other body, and any other contact leaves it set.
        EXPECT_EQ(other.mySquashAnnounced, !c.mySquash);
        EXPECT_EQ(mover.myStole, c.myPower == THIEF);
        EXPECT_EQ(mover.myVictim, c.myPower == THIEF ? 1 : -1);
        EXPECT_EQ(other.myStunned, c.myPower == STRONG || c.myPower == STRONG_ON_STUNNED);
        // A squash lasts 6 s and a strong hit 4 s. A strong hit on a player already stunned does
        // not extend the stun and makes no sound.
        const double stunEnd = c.mySquash ? now + 6.0 : c.myPower == STRONG ? now + 4.0 : now - 1.0;
        EXPECT_DOUBLE_EQ(other.myStunEnd, stunEnd);
        EXPECT_EQ(sound, c.mySound.empty() ? 0 : SOUND_IDS.at(c.mySound));
    }
}

TEST_F(PhysicsStepTest, AtRestOnAFloorOnlyThePushOutOrGravityKeepsTheContact)
{
    struct Case {
        const char* myName;
        // 11.995 is 0.005 too deep for the radius of 12. 12.01 is the radius plus the gap of 0.01
        // that a resolved contact keeps.
        float myHeight;
        bool myPushOut;
        float myGravity;
        float myEnd;
        bool myOnFloor;
    };
    // The sweep forgets the floor before it moves, and moves nothing below 0.01.
    const Case cases[] = {
        { "still, no push-out", 11.995f, false, 0.0f, 11.995f, false },
        { "still, pushed out", 11.995f, true, 0.0f, 12.01f, true },
        { "pulled down onto it", 12.01f, false, -0.05f, 12.01f, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        NewLand();
        AddFloor(0.0f);
        Finish();
        // Without the push-out a body that does not move gets no new contact, so its floor flag
        // goes out even though it overlaps the floor.
        myOptions.SetBool("PhysicsConsts_Gub", 17, c.myPushOut);
        myOptions.SetFloat("PhysicsConsts_Sizes", 10, c.myGravity);
        PhysicsBody body = Body({ 0, 0, c.myHeight });
        body.myOnFloor = 1;
        Step(body);
        EXPECT_NEAR(body.myPosition.z, c.myEnd, 1e-4f);
        // The flag was set before the step, so true here means that the contact was found anew and
        // not carried over.
        EXPECT_EQ(body.myOnFloor, c.myOnFloor);
    }
}

TEST_F(PhysicsStepTest, OneQueryServesEverySubStep)
{
    // A wall at x = 60 facing -x stops a body that covers 50 in ten sub-steps: the query reached it.
    AddQuad({ { 60, -500, -100 }, { 60, 500, -100 }, { 60, 500, 300 }, { 60, -500, 300 } });
    // A wall at x = 120 that only a later sub-step's own query would find, after a conveyer
    // throws the body 100 along in the first sub-step.
    AddQuad({ { 120, -500, 300 }, { 120, 500, 300 }, { 120, 500, 500 }, { 120, -500, 500 } });
    SurfaceProperties& conveyer = AddFloor(-50.0f, { Property(CONVEYER, 200, 0) });
    Finish();
    // The conveyer at 200 moves the body by 200 x 0.5 = 100 in one sub-step, far outside the area
    // a velocity of 5 would suggest.
    myOptions.SetFloat("PhysicsConsts_LandTypes", 6, 0.5f);
    PhysicsBody reach = Body({ 0, 0, 100 });
    reach.myVelocity = Vector(5, 0, 0);
    Step(reach, 10);
    // The wall's x less the radius and the gap of 0.01 gives 47.99, short of the 50 that the
    // velocity alone would cover.
    ExpectNear(reach.myPosition, { 60 - RADIUS - 0.01f, 0, 100 }, 0.01f);
    EXPECT_NEAR(reach.myVelocity.x, 0.0f, 1e-4f);

    // At height 400 this body passes over the first wall, whose top is at 300, and is level with
    // the second, which spans 300 to 500.
    PhysicsBody thrown = Body({ 0, 0, 400 });
    thrown.myVelocity = Vector(5, 0, 0);
    thrown.myTouchedSurfaces = { &conveyer };
    Step(thrown, 2);
    // 100 + 5 in the first sub-step and 5 in the second. The second wall would have held the body
    // at about 108, so 110 shows that its triangles were not among those queried at the start.
    ExpectNear(thrown.myPosition, { 110, 0, 400 });
}

TEST_F(PhysicsStepTest, ABodyDroppedOnAFloorLandsAndRollsDownARampUnderInput)
{
    // The shipping tunings that matter here.
    const std::pair<int, float> gub[] = { { 2, 0.25f }, { 3, 0.3f }, { 5, 0.05f }, { 6, 0.005f }, { 7, 1 }, { 8, 0.05f },
        { 9, 2.5f }, { 10, 0.3f }, { 14, 1 }, { 16, 0.2f }, { 20, 1 }, { 28, 0.5f } };
    // The other options keep the fixture's values, so the sub-step is still 0.01 s and the radius
    // 12.
    for (const auto& [position, value] : gub)
        myOptions.SetFloat("PhysicsConsts_Gub", position, value);
    myOptions.SetBool("PhysicsConsts_Gub", 17, true);
    myOptions.SetFloat("PhysicsConsts_Sizes", 10, -0.05f);
    myOptions.SetFloat("PhysicsConsts_LandTypes", 9, 0.2f);
    myOptions.SetFloat("PhysicsConsts_LandTypes", 10, 0.2f);
    // A floor at height 100 up to x = 100, then a ramp down to height 0 at x = 500.
    AddQuad({ { -300, -300, 100 }, { -300, 300, 100 }, { 100, 300, 100 }, { 100, -300, 100 } });
    AddQuad({ { 100, -300, 100 }, { 100, 300, 100 }, { 500, 300, 0 }, { 500, -300, 0 } });
    Finish();
    PhysicsBody body = Body({ 0, 0, 160 });
    bool landed = false;
    // At most 120 sub-steps. Falling 48 at a gravity of 0.05 takes about 44 without drag, so
    // running out of ticks means that the body never landed.
    for (int tick = 0; tick < 60 && !landed; ++tick) {
        // The landing and the fall are timed by the game clock and the sub-steps by the physics
        // clock, so the two are kept together by hand.
        theGameTime = body.myLastStepTime;
        Step(body, 2);
        landed = body.myAnimState == PhysicsBody::ANIM_LANDING;
    }
    ASSERT_TRUE(landed);
    EXPECT_NEAR(body.myPosition.z, 100 + RADIUS, 0.1f);
    // Without input nothing may push the body sideways while it falls.
    EXPECT_NEAR(body.myPosition.x, 0.0f, 0.01f);

    body.myInput = Vector(1, 0, 0);
    for (int tick = 0; tick < 60; ++tick) {
        theGameTime = body.myLastStepTime;
        Step(body, 2);
        // Never into the ramp: the centre stays a radius (less the skin's worth) above its plane.
        const float rampHeight = body.myPosition.x <= 100 ? 100 : 100 - (body.myPosition.x - 100) / 4;
        EXPECT_GE(body.myPosition.z - rampHeight, RADIUS * 0.9f);
    }
    // Past x = 200 the ramp is below 75, so a body resting on it has its centre under 100. The two
    // checks together show that it followed the ramp down and did not fly off the edge.
    EXPECT_GT(body.myPosition.x, 200.0f);
    EXPECT_LT(body.myPosition.z, 100.0f);
    EXPECT_EQ(body.myOnFloor, 1);
    EXPECT_EQ(body.myAnimState, PhysicsBody::ANIM_MOVING);
}

} // namespace
