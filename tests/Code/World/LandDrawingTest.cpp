// The land's route-mark drawing: four lines per marked triangle, only while switched on.
#include "Code/World/Land.h"

#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

namespace {

class LandDrawingTest : public WorldTests::RecordedThingFixture {};

TEST_F(LandDrawingTest, MarkedTrianglesAreOutlinedWithTheirDirection)
{
    Land land(nullptr);
    Vandrel::Model model;
    model.MakeQuad(10.0f, 1);
    std::vector<SurfaceProperties> records;
    land.AddSurfaces("quad", model, 0, records);
    ASSERT_EQ(land.GetTriangles().size(), 2u);
    const_cast<LandTriangle&>(land.GetTriangles()[1]).myRouteMarked = true;
    for (const bool on : { false, true }) {
        myOptions.SetBool("Land", 22, on);
        Device().myLineCount = 0;
        land.UpdateVisual();
        // Three edges and the connection direction.
        EXPECT_EQ(Device().myLineCount, on ? 4 : 0);
    }
}

} // namespace
