// The physics step's debug drawing: the query box's corners joined pairwise and each candidate's edges.
#include "Code/World/ArenaLand.h"
#include "Code/World/Land.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"

#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

namespace {

class PhysicsDrawingTest : public WorldTests::RecordedThingFixture {};

TEST_F(PhysicsDrawingTest, TheQueryBoxAndTheCandidatesAreDrawnOnlyWhileSwitchedOn)
{
    myOptions.SetFloat("PhysicsConsts_Sizes", 2, 12.0f);
    myOptions.SetFloat("PhysicsConsts_Gub", 18, 0.01f);
    myOptions.SetFloat("PhysicsConsts_Gub", 19, 0.1f);
    myOptions.SetBool("PhysicsConsts_Gub", 26, false);
    myOptions.SetInt("Land", 2, 2);
    myOptions.SetInt("Land", 3, 4);
    Land land(nullptr);
    Vandrel::Model model;
    model.MakeQuad(10.0f, 1);
    std::vector<SurfaceProperties> records;
    land.AddSurfaces("quad", model, 0, records);
    land.BuildOctree();
    SetArenaLand(&land);
    for (const bool on : { false, true }) {
        myOptions.SetBool("PhysicsConsts_Gub", 24, on);
        Device().myLineCount = 0;
        PhysicsBody body;
        body.myPosition = Vector(0, 0, 5);
        body.myLastStepTime = GetPhysicsClock();
        uint8_t sound = 0;
        Physics::Step(body, sound);
        // 28 pairs of the box's 8 corners, and 3 edges for each of the quad's 2 triangles.
        EXPECT_EQ(Device().myLineCount, on ? 28 + 2 * 3 : 0);
    }
    SetArenaLand(nullptr);
}

} // namespace
