// Sphere sweep and push-out: hand-worked drops and slides onto a floor, the skin and depth limits,
// non-solid triangles, the floor threshold and the order of equal contacts.
#include "Code/World/SphereSweep.h"

#include "Code/World/LandTypes.h"
#include "tests/Code/World/PhysicsFixture.h"

#include <gtest/gtest.h>

namespace {

using WorldTests::ExpectNear;

class SphereSweepTest : public WorldTests::PhysicsFixture {
protected:
    struct Sweep {
        Vector myPosition;
        Vector myVelocity;
        bool myOnFloor = false;
        const LandTriangle* myFloor = nullptr;
        TouchedSurfaces myTouched;
    };
    // The displacement is also the body velocity, as the physics step passes it.
    Sweep SweepFrom(const Vector& start, const Vector& displacement, const float friction, const int depth = 1)
    {
        Sweep out;
        out.myPosition = start;
        out.myVelocity = displacement;
        out.myFloor = &myLand->GetTriangles().back();
        Physics::SweepSphere(AllTriangles(), out.myPosition, displacement, out.myVelocity, friction, out.myOnFloor,
            out.myTouched, out.myFloor, depth);
        return out;
    }
    struct Push {
        Vector myPosition;
        int myCount = 0;
        bool myOnFloor = false;
        const LandTriangle* myFloor = nullptr;
        TouchedSurfaces myTouched;
    };
    Push PushFrom(const Vector& start, const int depth = 1)
    {
        Push out;
        out.myPosition = start;
        Physics::PushOutSphere(AllTriangles(), out.myPosition, out.myTouched, out.myCount, out.myOnFloor, out.myFloor, depth);
        return out;
    }
    // A wall in the plane x = 0 facing +x.
    SurfaceProperties& AddWall()
    {
        return AddQuad({ { 0, -500, -100 }, { 0, -500, 300 }, { 0, 500, 300 }, { 0, 500, -100 } });
    }
};

TEST_F(SphereSweepTest, DropsAndSlidesOntoAFloorAsWorkedByHand)
{
    const SurfaceProperties& floor = AddFloor(0.0f);
    Finish();
    struct Case {
        Vector myDisplacement;
        float myFriction;
        // The centre stops 0.01 above the contact; a slide keeps the floor-wise part of the move.
        Vector myEnd;
        Vector myVelocity;
    };
    // The sphere's lowest point, 18 above the floor, meets it 18/25 of the way: x = 7.2 for a
    // move of (10, 0, -25). Friction 2 takes more than the whole slide and velocity away.
    const Case cases[] = {
        { { 0, 0, -25 }, 0.0f, { 0, 0, 12.01f }, { 0, 0, 0 } },
        { { 10, 0, -25 }, 0.0f, { 10, 0, 12.01f }, { 10, 0, 0 } },
        { { 10, 0, -25 }, 2.0f, { 7.2f, 0, 12.01f }, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myDisplacement.x + c.myFriction);
        const Sweep sweep = SweepFrom({ 0, 0, 30 }, c.myDisplacement, c.myFriction);
        ExpectNear(sweep.myPosition, c.myEnd, 0.01f);
        ExpectNear(sweep.myVelocity, c.myVelocity, 0.01f);
        EXPECT_TRUE(sweep.myOnFloor);
        ASSERT_NE(sweep.myFloor, nullptr);
        EXPECT_EQ(sweep.myFloor->mySurface, &floor);
        EXPECT_EQ(sweep.myTouched, TouchedSurfaces { &floor });
    }
}

TEST_F(SphereSweepTest, ShortMovesFreeSpaceAndTheDepthLimit)
{
    AddFloor(0.0f);
    Finish();
    struct Case {
        const char* myName;
        Vector myDisplacement;
        int myDepth;
        Vector myEnd;
    };
    const Case cases[] = {
        { "below the skin nothing moves", { 0.009f, 0, 0 }, 1, { 0, 0, 30 } },
        { "free space moves in full", { 5, 0, 10 }, 1, { 5, 0, 40 } },
        { "the ninth contact still moves", { 5, 0, 0 }, 9, { 5, 0, 30 } },
        { "a tenth is never resolved", { 5, 0, 0 }, 10, { 0, 0, 30 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        const Sweep sweep = SweepFrom({ 0, 0, 30 }, c.myDisplacement, 0.0f, c.myDepth);
        ExpectNear(sweep.myPosition, c.myEnd);
        EXPECT_FALSE(sweep.myOnFloor);
        EXPECT_TRUE(sweep.myTouched.empty());
    }
    // A first sweep forgets the floor of the last one; a later level keeps it.
    EXPECT_EQ(SweepFrom({ 0, 0, 30 }, { 0.001f, 0, 0 }, 0.0f, 1).myFloor, nullptr);
    EXPECT_NE(SweepFrom({ 0, 0, 30 }, { 0.001f, 0, 0 }, 0.0f, 2).myFloor, nullptr);
}

TEST_F(SphereSweepTest, NoCandidatesMovesTheWholeWay)
{
    Vector position(0, 0, 30);
    Vector velocity(0, 0, -50);
    bool onFloor = true;
    TouchedSurfaces touched;
    const LandTriangle* floor = nullptr;
    Physics::SweepSphere({}, position, velocity, velocity, 1.0f, onFloor, touched, floor, 1);
    ExpectNear(position, { 0, 0, -20 });
    ExpectNear(velocity, { 0, 0, -50 });
    EXPECT_FALSE(onFloor);
}

TEST_F(SphereSweepTest, FloorsNonSolidTrianglesAndEqualContacts)
{
    struct Case {
        const char* myName;
        // Heights of the two floors' outer edges at x = -500 and +500 (both equal: flat).
        float myTilt;
        bool mySecondFloor;
        bool myNonPhysical;
        bool myOnFloor;
        // The sphere stops on the floor, or falls through.
        bool myStops;
    };
    // A tilt of 522 over 1000 gives a normal z of 1/sqrt(1 + 0.522^2) = 0.8865; 1040 gives 0.6930.
    const Case cases[] = {
        { "flat", 0.0f, false, false, true, true },
        { "steep but a floor", 522.0f, false, false, true, true },
        { "just too steep", 1040.0f, false, false, false, true },
        { "non-solid", 0.0f, false, true, false, false },
        { "two equal floors", 0.0f, true, false, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        NewLand();
        const float h = c.myTilt / 2;
        const auto floorQuad = [&] {
            return &AddQuad({ { -500, -500, -h }, { -500, 500, -h }, { 500, 500, h }, { 500, -500, h } },
                c.myNonPhysical ? std::vector<PropertyRecord> { Property(NON_PHYSICAL) } : std::vector<PropertyRecord> {});
        };
        const SurfaceProperties* first = floorQuad();
        if (c.mySecondFloor)
            floorQuad();
        Finish();
        const Sweep sweep = SweepFrom({ 0, 0, 30 }, { 0, 0, -40 }, 0.0f);
        EXPECT_EQ(sweep.myOnFloor, c.myOnFloor);
        EXPECT_EQ(sweep.myPosition.z > 0.0f, c.myStops);
        // Of equal contacts the first in set order wins, and only it is touched.
        EXPECT_EQ(sweep.myTouched, c.myStops ? TouchedSurfaces { first } : TouchedSurfaces {});
        if (c.myOnFloor) {
            EXPECT_EQ(sweep.myFloor->mySurface, first);
        }
    }
}

TEST_F(SphereSweepTest, PushOutLeavesTheSphereJustClearOfTheDeepestContactsInTurn)
{
    struct Case {
        const char* myName;
        bool myWall;
        bool myNonPhysical;
        Vector myStart;
        Vector myEnd;
        int myCount;
        bool myOnFloor;
    };
    // The wall overlaps by 7 and the floor by 2: the wall goes first, then the floor.
    const Case cases[] = {
        { "sunk into a floor", false, false, { 0, 0, 10 }, { 0, 0, 12.01f }, 1, true },
        // No direction from the centre to its contact: out along the floor's face.
        { "centre on the floor", false, false, { 0, 0, 0 }, { 0, 0, 12.01f }, 1, true },
        { "clear of the floor", false, false, { 0, 0, 12.5f }, { 0, 0, 12.5f }, 0, false },
        { "wall then floor", true, false, { 5, 0, 10 }, { 12.01f, 0, 12.01f }, 2, true },
        { "non-solid floor", false, true, { 0, 0, 10 }, { 0, 0, 10 }, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myName);
        NewLand();
        const SurfaceProperties& floor
            = AddFloor(0.0f, c.myNonPhysical ? std::vector<PropertyRecord> { Property(NON_PHYSICAL) } : std::vector<PropertyRecord> {});
        if (c.myWall)
            AddWall();
        Finish();
        const Push push = PushFrom(c.myStart);
        ExpectNear(push.myPosition, c.myEnd);
        EXPECT_EQ(push.myCount, c.myCount);
        EXPECT_EQ(push.myOnFloor, c.myOnFloor);
        // Solid triangles are touched only by the sweep, non-solid ones only by the push-out.
        EXPECT_EQ(push.myTouched, c.myNonPhysical ? TouchedSurfaces { &floor } : TouchedSurfaces {});
    }
    EXPECT_EQ(PushFrom({ 5, 0, 10 }, 10).myCount, 0);
}

TEST_F(SphereSweepTest, PushOutOfAFloorTooSteepLeavesOnFloorClear)
{
    AddQuad({ { -500, -500, -520 }, { -500, 500, -520 }, { 500, 500, 520 }, { 500, -500, 520 } });
    Finish();
    const Push push = PushFrom({ 0, 0, 10 });
    EXPECT_EQ(push.myCount, 1);
    EXPECT_FALSE(push.myOnFloor);
    EXPECT_EQ(push.myFloor, nullptr);
}

} // namespace
