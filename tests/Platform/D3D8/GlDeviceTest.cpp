// The OpenGL graphics layer's object and device: what it offers, clears, pixel centres of
// screen-space and transformed geometry, the viewport, winding and depth.
#include "tests/Platform/D3D8/GlPixelTest.h"
#include <gmock/gmock.h>

namespace {

using namespace GlPixel;

TEST(GlDirect3DTest, OffersOneHardwareDeviceWithTheFormatsItDraws)
{
    const auto direct3D = Direct3DCreate8(SDK_VERSION);
    EXPECT_EQ(direct3D, nullptr); // no creator installed
    // The previous creator is kept and put back before the first fatal assertion, so a failure
    // further down can't leave this one installed for other tests.
    const Creator old = SetCreator(GlCreator());
    const auto made = Direct3DCreate8(SDK_VERSION);
    // A creator is installed at this point, so the null result comes from the wrong version number
    // alone.
    EXPECT_EQ(Direct3DCreate8(SDK_VERSION + 1), nullptr);
    SetCreator(old);
    ASSERT_NE(made, nullptr);
    ASSERT_GE(made->GetAdapterCount(), 1u);

    DisplayMode desktop;
    ASSERT_EQ(made->GetAdapterDisplayMode(0, desktop), OK);
    EXPECT_EQ(desktop.myFormat, FMT_X8R8G8B8);
    // Every display mode comes in a 32-bit and a 16-bit format.
    const uint32_t modes = made->GetAdapterModeCount(0);
    // At least two modes are needed because the entries at 0 and 1 are read next; the pair must
    // share one size and differ in format.
    ASSERT_GE(modes, 2u);
    DisplayMode first;
    DisplayMode second;
    ASSERT_EQ(made->EnumAdapterModes(0, 0, first), OK);
    ASSERT_EQ(made->EnumAdapterModes(0, 1, second), OK);
    EXPECT_EQ(first.myFormat, FMT_X8R8G8B8);
    EXPECT_EQ(second.myFormat, FMT_R5G6B5);
    EXPECT_EQ(first.myWidth, second.myWidth);
    // Valid indices run from 0 to modes - 1, so the count itself is the first one refused.
    EXPECT_EQ(made->EnumAdapterModes(0, modes, first), ERR_INVALIDCALL);

    Caps caps;
    ASSERT_EQ(made->GetDeviceCaps(0, DEVTYPE_HAL, caps), OK);
    EXPECT_TRUE(caps.myCaps2 & CAPS2_CANRENDERWINDOWED);
    EXPECT_TRUE(caps.myDevCaps & DEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_TRUE(caps.myRasterCaps & PRASTERCAPS_FOGRANGE);
    EXPECT_TRUE(caps.myAlphaCmpCaps & PCMPCAPS_GREATEREQUAL);
    EXPECT_EQ(caps.myMaxTextureBlendStages, 2u);
    EXPECT_EQ(made->GetDeviceCaps(0, DEVTYPE_REF, caps), ERR_NOTAVAILABLE);

    // The first format is the display's and the second the back buffer's. Their depths have to
    // agree: 32-bit with 32-bit and 16-bit with 16-bit are accepted, a 16-bit back buffer on a
    // 32-bit display is not.
    EXPECT_EQ(made->CheckDeviceType(0, DEVTYPE_HAL, FMT_X8R8G8B8, FMT_A8R8G8B8, false), OK);
    EXPECT_EQ(made->CheckDeviceType(0, DEVTYPE_HAL, FMT_R5G6B5, FMT_R5G6B5, false), OK);
    EXPECT_EQ(made->CheckDeviceType(0, DEVTYPE_HAL, FMT_X8R8G8B8, FMT_R5G6B5, false), ERR_NOTAVAILABLE);
    // Usage 0 asks for a plain sampled texture. The render-target query further down uses the same
    // format as an accepted one here, so only the usage can cause its refusal.
    const auto texture = [&](Format format) {
        return made->CheckDeviceFormat(0, DEVTYPE_HAL, FMT_X8R8G8B8, 0, RTYPE_TEXTURE, format);
    };
    for (const Format format : {FMT_A8R8G8B8, FMT_X8R8G8B8, FMT_R5G6B5, FMT_X1R5G5B5, FMT_A1R5G5B5, FMT_A4R4G4B4,
                                FMT_X4R4G4B4, FMT_P8})
        EXPECT_EQ(texture(format), OK) << format;
    EXPECT_EQ(texture(FMT_DXT1), ERR_NOTAVAILABLE);
    EXPECT_EQ(made->CheckDeviceFormat(0, DEVTYPE_HAL, FMT_X8R8G8B8, USAGE_RENDERTARGET, RTYPE_TEXTURE, FMT_A8R8G8B8),
              ERR_NOTAVAILABLE);
    EXPECT_EQ(made->CheckDeviceFormat(0, DEVTYPE_HAL, FMT_X8R8G8B8, USAGE_DEPTHSTENCIL, RTYPE_SURFACE, FMT_D24S8), OK);
    EXPECT_EQ(made->CheckDepthStencilMatch(0, DEVTYPE_HAL, FMT_X8R8G8B8, FMT_X8R8G8B8, FMT_D16), OK);
}

TEST(GlDeviceTest, ClearsTargetRectanglesInsideTheViewport)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    ASSERT_EQ(device.Clear(0, nullptr, CLEAR_TARGET, 0xFF336699, 1.0f, 0), OK);
    EXPECT_EQ(scene.Pixel(0, 0), 0x336699u);
    EXPECT_EQ(scene.Pixel(63, 63), 0x336699u);

    // Rows and columns count from the top left; the rectangle is clipped to the viewport.
    ASSERT_EQ(device.SetViewport(Viewport{0, 0, 32, 16, 0.0f, 1.0f}), OK);
    const Rect rect{8, 4, 40, 20};
    // The rectangle reaches to column 39 and row 19, but the viewport ends at column 31 and row
    // 15, so what is cleared is columns 8 to 31 and rows 4 to 15.
    ASSERT_EQ(device.Clear(1, &rect, CLEAR_TARGET, 0xFFFF0000, 1.0f, 0), OK);
    EXPECT_EQ(scene.Pixel(8, 4), 0xFF0000u);
    EXPECT_EQ(scene.Pixel(31, 15), 0xFF0000u);
    // Each of these four pixels is just past one side of the cleared area. The first two are
    // outside the rectangle; the last two are inside it but outside the viewport.
    EXPECT_EQ(scene.Pixel(7, 4), 0x336699u);
    EXPECT_EQ(scene.Pixel(8, 3), 0x336699u);
    EXPECT_EQ(scene.Pixel(32, 10), 0x336699u);
    EXPECT_EQ(scene.Pixel(10, 16), 0x336699u);

    // The viewport would span columns 40 to 71 of a target 64 wide, and is refused rather than
    // clipped.
    EXPECT_EQ(device.SetViewport(Viewport{40, 0, 32, 16, 0.0f, 1.0f}), ERR_INVALIDCALL);
}

TEST(GlDeviceTest, ClearingStencilNeedsAStencilBuffer)
{
    // D16 spends all its bits on depth, so the depth clear succeeds and the stencil clear has
    // nothing to act on.
    Scene scene(SIZE, SIZE, FMT_D16);
    ASSERT_TRUE(scene.Ready());
    EXPECT_EQ(scene.Device().Clear(0, nullptr, CLEAR_ZBUFFER, 0, 1.0f, 0), OK);
    EXPECT_EQ(scene.Device().Clear(0, nullptr, CLEAR_STENCIL, 0, 1.0f, 0), ERR_INVALIDCALL);
}

// Screen-space vertices sit on pixel centres at whole coordinates: an edge through a row of
// centres keeps that row when it is a left or top edge and drops it otherwise.
class GlScreenSpaceTest : public ::testing::TestWithParam<float> {};

TEST_P(GlScreenSpaceTest, AQuadCoversThePixelsBetweenItsEdges)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    scene.Device().SetRenderState(RS_LIGHTING, 0);
    // Coverage alone is under test, so no pixel may be lost to the depth test.
    scene.Device().SetRenderState(RS_ZENABLE, ZB_FALSE);
    scene.Device().SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    scene.Device().SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    const float d = GetParam();
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(10 + d, 20 + d, 30 + d, 24 + d, 0xFFFFFFFF)), OK);
    // A centre c is inside when left <= c < right and top <= c < bottom.
    const auto first = [](float edge) { return static_cast<uint32_t>(std::ceil(edge)); };
    const std::vector<uint32_t> frame = scene.Frame();
    int covered = 0;
    for (uint32_t y = 0; y < SIZE; ++y)
        for (uint32_t x = 0; x < SIZE; ++x) {
            // Rounding an edge up gives the first centre on or after it. For d = 0.25 the columns
            // run from ceil(10.25) = 11 up to but not including ceil(30.25) = 31, and the rows
            // from 21 up to but not including 25.
            const bool inside = x >= first(10 + d) && x < first(30 + d) && y >= first(20 + d) && y < first(24 + d);
            EXPECT_EQ((frame[y * SIZE + x] & 0xFFFFFF) != 0, inside) << x << ", " << y;
            covered += (frame[y * SIZE + x] & 0xFFFFFF) != 0;
        }
    // The offset moves the quad without resizing it: 20 columns by 4 rows are covered for every d
    // in the list.
    EXPECT_EQ(covered, 80);
}

// An offset of 0 puts all four edges exactly on pixel centres, where the left and top rule
// decides; the others place the edges between centres.
INSTANTIATE_TEST_SUITE_P(Offsets, GlScreenSpaceTest,
                         ::testing::Values(0.0f, -0.5f, -0.25f, 0.25f, 0.45f));

TEST(GlDeviceTest, ScreenSpaceTexelsMapOneToOneAtHalfPixelOffsets)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    // A 4 x 4 texture of distinct texels, point sampled, drawn at 1:1 from (x - 0.5, y - 0.5).
    uint32_t texels[16];
    // Red rises and green falls with the index, so all 16 texels differ and a flipped or shifted
    // image is caught. Texel 5 has red 80 and green 175, which makes 0xFF50AF40.
    for (uint32_t i = 0; i < 16; ++i)
        texels[i] = 0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | 0x40;
    const auto texture = scene.MakeTexture(4, 4, FMT_A8R8G8B8, texels, 4);
    ASSERT_NE(texture, nullptr);
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetTexture(0, texture.get());
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    // The quad covers the centres of columns 20 to 23 and rows 10 to 13. Column 20 lies half a
    // texel in from the left edge, so u = 0.5 / 4 = 0.125, the middle of texel 0.
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(19.5f, 9.5f, 23.5f, 13.5f, 0xFFFFFFFF)), OK);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(scene.Pixel(20 + x, 10 + y), texels[y * 4 + x] & 0xFFFFFF) << x << ", " << y;
}

TEST(GlDeviceTest, ScreenSpaceDepthIsTheVertexDepthAndRhwCorrectsPerspective)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_ZFUNC, CMP_LESS);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    // The viewport's depth range does not scale screen-space depth: 0.3 passes a depth of
    // 0.6 (where 0.5 + 0.5 * 0.3 would not).
    device.SetViewport(Viewport{0, 0, SIZE, SIZE, 0.5f, 1.0f});
    // The clear value 0.6 lies between 0.3 and the 0.65 that a scaled 0.3 would become, so the
    // first quad shows only if its depth is used as given.
    device.Clear(0, nullptr, CLEAR_ZBUFFER, 0, 0.6f, 0);
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(0, 0, 32, 64, 0xFF0000FF, 0.3f)), OK);
    // On the left, 0.4 is behind the 0.3 already stored and fails; on the right it meets the
    // cleared 0.6 and passes.
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, Scene::ScreenQuad(0, 0, 64, 64, 0xFF00FF00, 0.4f)), OK);
    EXPECT_EQ(scene.Pixel(16, 32), 0x0000FFu);
    EXPECT_EQ(scene.Pixel(48, 32), 0x00FF00u);

    // A texture coordinate across a quad whose right edge is three times as far (rhw 1/3):
    // at the screen's middle, u = (0.5 * 1/3) / (0.5 + 0.5 * 1/3) = 0.25.
    uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    const auto texture = scene.MakeTexture(4, 1, FMT_X8R8G8B8, texels, 4);
    device.SetTexture(0, texture.get());
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    // The two quads above left their depths behind; with the test off they can't hide this one.
    device.SetRenderState(RS_ZENABLE, ZB_FALSE);
    std::vector<ScreenVertex> quad = Scene::ScreenQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFF);
    // ScreenQuad's right-hand vertices are picked out by their texture coordinate. Rhw is 1/w, so
    // 1/3 puts that edge three times as far away.
    for (ScreenVertex& v : quad)
        v.myRhw = v.myU > 0.5f ? 1.0f / 3.0f : 1.0f;
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, quad), OK);
    // u = 0.25 is the edge of texels 0 and 1; just left of the middle is still texel 0 and
    // just right of it texel 1 (the linear screen would give texel 2 there).
    EXPECT_EQ(scene.Pixel(30, 32), 0xFF0000u);
    // Column 34 is 34.5 / 64 = 0.539 of the way across, which perspective turns into u = 0.28,
    // inside texel 1. Column 30 gives u = 0.23, inside texel 0, where an uncorrected 0.477 would
    // already pick texel 1.
    EXPECT_EQ(scene.Pixel(34, 32), 0x00FF00u);
}

TEST(GlDeviceTest, TransformedGeometryFillsTheViewportWithRowsFromTheTop)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    device.SetRenderState(RS_LIGHTING, 0);
    // With culling off, coverage doesn't depend on the order in which the vertices are listed.
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    ASSERT_EQ(device.SetViewport(Viewport{8, 4, 32, 16, 0.0f, 1.0f}), OK);
    // Clip space -1..1 with identity transforms: the whole viewport and nothing else.
    const std::vector<ColourVertex> quad = {{-1, 1, 0.5f, 0xFFFFFFFF}, {1, 1, 0.5f, 0xFFFFFFFF},
                                            {-1, -1, 0.5f, 0xFFFFFFFF}, {1, 1, 0.5f, 0xFFFFFFFF},
                                            {1, -1, 0.5f, 0xFFFFFFFF}, {-1, -1, 0.5f, 0xFFFFFFFF}};
    ASSERT_EQ(scene.Draw(COLOUR_FORMAT, quad), OK);
    // Half the viewport, x from 0 (the viewport's middle column) right and y from 0 up.
    const std::vector<ColourVertex> corner = {{0, 1, 0.4f, 0xFFFF0000}, {1, 1, 0.4f, 0xFFFF0000},
                                              {0, 0, 0.4f, 0xFFFF0000}, {1, 1, 0.4f, 0xFFFF0000},
                                              {1, 0, 0.4f, 0xFFFF0000}, {0, 0, 0.4f, 0xFFFF0000}};
    // The corner's depth of 0.4 is in front of the first quad's 0.5, so it passes the default
    // depth test and overwrites the white.
    ASSERT_EQ(scene.Draw(COLOUR_FORMAT, corner), OK);
    const std::vector<uint32_t> frame = scene.Frame();
    for (uint32_t y = 0; y < SIZE; ++y)
        for (uint32_t x = 0; x < SIZE; ++x) {
            // Clip x from -1 to 1 maps to columns 8 to 39 and clip y from 1 to -1 to rows 4 to 19,
            // so the clip origin lands on column 24, row 12. Counting rows from the bottom, as
            // OpenGL does, would move the viewport to rows 44 to 59 and the test would fail.
            const bool inView = x >= 8 && x < 40 && y >= 4 && y < 20;
            const bool inCorner = x >= 24 && x < 40 && y >= 4 && y < 12;
            const uint32_t expected = inCorner ? 0xFF0000 : inView ? 0xFFFFFF : 0;
            ASSERT_EQ(frame[y * SIZE + x] & 0xFFFFFF, expected) << x << ", " << y;
        }
}

// The triangle (-1, 1), (1, 1), (-1, -1) seen through a left-handed camera looking along +z
// runs clockwise on the screen.
struct WindingCase {
    // The winding that is thrown away, not the one that is kept: CULL_CCW leaves clockwise
    // triangles visible.
    uint32_t myCull;
    bool mySwapped; // the same triangle given counter-clockwise
    bool myDrawn;
};

std::ostream& operator<<(std::ostream& out, const WindingCase& c) { return out << "cull " << c.myCull << (c.mySwapped ? " swapped" : ""); }

class GlWindingTest : public ::testing::TestWithParam<WindingCase> {};

TEST_P(GlWindingTest, CullsByTheWindingSeenOnTheScreen)
{
    const WindingCase& c = GetParam();
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_CULLMODE, c.myCull);
    device.SetTransform(TS_PROJECTION, Perspective(1.5f, 1.5f, 1.0f, 100.0f));
    std::vector<ColourVertex> triangle = {{-1, 1, 5, 0xFFFFFFFF}, {1, 1, 5, 0xFFFFFFFF}, {-1, -1, 5, 0xFFFFFFFF}};
    // Exchanging two vertices reverses the winding but leaves the covered area the same, so the
    // same pixels can be sampled in both cases.
    if (c.mySwapped)
        std::swap(triangle[1], triangle[2]);
    ASSERT_EQ(scene.Draw(COLOUR_FORMAT, triangle), OK);
    // The same shape and order again in screen coordinates, which bypass the transforms. Mirroring
    // the rows reverses a triangle's winding, so both paths need checking: they must agree on what
    // is culled.
    std::vector<ScreenVertex> screen = {{4, 4, 0.5f, 1, 0xFFFF0000, 0, 0}, {20, 4, 0.5f, 1, 0xFFFF0000, 0, 0},
                                        {4, 20, 0.5f, 1, 0xFFFF0000, 0, 0}};
    if (c.mySwapped)
        std::swap(screen[1], screen[2]);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    ASSERT_EQ(scene.Draw(SCREEN_FORMAT, screen), OK);
    // The camera's upper left is the screen's upper left.
    EXPECT_EQ(scene.Pixel(26, 26) != 0, c.myDrawn);
    // The projected triangle is centred, so its slanted edge runs along x + y = 64. The point (26,
    // 26) is on the filled side and (38, 38) is on the empty one, so an image turned upside down
    // or mirrored fails.
    EXPECT_EQ(scene.Pixel(38, 38), 0u);
    EXPECT_EQ(scene.Pixel(6, 6) != 0, c.myDrawn);
}

// Each cull mode is tried with both windings. CULL_NONE must draw the two of them, and the other
// modes exactly one each.
INSTANTIATE_TEST_SUITE_P(Modes, GlWindingTest,
                         ::testing::Values(WindingCase{CULL_CCW, false, true}, WindingCase{CULL_CW, false, false},
                                           WindingCase{CULL_CCW, true, false}, WindingCase{CULL_CW, true, true},
                                           WindingCase{CULL_NONE, false, true}, WindingCase{CULL_NONE, true, true}));

TEST(GlDeviceTest, TheDepthTestKeepsTheNearerSurface)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    device.SetTransform(TS_PROJECTION, Perspective(1.5f, 1.5f, 1.0f, 100.0f));
    const auto square = [](float z, uint32_t colour) {
        return std::vector<ColourVertex>{{-1, 1, z, colour}, {1, 1, z, colour}, {-1, -1, z, colour},
                                         {1, 1, z, colour},  {1, -1, z, colour}, {-1, -1, z, colour}};
    };
    ASSERT_EQ(scene.Draw(COLOUR_FORMAT, square(4, 0xFF00FF00)), OK);
    ASSERT_EQ(scene.Draw(COLOUR_FORMAT, square(8, 0xFFFF0000)), OK); // farther: hidden, smaller on screen
    EXPECT_EQ(scene.Pixel(32, 32), 0x00FF00u);
    // The centre holds the depth of z = 4. With GREATER the square at z = 8 passes, turns the
    // pixel blue and stores its own, farther depth.
    device.SetRenderState(RS_ZFUNC, CMP_GREATER);
    ASSERT_EQ(scene.Draw(COLOUR_FORMAT, square(8, 0xFF0000FF)), OK);
    EXPECT_EQ(scene.Pixel(32, 32), 0x0000FFu);
    // Without depth writes the last surface leaves the depth as it was.
    device.SetRenderState(RS_ZFUNC, CMP_ALWAYS);
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    ASSERT_EQ(scene.Draw(COLOUR_FORMAT, square(2, 0xFFFFFFFF)), OK);
    device.SetRenderState(RS_ZFUNC, CMP_LESS);
    // The stored depth is still that of z = 8, so z = 6 is nearer and passes. Had the white square
    // at z = 2 written its depth, this one would fail and the pixel would stay white.
    ASSERT_EQ(scene.Draw(COLOUR_FORMAT, square(6, 0xFFFF00FF)), OK);
    EXPECT_EQ(scene.Pixel(32, 32), 0xFF00FFu);
}

TEST(GlDeviceTest, RefusesDrawsOutsideAScenePastTheirBuffersOrWithoutALayout)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    const std::vector<ColourVertex> triangle = {{0, 0, 1, 0}, {1, 0, 1, 0}, {0, 1, 1, 0}};
    EXPECT_EQ(scene.Draw(COLOUR_FORMAT, triangle), OK);
    // One triangle starting at vertex 1 needs vertices 1 to 3, but only 0 to 2 exist.
    EXPECT_EQ(device.DrawPrimitive(PT_TRIANGLELIST, 1, 1), ERR_INVALIDCALL); // a vertex past the end
    std::shared_ptr<IIndexBuffer> indices;
    // The size is in bytes: 6 holds exactly three 16-bit indices.
    ASSERT_EQ(device.CreateIndexBuffer(6, 0, FMT_INDEX16, POOL_MANAGED, indices), OK);
    void* out = nullptr;
    indices->Lock(0, 0, out, 0);
    // The last index points just past the three vertices. The draw below claims a range of three
    // vertices from 0, so the refusal has to come from the index values themselves.
    const uint16_t values[3] = {0, 1, 3};
    std::memcpy(out, values, sizeof values);
    indices->Unlock();
    device.SetIndices(indices.get(), 0);
    EXPECT_EQ(device.DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 3, 0, 1), ERR_INVALIDCALL); // index 3
    device.SetIndices(indices.get(), 0);
    // Starting at index 1, a triangle needs indices 1 to 3 and the buffer ends at 2.
    EXPECT_EQ(device.DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 3, 1, 1), ERR_INVALIDCALL); // past the indices
    device.SetVertexShader(FVF_DIFFUSE);
    EXPECT_EQ(device.DrawPrimitive(PT_TRIANGLELIST, 0, 1), ERR_INVALIDCALL); // no position
    // A drawable format is set again so that the refusal after EndScene comes from the missing
    // scene and not from the layout.
    device.SetVertexShader(COLOUR_FORMAT);
    ASSERT_EQ(device.EndScene(), OK);
    EXPECT_EQ(device.DrawPrimitive(PT_TRIANGLELIST, 0, 1), ERR_INVALIDCALL);
    EXPECT_EQ(device.EndScene(), ERR_INVALIDCALL);
    // Scene starts the test with a scene already open, which is why the first EndScene succeeds.
    // Opening it again restores that state, and a second, nested BeginScene is refused.
    ASSERT_EQ(device.BeginScene(), OK);
    EXPECT_EQ(device.BeginScene(), ERR_INVALIDCALL);
}

TEST(GlDeviceTest, ReleasedResourcesAreNotDrawn)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    std::shared_ptr<IVertexBuffer> buffer;
    // 48 bytes hold three vertices of 16 bytes, a position of 12 and a colour of 4. The draw below
    // would therefore fit, and only the released buffer can make it fail.
    ASSERT_EQ(device.CreateVertexBuffer(48, 0, COLOUR_FORMAT, POOL_MANAGED, buffer), OK);
    device.SetVertexShader(COLOUR_FORMAT);
    device.SetStreamSource(0, buffer.get(), 16);
    // The device was given a plain pointer, and this drops the test's only reference. The draw
    // must notice that the buffer is gone and not read through the old pointer.
    buffer.reset();
    EXPECT_EQ(device.DrawPrimitive(PT_TRIANGLELIST, 0, 1), ERR_INVALIDCALL);
    uint32_t texel = 0xFFFFFFFF;
    auto texture = scene.MakeTexture(1, 1, FMT_X8R8G8B8, &texel, 4);
    ASSERT_EQ(device.SetTexture(0, texture.get()), OK);
    // A released texture is handled differently from a released vertex buffer: the draw still goes
    // ahead, as if the stage had no texture.
    texture.reset();
    const std::vector<ColourVertex> triangle = {{-1, 1, 0.5f, 0xFF00FF00}, {1, 1, 0.5f, 0xFF00FF00}, {-1, -1, 0.5f, 0xFF00FF00}};
    device.SetRenderState(RS_LIGHTING, 0);
    EXPECT_EQ(scene.Draw(COLOUR_FORMAT, triangle), OK);
    EXPECT_EQ(scene.Pixel(2, 2), 0x00FF00u); // a stage without a texture reads white
}

TEST(GlDeviceTest, ResetMakesANewBackBufferAndDefaultState)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    device.SetRenderState(RS_LIGHTING, 0);
    PresentParameters parameters;
    // Size and format both change, and no depth buffer is asked for, so each of the checks below
    // can tell the new back buffer from the old one.
    parameters.myBackBufferWidth = 32;
    parameters.myBackBufferHeight = 16;
    parameters.myBackBufferFormat = FMT_R5G6B5;
    parameters.myWindowed = true;
    ASSERT_EQ(device.Reset(parameters), OK);
    std::shared_ptr<ISurface> back;
    ASSERT_EQ(device.GetBackBuffer(0, BACKBUFFER_TYPE_MONO, back), OK);
    SurfaceDesc desc;
    back->GetDesc(desc);
    EXPECT_EQ(desc.myWidth, 32u);
    EXPECT_EQ(desc.myHeight, 16u);
    EXPECT_EQ(desc.myFormat, FMT_R5G6B5);
    ASSERT_EQ(device.Clear(0, nullptr, CLEAR_TARGET, 0xFFFF0000, 1.0f, 0), OK);
    LockedRect locked;
    ASSERT_EQ(back->LockRect(locked, nullptr, 0), OK);
    // 32 pixels of two bytes make a row of 64 bytes. Full red in R5G6B5 is 31 << 11 = 0xF800.
    EXPECT_EQ(locked.myPitch, 64);
    EXPECT_EQ(*static_cast<uint16_t*>(locked.myBits), 0xF800);
    back->UnlockRect();
    // No depth buffer now.
    EXPECT_EQ(device.Clear(0, nullptr, CLEAR_ZBUFFER, 0, 1.0f, 0), ERR_INVALIDCALL);
    EXPECT_EQ(device.Present(), OK);
    parameters.myBackBufferWidth = 64;
    parameters.myBackBufferHeight = 64;
    parameters.myBackBufferFormat = FMT_X8R8G8B8;
    // The variable back still refers to the earlier surface at this point, and Reset is expected
    // to succeed all the same.
    ASSERT_EQ(device.Reset(parameters), OK);
    device.BeginScene();
}

TEST(GlDeviceTest, CopiesImageSurfacesOntoTheBackBuffer)
{
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    IDirect3DDevice& device = scene.Device();
    std::shared_ptr<ISurface> image;
    ASSERT_EQ(device.CreateImageSurface(4, 2, FMT_X8R8G8B8, image), OK);
    LockedRect locked;
    ASSERT_EQ(image->LockRect(locked, nullptr, 0), OK);
    uint32_t* const pixels = static_cast<uint32_t*>(locked.myBits);
    // Row 0 becomes blue and row 1 yellow. Running the index straight on from one row to the next
    // works only while the pitch is exactly 4 * 4 = 16 bytes.
    for (uint32_t i = 0; i < 8; ++i)
        pixels[i] = i < 4 ? 0xFF0000FF : 0xFFFFFF00;
    image->UnlockRect();
    std::shared_ptr<ISurface> back;
    device.GetBackBuffer(0, BACKBUFFER_TYPE_MONO, back);
    // The right and bottom sides are exclusive, so this takes 3 columns by 2 rows, which land on
    // columns 30 to 32 and rows 10 to 11. Column 33 must stay black.
    const Rect rect{1, 0, 4, 2};
    const Point at{30, 10};
    ASSERT_EQ(device.CopyRects(*image, &rect, 1, *back, &at), OK);
    EXPECT_EQ(scene.Pixel(30, 10), 0x0000FFu);
    EXPECT_EQ(scene.Pixel(32, 11), 0xFFFF00u);
    EXPECT_EQ(scene.Pixel(33, 10), 0u);
    // Three columns from 62 would end at column 64, one past the last. The copy is refused as a
    // whole, not clipped.
    const Point outside{62, 10};
    EXPECT_EQ(device.CopyRects(*image, &rect, 1, *back, &outside), ERR_INVALIDCALL);
    std::shared_ptr<ISurface> small;
    ASSERT_EQ(device.CreateImageSurface(4, 2, FMT_R5G6B5, small), OK);
    EXPECT_EQ(device.CopyRects(*small, nullptr, 0, *back, nullptr), ERR_INVALIDCALL); // formats differ
}

} // namespace

namespace {

using namespace GlPixel;

// Every vertex-format code the devices draw, with its stride.
struct FormatCase {
    uint32_t myCode;
    uint32_t myStride;
};

std::ostream& operator<<(std::ostream& out, const FormatCase& c) { return out << "format 0x" << std::hex << c.myCode; }

class GlVertexFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GlVertexFormatTest, ReadsEachPartOfTheVertexAtItsPlace)
{
    const FormatCase& c = GetParam();
    // The parts in order: position (three floats, or four with rhw), 0 to 5 blend weights,
    // normal, diffuse, specular, two floats per texture set.
    const uint32_t position = c.myCode & 0xE;
    const bool screen = position == FVF_XYZRHW;
    // The position codes with weights go up in steps of 2 from FVF_XYZB1, one weight more at each
    // step. Code 0x118 has position bits 8, giving (8 - 6) / 2 + 1 = 2 weights.
    const uint32_t weights = position == FVF_XYZ || screen ? 0 : (position - FVF_XYZB1) / 2 + 1;
    const uint32_t sets = (c.myCode >> 8) & 0xF;
    // For code 0x118 this is 12 for the position, 8 for two weights, 12 for the normal and 8 for
    // one texture set: 40, as in the table.
    const uint32_t size = (screen ? 16 : 12) + 4 * weights + (c.myCode & FVF_NORMAL ? 12 : 0) +
                          (c.myCode & FVF_DIFFUSE ? 4 : 0) + (c.myCode & FVF_SPECULAR ? 4 : 0) + 8 * sets;
    // The table's stride is checked against the sum before the size is used to lay out the bytes,
    // so a mistyped entry stops here rather than as a wrong picture.
    ASSERT_EQ(size, c.myStride);
    Scene scene;
    ASSERT_TRUE(scene.Ready());
    scene.Device().SetRenderState(RS_LIGHTING, 0);
    // A triangle over the upper left half; the weights are nonsense that must not be read.
    const float corners[3][2] = {{-1, 1}, {1, 1}, {-1, -1}};
    // The bytes start at zero, so the parts not written below, such as the texture coordinates,
    // are all 0.
    std::vector<uint8_t> bytes(3 * size);
    // The corners run clockwise on the screen, so the triangle survives the default culling of
    // counter-clockwise ones.
    for (uint32_t v = 0; v < 3; ++v) {
        float* const at = reinterpret_cast<float*>(bytes.data() + v * size);
        uint32_t next = 0;
        if (screen) {
            // Screen formats skip the transforms, so the clip corners are converted by hand: x =
            // -1 becomes 0 and x = 1 becomes 64, while y is turned over so that 1 is row 0.
            at[0] = (corners[v][0] + 1) * 32;
            at[1] = (1 - corners[v][1]) * 32;
            at[2] = 0.5f;
            at[3] = 1.0f;
            next = 4;
        } else {
            at[0] = corners[v][0];
            at[1] = corners[v][1];
            at[2] = 0.5f;
            next = 3;
        }
        // The weights are huge so that a layout which takes them for a neighbouring part, or
        // blends with them, visibly spoils the picture.
        for (uint32_t w = 0; w < weights; ++w)
            at[next++] = 1.0e6f;
        if (c.myCode & FVF_NORMAL) {
            at[next + 2] = -1.0f;
            next += 3;
        }
        if (c.myCode & FVF_DIFFUSE)
            std::memcpy(&at[next++], "\xFF\xFF\xFF\xFF", 4);
        if (c.myCode & FVF_SPECULAR)
            std::memcpy(&at[next++], "\x00\x00\x00\xFF", 4);
    }
    std::shared_ptr<IVertexBuffer> buffer;
    ASSERT_EQ(scene.Device().CreateVertexBuffer(3 * size, 0, c.myCode, POOL_MANAGED, buffer), OK);
    void* out = nullptr;
    buffer->Lock(0, 0, out, 0);
    std::memcpy(out, bytes.data(), bytes.size());
    buffer->Unlock();
    // The code tells the device which parts a vertex has and the stream's stride how far apart the
    // vertices are; both must describe the bytes written above.
    scene.Device().SetVertexShader(c.myCode);
    scene.Device().SetStreamSource(0, buffer.get(), size);
    ASSERT_EQ(scene.Device().DrawPrimitive(PT_TRIANGLELIST, 0, 1), OK);
    // White is expected from codes without a diffuse colour as well, so a missing colour has to
    // count as white.
    EXPECT_EQ(scene.Pixel(10, 10), 0xFFFFFFu);
    EXPECT_EQ(scene.Pixel(54, 54), 0u);
}

// Each code is paired with a stride written out separately, not computed, so that the sum in the
// test has something to be checked against. A new code needs its stride worked out by hand.
INSTANTIATE_TEST_SUITE_P(
    Codes, GlVertexFormatTest,
    ::testing::Values(FormatCase{0x002, 12}, FormatCase{0x012, 24}, FormatCase{0x042, 16}, FormatCase{0x052, 28},
                      FormatCase{0x0D2, 32}, FormatCase{0x102, 20}, FormatCase{0x112, 32}, FormatCase{0x118, 40},
                      FormatCase{0x11A, 44}, FormatCase{0x11C, 48}, FormatCase{0x11E, 52}, FormatCase{0x142, 24},
                      FormatCase{0x152, 36}, FormatCase{0x1D2, 40}, FormatCase{0x212, 40}, FormatCase{0x218, 48},
                      FormatCase{0x21A, 52}, FormatCase{0x21C, 56}, FormatCase{0x21E, 60}, FormatCase{0x242, 32},
                      FormatCase{0x252, 44}, FormatCase{0x2D2, 48}, FormatCase{0x2DA, 60}, FormatCase{0x312, 48},
                      FormatCase{0x352, 52}, FormatCase{0x3D2, 56}, FormatCase{0x104, 24}, FormatCase{0x144, 28},
                      FormatCase{0x116, 36}, FormatCase{0x216, 44}));

} // namespace
