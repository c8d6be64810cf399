// A car dropped at each start corner falls onto the land below and lands there, its thing and
// its floor region following the body.
#include "Code/World/Car.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "tests/Code/World/CarFixture.h"
#include "tests/Code/World/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace WorldTests;

namespace {

class CarLandingTest : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        // The shipping tunings of a fall: sub-steps of 0.01 s, a unit move per unit of velocity,
        // gravity, drags and the push-out.
        for (const auto& [position, value] : { std::pair { 3, 0.3f }, { 5, 0.05f }, { 6, 0.005f }, { 20, 1.0f } })
            myOptions.SetFloat("PhysicsConsts_Gub", position, value);
        myOptions.SetFloat("PhysicsConsts_Gub", 18, 0.01f);
        myOptions.SetFloat("PhysicsConsts_Gub", 19, 0.1f);
        myOptions.SetBool("PhysicsConsts_Gub", 17, true);
        myOptions.SetFloat("PhysicsConsts_Sizes", 10, -0.05f);
        myOptions.SetBool("Car", 3, true);
        myOptions.SetFloat("Car", 4, 2.0f);
        myOptions.SetFloat("START_POS_DIST_FROM_EDGE", 1, 0.1f);
        LevelBounds = Geometry::AABox(Vector(0, 0, 0), Vector(900, 900, 40));
    }

    LevelBoxScope myLevel { 40.0f };
    RoundStateScope myRound { RoundStateValue::PLAYING };
};

TEST_F(CarLandingTest, ABodyDroppedAtEachStartCornerLandsOnTheFloorBelow)
{
    SurfaceProperties& floor = AddFloor(0.0f, {}, 450.0f, 450.0f, 500.0f);
    // The level's loader names the regions; this land is built by hand.
    floor.myRegionKey = { 0, 0 };
    Finish();
    const Vector corners[] = { { 90, 810, 0 }, { 90, 90, 0 }, { 810, 90, 0 }, { 810, 810, 0 } };
    for (int32_t slot = 0; slot < 4; ++slot) {
        Car car;
        car.myArena = &myArena;
        car.PlaceAtStart(slot);
        // Two radii above the top: 2 x 12 + 40.
        EXPECT_FLOAT_EQ(car.GetBody().myPosition.z, 64.0f);
        PhysicsBody& body = car.GetBody();
        bool landed = false;
        std::vector<uint8_t> sounds;
        for (int tick = 0; tick < 100 && !landed; ++tick) {
            theGameTime = body.myLastStepTime;
            SetPhysicsClock(body.myLastStepTime + 0.025);
            GameMessage message;
            car.Simulate(MSG_STATE, message);
            const std::vector<uint8_t> bytes = WrittenBytes(message);
            ASSERT_GE(bytes.size(), 48u);
            // What follows the records is at most the step's one sound, never sound 0.
            if (bytes.size() > 48u) {
                ASSERT_EQ(bytes.size(), 50u);
                EXPECT_EQ(bytes[48], MSG_SOUND);
                EXPECT_GE(bytes[49], 1);
                EXPECT_LE(bytes[49], 11);
                sounds.push_back(bytes[49]);
            }
            landed = body.myAnimState == PhysicsBody::ANIM_LANDING;
        }
        ASSERT_TRUE(landed) << slot;
        ASSERT_FALSE(sounds.empty()) << slot;
        // The last sound of the fall is the landing (SFX_GUB_LANDING).
        EXPECT_EQ(sounds.back(), 7) << slot;
        EXPECT_NEAR(body.myPosition.z, RADIUS, 0.1f) << slot;
        EXPECT_NEAR(body.myPosition.x, corners[slot].x, 0.01f) << slot;
        EXPECT_NEAR(body.myPosition.y, corners[slot].y, 0.01f) << slot;
        EXPECT_EQ(car.GetPosition(), body.myPosition) << slot;
        EXPECT_EQ(car.GetFloorRegion(), (RegionKey { 0, 0 })) << slot;
    }
}

} // namespace
