// The default levels seen through the game camera with the installation's pose, on the hardware
// and the software device: the fixed pose and the framing of two targets near a start corner,
// side by side in LevelMaps/Camera-<world>-<level>-<device>.png, each with floor at its centre.
#include "Code/World/Camera.h"
#include "Code/World/Env.h"
#include "Code/World/GameMaths.h"
#include "tests/Code/Actors/InstalledLevel.h"
#include "tests/Code/World/CameraFakes.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Support/PngFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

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

INSTANTIATE_TEST_SUITE_P(Installation, DefaultLevelCamera,
    ::testing::Combine(::testing::ValuesIn(LEVELS), ::testing::Values(Vandrel::DEVICE_KIND_HARDWARE, Vandrel::DEVICE_KIND_SOFTWARE)),
    [](const ::testing::TestParamInfo<std::tuple<LevelName, int32_t>>& info) {
        std::string name = std::get<0>(info.param).myPath;
        name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
        return name + (std::get<1>(info.param) == Vandrel::DEVICE_KIND_HARDWARE ? "Hardware" : "Software");
    });

} // namespace
