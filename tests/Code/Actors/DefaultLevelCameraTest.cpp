// The default levels seen through the game camera with the installation's pose, on the hardware
// and the software device: the fixed pose and the framing of two targets near a start corner,
// side by side in LevelMaps/Camera-<world>-<level>-<device>.png, each with floor at its centre;
// and every level's pellets, pads and starts inside the screen and clear of the score panels.
#include "Code/Game/LevelTable.h"
#include "Code/Game/Score.h"
#include "Code/Preferences/Preferences.h"
#include "Code/World/Camera.h"
#include "Code/World/Land.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/Env.h"
#include "Code/World/GameMaths.h"
#include "tests/Code/Actors/InstalledLevel.h"
#include "tests/Code/World/CameraFakes.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Support/PngFiles.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct LevelName {
    const char* myDisplayName;
    const char* myPath;
};

const LevelName LEVELS[] = { { "Forest - L1", "SwampForest/Level1" }, { "Castle - L1", "Castle/Level1" } };

constexpr uint32_t BACKGROUND = 0xFF000000;
// Enough smoothed updates for the framing to settle to well within a pixel.
constexpr int SETTLING_UPDATES = 300;

class DefaultLevelCamera : public WorldTests::ThingFixture,
                           public ::testing::WithParamInterface<std::tuple<LevelName, int32_t>> {
protected:
    DefaultLevelCamera() : ThingFixture(std::get<1>(GetParam())) {}

    // One frame of the world list through the camera in mode.
    HwFrames::Frame Film(Camera& camera, const int32_t mode)
    {
        SetCameraMode(mode);
        for (int i = 0; i < SETTLING_UPDATES; ++i)
            camera.Update();
        EXPECT_EQ(GetCameraMode(), mode);
        camera.Apply();
        WorldEnv().RefreshAll();
        WorldEnv().MarkAllDirty();
        return Draw(WorldEnv());
    }
};

TEST_P(DefaultLevelCamera, FixedAndFramingPosesShowFloorAtTheCentre)
{
    const LevelName& level = std::get<0>(GetParam());
    ActorsTests::InstalledLevel installed(level.myDisplayName);
    installed.myLand.Load();
    WorldTests::CameraHost host;
    // Two players near the start corner (0.1, 0.1) of the ground.
    host.myArena.myTargets = { Vector(90, 90, 0), Vector(150, 150, 0) };
    std::vector<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    {
        Camera camera(&host);
        const HwFrames::Frame fixed = Film(camera, CameraMode::FIXED);
        const HwFrames::Frame framing = Film(camera, CameraMode::FRAME_ALL);
        ASSERT_EQ(fixed.myWidth, 640u);
        ASSERT_EQ(framing.myHeight, 480u);
        EXPECT_NE(fixed.At(320, 240), BACKGROUND) << std::hex << fixed.At(320, 240);
        EXPECT_NE(framing.At(320, 240), BACKGROUND) << std::hex << framing.At(320, 240);
        // The framing came down towards the targets.
        EXPECT_GT(camera.GetPosition().z, camera.GetBasePosition().z);
        width = fixed.myWidth * 2;
        height = fixed.myHeight;
        for (uint32_t y = 0; y < height; ++y)
            for (const HwFrames::Frame* frame : { &fixed, &framing })
                for (uint32_t x = 0; x < frame->myWidth; ++x)
                    pixels.push_back(frame->At(x, y));
    }
    std::string name = level.myPath;
    std::replace(name.begin(), name.end(), '/', '-');
    const std::string device = std::get<1>(GetParam()) == Vandrel::DEVICE_KIND_HARDWARE ? "Hardware" : "Software";
    std::filesystem::create_directories(myTestDir / "LevelMaps");
    const std::string path = (myTestDir / "LevelMaps" / ("Camera-" + name + "-" + device + ".png")).string();
    Support::WriteArgbPng(path, width, height, pixels);
    EXPECT_TRUE(std::filesystem::exists(path));
}

// The direct steering's arrow keys (their directions pinned by the player's own tests) move a
// player the same way on the screen through the installation's fixed pose: the engine is
// right-handed, so the camera's right axis, the level's +y, shows on the left, where the left
// key drives.
TEST_P(DefaultLevelCamera, TheArrowKeysMoveAPlayerThatWayOnTheScreen)
{
    ActorsTests::InstalledLevel installed(std::get<0>(GetParam()).myDisplayName);
    WorldTests::CameraHost host;
    Camera camera(&host);
    SetCameraMode(CameraMode::FIXED);
    camera.Update();
    camera.Apply();
    const struct {
        const char* myKey;
        Vector myDirection;
        float myScreenX, myScreenY; // the sign of the move in normalised units, y up
    } keys[] = {
        { "left", Vector(0, 1, 0), -1, 0 },
        { "right", Vector(0, -1, 0), 1, 0 },
        { "up", Vector(-1, 0, 0), 0, 1 },
        { "down", Vector(1, 0, 0), 0, -1 },
    };
    const Vector from(450, 450, 0);
    float x0 = 0.0f, y0 = 0.0f, depth = 0.0f, radius = 0.0f;
    myDisplay.ProjectToScreen(GameToScene(from), 0.0f, x0, y0, depth, radius, false);
    for (const auto& key : keys) {
        float x = 0.0f, y = 0.0f;
        myDisplay.ProjectToScreen(GameToScene(from + key.myDirection * 100.0f), 0.0f, x, y, depth, radius, false);
        const float dx = x - x0, dy = y - y0;
        EXPECT_GT(std::max(std::abs(dx), std::abs(dy)), 0.01f) << key.myKey;
        EXPECT_GT(dx * key.myScreenX + dy * key.myScreenY, 0.9f * std::hypot(dx, dy)) << key.myKey << ": " << dx << ", " << dy;
    }
}

// A score panel covers its screen corner: the lead indicator reaches from the edge to 58 pixels,
// the lines start 50 pixels from the side with texts of up to nine characters of at most 16
// pixels, and the third line's box ends 64 pixels from the top or bottom.
constexpr float PANEL_REACH_X = 50.0f + 9.0f * 16.0f;
constexpr float PANEL_REACH_Y = 66.0f;
const char* const LAYOUTS[] = { "pills_0", "pills_1", "ghost_gang_layout", "paint_a_pill_layout" };

struct Screen {
    float myWidth;
    float myHeight;
};
const Screen SCREENS[] = { { 640.0f, 480.0f }, { 800.0f, 600.0f } };

// A thing that must be seen: its name, its centre in game space and the radius it shows.
struct Seen {
    std::string myWhat;
    Vector myCentre;
    float myRadius;
};

float InstalledFloat(const char* block, const int position)
{
    const Preferences& registry = Preferences::Instance();
    return registry.Get(registry.FindBlock(block) + position - 1)->GetFloat();
}

class LevelInView : public WorldTests::ThingFixture, public ::testing::WithParamInterface<int> {
protected:
    // Every pellet of every layout, every pad's gate and every start, each a body's radius over the
    // ground it stands on.
    std::vector<Seen> ThingsToSee(const Land& land) const
    {
        const float radius = PhysicsSizes::BodyRadius();
        const auto resting = [&land, radius](const float x, const float y) {
            return Vector(x, y, land.GroundHeight(Vector(x, y, LevelTop + 10.0f), Land::DEFAULT_LIMIT) + radius);
        };
        std::vector<Seen> seen;
        for (const char* layout : LAYOUTS)
            for (const Vector& p : ActorsTests::LayoutPoints(land, layout))
                seen.push_back({ layout, resting(p.x, p.y), radius });
        for (int list = 0; list < Land::TYPE_LIST_COUNT; ++list)
            for (const SurfaceProperties* pad : land.GetTypeList(list))
                seen.push_back({ "pad of list " + std::to_string(list), pad->myCentre, radius });
        const float d = InstalledFloat("START_POS_DIST_FROM_EDGE", 1);
        for (int slot = 0; slot < 4; ++slot) {
            const float fx = slot <= 1 ? d : 1.0f - d;
            const float fy = slot == 1 || slot == 2 ? d : 1.0f - d;
            seen.push_back({ "start " + std::to_string(slot),
                resting(LevelBounds.myMin.x + LevelSize.x * fx, LevelBounds.myMin.y + LevelSize.y * fy), radius });
        }
        return seen;
    }

    // The thing's disc on the screen lies inside it and off the four corner panels.
    void ExpectInView(const Seen& thing, const std::string& at)
    {
        float x = 0.0f, y = 0.0f, depth = 0.0f, radius = 0.0f;
        myDisplay.ProjectToScreen(GameToScene(thing.myCentre), thing.myRadius * 0.05f, x, y, depth, radius, false);
        for (const Screen& screen : SCREENS) {
            // Normalised units run from -0.5 to 0.5 with y up; pixels from the top left.
            const float px = (x + 0.5f) * screen.myWidth;
            const float py = (0.5f - y) * screen.myHeight;
            const float r = std::abs(radius) * screen.myWidth;
            const std::string where = at + " " + thing.myWhat + " at " + std::to_string(px) + ", " +
                std::to_string(py) + " r " + std::to_string(r) + " on " + std::to_string(int(screen.myWidth));
            EXPECT_GT(depth, 0.0f) << where;
            EXPECT_TRUE(px - r >= 0.0f && px + r <= screen.myWidth && py - r >= 0.0f && py + r <= screen.myHeight) << where;
            const bool besidePanels = px - r > PANEL_REACH_X && px + r < screen.myWidth - PANEL_REACH_X;
            const bool betweenPanels = py - r > PANEL_REACH_Y && py + r < screen.myHeight - PANEL_REACH_Y;
            EXPECT_TRUE(besidePanels || betweenPanels) << where << ": under a score panel";
        }
    }
};

TEST_P(LevelInView, EveryPelletPadAndStartShowsInsideTheScreenClearOfThePanels)
{
    const std::string name = LevelTable::GetLevelName(GetParam());
    const Support::BoxCapture boxes;
    ActorsTests::InstalledLevel installed(name);
    const std::vector<Seen> seen = ThingsToSee(installed.myLand);
    ASSERT_GT(seen.size(), 4u);
    WorldTests::CameraHost host;
    Camera camera(&host);
    // The fixed pose, which software rendering keeps and the framing of players far apart takes.
    SetCameraMode(CameraMode::FIXED);
    camera.Update();
    camera.Apply();
    for (const Seen& thing : seen)
        ExpectInView(thing, name + " fixed:");
    // The framing of two players together in each start corner comes down towards them and keeps
    // both in view.
    for (size_t slot = 0; slot < 4; ++slot) {
        // The starts come last.
        const Vector start = seen[seen.size() - 4 + slot].myCentre;
        const Vector beside = start + Vector(start.x < LevelSize.x / 2 ? 60.0f : -60.0f, 0.0f, 0.0f);
        host.myArena.myTargets = { start, beside };
        SetCameraMode(CameraMode::FRAME_ALL);
        for (int i = 0; i < SETTLING_UPDATES; ++i)
            camera.Update();
        camera.Apply();
        EXPECT_GT(camera.GetPosition().z, camera.GetBasePosition().z) << name << ": the framing came down";
        for (const Vector& target : host.myArena.myTargets)
            ExpectInView({ "framed player", target, PhysicsSizes::BodyRadius() }, name + " framing:");
    }
}

INSTANTIATE_TEST_SUITE_P(Installation, LevelInView, ::testing::Range(0, LevelTable::LEVEL_COUNT),
    &ActorsTests::LevelTestName);

INSTANTIATE_TEST_SUITE_P(Installation, DefaultLevelCamera,
    ::testing::Combine(::testing::ValuesIn(LEVELS), ::testing::Values(Vandrel::DEVICE_KIND_HARDWARE, Vandrel::DEVICE_KIND_SOFTWARE)),
    [](const ::testing::TestParamInfo<std::tuple<LevelName, int32_t>>& info) {
        std::string name = std::get<0>(info.param).myPath;
        name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
        return name + (std::get<1>(info.param) == Vandrel::DEVICE_KIND_HARDWARE ? "Hardware" : "Software");
    });

} // namespace
