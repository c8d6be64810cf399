// The benchmarks' scenes draw what they should on each device: one frame of the grid on the
// software device, the hardware device and the bare OpenGL loop, and one of the game-shaped
// scene on both devices, each written under BenchmarkFrames/ and checked at its sample points.
#include <gtest/gtest.h>
#include <vector>
#include "benchmarks/BenchmarkDevices.h"
#include "benchmarks/FrameCheck.h"
#include "benchmarks/GameScene.h"
#include "benchmarks/GridScene.h"

namespace {

using namespace BenchmarkDevices;

template <class Scene, class Rig>
void DrawAndCheck(Rig& rig, const char* name, const FrameCheck::Expectation& expectation)
{
    ASSERT_TRUE(rig.Open());
    Scene scene(rig.Device());
    scene.DrawFrame();
    const FrameCheck::Frame frame = FrameCheck::Read(rig.Device());
    FrameCheck::SavePng(frame, name);
    EXPECT_EQ(FrameCheck::Check(frame, expectation), "");
}

TEST(BenchmarkScenes, TheGridOnTheSoftwareDevice)
{
    Software rig(GridScene::WIDTH, GridScene::HEIGHT);
    DrawAndCheck<GridScene::DeviceGrid>(rig, "test.grid.software", GridScene::Expectation());
    EXPECT_EQ(rig.Device().GetTriangleCount(), GridScene::TRIANGLES);
}

TEST(BenchmarkScenes, TheGridOnTheHardwareDevice)
{
    Hardware rig(GridScene::WIDTH, GridScene::HEIGHT);
    DrawAndCheck<GridScene::DeviceGrid>(rig, "test.grid.hardware", GridScene::Expectation());
    EXPECT_EQ(rig.Device().GetTriangleCount(), GridScene::TRIANGLES);
}

TEST(BenchmarkScenes, TheGridOnTheBareOpenGlLoop)
{
    std::vector<Platform::D3D8::BareVertex> vertices;
    std::vector<uint16_t> indices;
    GridScene::MakeGrid(vertices, indices);
    const std::unique_ptr<Platform::D3D8::GlBareScene> scene = Platform::D3D8::GlBareScene::Create(
        GridScene::WIDTH, GridScene::HEIGHT, vertices, indices, GridScene::TEXTURE_SIDE, GridScene::Checker());
    ASSERT_TRUE(scene);
    scene->Draw();
    const FrameCheck::Frame frame = FrameCheck::Read(*scene, GridScene::WIDTH, GridScene::HEIGHT);
    FrameCheck::SavePng(frame, "test.grid.bare");
    EXPECT_EQ(FrameCheck::Check(frame, GridScene::Expectation()), "");
}

TEST(BenchmarkScenes, TheGameFrameOnTheSoftwareDevice)
{
    Software rig(GameScene::WIDTH, GameScene::HEIGHT);
    DrawAndCheck<GameScene::DeviceGame>(rig, "test.game.software", GameScene::Expectation());
}

TEST(BenchmarkScenes, TheGameFrameOnTheHardwareDevice)
{
    Hardware rig(GameScene::WIDTH, GameScene::HEIGHT);
    DrawAndCheck<GameScene::DeviceGame>(rig, "test.game.hardware", GameScene::Expectation());
}

// A frame that loses a triangle shows it: the check finds the hole.
TEST(BenchmarkScenes, TheCheckFindsALostTriangle)
{
    Software rig(GridScene::WIDTH, GridScene::HEIGHT);
    ASSERT_TRUE(rig.Open());
    GridScene::DeviceGrid scene(rig.Device());
    scene.DrawFrame();
    FrameCheck::Frame frame = FrameCheck::Read(rig.Device());
    ASSERT_EQ(FrameCheck::Check(frame, GridScene::Expectation()), "");
    // One grid triangle's worth of pixels, a few by a few, back to the clear colour.
    for (uint32_t y = 300; y < 303; ++y)
        for (uint32_t x = 200; x < 204; ++x)
            frame.myPixels[y * frame.myWidth + x] = 0;
    EXPECT_NE(FrameCheck::Check(frame, GridScene::Expectation()), "");
}

} // namespace
