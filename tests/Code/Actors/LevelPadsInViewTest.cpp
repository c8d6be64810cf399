// Every default level's pads and pits through the installation's fixed camera pose: none stands
// where the overlay writes the time (or the points goal, or the waves to go) at the top of the
// screen.
#include "Code/World/Camera.h"
#include "Code/World/GameMaths.h"
#include "tests/Code/Actors/InstalledLevel.h"
#include "tests/Code/World/CameraFakes.h"
#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// In normalised screen units (-0.5 to 0.5, y up): the overlay writes the label and its number
// centred, the number from 222 lines over the middle of a 600-line screen and the label above it
// up to the top edge; the widest label, "Waves To Go", is about 100 pixels of 800 across.
constexpr float TIME_HALF_WIDTH = 50.0f / 800.0f;
constexpr float TIME_BOTTOM = 222.0f / 600.0f;

class LevelPadsInView : public WorldTests::ThingFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LevelPadsInView, NoPadOrPitStandsUnderTheTime)
{
    ActorsTests::InstalledLevel installed(LevelTable::GetLevelName(GetParam()));
    WorldTests::CameraHost host;
    Camera camera(&host);
    SetCameraMode(CameraMode::FIXED);
    camera.Update();
    camera.Apply();
    std::set<const SurfaceProperties*> pads;
    for (int list = 0; list < Land::TYPE_LIST_COUNT; ++list)
        for (const SurfaceProperties* surface : installed.myLand.GetTypeList(list))
            pads.insert(surface);
    ASSERT_FALSE(pads.empty());
    int checked = 0;
    for (const LandTriangle& triangle : installed.myLand.GetTriangles()) {
        if (pads.count(triangle.mySurface) == 0)
            continue;
        const Vector centre = (triangle.GetVertex(0) + triangle.GetVertex(1) + triangle.GetVertex(2)) * (1.0f / 3.0f);
        for (const Vector& point : { triangle.GetVertex(0), triangle.GetVertex(1), triangle.GetVertex(2), centre }) {
            float x = 0.0f, y = 0.0f, depth = 0.0f, radius = 0.0f;
            myDisplay.ProjectToScreen(GameToScene(point), 0.0f, x, y, depth, radius, false);
            EXPECT_FALSE(std::fabs(x) < TIME_HALF_WIDTH && y > TIME_BOTTOM)
                << "(" << point.x << ", " << point.y << ", " << point.z << ") shows at " << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Installation, LevelPadsInView, ::testing::Range(0, LevelTable::LEVEL_COUNT),
    &ActorsTests::LevelTestName);

} // namespace
