// The OpenGL graphics layer's light model and fog, pixel by pixel: a lit square facing the
// camera whose four corners see the light alike, so the whole square shows the corners' colour.
#include "tests/Platform/D3D8/GlPixelTest.h"

namespace {

using namespace GlPixel;

constexpr float DEPTH = 5.0f; // the square's distance along the view
constexpr float HALF = 1.0f;  // its half size

// The square at DEPTH facing the camera (normals towards it), clockwise on the screen.
std::vector<LitVertex> Square(float depth = DEPTH)
{
    // The normal (0, 0, -1) points back at the camera. The two triangles a b c and b d c share the
    // diagonal b-c, and the square has one common normal, so corners with equal colours leave
    // nothing to interpolate between.
    const LitVertex a{-HALF, HALF, depth, 0, 0, -1, 0, 0};
    const LitVertex b{HALF, HALF, depth, 0, 0, -1, 1, 0};
    const LitVertex c{-HALF, -HALF, depth, 0, 0, -1, 0, 1};
    const LitVertex d{HALF, -HALF, depth, 0, 0, -1, 1, 1};
    return {a, b, c, b, d, c};
}

ColourValue Value(float red, float green, float blue, float alpha = 1.0f) { return ColourValue{red, green, blue, alpha}; }

// A device looking along +z from the origin, lighting on, no texture.
void Prepare(IDirect3DDevice& device)
{
    // The field is 1.5 radians, so the half width in pixels is 32 * HALF / (DEPTH * tan 0.75),
    // about 6.9. The square covers roughly columns and rows 25 to 39, which is why the tests read
    // pixel (32, 32).
    device.SetTransform(TS_PROJECTION, Perspective(1.5f, 1.5f, 1.0f, 100.0f));
    // Stage 0 passes its second argument through, by default the vertex's lit or given colour, so
    // no texture has to be bound even though LIT_FORMAT carries texture coordinates.
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    device.SetRenderState(RS_NORMALIZENORMALS, 1);
}

// Each channel has its own diffuse and ambient factor, so swapped channels or swapped terms change
// the result. The specular colour is not in the expected sums, because the test using this
// material leaves RS_SPECULARENABLE alone.
Material TestMaterial()
{
    Material material;
    material.myDiffuse = Value(0.8f, 0.6f, 0.4f);
    material.myAmbient = Value(0.2f, 0.4f, 0.6f);
    material.myEmissive = Value(0.1f, 0.0f, 0.0f);
    material.mySpecular = Value(1.0f, 1.0f, 1.0f);
    material.myPower = 4.0f;
    return material;
}

// Worked through for red: 0.1 emissive + 0.2 * 0.351 ambient + 0.8 * 0.5 diffuse = 0.570, or 145
// of 255. Green comes to 112 and blue to 105. No sum reaches 1, so clamping hides nothing.
TEST(GlLightingTest, ADirectionalLightGivesEmissivePlusAmbientPlusDiffuseTimesTheCosine)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    device.SetMaterial(TestMaterial());
    device.SetRenderState(RS_AMBIENT, 0xFF404040);
    Light light;
    light.myType = LIGHT_DIRECTIONAL;
    light.myDiffuse = Value(1.0f, 1.0f, 1.0f);
    light.myAmbient = Value(0.1f, 0.1f, 0.1f);
    // The vector is the way the light travels, so the cosine is the negated dot product with the
    // normal: -(0.5 * -1) = 0.5.
    light.myDirection = Vector3{0.0f, -0.8660254f, 0.5f}; // 60 degrees off the square's normal
    // Index 3 is used with 0 to 2 never set, so lights need not be numbered from zero or without
    // gaps.
    device.SetLight(3, light);
    device.LightEnable(3, true);
    ASSERT_EQ(scene.Draw(LIT_FORMAT, Square()), OK);
    // The global ambient (0x40 = 64 per channel) and the light's own ambient are added before the
    // material's ambient factor multiplies them.
    const double ambient = 64.0 / 255.0 + 0.1;
    EXPECT_TRUE(Near(scene.Pixel(32, 32), Rgb(0.1 + 0.2 * ambient + 0.8 * 0.5, 0.4 * ambient + 0.6 * 0.5,
                                               0.6 * ambient + 0.4 * 0.5)));

    // Disabled, it gives nothing; without lighting the vertices' colour (white) shows.
    device.LightEnable(3, false);
    // Nothing is cleared between draws. The same square lands at the same depth as before, so this
    // relies on a depth test that lets equal depth through; otherwise the old colour would stay.
    ASSERT_EQ(scene.Draw(LIT_FORMAT, Square()), OK);
    // Only the light's share goes: emissive and global ambient remain, giving about (38, 26, 38).
    EXPECT_TRUE(Near(scene.Pixel(32, 32), Rgb(0.1 + 0.2 * 64 / 255.0, 0.4 * 64 / 255.0, 0.6 * 64 / 255.0)));
    device.SetRenderState(RS_LIGHTING, 0);
    ASSERT_EQ(scene.Draw(LIT_FORMAT, Square()), OK);
    // LIT_FORMAT has no colour field, so an unlit vertex counts as opaque white. The comparison is
    // exact because no arithmetic is involved.
    EXPECT_EQ(scene.Pixel(32, 32), 0xFFFFFFu);
}

// A point light at the camera: every corner is at distance sqrt(2 + 25) with the cosine
// DEPTH over that distance.
struct PointCase {
    float myRange;
    // The constant, linear and quadratic factors of the divisor, in that order.
    float myAttenuation[3];
};

// Lets the test framework print a failing case in words instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const PointCase& c) { return out << "range " << c.myRange << " attenuation " << c.myAttenuation[0] << " " << c.myAttenuation[1] << " " << c.myAttenuation[2]; }

class GlPointLightTest : public ::testing::TestWithParam<PointCase> {};

// The light's position is left at its default, and the expected values take it as the origin. The
// result is that of the corners, at distance 5.196 with cosine 0.962, not that of the square's
// centre, which is nearer.
TEST_P(GlPointLightTest, AttenuatesWithDistanceAndStopsAtItsRange)
{
    const PointCase& c = GetParam();
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    Material material;
    material.myDiffuse = Value(1.0f, 0.5f, 0.25f);
    material.myAmbient = Value(1.0f, 1.0f, 1.0f);
    device.SetMaterial(material);
    Light light;
    light.myType = LIGHT_POINT;
    light.myDiffuse = Value(1.0f, 1.0f, 1.0f);
    light.myAmbient = Value(0.2f, 0.2f, 0.2f);
    light.myRange = c.myRange;
    light.myAttenuation0 = c.myAttenuation[0];
    light.myAttenuation1 = c.myAttenuation[1];
    light.myAttenuation2 = c.myAttenuation[2];
    device.SetLight(0, light);
    device.LightEnable(0, true);
    ASSERT_EQ(scene.Draw(LIT_FORMAT, Square()), OK);

    const double distance = std::sqrt(2.0 * HALF * HALF + DEPTH * DEPTH);
    double scale = 0.0;
    // The range is a hard limit with no fade before it: beyond it the light's ambient share
    // vanishes along with its diffuse share.
    if (distance <= c.myRange)
        scale = 1.0 / (c.myAttenuation[0] + c.myAttenuation[1] * distance + c.myAttenuation[2] * distance * distance);
    const double lit = DEPTH / distance * scale;
    // Ambient is attenuated like diffuse but not multiplied by the cosine. With scale 1 red would
    // be 0.2 + 0.962, which Rgb() clamps to 1, so green and blue carry the finer check.
    const double ambient = 0.2 * scale;
    EXPECT_TRUE(Near(scene.Pixel(32, 32), Rgb(ambient + lit, ambient + 0.5 * lit, ambient + 0.25 * lit)));
}

// The first three cases divide by 1, by 0.2 * 5.196 = 1.039 and by 0.5 + 0.02 * 27 = 1.04. The
// last two put the range on either side of 5.196: 5.3 lights the square fully, while 5.1 leaves it
// black although its centre is only 5 away.
INSTANTIATE_TEST_SUITE_P(Ranges, GlPointLightTest,
                         ::testing::Values(PointCase{100.0f, {1, 0, 0}}, PointCase{100.0f, {0, 0.2f, 0}},
                                           PointCase{100.0f, {0.5f, 0, 0.02f}}, PointCase{5.3f, {1, 0, 0}},
                                           PointCase{5.1f, {1, 0, 0}}));

// A spot light at the camera pointing along the view: every corner is at the same angle
// from its axis, acos(DEPTH / distance), about 15.8 degrees.
struct SpotCase {
    float myThetaDegrees;
    float myPhiDegrees;
    float myFalloff;
};

std::ostream& operator<<(std::ostream& out, const SpotCase& c) { return out << "theta " << c.myThetaDegrees << " phi " << c.myPhiDegrees << " falloff " << c.myFalloff; }

class GlSpotLightTest : public ::testing::TestWithParam<SpotCase> {};

// The cone is judged at the corners, so the centre pixel shows their value even though it lies on
// the axis, where the light would be at its brightest.
TEST_P(GlSpotLightTest, FallsOffBetweenThetaAndPhi)
{
    const SpotCase& c = GetParam();
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    Material material;
    material.myDiffuse = Value(1.0f, 1.0f, 1.0f);
    device.SetMaterial(material);
    constexpr double RADIANS = 3.14159265358979 / 180.0;
    Light light;
    light.myType = LIGHT_SPOT;
    light.myDiffuse = Value(1.0f, 1.0f, 1.0f);
    light.myDirection = Vector3{0.0f, 0.0f, 1.0f};
    light.myRange = 100.0f;
    light.myAttenuation0 = 1.0f;
    light.myTheta = static_cast<float>(c.myThetaDegrees * RADIANS);
    light.myPhi = static_cast<float>(c.myPhiDegrees * RADIANS);
    light.myFalloff = c.myFalloff;
    device.SetLight(0, light);
    device.LightEnable(0, true);
    ASSERT_EQ(scene.Draw(LIT_FORMAT, Square()), OK);

    const double distance = std::sqrt(2.0 * HALF * HALF + DEPTH * DEPTH);
    const double rho = DEPTH / distance;
    // Theta and phi are full cone angles, so each is halved before its cosine is compared with
    // rho. A larger cosine means closer to the axis, hence inner is greater than outer.
    const double inner = std::cos(c.myThetaDegrees * RADIANS / 2);
    const double outer = std::cos(c.myPhiDegrees * RADIANS / 2);
    const double spot = rho > inner ? 1.0 : rho <= outer ? 0.0 : std::pow((rho - outer) / (inner - outer), c.myFalloff);
    const double lit = rho * spot; // the cosine on the square is rho too
    EXPECT_TRUE(Near(scene.Pixel(32, 32), Rgb(lit, lit, lit)));
}

// With rho = 0.962, 40/60 is inside the inner cone (cosine 0.940) and 10/30 is outside the outer
// one (0.966). For 20/40 the ratio is (0.962 - 0.940) / (0.985 - 0.940) = 0.5, so falloffs 1, 2
// and 0.5 give 0.5, 0.25 and 0.71. For 25/35 it is about 0.38.
INSTANTIATE_TEST_SUITE_P(Cones, GlSpotLightTest,
                         ::testing::Values(SpotCase{40, 60, 1}, SpotCase{10, 30, 1}, SpotCase{20, 40, 1},
                                           SpotCase{20, 40, 2}, SpotCase{20, 40, 0.5f}, SpotCase{25, 35, 1}));

// The light has only a specular colour, so the highlight stands alone: (25 / 27) squared = 0.857,
// which gives about 109 red and 219 green.
TEST(GlLightingTest, SpecularFromTheHalfwayVectorIsAddedWhenEnabled)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    Material material;
    material.mySpecular = Value(0.5f, 1.0f, 0.0f);
    material.myPower = 4.0f;
    device.SetMaterial(material);
    Light light;
    light.myType = LIGHT_POINT;
    light.mySpecular = Value(1.0f, 1.0f, 1.0f);
    light.myRange = 100.0f;
    light.myAttenuation0 = 1.0f;
    device.SetLight(0, light);
    device.LightEnable(0, true);
    ASSERT_EQ(scene.Draw(LIT_FORMAT, Square()), OK);
    EXPECT_EQ(scene.Pixel(32, 32), 0u); // no diffuse, specular off
    device.SetRenderState(RS_SPECULARENABLE, 1);
    ASSERT_EQ(scene.Draw(LIT_FORMAT, Square()), OK);
    // Light and eye at the origin: the halfway vector points at the light.
    const double highlight = std::pow(DEPTH / std::sqrt(2.0 * HALF * HALF + DEPTH * DEPTH), 4.0);
    EXPECT_TRUE(Near(scene.Pixel(32, 32), Rgb(0.5 * highlight, highlight, 0.0)));
}

// The fields must stay in the order position, normal, colour that the vertex format prescribes,
// without padding, since Draw() copies the bytes as they are and uses the struct's size as the
// stride.
struct ColourVertexWithNormal {
    float myX, myY, myZ;
    float myNx, myNy, myNz;
    uint32_t myDiffuse;
};

// The material is red and the vertices are green, so the pixel tells which source was used.
TEST(GlLightingTest, MaterialColoursComeFromTheVerticesWhenColourVertexIsOn)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    Material material;
    material.myDiffuse = Value(1.0f, 0.0f, 0.0f);
    device.SetMaterial(material);
    Light light;
    light.myType = LIGHT_DIRECTIONAL;
    light.myDiffuse = Value(1.0f, 1.0f, 1.0f);
    light.myDirection = Vector3{0.0f, 0.0f, 1.0f};
    device.SetLight(0, light);
    device.LightEnable(0, true);
    std::vector<ColourVertexWithNormal> square;
    for (const LitVertex& v : Square())
        square.push_back({v.myX, v.myY, v.myZ, v.myNx, v.myNy, v.myNz, 0xFF00FF00});
    constexpr uint32_t FORMAT = FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE;
    device.SetRenderState(RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1);
    device.SetRenderState(RS_COLORVERTEX, 1);
    ASSERT_EQ(scene.Draw(FORMAT, square), OK);
    EXPECT_TRUE(Near(scene.Pixel(32, 32), 0x00FF00));
    // The diffuse source still names the vertex colour, but with this switch off it is ignored and
    // the material applies.
    device.SetRenderState(RS_COLORVERTEX, 0);
    ASSERT_EQ(scene.Draw(FORMAT, square), OK);
    EXPECT_TRUE(Near(scene.Pixel(32, 32), 0xFF0000));
    // Vertices without the colour fall back on the material.
    device.SetRenderState(RS_COLORVERTEX, 1);
    // Unlike the unlit case, a missing vertex colour here does not count as white.
    ASSERT_EQ(scene.Draw(LIT_FORMAT, Square()), OK);
    EXPECT_TRUE(Near(scene.Pixel(32, 32), 0xFF0000));
}

// Linear fog of a red square in blue fog, from 10 to 30.
struct FogCase {
    float myDepth;
    bool myRange;
};

// Adds "range" only to the cases measuring fog by distance from the eye instead of by depth.
std::ostream& operator<<(std::ostream& out, const FogCase& c) { return out << "depth " << c.myDepth << (c.myRange ? " range" : ""); }

class GlFogTest : public ::testing::TestWithParam<FogCase> {};

TEST_P(GlFogTest, BlendsTowardsTheFogColourLinearlyWithDepthOrDistance)
{
    const FogCase& c = GetParam();
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    // Without lighting the vertices' red reaches the fog unchanged.
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_FOGENABLE, 1);
    device.SetRenderState(RS_FOGVERTEXMODE, FOG_LINEAR);
    device.SetRenderState(RS_RANGEFOGENABLE, c.myRange);
    device.SetRenderState(RS_FOGCOLOR, 0xFF0000FF);
    const float start = 10.0f;
    const float end = 30.0f;
    uint32_t bits;
    // Render states are 32-bit integers, so a float goes in by its bit pattern; a plain conversion
    // would send the integer 10 instead of the bits of 10.0f.
    std::memcpy(&bits, &start, 4);
    device.SetRenderState(RS_FOGSTART, bits);
    std::memcpy(&bits, &end, 4);
    device.SetRenderState(RS_FOGEND, bits);
    // A square as wide as it is far, so that it fills the same part of the screen.
    const float half = c.myDepth / DEPTH * HALF;
    const std::vector<ColourVertex> square = {{-half, half, c.myDepth, 0xFFFF0000}, {half, half, c.myDepth, 0xFFFF0000},
                                              {-half, -half, c.myDepth, 0xFFFF0000}, {half, half, c.myDepth, 0xFFFF0000},
                                              {half, -half, c.myDepth, 0xFFFF0000}, {-half, -half, c.myDepth, 0xFFFF0000}};
    ASSERT_EQ(scene.Draw(COLOUR_FORMAT, square), OK);
    // Range fog uses the corners' distance. At depth 20 half is 4, so the distance is sqrt(32 +
    // 400) = 20.78.
    const double distance = c.myRange ? std::sqrt(2.0 * half * half + c.myDepth * c.myDepth) : c.myDepth;
    // f is the share of the square's own colour: 1 up to the start, 0 from the end on.
    const double f = std::fmin(std::fmax((end - distance) / (end - start), 0.0), 1.0);
    EXPECT_TRUE(Near(scene.Pixel(32, 32), Rgb(f, 0.0, 1.0 - f)));
}

// Depths 5 and 40 reach the two clamps, giving pure red and pure blue; 15, 20 and 27 give f =
// 0.75, 0.5 and 0.15. The range case gives 0.461 against 0.5 for plain depth, about 10 steps of
// 255 and so well beyond the tolerance of Near().
INSTANTIATE_TEST_SUITE_P(Depths, GlFogTest,
                         ::testing::Values(FogCase{5, false}, FogCase{15, false}, FogCase{20, false}, FogCase{27, false},
                                           FogCase{40, false}, FogCase{20, true}));

// Screen-space vertices are already transformed and lit, so neither a projection nor Prepare() is
// needed. The quad fills the whole frame, and any blend with the blue fog would break the exact
// comparison with red.
TEST(GlLightingTest, ScreenSpaceVerticesAreNotFogged)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    device.SetRenderState(RS_FOGENABLE, 1);
    device.SetRenderState(RS_FOGVERTEXMODE, FOG_LINEAR);
    device.SetRenderState(RS_FOGCOLOR, 0xFF0000FF);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(0, 0, 64, 64, 0xFFFF0000)), OK);
    EXPECT_EQ(scene.Pixel(32, 32), 0xFF0000u);
}

} // namespace
