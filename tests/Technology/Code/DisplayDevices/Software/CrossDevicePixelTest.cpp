// The same small scenes (DeviceScenes.h) drawn with the same calls by the hardware renderer on
// the OpenGL layer and by the software renderer on the software layer: a lit square, a square
// lit by eight lights of all kinds, a fogged square, a textured square, a magnified, linearly
// filtered texture, a texture modulated by a second one, a texture modulated by the lit diffuse
// colour and a textured square turned away from the screen. Both frames are written as PNGs
// (GlFrames/ and SwFrames/) and compared: within SAMPLE_LEVELS of the worked-out colours at
// sample points, and with each other as DeviceScenes::CompareFrames says.
#include <gtest/gtest.h>
#include "tests/Platform/D3D8/GlPixelTest.h"
#include "tests/Technology/Code/DisplayDevices/DeviceScenes.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HwRig.h"
#include "tests/Technology/Code/DisplayDevices/Software/SwRig.h"

namespace {

using namespace Vandrel;
using namespace DeviceScenes;

constexpr int SAMPLE_LEVELS = 3;

struct GlRig {
    GlPixel::Scene myScene;
    std::unique_ptr<HwRig::Parts> myParts;

    GlRig()
    {
        if (!myScene.Ready())
            return;
        Platform::D3D8::Caps caps;
        myScene.Direct3D().GetDeviceCaps(0, Platform::D3D8::DEVTYPE_HAL, caps);
        myParts = std::make_unique<HwRig::Parts>(myScene.Device(), caps, SIZE, SIZE, true);
    }
    bool Ready() const { return myParts && myParts->myReady; }
};

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance)
{
    if (Difference(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    char text[64];
    std::snprintf(text, sizeof text, "0x%06X, expected 0x%06X", actual & 0xFFFFFF, expected & 0xFFFFFF);
    return ::testing::AssertionFailure() << text;
}

// Draws the scene on both devices, writes both frames and compares them; false when either
// device is missing.
template <class Build>
bool DrawOnBoth(Build build, std::vector<uint32_t>& hardware, std::vector<uint32_t>& software)
{
    GlRig gl;
    SwRig::Parts sw(SIZE, SIZE);
    if (!gl.Ready() || !sw.myReady)
        return false;
    build(*gl.myParts);
    build(sw);
    gl.myParts->RenderView();
    sw.RenderView();
    gl.myScene.SaveFrame();
    sw.SaveFrame();
    hardware = gl.myScene.Frame();
    for (uint32_t& pixel : hardware)
        pixel &= 0xFFFFFF;
    software = sw.Frame();
    return true;
}

::testing::AssertionResult FramesAgree(const std::vector<uint32_t>& hardware, const std::vector<uint32_t>& software)
{
    if (hardware.size() != software.size())
        return ::testing::AssertionFailure() << "frames of " << hardware.size() << " and " << software.size() << " pixels";
    const FrameComparison comparison = CompareFrames(hardware, software);
    if (comparison.Agree())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << comparison.myApartOnEdges << " of " << comparison.myEdgePixels
                                         << " edge pixels and " << comparison.myApartElsewhere << " others apart";
}

void ExpectFramesAgree(const std::vector<uint32_t>& hardware, const std::vector<uint32_t>& software)
{
    EXPECT_TRUE(FramesAgree(hardware, software));
}

TEST(CrossDevicePixelTest, ALitSquareLooksTheSame)
{
    std::vector<uint32_t> hardware, software;
    ASSERT_TRUE(DrawOnBoth([](auto& rig) { LitSquare(rig); }, hardware, software));
    EXPECT_TRUE(Near(At(hardware, 32, 32), LitColour(), SAMPLE_LEVELS));
    EXPECT_TRUE(Near(At(software, 32, 32), LitColour(), SAMPLE_LEVELS));
    EXPECT_EQ(At(software, 2, 2), 0u);
    ExpectFramesAgree(hardware, software);
}

TEST(CrossDevicePixelTest, EightLightsOfEveryKindLookTheSame)
{
    std::vector<uint32_t> hardware, software;
    ASSERT_TRUE(DrawOnBoth([](auto& rig) { EightLightSquare(rig); }, hardware, software));
    // Red: ambient 25.5, then 45.9, 0, 24.6 (17 of it diffuse), 0, 0, 0, 33, 33.7 by light;
    // (163, 166, 176) in all. A light missing or doubled moves a channel by 27 levels or more.
    const uint32_t expected = EightLightsColour();
    EXPECT_TRUE(Near(At(hardware, 32, 32), expected, SAMPLE_LEVELS));
    EXPECT_TRUE(Near(At(software, 32, 32), expected, SAMPLE_LEVELS));
    ExpectFramesAgree(hardware, software);
}

TEST(CrossDevicePixelTest, FogAtADepthLooksTheSame)
{
    std::vector<uint32_t> hardware, software;
    ASSERT_TRUE(DrawOnBoth([](auto& rig) { FoggedSquare(rig); }, hardware, software));
    for (const auto& [x, y] : {std::pair{32u, 32u}, std::pair{28u, 30u}, std::pair{36u, 35u}})
        EXPECT_TRUE(Near(At(software, x, y), At(hardware, x, y), SAMPLE_LEVELS)) << x << ", " << y;
    // Range fog: the fog factor of the corners, sqrt(27) away.
    const double f = (12.0 - std::sqrt(27.0)) / 10.0;
    EXPECT_TRUE(Near(At(hardware, 32, 32), Rgb(f, f, 1.0), SAMPLE_LEVELS));
    ExpectFramesAgree(hardware, software);
}

TEST(CrossDevicePixelTest, ATexturedSquareLooksTheSame)
{
    std::vector<uint32_t> hardware, software;
    ASSERT_TRUE(DrawOnBoth([](auto& rig) { TexturedSquare(rig); }, hardware, software));
    // The square spans 32 +- 6.9 pixels: a sample in each quarter shows its texel. The view
    // turns the camera's right axis around (x on the screen is -x of the engine), so u runs
    // from right to left.
    const struct {
        uint32_t myX, myY, myColour;
    } samples[] = {{35, 29, QUARTER_TEXELS[0] & 0xFFFFFF},
                   {29, 29, QUARTER_TEXELS[1] & 0xFFFFFF},
                   {35, 35, QUARTER_TEXELS[2] & 0xFFFFFF},
                   {29, 35, QUARTER_TEXELS[3] & 0xFFFFFF}};
    for (const auto& sample : samples) {
        EXPECT_TRUE(Near(At(hardware, sample.myX, sample.myY), sample.myColour, SAMPLE_LEVELS));
        EXPECT_TRUE(Near(At(software, sample.myX, sample.myY), sample.myColour, SAMPLE_LEVELS));
    }
    ExpectFramesAgree(hardware, software);
}

TEST(CrossDevicePixelTest, ALinearlyFilteredTextureLooksTheSame)
{
    std::vector<uint32_t> hardware, software;
    ASSERT_TRUE(DrawOnBoth([](auto& rig) { FilteredSquare(rig); }, hardware, software));
    // Between the four texel centres the red channel is s + t - 2st (s, t from 0 to 1 across
    // them, 2 texels per 55 pixels) and green its complement: half at the middle, and within a
    // pixel of it off by 2ab for offsets a, b under 0.04, which is below a level. Point
    // filtering would show a pure texel there.
    const uint32_t half = Rgb(0.5, 0.5, 0.0);
    for (const auto& [x, y] : {std::pair{32u, 32u}, std::pair{31u, 31u}, std::pair{31u, 32u}, std::pair{32u, 31u}}) {
        EXPECT_TRUE(Near(At(hardware, x, y), half, SAMPLE_LEVELS)) << x << ", " << y;
        EXPECT_TRUE(Near(At(software, x, y), half, SAMPLE_LEVELS)) << x << ", " << y;
    }
    ExpectFramesAgree(hardware, software);
}

TEST(CrossDevicePixelTest, ASecondTextureStageLooksTheSame)
{
    std::vector<uint32_t> hardware, software;
    ASSERT_TRUE(DrawOnBoth([](auto& rig) { SecondStageSquare(rig); }, hardware, software));
    // 2 x (0xCC, 0x66, 0x33) x (0x80, 0xFF, 0x40) / 255 per channel: red 2 x 0.8 x 0.502,
    // green 2 x 0.4 x 1, blue 2 x 0.2 x 0.251; the first pass alone would show the base texel.
    const uint32_t expected = Rgb(2 * 0.8 * 128 / 255.0, 2 * 0.4, 2 * 0.2 * 64 / 255.0);
    EXPECT_TRUE(Near(At(hardware, 32, 32), expected, SAMPLE_LEVELS));
    EXPECT_TRUE(Near(At(software, 32, 32), expected, SAMPLE_LEVELS));
    ExpectFramesAgree(hardware, software);
}

TEST(CrossDevicePixelTest, ATextureTimesTheLitDiffuseColourLooksTheSame)
{
    std::vector<uint32_t> hardware, software;
    ASSERT_TRUE(DrawOnBoth([](auto& rig) { ModulatedSquare(rig); }, hardware, software));
    // A sample in each quarter of the square (32 +- 6.9 pixels): its texel times the lit colour,
    // (0.849, 0.449, 0.249); the texture alone or the light alone would be 20 levels off or more.
    const struct {
        uint32_t myX, myY, myTexel;
    } samples[] = {{35, 29, QUARTER_TEXELS[0]}, {29, 29, QUARTER_TEXELS[1]}, {35, 35, QUARTER_TEXELS[2]},
                   {29, 35, QUARTER_TEXELS[3]}};
    for (const auto& sample : samples) {
        const uint32_t expected = Modulated(sample.myTexel, LitColour());
        EXPECT_TRUE(Near(At(hardware, sample.myX, sample.myY), expected, SAMPLE_LEVELS)) << sample.myX << ", " << sample.myY;
        EXPECT_TRUE(Near(At(software, sample.myX, sample.myY), expected, SAMPLE_LEVELS)) << sample.myX << ", " << sample.myY;
    }
    ExpectFramesAgree(hardware, software);
}

TEST(CrossDevicePixelTest, ASquareTurnedAwayFromTheScreenLooksTheSame)
{
    std::vector<uint32_t> hardware, software;
    ASSERT_TRUE(DrawOnBoth([](auto& rig) { TiltedSquare(rig); }, hardware, software));
    // Lit at an angle, the square's colour everywhere inside it: the middles of its quarters
    // (from 17 to 37 across, the near side on the left) and of its near and far edges' insides.
    for (const auto& [s, t] : {std::pair{-0.5, 0.5}, std::pair{0.5, 0.5}, std::pair{-0.5, -0.5}, std::pair{0.5, -0.5},
                               std::pair{0.9, 0.0}, std::pair{-0.8, 0.0}}) {
        const auto [x, y] = TiltedPixel(s, t);
        EXPECT_TRUE(Near(At(hardware, x, y), TiltedColour(), SAMPLE_LEVELS)) << s << ", " << t;
        EXPECT_TRUE(Near(At(software, x, y), TiltedColour(), SAMPLE_LEVELS)) << s << ", " << t;
    }
    // Beyond its near and far edges the frame stays clear.
    for (const auto& [s, t] : {std::pair{1.15, 0.0}, std::pair{-1.3, 0.0}}) {
        const auto [x, y] = TiltedPixel(s, t);
        EXPECT_EQ(At(hardware, x, y), 0u) << s << ", " << t;
        EXPECT_EQ(At(software, x, y), 0u) << s << ", " << t;
    }
    ExpectFramesAgree(hardware, software);
}

// The comparison catches a fill rule one pixel too generous: the software frame of the lit
// square with one more column on the right and one more row below no longer agrees.
TEST(CrossDevicePixelTest, AFillRuleOnePixelTooGenerousDoesNotLookTheSame)
{
    std::vector<uint32_t> hardware, software;
    ASSERT_TRUE(DrawOnBoth([](auto& rig) { LitSquare(rig); }, hardware, software));
    ASSERT_TRUE(FramesAgree(hardware, software));
    std::vector<uint32_t> generous = software;
    for (uint32_t y = 1; y < SIZE; ++y)
        for (uint32_t x = 1; x < SIZE; ++x)
            if (At(software, x, y) == 0 && (At(software, x - 1, y) != 0 || At(software, x, y - 1) != 0))
                generous[y * SIZE + x] = LitColour();
    EXPECT_FALSE(FramesAgree(hardware, generous));
}

} // namespace
