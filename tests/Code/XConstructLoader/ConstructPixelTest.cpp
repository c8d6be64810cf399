// The generated sample drawn lit on the software and the hardware device: its bones bound by a
// controller, the textured lower box orange and the untextured upper box white, both lit by a
// light from the camera; and a skinned quad built static without the hierarchy switch drawn where
// its vertices say. Frames are written to HwFrames/.
#include "Technology/Code/Vandrel/AnimManager/ControlledElement.h"
#include "Technology/Code/Vandrel/AnimManager/Controller.h"
#include "Technology/Code/Vandrel/Light.h"
#include "tests/Code/XConstructLoader/ConstructFixture.h"

namespace {

using namespace ConstructTests;
using namespace HwFrames;

constexpr uint32_t BLACK = 0xFF000000;

// Texture colour x (diffuse 0.8 x full light facing it + ambient 0.4 x the scene's 0.25).
constexpr float LIT = 0.8f + 0.4f * 0.25f;

uint32_t Lit(const uint32_t argb)
{
    const auto channel = [](const uint32_t value, const int shift) {
        return static_cast<uint32_t>(static_cast<float>((value >> shift) & 0xFF) * LIT + 0.5f) << shift;
    };
    return 0xFF000000 | channel(argb, 16) | channel(argb, 8) | channel(argb, 0);
}

// How far a lit channel may stray from the worked-out value.
constexpr int LIT_TOLERANCE = 10;

class ConstructPixelTest : public ConstructFixture {
protected:
    using ConstructFixture::ConstructFixture;

    // The light travels from the camera into the scene.
    void Light()
    {
        myDisplay.SetAmbientColour(Vandrel::Colour { 0.25f, 0.25f, 0.25f, 1.0f });
        Vandrel::LightDesc desc;
        desc.myDirection = Vector { 0.0f, 0.0f, 1.0f };
        desc.myDiffuse = Vandrel::Colour { 1.0f, 1.0f, 1.0f, 1.0f };
        desc.myAmbient = Vandrel::Colour { 0.0f, 0.0f, 0.0f, 0.0f };
        myLight = myDisplay.CreateLight(nullptr, desc);
        ASSERT_TRUE(myLight);
        myDisplay.AddLight(myLight);
    }
    Frame DrawWorld()
    {
        WorldEnv().MarkAllDirty();
        return Draw(WorldEnv());
    }
    void TearDown() override
    {
        myDisplay.ClearLights();
        myLight = nullptr;
        ConstructFixture::TearDown();
    }

    void DrawSample();
    void DrawStaticSkin();

    Vandrel::RefPtr<Vandrel::Light> myLight;
};

void ConstructPixelTest::DrawSample()
{
    Light();
    Entity* const root = Build();
    // The model stands on (0, -1, 5): at depth 4.75 its front faces span x -0.5..0.5 and y -1..1,
    // the lower box's on pixels 286..354 x 240..307, the upper box's on 173..240.
    root->SetPosition(0.0f, -1.0f, 5.0f);
    AnimSystem::Controller controller;
    Vandrel::RefPtr<AnimSystem::ControlledElement> lower(new AnimSystem::ControlledElement("lower"));
    Vandrel::RefPtr<AnimSystem::ControlledElement> upper(new AnimSystem::ControlledElement("upper"));
    controller.AddElement(lower.Get());
    controller.AddElement(upper.Get());
    controller.Bind(root);
    controller.BindSkinnedMeshes(root);

    const Frame frame = DrawWorld();
    SaveFrame(frame);
    ASSERT_EQ(frame.myWidth, 640u);
    EXPECT_TRUE(Near(frame.At(320, 280), Lit(0xFFFF8000), LIT_TOLERANCE)) << std::hex << frame.At(320, 280);
    EXPECT_TRUE(Near(frame.At(320, 200), Lit(0xFFFFFFFF), LIT_TOLERANCE)) << std::hex << frame.At(320, 200);
    EXPECT_EQ(frame.At(320, 150), BLACK);
    EXPECT_EQ(frame.At(380, 280), BLACK);
}

void ConstructPixelTest::DrawStaticSkin()
{
    SetBool(HIERARCHY, false);
    Light();
    // A quad from (-1, -1) to (1, 1) on one bone, built static: at depth 5 it covers pixels
    // 256..384 x 176..304.
    const char* const quad = R"(xof 0303txt 0032
Mesh Quad {
  4; -1;-1;0;, 1;-1;0;, 1;1;0;, -1;1;0;; 2; 3;0,1,2;, 3;0,2,3;;
  MeshNormals { 4; 0;0;-1;, 0;0;-1;, 0;0;-1;, 0;0;-1;; 2; 3;0,1,2;, 3;0,2,3;; }
  MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }
  MeshMaterialList { 1; 2; 0, 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }
  XSkinMeshHeader { 2; 2; 2; }
  SkinWeights { "a"; 4; 0, 1, 2, 3; 0.5, 0.5, 0.5, 0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  SkinWeights { "b"; 4; 0, 1, 2, 3; 0.5, 0.5, 0.5, 0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
}
)";
    Support::TempDir temp;
    Entity* const root = Build(temp.Write("quad.x", quad), true);
    root->SetPosition(0.0f, 0.0f, 5.0f);
    const Frame frame = DrawWorld();
    SaveFrame(frame);
    ASSERT_EQ(frame.myWidth, 640u);
    for (const auto& [x, y] : { std::pair { 262, 182 }, std::pair { 378, 182 }, std::pair { 262, 298 }, std::pair { 378, 298 } })
        EXPECT_TRUE(Near(frame.At(x, y), Lit(0xFFFFFFFF), LIT_TOLERANCE)) << x << "," << y << " " << std::hex << frame.At(x, y);
    EXPECT_EQ(frame.At(250, 240), BLACK);
    EXPECT_EQ(frame.At(390, 240), BLACK);
}

class SwConstructPixelTest : public ConstructPixelTest {
protected:
    SwConstructPixelTest() : ConstructPixelTest(Vandrel::DEVICE_KIND_SOFTWARE) {}
};

class HwConstructPixelTest : public ConstructPixelTest {
protected:
    HwConstructPixelTest() : ConstructPixelTest(Vandrel::DEVICE_KIND_HARDWARE) {}
};

TEST_F(SwConstructPixelTest, TheSampleIsDrawnLitWithItsTextureAndTheWhiteFallback)
{
    DrawSample();
}

TEST_F(HwConstructPixelTest, TheSampleIsDrawnLitWithItsTextureAndTheWhiteFallback)
{
    DrawSample();
}

TEST_F(SwConstructPixelTest, ASkinBuiltStaticIsDrawnWhereItsVerticesAre)
{
    DrawStaticSkin();
}

TEST_F(HwConstructPixelTest, ASkinBuiltStaticIsDrawnWhereItsVerticesAre)
{
    DrawStaticSkin();
}

} // namespace
