// The CPU rasteriser through the software device: the top-left fill rule, depth, Gouraud and
// flat colours, textures (affine and perspective-correct, wrapped coordinates), alpha test,
// blending, culling and the wire and point fill modes.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "RasterFixture.h"

namespace {

using namespace RasterTesting;

// Whether the pixel centre lies in the clockwise polygon (1/16-pixel integer coordinates):
// inside every edge, or on an edge that is a top edge (horizontal, going right) or a left edge
// (going up the screen).
bool Covers(const std::vector<std::pair<int64_t, int64_t>>& polygon, const int64_t px, const int64_t py)
{
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto [ax, ay] = polygon[i];
        const auto [bx, by] = polygon[(i + 1) % polygon.size()];
        const int64_t e = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        const bool topOrLeft = (by == ay && bx > ax) || by < ay;
        if (e < 0 || (e == 0 && !topOrLeft))
            return false;
    }
    return true;
}

// Draws the clockwise polygon as a fan, every pixel adding one to each channel, and checks
// that each pixel was drawn exactly as often as the fill rule says (once or not at all).
void ExpectFillRule(const std::vector<std::pair<int64_t, int64_t>>& polygon, const std::vector<uint16_t>& indices)
{
    RasterFixture fixture;
    fixture.Device().SetRenderState(RS_ALPHABLENDENABLE, 1);
    fixture.Device().SetRenderState(RS_SRCBLEND, BLEND_ONE);
    fixture.Device().SetRenderState(RS_DESTBLEND, BLEND_ONE);
    fixture.Device().SetRenderState(RS_ZENABLE, 0);
    std::vector<ScreenVertex> vertices;
    for (const auto& [x, y] : polygon)
        vertices.push_back(ScreenVertex{x / 16.0f, y / 16.0f, 0.5f, 1, 0x010101, 0, 0});
    ASSERT_EQ(fixture.Draw(SCREEN_FORMAT, vertices, indices), OK);
    const std::vector<uint32_t> pixels = fixture.Pixels();
    for (int32_t y = 0; y < fixture.myHeight; ++y)
        for (int32_t x = 0; x < fixture.myWidth; ++x)
            ASSERT_EQ(pixels[y * fixture.myWidth + x], Covers(polygon, x * 16, y * 16) ? 0x010101u : 0u)
                << "pixel " << x << ", " << y;
}

std::vector<uint16_t> Fan(const size_t count)
{
    std::vector<uint16_t> indices;
    for (size_t i = 1; i + 1 < count; ++i)
        indices.insert(indices.end(), {0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
    return indices;
}

TEST(RasterizerTest, TwoTrianglesSharingAnEdgeCoverEachPixelOnce)
{
    // A square on pixel centres split along both diagonals (which pass through centres), and
    // one at quarter-pixel corners.
    const std::vector<std::pair<int64_t, int64_t>> square = {{16, 16}, {176, 16}, {176, 176}, {16, 176}};
    ExpectFillRule(square, {0, 1, 2, 0, 2, 3});
    ExpectFillRule(square, {0, 1, 3, 1, 2, 3});
    ExpectFillRule({{20, 36}, {204, 28}, {212, 220}, {12, 196}}, {0, 1, 2, 0, 2, 3});
}

TEST(RasterizerTest, FansOfConvexPolygonsCoverEachPixelOnce)
{
    // Polygons with corners on the 1/16-pixel grid, some reaching past the target's edges.
    uint32_t seed = 12345;
    const auto next = [&seed](const uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int polygon = 0; polygon < 40; ++polygon) {
        const double cx = 2 + next(12 * 16) / 16.0;
        const double cy = 2 + next(12 * 16) / 16.0;
        const double radius = 5 + next(6 * 16) / 16.0;
        const int corners = 3 + static_cast<int>(next(5));
        std::vector<double> angles;
        double angle = next(628) / 100.0;
        for (int i = 0; i < corners; ++i) {
            angles.push_back(angle);
            angle += 0.35 + next(100) / 100.0 * (6.28 - 0.35 * corners) / corners;
        }
        std::vector<std::pair<int64_t, int64_t>> points;
        for (const double a : angles)
            points.emplace_back(std::lround((cx + radius * std::cos(a)) * 16), std::lround((cy + radius * std::sin(a)) * 16));
        SCOPED_TRACE(polygon);
        ExpectFillRule(points, Fan(points.size()));
    }
}

TEST(RasterizerTest, TheNearerSurfaceWinsInEitherOrder)
{
    for (const bool farFirst : {true, false}) {
        RasterFixture fixture;
        const auto far = [&] { fixture.DrawRect(2, 2, 12, 12, 0.8f, 0xFF0000); };
        const auto near = [&] { fixture.DrawRect(4, 4, 14, 14, 0.2f, 0x00FF00); };
        farFirst ? (far(), near()) : (near(), far());
        EXPECT_EQ(fixture.Pixel(8, 8), 0x00FF00u);
        EXPECT_EQ(fixture.Pixel(3, 3), 0xFF0000u);
        EXPECT_EQ(fixture.Pixel(13, 13), 0x00FF00u);
    }
    // Without depth writes the nearer surface leaves the way open.
    RasterFixture fixture;
    fixture.Device().SetRenderState(RS_ZWRITEENABLE, 0);
    fixture.DrawRect(4, 4, 14, 14, 0.2f, 0x00FF00);
    fixture.DrawRect(2, 2, 12, 12, 0.8f, 0xFF0000);
    EXPECT_EQ(fixture.Pixel(8, 8), 0xFF0000u);
}

TEST(RasterizerTest, GouraudColoursRampAcrossAndFlatOnesTakeTheFirstVertex)
{
    for (const PixelFormat& format : {X8R8G8B8, R5G6B5}) {
        RasterFixture fixture(16, 4, format);
        // Red 0 at x = 0 to 255 at x = 15: 17 per pixel at the pixel centres.
        fixture.Draw(SCREEN_FORMAT, std::vector<ScreenVertex>{{0, 0, 0.5f, 1, 0x000000, 0, 0},
                                                              {15, 0, 0.5f, 1, 0xFF0000, 0, 0},
                                                              {15, 4, 0.5f, 1, 0xFF0000, 0, 0},
                                                              {0, 4, 0.5f, 1, 0x000000, 0, 0}},
                     {0, 1, 2, 0, 2, 3});
        for (int32_t x = 0; x < 15; ++x) {
            const uint32_t pixel = fixture.Pixel(x, 1);
            const int32_t red = format.myBitCount == 32 ? static_cast<int32_t>(pixel >> 16) : static_cast<int32_t>(pixel >> 11);
            const int32_t expected = format.myBitCount == 32 ? 17 * x : (17 * x) >> 3;
            EXPECT_NEAR(red, expected, 1) << "x " << x << " bits " << format.myBitCount;
        }
        EXPECT_EQ(fixture.Pixel(15, 1), 0u); // the right edge is not drawn
    }
    RasterFixture fixture;
    fixture.Device().SetRenderState(RS_SHADEMODE, SHADE_FLAT);
    fixture.Draw(SCREEN_FORMAT, std::vector<ScreenVertex>{{0, 0, 0.5f, 1, 0x123456, 0, 0},
                                                          {16, 0, 0.5f, 1, 0xFF0000, 0, 0},
                                                          {0, 16, 0.5f, 1, 0x00FF00, 0, 0}});
    EXPECT_EQ(fixture.Pixel(1, 1), 0x123456u);
    EXPECT_EQ(fixture.Pixel(10, 3), 0x123456u);
}

// A 4 x 4 texture whose texel (x, y) has red 0x40 x and green 0x40 y.
std::vector<uint32_t> Grid()
{
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            texels.push_back(0xFF000000u | (0x40 * x) << 16 | (0x40 * y) << 8);
    return texels;
}

void UseTexture(RasterFixture& fixture, ISurface& texture)
{
    fixture.Device().SetTexture(0, &texture);
    fixture.Device().SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    fixture.Device().SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    fixture.Device().SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    fixture.Device().SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
}

TEST(RasterizerTest, ATexturedQuadMapsEachTexelOntoTwoByTwoPixels)
{
    for (const uint32_t perspective : {0u, 1u}) {
        RasterFixture fixture;
        const auto texture = fixture.Texture(4, 4, Grid());
        UseTexture(fixture, *texture);
        fixture.Device().SetRenderState(RS_TEXTUREPERSPECTIVE, perspective);
        // Pixel edges at half coordinates: the quad covers pixels 0 to 7 exactly.
        fixture.DrawRect(-0.5f, -0.5f, 7.5f, 7.5f, 0.5f, 0xFFFFFF);
        const std::vector<uint32_t> pixels = fixture.Pixels();
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                ASSERT_EQ(pixels[y * 16 + x], Grid()[(y / 2) * 4 + x / 2] & 0xFFFFFF) << x << ", " << y;
        EXPECT_EQ(pixels[8 * 16 + 8], 0u);
    }
}

TEST(RasterizerTest, PerspectiveCorrectTexturesFollowDepthWhileAffineOnesFollowTheScreen)
{
    // Sixteen texels of blue 16 i on a quad whose right side is four times as far.
    std::vector<uint32_t> ramp;
    for (uint32_t i = 0; i < 16; ++i)
        ramp.push_back(0xFF000000u | 16 * i);
    for (const uint32_t perspective : {0u, 1u}) {
        RasterFixture fixture(16, 2);
        const auto texture = fixture.Texture(16, 1, ramp);
        UseTexture(fixture, *texture);
        fixture.Device().SetRenderState(RS_TEXTUREPERSPECTIVE, perspective);
        fixture.Draw(SCREEN_FORMAT, std::vector<ScreenVertex>{{-0.5f, -0.5f, 0.5f, 1.0f, 0, 0, 0},
                                                              {15.5f, -0.5f, 0.5f, 0.25f, 0, 1, 0},
                                                              {15.5f, 1.5f, 0.5f, 0.25f, 0, 1, 1},
                                                              {-0.5f, 1.5f, 0.5f, 1.0f, 0, 0, 1}},
                     {0, 1, 2, 0, 2, 3});
        for (int32_t x = 0; x < 16; ++x) {
            const double t = (x + 0.5) / 16.0;
            const double u = perspective ? t * 0.25 / ((1 - t) + t * 0.25) : t;
            const double texel = u * 16;
            if (std::fabs(texel - std::round(texel)) < 0.01)
                continue;
            EXPECT_EQ(fixture.Pixel(x, 0), 16u * static_cast<uint32_t>(texel)) << "x " << x << " perspective " << perspective;
        }
    }
}

TEST(RasterizerTest, ClampedCoordinatesReadTheEdgeTexelsBeyondTheTexture)
{
    struct Case {
        uint32_t myWidth;
        uint32_t myHeight;
        uint32_t myAddress;
        float myFrom; // u at the quad's left and right edges
        float myTo;
    };
    // Sides of powers of two and not, coordinates a little and very far (beyond 32,768 texels)
    // past both edges.
    const Case cases[] = {{4, 4, TADDRESS_CLAMP, -0.7f, 1.9f},    {5, 3, TADDRESS_CLAMP, -0.7f, 1.9f},
                          {5, 3, TADDRESS_BORDER, -0.7f, 1.9f},   {4, 4, TADDRESS_CLAMP, -9000.0f, 9000.0f},
                          {5, 3, TADDRESS_CLAMP, 7000.0f, -7000.0f}, {5, 3, TADDRESS_CLAMP, 0.05f, 0.95f}};
    for (const Case& c : cases) {
        RasterFixture fixture(16, 2);
        std::vector<uint32_t> texels;
        for (uint32_t y = 0; y < c.myHeight; ++y)
            for (uint32_t x = 0; x < c.myWidth; ++x)
                texels.push_back(0xFF000000u | (40 * x) << 16 | (60 * y) << 8);
        const auto texture = fixture.Texture(c.myWidth, c.myHeight, texels);
        UseTexture(fixture, *texture);
        fixture.Device().SetTextureStageState(0, TSS_ADDRESSU, c.myAddress);
        fixture.Device().SetTextureStageState(0, TSS_ADDRESSV, c.myAddress);
        fixture.Device().SetRenderState(RS_TEXTUREPERSPECTIVE, 0);
        // v from 0.55 to 0.6 down the two rows: one texel row of the texture.
        fixture.Draw(SCREEN_FORMAT, std::vector<ScreenVertex>{{-0.5f, -0.5f, 0.5f, 1, 0, c.myFrom, 0.55f},
                                                              {15.5f, -0.5f, 0.5f, 1, 0, c.myTo, 0.55f},
                                                              {15.5f, 1.5f, 0.5f, 1, 0, c.myTo, 0.6f},
                                                              {-0.5f, 1.5f, 0.5f, 1, 0, c.myFrom, 0.6f}},
                     {0, 1, 2, 0, 2, 3});
        const auto row = static_cast<uint32_t>(0.575 * c.myHeight);
        for (int32_t x = 0; x < 16; ++x) {
            const double u = c.myFrom + (c.myTo - c.myFrom) * (x + 0.5) / 16.0;
            const double texel = u * c.myWidth;
            if (std::fabs(texel - std::round(texel)) < 0.01)
                continue;
            const auto column = static_cast<uint32_t>(std::clamp(std::floor(texel), 0.0, c.myWidth - 1.0));
            for (int32_t y = 0; y < 2; ++y)
                EXPECT_EQ(fixture.Pixel(x, y), texels[row * c.myWidth + column] & 0xFFFFFF)
                    << c.myWidth << " x " << c.myHeight << " from " << c.myFrom << ", pixel " << x << ", " << y;
        }
    }
}

TEST(RasterizerTest, WrappedCoordinatesRunTheShortWayThroughTheSeam)
{
    // Ten by ten texels, texel (x, y) with red 16 x and green 16 y, on a quad of 8 x 8 pixels
    // whose u runs from 0.9 at its left edge to 0.1 at its right and v likewise down it. At
    // pixel p (centre p + 0.5 from the edge) a coordinate taken the long way is 0.9 - 0.1 (p +
    // 0.5), texel 8 - p; taken through the seam it is 0.9 + 0.025 (p + 0.5), texel 9 for
    // p < 4 and then 10, which wraps to 0.
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < 10; ++y)
        for (uint32_t x = 0; x < 10; ++x)
            texels.push_back(0xFF000000u | (16 * x) << 16 | (16 * y) << 8);
    constexpr uint32_t WRAP_U = 1; // the bits of a wrap state
    constexpr uint32_t WRAP_V = 2;
    const auto longWay = [](const int32_t p) { return static_cast<uint32_t>(8 - p); };
    const auto shortWay = [](const int32_t p) { return p < 4 ? 9u : 0u; };
    struct Case {
        uint32_t myState; // of the coordinate set the stage reads
        uint32_t myWrap;
        bool myU;
        bool myV;
    };
    for (const Case c : {Case{RS_WRAP0, 0, false, false}, Case{RS_WRAP0, WRAP_U, true, false},
                         Case{RS_WRAP0, WRAP_V, false, true}, Case{RS_WRAP0, WRAP_U | WRAP_V, true, true},
                         Case{RS_WRAP0 + 1, WRAP_U | WRAP_V, false, false}})
        for (const uint32_t perspective : {0u, 1u}) {
            RasterFixture fixture(8, 8);
            const auto texture = fixture.Texture(10, 10, texels);
            UseTexture(fixture, *texture);
            fixture.Device().SetRenderState(RS_TEXTUREPERSPECTIVE, perspective);
            fixture.Device().SetRenderState(c.myState, c.myWrap);
            fixture.Draw(SCREEN_FORMAT, std::vector<ScreenVertex>{{-0.5f, -0.5f, 0.5f, 1, 0, 0.9f, 0.9f},
                                                                  {7.5f, -0.5f, 0.5f, 1, 0, 0.1f, 0.9f},
                                                                  {7.5f, 7.5f, 0.5f, 1, 0, 0.1f, 0.1f},
                                                                  {-0.5f, 7.5f, 0.5f, 1, 0, 0.9f, 0.1f}},
                         {0, 1, 2, 0, 2, 3});
            const std::vector<uint32_t> pixels = fixture.Pixels();
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x) {
                    const uint32_t column = c.myU ? shortWay(x) : longWay(x);
                    const uint32_t row = c.myV ? shortWay(y) : longWay(y);
                    ASSERT_EQ(pixels[y * 8 + x], (16 * column) << 16 | (16 * row) << 8)
                        << x << ", " << y << " state " << c.myState << " wrap " << c.myWrap << " perspective "
                        << perspective;
                }
        }
}

TEST(RasterizerTest, AlphaTestDropsPixelsAndBlendingMixesWithTheTarget)
{
    RasterFixture fixture(4, 1);
    const auto texture = fixture.Texture(4, 1, {0x00FF0000, 0x80FF0000, 0x81FF0000, 0xFFFF0000});
    UseTexture(fixture, *texture);
    fixture.Device().SetRenderState(RS_ALPHATESTENABLE, 1);
    fixture.Device().SetRenderState(RS_ALPHAFUNC, CMP_GREATER);
    fixture.Device().SetRenderState(RS_ALPHAREF, 0x80);
    fixture.DrawRect(-0.5f, -0.5f, 3.5f, 0.5f, 0.5f, 0xFFFFFF);
    EXPECT_EQ(fixture.Pixels(), (std::vector<uint32_t>{0, 0, 0xFF0000, 0xFF0000}));

    RasterFixture blended(1, 1);
    blended.Device().Clear(0, nullptr, CLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    blended.Device().SetRenderState(RS_ALPHABLENDENABLE, 1);
    blended.Device().SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    blended.Device().SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    blended.DrawRect(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0x40000000); // black at a quarter
    // 255 x 0xBF / 255 over white, each channel rounded: 191.
    EXPECT_EQ(blended.Pixel(0, 0), 0xBFBFBFu);
}

TEST(RasterizerTest, CullingDropsTheChosenWinding)
{
    const std::vector<ScreenVertex> clockwise = {{0, 0, 0.5f, 1, 0xFFFFFF, 0, 0},
                                                 {16, 0, 0.5f, 1, 0xFFFFFF, 0, 0},
                                                 {0, 16, 0.5f, 1, 0xFFFFFF, 0, 0}};
    struct Case {
        uint32_t myCull;
        bool myClockwiseDrawn;
        bool myCounterDrawn;
    };
    for (const Case c : {Case{CULL_NONE, true, true}, Case{CULL_CW, false, true}, Case{CULL_CCW, true, false}}) {
        for (const bool reversed : {false, true}) {
            RasterFixture fixture;
            fixture.Device().SetRenderState(RS_CULLMODE, c.myCull);
            const std::vector<uint16_t> order = reversed ? std::vector<uint16_t>{0, 2, 1} : std::vector<uint16_t>{0, 1, 2};
            fixture.Draw(SCREEN_FORMAT, clockwise, order);
            EXPECT_EQ(fixture.Pixel(2, 2) != 0, reversed ? c.myCounterDrawn : c.myClockwiseDrawn) << c.myCull;
        }
    }
}

TEST(RasterizerTest, WireAndPointFillDrawEdgesAndCorners)
{
    RasterFixture wire;
    wire.Device().SetRenderState(RS_FILLMODE, FILL_WIREFRAME);
    wire.DrawRect(2, 2, 10, 10, 0.5f, 0xFFFFFF);
    for (const auto& [x, y] : {std::pair{2, 2}, {6, 2}, {10, 6}, {6, 10}, {2, 6}})
        EXPECT_EQ(wire.Pixel(x, y), 0xFFFFFFu) << x << ", " << y;
    // Each triangle of the list outlines itself, so the shared diagonal shows too.
    EXPECT_EQ(wire.Pixel(6, 6), 0xFFFFFFu);
    EXPECT_EQ(wire.Pixel(4, 7), 0u);

    RasterFixture points;
    points.Device().SetRenderState(RS_FILLMODE, FILL_POINT);
    points.DrawRect(2, 2, 10, 10, 0.5f, 0xFFFFFF);
    int32_t drawn = 0;
    for (const uint32_t pixel : points.Pixels())
        drawn += pixel != 0;
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(points.Pixel(10, 10), 0xFFFFFFu);
}

} // namespace
