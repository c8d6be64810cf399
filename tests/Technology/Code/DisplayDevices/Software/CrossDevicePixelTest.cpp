// The same small scenes drawn with the same calls by the hardware renderer on the OpenGL layer
// and by the software renderer on the software layer: a lit square, a square lit by eight
// lights of all kinds, a fogged square, a textured square, a magnified, linearly filtered
// texture and a texture modulated by a second one. Both frames are written as PNGs (GlFrames/ and SwFrames/) and compared.
//
// Tolerance: the two rasterisers place edges by different coverage rules and round colours
// their own ways, so each frame must match the other within EDGE_LEVELS per channel on all but
// EDGE_SHARE of its pixels, and within SAMPLE_LEVELS at the sample points inside the square.
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include "tests/Platform/D3D8/GlPixelTest.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HwRig.h"
#include "tests/Technology/Code/DisplayDevices/Software/SwRig.h"

namespace {

using namespace Vandrel;
using GlPixel::Rgb;

constexpr int SAMPLE_LEVELS = 3;
constexpr int EDGE_LEVELS = 8;
constexpr double EDGE_SHARE = 0.02;
constexpr uint32_t SIZE = GlPixel::SIZE;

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

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

int Difference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (const int shift : {16, 8, 0})
        most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
    return most;
}

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance)
{
    if (Difference(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    char text[64];
    std::snprintf(text, sizeof text, "0x%06X, expected 0x%06X", actual & 0xFFFFFF, expected & 0xFFFFFF);
    return ::testing::AssertionFailure() << text;
}

// The camera at the origin looking along -z, with narrower fields than the default.
RenderInfo View()
{
    RenderInfo info;
    info.myCamera.myFovX = info.myCamera.myFovY = 1.5f;
    info.myCamera.myNearDistance = 1.0f;
    return info;
}

PassSettings Unlit()
{
    PassSettings settings;
    settings.myColourBlend = 0;
    settings.myLightMode = 0;
    settings.myCullMode = 0;
    return settings;
}

// One scene: what it submits through a rig of either device, and the colour expected at the
// middle of the square, worked out from the lighting, fog and texel values.
struct SceneCase {
    const char* myName;
    uint32_t myExpected;
};

// The lit square: ambient 0.25 (packed 63) x material 0.2 plus diffuse 0.8 x light (1, 0.5, 0.25).
template <class Rig>
void LitSquare(Rig& rig)
{
    PassSettings settings;
    settings.myColourBlend = 0;
    settings.myCullMode = 0;
    MaterialDesc desc;
    desc.myDiffuse = Colour(0.8f, 0.8f, 0.8f, 1.0f);
    desc.myAmbient = Colour(0.2f, 0.2f, 0.2f, 1.0f);
    LightDesc light;
    light.myKind = 3;
    light.myDirection = Vector(0.0f, 0.0f, -1.0f);
    light.myDiffuse = Colour(1.0f, 0.5f, 0.25f, 1.0f);
    light.myAmbient = Colour(0.0f, 0.0f, 0.0f, 0.0f);
    RenderInfo info = View();
    info.myLightSet.myLights[0] = rig.myTable.CreateLight(light);
    info.myLightSet.myLightCount = 1;
    info.myLightSet.myAmbient = Colour(0.25f, 0.25f, 0.25f, 1.0f);
    rig.Submit(rig.MakeInstance(rig.MakeSquare(), rig.MakeMaterial(settings, desc)), info);
}

// Eight lights of distinct colours at once over a 3 x 3 grid of 10 x 10 cells at z = -3, whose
// middle vertex lies on the middle pixel: lighting is worked out per vertex, so that pixel
// shows the vertex's own colour. The lights sit far off or straight above the middle, so the
// colour changes by about a level per pixel around it. Engine coordinates.
constexpr float GRID_Z = -3.0f;

struct LightCase {
    int32_t myKind;
    Vector myPosition;
    Vector myDirection;
    Colour myDiffuse;
    Colour myAmbient;
    float myAttenuation[3];
    float myRange;
    float myFalloff;
    float myTheta;
    float myPhi;
};

const Colour NONE(0.0f, 0.0f, 0.0f, 0.0f);

const LightCase EIGHT_LIGHTS[] = {
    // Straight on, and 36.87 degrees off the normal (N.L 0.8).
    {3, Vector(0, 0, 0), Vector(0, 0, -1), Colour(0.2f, 0.05f, 0, 1), NONE, {1, 0, 0}, 100, 1, 0, 0},
    {3, Vector(0, 0, 0), Vector(-0.6f, 0, -0.8f), Colour(0, 0.15f, 0.05f, 1), NONE, {1, 0, 0}, 100, 1, 0, 0},
    // 2 above the middle with all three attenuation terms (1 / 1.5) and an ambient part.
    {1, Vector(0, 0, -1), Vector(0, 0, -1), Colour(0.05f, 0, 0.3f, 1), Colour(0.2f, 0.2f, 0.2f, 1), {0.5f, 0.25f, 0.125f},
     100, 1, 0, 0},
    // Out of range of the whole square (1.5 at the nearest).
    {1, Vector(0, -1, -1.5f), Vector(0, 0, -1), Colour(0.4f, 0, 0.4f, 1), NONE, {1, 0, 0}, 1.2f, 1, 0, 0},
    // Spots 8 and 20 away: the middle 0.5 off the axis outside half-angle 0.4, on the axis
    // (inside the inner cone, attenuation 1 / 1.64) and 0.5 off it between half-angles 0.3 and
    // 0.8 (falloff 2). The last of them comes last, so that the eighth light shows.
    {2, Vector(0, 0, 5), Vector(std::sin(0.5f), 0, -std::cos(0.5f)), Colour(0.4f, 0.4f, 0.4f, 1), NONE, {1, 0, 0}, 100,
     1, 0.4f, 0.8f},
    {2, Vector(0, 0, 5), Vector(0, 0, -1), Colour(0, 0.25f, 0.2f, 1), NONE, {1, 0, 0.01f}, 100, 1, 0.4f, 0.8f},
    // 5 away at N.L 0.6, attenuation 1 / (0.25 d).
    {1, Vector(4, 0, 0), Vector(0, 0, -1), Colour(0.3f, 0.3f, 0, 1), NONE, {0, 0.25f, 0}, 100, 1, 0, 0},
    {2, Vector(0, 0, 17), Vector(0, std::sin(0.5f), -std::cos(0.5f)), Colour(0.3f, 0.15f, 0.45f, 1), NONE, {1, 0, 0},
     100, 2, 0.6f, 1.6f},
};
const Colour EIGHT_AMBIENT(0.2f, 0.2f, 0.2f, 1.0f); // packs to 51, exactly 0.2
const Colour EIGHT_MATERIAL_DIFFUSE(0.9f, 0.9f, 0.9f, 1.0f);
const Colour EIGHT_MATERIAL_AMBIENT(0.5f, 0.5f, 0.5f, 1.0f);

template <class Rig>
MeshHandle MakeGrid(Rig& rig)
{
    constexpr int CELLS = 10;
    constexpr float HALF = 1.5f;
    std::vector<RigMakers::MeshVertex> vertices;
    for (int row = 0; row <= CELLS; ++row)
        for (int column = 0; column <= CELLS; ++column) {
            const float u = static_cast<float>(column) / CELLS, v = static_cast<float>(row) / CELLS;
            vertices.push_back({-HALF + 2 * HALF * u, HALF - 2 * HALF * v, GRID_Z, 0, 0, 1, u, v});
        }
    std::vector<uint16_t> indices;
    for (int row = 0; row < CELLS; ++row)
        for (int column = 0; column < CELLS; ++column) {
            const auto at = [](int r, int c) { return static_cast<uint16_t>(r * (CELLS + 1) + c); };
            for (const uint16_t index : {at(row, column), at(row + 1, column), at(row, column + 1), at(row, column + 1),
                                         at(row + 1, column), at(row + 1, column + 1)})
                indices.push_back(index);
        }
    return rig.MakeMesh(vertices, indices);
}

template <class Rig>
void EightLightSquare(Rig& rig)
{
    PassSettings settings;
    settings.myColourBlend = 0;
    settings.myCullMode = 0;
    MaterialDesc desc;
    desc.myDiffuse = EIGHT_MATERIAL_DIFFUSE;
    desc.myAmbient = EIGHT_MATERIAL_AMBIENT;
    RenderInfo info = View();
    for (const LightCase& source : EIGHT_LIGHTS) {
        LightDesc light;
        light.myKind = source.myKind;
        light.myPosition = source.myPosition;
        light.myDirection = source.myDirection;
        light.myDiffuse = source.myDiffuse;
        light.myAmbient = source.myAmbient;
        light.myAttenuation0 = source.myAttenuation[0];
        light.myAttenuation1 = source.myAttenuation[1];
        light.myAttenuation2 = source.myAttenuation[2];
        light.myRange = source.myRange;
        light.myFalloff = source.myFalloff;
        light.myTheta = source.myTheta;
        light.myPhi = source.myPhi;
        info.myLightSet.myLights[info.myLightSet.myLightCount++] = rig.myTable.CreateLight(light);
    }
    info.myLightSet.myAmbient = EIGHT_AMBIENT;
    rig.Submit(rig.MakeInstance(MakeGrid(rig), rig.MakeMaterial(settings, desc)), info);
}

std::array<double, 3> Components(const Colour& colour) { return {colour.r, colour.g, colour.b}; }

// The fixed-function lighting of the grid's middle vertex (0, 0, GRID_Z), normal +z, in double
// precision: global ambient plus each light's ambient part times the material ambient, plus
// each light's diffuse times N.L times the material diffuse, where a point or spot light is
// scaled by 1 / (a0 + a1 d + a2 d^2) (nothing beyond its range) and a spot light by 1 inside
// its inner half-angle, 0 outside its outer one and ((rho - cos outer) / (cos inner - cos
// outer))^falloff between; the sums clamped to 1.
uint32_t EightLightsExpected()
{
    const double point[3] = {0, 0, GRID_Z};
    const auto unit = [](double x, double y, double z) {
        const double length = std::sqrt(x * x + y * y + z * z);
        return std::array<double, 3>{x / length, y / length, z / length};
    };
    const double ambient = 51 / 255.0;
    const std::array<double, 3> materialAmbient = Components(EIGHT_MATERIAL_AMBIENT);
    const std::array<double, 3> materialDiffuse = Components(EIGHT_MATERIAL_DIFFUSE);
    std::array<double, 3> sum;
    for (int c = 0; c < 3; ++c)
        sum[c] = ambient * materialAmbient[c];
    for (const LightCase& light : EIGHT_LIGHTS) {
        std::array<double, 3> towards = unit(-light.myDirection.x, -light.myDirection.y, -light.myDirection.z);
        double scale = 1;
        if (light.myKind != 3) {
            const double offset[3] = {light.myPosition.x - point[0], light.myPosition.y - point[1],
                                      light.myPosition.z - point[2]};
            const double d = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
            if (d > light.myRange)
                continue;
            towards = unit(offset[0], offset[1], offset[2]);
            scale = 1 / (light.myAttenuation[0] + light.myAttenuation[1] * d + light.myAttenuation[2] * d * d);
            if (light.myKind == 2) {
                const std::array<double, 3> axis = unit(light.myDirection.x, light.myDirection.y, light.myDirection.z);
                const double rho = -(towards[0] * axis[0] + towards[1] * axis[1] + towards[2] * axis[2]);
                const double inner = std::cos(light.myTheta / 2.0), outer = std::cos(light.myPhi / 2.0);
                scale *= rho > inner ? 1 : rho <= outer ? 0 : std::pow((rho - outer) / (inner - outer), light.myFalloff);
            }
        }
        const double facing = std::max(0.0, towards[2]);
        const std::array<double, 3> lightAmbient = Components(light.myAmbient);
        const std::array<double, 3> lightDiffuse = Components(light.myDiffuse);
        for (int c = 0; c < 3; ++c)
            sum[c] += scale * (lightAmbient[c] * materialAmbient[c] + facing * lightDiffuse[c] * materialDiffuse[c]);
    }
    return Rgb(std::min(sum[0], 1.0), std::min(sum[1], 1.0), std::min(sum[2], 1.0));
}

// Linear fog from 2 to 12 towards blue over a white square; by range every corner is
// sqrt(27) away, by depth 5.
template <class Rig>
void FoggedSquare(Rig& rig)
{
    RenderInfo info = View();
    info.myFog.myEnabled = true;
    info.myFog.myColour = Colour(0.0f, 0.0f, 1.0f, 1.0f);
    info.myFog.myStart = 2.0f;
    info.myFog.myEnd = 12.0f;
    rig.Submit(rig.MakeInstance(rig.MakeSquare(), rig.MakeMaterial(Unlit())), info);
}

// A 2 x 2 texture (red, green / blue, white), point-filtered and unlit across the square.
template <class Rig>
void TexturedSquare(Rig& rig)
{
    static const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    TextureDesc desc;
    desc.myWidth = desc.myHeight = 2;
    desc.myFormat = PIXEL_A8R8G8B8;
    desc.myPixels = texels;
    const TextureHandle texture = rig.myTable.CreateTexture(desc);
    PassSettings settings = Unlit();
    settings.myColourBlend = 1; // the texture
    settings.myMagFilter = settings.myMinFilter = 1;
    settings.myMipmapFilter = 0;
    rig.Submit(rig.MakeInstance(rig.MakeSquare(), rig.MakeMaterial(settings, MaterialDesc(), texture)), View());
}

// A 2 x 2 checker (red, green / green, red), linearly filtered and magnified over a square close
// to the camera (about 55 pixels wide), so that neighbouring pixels differ by under 10 levels.
template <class Rig>
void FilteredSquare(Rig& rig)
{
    static const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFFFF0000};
    TextureDesc desc;
    desc.myWidth = desc.myHeight = 2;
    desc.myFormat = PIXEL_A8R8G8B8;
    desc.myPixels = texels;
    const TextureHandle texture = rig.myTable.CreateTexture(desc);
    PassSettings settings = Unlit();
    settings.myColourBlend = 1; // the texture
    settings.myMagFilter = settings.myMinFilter = 2;
    settings.myMipmapFilter = 0;
    rig.Submit(rig.MakeInstance(rig.MakeSquare(-1.25f), rig.MakeMaterial(settings, MaterialDesc(), texture)),
               View());
}

// A base texture modulated twice over by a second one through a second-stage pass. The
// hardware device joins that pass to the first as its second texture stage (MODULATE2X); the
// software device, whose stages cannot double, draws it as a pass of its own whose blend
// factors (DESTCOLOR, SRCCOLOR) give the frame the same 2 x base x second.
constexpr uint32_t BASE_TEXEL = 0xFFCC6633;
constexpr uint32_t SECOND_TEXEL = 0xFF80FF40;

template <class Rig>
TextureHandle SolidTexture(Rig& rig, const uint32_t argb)
{
    const uint32_t texels[4] = {argb, argb, argb, argb};
    TextureDesc desc;
    desc.myWidth = desc.myHeight = 2;
    desc.myFormat = PIXEL_A8R8G8B8;
    desc.myPixels = texels;
    return rig.myTable.CreateTexture(desc);
}

template <class Rig>
void SecondStageSquare(Rig& rig)
{
    PassSettings base = Unlit();
    base.myColourBlend = 1; // the texture
    base.myMipmapFilter = 0;
    const MaterialHandle material = rig.MakeMaterial(base, MaterialDesc(), SolidTexture(rig, BASE_TEXEL));
    PassSettings second = base;
    second.myPassType = PASS_TYPE_SECOND_STAGE;
    second.mySrcBlend = 6;  // DESTCOLOR
    second.myDestBlend = 2; // SRCCOLOR
    rig.myTable.AddMaterialPass(material, DevicePass(SolidTexture(rig, SECOND_TEXEL), second));
    rig.Submit(rig.MakeInstance(rig.MakeSquare(), material), View());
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

void ExpectFramesAgree(const std::vector<uint32_t>& hardware, const std::vector<uint32_t>& software)
{
    ASSERT_EQ(hardware.size(), software.size());
    size_t apart = 0;
    for (size_t i = 0; i < hardware.size(); ++i)
        apart += Difference(hardware[i], software[i]) > EDGE_LEVELS;
    EXPECT_LE(static_cast<double>(apart), EDGE_SHARE * static_cast<double>(hardware.size())) << apart << " pixels apart";
}

uint32_t At(const std::vector<uint32_t>& frame, uint32_t x, uint32_t y) { return frame[y * SIZE + x]; }

TEST(CrossDevicePixelTest, ALitSquareLooksTheSame)
{
    std::vector<uint32_t> hardware, software;
    ASSERT_TRUE(DrawOnBoth([](auto& rig) { LitSquare(rig); }, hardware, software));
    const double ambient = 0.2 * 63 / 255.0;
    const uint32_t expected = Rgb(ambient + 0.8, ambient + 0.4, ambient + 0.2);
    EXPECT_TRUE(Near(At(hardware, 32, 32), expected, SAMPLE_LEVELS));
    EXPECT_TRUE(Near(At(software, 32, 32), expected, SAMPLE_LEVELS));
    EXPECT_EQ(At(software, 2, 2), 0u);
    ExpectFramesAgree(hardware, software);
}

TEST(CrossDevicePixelTest, EightLightsOfEveryKindLookTheSame)
{
    std::vector<uint32_t> hardware, software;
    ASSERT_TRUE(DrawOnBoth([](auto& rig) { EightLightSquare(rig); }, hardware, software));
    // Red: ambient 25.5, then 45.9, 0, 24.6 (17 of it diffuse), 0, 0, 0, 33, 33.7 by light;
    // (163, 166, 176) in all. A light missing or doubled moves a channel by 27 levels or more.
    const uint32_t expected = EightLightsExpected();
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
    } samples[] = {{35, 29, 0xFF0000}, {29, 29, 0x00FF00}, {35, 35, 0x0000FF}, {29, 35, 0xFFFFFF}};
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

} // namespace
