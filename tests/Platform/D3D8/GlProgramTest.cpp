// The OpenGL graphics layer's programs: each state that decides the shading draws with a
// program of its own, and the values a program was sent stay its own, so that going back to a
// state after another one draws with the values set since; and the values of every draw of one
// frame reach that draw, though the next draws change them before the frame is shown.
#include "tests/Platform/D3D8/GlPixelTest.h"

namespace {

using namespace GlPixel;

// A square at distance 5 facing the camera, clockwise on the screen.
std::vector<LitVertex> Square()
{
    const LitVertex a{-1.0f, 1.0f, 5.0f, 0, 0, -1, 0, 0};
    const LitVertex b{1.0f, 1.0f, 5.0f, 0, 0, -1, 1, 0};
    const LitVertex c{-1.0f, -1.0f, 5.0f, 0, 0, -1, 0, 1};
    const LitVertex d{1.0f, -1.0f, 5.0f, 0, 0, -1, 1, 1};
    return {a, b, c, b, d, c};
}

// Lit head-on by white, no ambient: the square shows the material's diffuse colour.
Material Diffuse(float red, float green, float blue)
{
    Material material;
    material.myDiffuse = ColourValue{red, green, blue, 1.0f};
    return material;
}

TEST(GlProgramTest, ValuesSentBetweenStatesReachTheProgramOfEach)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    device.SetTransform(TS_PROJECTION, Perspective(1.5f, 1.5f, 1.0f, 100.0f));
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    Light light;
    light.myType = LIGHT_DIRECTIONAL;
    light.myDiffuse = ColourValue{1.0f, 1.0f, 1.0f, 1.0f};
    light.myDirection = Vector3{0.0f, 0.0f, 1.0f};
    device.SetLight(0, light);
    device.LightEnable(0, true);

    struct Step {
        bool myLighting;
        Material myMaterial;
        uint32_t myExpected;
    };
    const Step steps[] = {
        {true, Diffuse(1.0f, 0.0f, 0.0f), 0xFF0000},
        {false, Diffuse(0.0f, 0.0f, 1.0f), 0xFFFFFF}, // unlit: the vertices' white
        {true, Diffuse(0.0f, 1.0f, 0.0f), 0x00FF00},  // set while the unlit program drew
        {true, Diffuse(1.0f, 0.0f, 0.0f), 0xFF0000},  // back to what the lit program had first
        {true, Diffuse(1.0f, 0.0f, 0.0f), 0xFF0000},  // unchanged
    };
    for (const Step& step : steps) {
        device.SetRenderState(RS_LIGHTING, step.myLighting ? 1 : 0);
        device.SetMaterial(step.myMaterial);
        ASSERT_EQ(scene.Draw(LIT_FORMAT, Square()), OK);
        EXPECT_TRUE(Near(scene.Pixel(32, 32), step.myExpected)) << std::hex << scene.Pixel(32, 32);
    }
    // A light changed while another state drew reaches the lit program too.
    device.SetRenderState(RS_LIGHTING, 0);
    ASSERT_EQ(scene.Draw(LIT_FORMAT, Square()), OK);
    light.myDiffuse = ColourValue{0.5f, 0.5f, 0.5f, 1.0f};
    device.SetLight(0, light);
    device.SetRenderState(RS_LIGHTING, 1);
    ASSERT_EQ(scene.Draw(LIT_FORMAT, Square()), OK);
    EXPECT_TRUE(Near(scene.Pixel(32, 32), Rgb(0.5, 0.0, 0.0))) << std::hex << scene.Pixel(32, 32);
}

TEST(GlProgramTest, EachDrawOfAFrameKeepsItsOwnPlaceAndColour)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    device.SetTransform(TS_PROJECTION, Perspective(1.5f, 1.5f, 1.0f, 100.0f));
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    Light light;
    light.myType = LIGHT_DIRECTIONAL;
    light.myDiffuse = ColourValue{1.0f, 1.0f, 1.0f, 1.0f};
    light.myDirection = Vector3{0.0f, 0.0f, 1.0f};
    device.SetLight(0, light);
    device.LightEnable(0, true);
    device.SetRenderState(RS_LIGHTING, 1);
    // A 4 x 4 grid of small squares at distance 5: screen x = 32 + 32 * x / (5 tan 0.75).
    const float reach = 5.0f * std::tan(0.75f);
    const auto centre = [](const int cell) { return -0.6f + 0.4f * static_cast<float>(cell); };
    std::vector<LitVertex> small = Square();
    for (LitVertex& vertex : small) {
        vertex.myX *= 0.15f * reach;
        vertex.myY *= 0.15f * reach;
    }
    const auto colour = [](const int i) {
        return ColourValue{static_cast<float>(i % 4) / 3.0f, static_cast<float>(i / 4) / 3.0f, 0.5f, 1.0f};
    };
    for (int i = 0; i < 16; ++i) {
        Matrix world = Identity();
        world.myM[3][0] = centre(i % 4) * reach;
        world.myM[3][1] = centre(i / 4) * reach;
        device.SetTransform(TS_WORLD, world);
        Material material;
        material.myDiffuse = colour(i);
        device.SetMaterial(material);
        ASSERT_EQ(scene.Draw(LIT_FORMAT, small), OK);
    }
    for (int i = 0; i < 16; ++i) {
        // Up on the screen is +y in space.
        const auto x = static_cast<uint32_t>(32.0f + 32.0f * centre(i % 4));
        const auto y = static_cast<uint32_t>(32.0f - 32.0f * centre(i / 4));
        const ColourValue expected = colour(i);
        EXPECT_TRUE(Near(scene.Pixel(x, y), Rgb(expected.myRed, expected.myGreen, expected.myBlue)))
            << "square " << i << ": " << std::hex << scene.Pixel(x, y);
    }
}

} // namespace
