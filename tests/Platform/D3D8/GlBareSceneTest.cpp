// The bare OpenGL loop of the hardware benchmark draws its lit, textured mesh.
#include "Platform/D3D8/GlBareScene.h"
#include <gtest/gtest.h>

namespace {

using namespace Platform::D3D8;

TEST(GlBareSceneTest, DrawsTheLitTexturedMeshWhereTheCameraSeesIt)
{
    // A quad from (-1, -0.5) to (-0.2, 0.5) at z = -2, facing the camera: pixels 160..288 x 160..320.
    const std::vector<BareVertex> vertices = {{-1.0f, 0.5f, -2.0f, 0, 0, 1, 0, 0},
                                              {-0.2f, 0.5f, -2.0f, 0, 0, 1, 1, 0},
                                              {-1.0f, -0.5f, -2.0f, 0, 0, 1, 0, 1},
                                              {-0.2f, -0.5f, -2.0f, 0, 0, 1, 1, 1}};
    const std::unique_ptr<GlBareScene> scene =
        GlBareScene::Create(640, 480, vertices, {0, 2, 1, 1, 2, 3}, 2, std::vector<uint32_t>(4, 0xFF2060C0));
    ASSERT_NE(scene, nullptr);
    scene->Draw();
    EXPECT_EQ(scene->ReadPixel(224, 240), 0xFF2060C0u);
    EXPECT_EQ(scene->ReadPixel(150, 240), 0xFF000000u);
    EXPECT_EQ(scene->ReadPixel(224, 330), 0xFF000000u);
}

} // namespace
