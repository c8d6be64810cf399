// The OpenGL graphics layer's frame-buffer operations: blending, the alpha test at its
// edges, the stencil, flat and Gouraud shading and wireframe.
#include "tests/Platform/D3D8/GlPixelTest.h"

namespace {

using namespace GlPixel;

// A screen quad over the whole target in one colour, through stage 0's diffuse.
void Prepare(IDirect3DDevice& device)
{
    // Lighting is off so the vertex colour reaches stage 0 unchanged. SELECTARG2 then passes it
    // on, since a stage's second argument defaults to the current colour, which at stage 0 is the
    // diffuse.
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
}

struct BlendCase {
    uint32_t mySource;
    uint32_t myDestination;
};

std::ostream& operator<<(std::ostream& out, const BlendCase& c) { return out << "blend " << c.mySource << " " << c.myDestination; }

class GlBlendTest : public ::testing::TestWithParam<BlendCase> {};

// The factors of a blend for one channel (colour) with source alpha.
double Factor(uint32_t factor, double source, double destination, double sourceAlpha)
{
    // Mirrors the fixed-function factors in 0..1 arithmetic. A factor without a label falls to the
    // default and counts as 1, so a new case in the list below needs its own label first.
    switch (factor) {
    case BLEND_ZERO:
        return 0.0;
    case BLEND_ONE:
        return 1.0;
    case BLEND_SRCCOLOR:
        return source;
    case BLEND_INVSRCCOLOR:
        return 1.0 - source;
    case BLEND_SRCALPHA:
        return sourceAlpha;
    case BLEND_INVSRCALPHA:
        return 1.0 - sourceAlpha;
    case BLEND_DESTALPHA:
        return 1.0; // the target keeps no alpha: it reads 1
    case BLEND_INVDESTALPHA:
        return 0.0;
    case BLEND_DESTCOLOR:
        return destination;
    case BLEND_INVDESTCOLOR:
        return 1.0 - destination;
    default:
        return 1.0;
    }
}

TEST_P(GlBlendTest, CombinesTheSourceAndTheFrameByTheirFactors)
{
    const BlendCase& c = GetParam();
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    // The three channels differ, so a result that mixes up channels or factors can't match by
    // chance.
    device.Clear(0, nullptr, CLEAR_TARGET, 0xFF336699, 1.0f, 0);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_SRCBLEND, c.mySource);
    device.SetRenderState(RS_DESTBLEND, c.myDestination);
    // The source has alpha 0x40, full red, half green and no blue; source[] and alpha below repeat
    // these values and must change together with this colour.
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(0, 0, 64, 64, 0x40FF8000)), OK);
    const double source[3] = {1.0, 128 / 255.0, 0.0};
    const double destination[3] = {0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0};
    const double alpha = 0x40 / 255.0;
    double out[3];
    // Each channel is source times its factor plus destination times its factor. For SRCALPHA with
    // INVSRCALPHA, alpha is 0.251, so red is 1.0 * 0.251 + 0.2 * 0.749 = 0.401 and blue is 0.6 *
    // 0.749 = 0.449. Sums are left unclamped: ONE with ONE gives red 1.2.
    for (int i = 0; i < 3; ++i)
        out[i] = source[i] * Factor(c.mySource, source[i], destination[i], alpha) +
                 destination[i] * Factor(c.myDestination, source[i], destination[i], alpha);
    EXPECT_TRUE(Near(scene.Pixel(32, 32), Rgb(out[0], out[1], out[2])));
}

// Between them the pairs use every factor labelled in Factor. DESTALPHA with INVDESTALPHA must
// give the same picture as ONE with ZERO, which holds only while the target's alpha reads 1.
INSTANTIATE_TEST_SUITE_P(
    Factors, GlBlendTest,
    ::testing::Values(BlendCase{BLEND_SRCALPHA, BLEND_INVSRCALPHA}, BlendCase{BLEND_ONE, BLEND_ONE},
                      BlendCase{BLEND_DESTCOLOR, BLEND_ZERO}, BlendCase{BLEND_ZERO, BLEND_SRCCOLOR},
                      BlendCase{BLEND_ONE, BLEND_INVSRCCOLOR}, BlendCase{BLEND_INVDESTCOLOR, BLEND_ONE},
                      BlendCase{BLEND_DESTALPHA, BLEND_INVDESTALPHA}, BlendCase{BLEND_ONE, BLEND_ZERO}));

// A 64-texel row of alpha 4x, so that column x of a 1:1 quad holds alpha 4x.
struct AlphaCase {
    uint32_t myFunction;
    uint32_t myReference;
};

std::ostream& operator<<(std::ostream& out, const AlphaCase& c) { return out << "function " << c.myFunction << " reference " << c.myReference; }

class GlAlphaTestTest : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(GlAlphaTestTest, KeepsExactlyThePixelsWhoseAlphaPassesTheReference)
{
    const AlphaCase& c = GetParam();
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    std::vector<uint32_t> texels(SIZE);
    // The colour is white throughout, so a kept pixel is never black; only the alpha varies, from
    // 0 in column 0 to 252 in column 63.
    for (uint32_t x = 0; x < SIZE; ++x)
        texels[x] = (4 * x) << 24 | 0xFFFFFF;
    const auto texture = scene.MakeTexture(SIZE, 1, FMT_A8R8G8B8, texels.data(), 4);
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetTexture(0, texture.get());
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    device.SetRenderState(RS_ALPHATESTENABLE, 1);
    device.SetRenderState(RS_ALPHAFUNC, c.myFunction);
    device.SetRenderState(RS_ALPHAREF, c.myReference);
    // Pixel centres lie at whole coordinates, so starting at -0.5 puts the centre of column x on
    // the centre of texel x. Without the half pixel, the samples would fall on texel borders and
    // the alpha of a column would be uncertain.
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFF)), OK);
    const std::vector<uint32_t> frame = scene.Frame();
    for (uint32_t x = 0; x < SIZE; ++x) {
        const uint32_t alpha = 4 * x;
        bool pass = true;
        // The expectation is worked out in whole numbers to catch rounding at the edge. Column 32
        // holds 128: GREATEREQUAL 128 keeps it, while GREATER 128 starts at column 33. EQUAL 100
        // keeps column 25 alone, and GREATEREQUAL 1 drops only column 0.
        switch (c.myFunction) {
        case CMP_LESS:
            pass = alpha < c.myReference;
            break;
        case CMP_EQUAL:
            pass = alpha == c.myReference;
            break;
        case CMP_GREATER:
            pass = alpha > c.myReference;
            break;
        case CMP_GREATEREQUAL:
            pass = alpha >= c.myReference;
            break;
        case CMP_NOTEQUAL:
            pass = alpha != c.myReference;
            break;
        }
        // The texture is one texel high, so every row is alike and row 10 stands for them all.
        EXPECT_EQ((frame[10 * SIZE + x] & 0xFFFFFF) != 0, pass) << "column " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Functions, GlAlphaTestTest,
                         ::testing::Values(AlphaCase{CMP_GREATEREQUAL, 128}, AlphaCase{CMP_GREATER, 128},
                                           AlphaCase{CMP_LESS, 128}, AlphaCase{CMP_EQUAL, 100},
                                           AlphaCase{CMP_NOTEQUAL, 100}, AlphaCase{CMP_GREATEREQUAL, 1}));

TEST(GlBlendTest, TheStencilCountsDrawsAndSelectsByThem)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    // The pass operation runs only where the depth test passes too, so depth testing is off to let
    // each overlapping quad count.
    device.SetRenderState(RS_ZENABLE, ZB_FALSE);
    device.SetRenderState(RS_STENCILENABLE, 1);
    device.SetRenderState(RS_STENCILFUNC, CMP_ALWAYS);
    device.SetRenderState(RS_STENCILPASS, STENCILOP_INCRSAT);
    // The widths 32, 64 and 16 overlap from the left edge: columns 0 to 15 are drawn three times,
    // 16 to 31 twice and the rest once.
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(0, 0, 32, 64, 0xFF202020)), OK);
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(0, 0, 64, 64, 0xFF202020)), OK);
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(0, 0, 16, 64, 0xFF202020)), OK);
    // Counts now 3, 2, 1 from the left; EQUAL draws where the count is the reference.
    device.SetRenderState(RS_STENCILPASS, STENCILOP_KEEP);
    device.SetRenderState(RS_STENCILFUNC, CMP_EQUAL);
    // Indexed by the count itself, so entry 0 is only padding: blue marks one draw, green two and
    // red three.
    const uint32_t colours[4] = {0, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
    for (uint32_t count = 1; count <= 3; ++count) {
        device.SetRenderState(RS_STENCILREF, count);
        ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(0, 0, 64, 64, colours[count])), OK);
    }
    EXPECT_EQ(scene.Pixel(8, 32), 0xFF0000u);
    EXPECT_EQ(scene.Pixel(24, 32), 0x00FF00u);
    EXPECT_EQ(scene.Pixel(48, 32), 0x0000FFu);
    // The mask limits the compared bits: 3 & 2 equals 2 & 2.
    device.SetRenderState(RS_STENCILMASK, 2);
    device.SetRenderState(RS_STENCILREF, 2);
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(0, 0, 64, 64, 0xFFFFFFFF)), OK);
    EXPECT_EQ(scene.Pixel(8, 32), 0xFFFFFFu);
    EXPECT_EQ(scene.Pixel(24, 32), 0xFFFFFFu);
    // A count of 1 gives 1 & 2 = 0, which differs from 2 & 2, so the right half keeps its blue.
    EXPECT_EQ(scene.Pixel(48, 32), 0x0000FFu);
}

// A red, a green and a blue corner over the top left half of the frame.
std::vector<ScreenVertex> ThreeColourTriangle()
{
    return {{0, 0, 0.5f, 1, 0xFFFF0000, 0, 0}, {64, 0, 0.5f, 1, 0xFF00FF00, 0, 0}, {0, 64, 0.5f, 1, 0xFF0000FF, 0, 0}};
}

TEST(GlBlendTest, FlatShadingTakesTheFirstVertexColour)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    // Direct3D takes the flat colour from a triangle's first vertex, OpenGL by default from its
    // last. Under OpenGL's rule this triangle would be blue instead of red.
    device.SetRenderState(RS_SHADEMODE, SHADE_FLAT);
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, ThreeColourTriangle()), OK);
    EXPECT_EQ(scene.Pixel(2, 2), 0xFF0000u);
    EXPECT_EQ(scene.Pixel(50, 2), 0xFF0000u);
    EXPECT_EQ(scene.Pixel(2, 50), 0xFF0000u);
}

TEST(GlBlendTest, GouraudShadingBlendsTheVertexColours)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    device.SetRenderState(RS_SHADEMODE, SHADE_GOURAUD);
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, ThreeColourTriangle()), OK);
    // Column 31 of 64 on the top edge weighs green 31/64 = 0.484 and red 0.516, with no blue. That
    // is about 4 steps of 255 away from an even half, hence the tolerance of 6.
    EXPECT_TRUE(Near(scene.Pixel(31, 0), Rgb(0.5, 0.5, 0.0), 6));
}

TEST(GlBlendTest, WireframeDrawsTheEdgesOnly)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    device.SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(8, 8, 56, 56, 0xFFFFFFFF)), OK);
    // This point is inside the quad and off both diagonals (x = y and x + y = 64), so the edge
    // shared by the quad's two triangles can't colour it, whichever way it is split.
    EXPECT_EQ(scene.Pixel(20, 40), 0u);
    EXPECT_EQ(scene.Pixel(32, 8), 0xFFFFFFu);
    EXPECT_EQ(scene.Pixel(8, 32), 0xFFFFFFu);
}

TEST(GlBlendTest, LinesAreDrawnBetweenTheirVertices)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    Prepare(device);
    const std::vector<ScreenVertex> line = {{4, 20, 0.5f, 1, 0xFF00FF00, 0, 0}, {60, 20, 0.5f, 1, 0xFF00FF00, 0, 0}};
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, line, PT_LINELIST), OK);
    EXPECT_EQ(scene.Pixel(30, 20), 0x00FF00u);
    // Two rows below the line must stay black, so a line drawn too thick or as a filled shape
    // fails here.
    EXPECT_EQ(scene.Pixel(30, 22), 0u);
}

} // namespace
