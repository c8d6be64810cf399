// The software device: transform, near-plane clipping and the viewport, clears, its refusals,
// lighting (by the angle, and a spot's cones), fog, the texture stages and mip levels.
#include <gtest/gtest.h>
#include <cmath>
#include "RasterFixture.h"

namespace {

using namespace RasterTesting;

// Looks along +z from the origin: near 1, far 10, a 90-degree view each way.
Matrix Perspective()
{
    // Points are row vectors, so w takes the value of z, and depth is (z - 1) * 10 / 9 before the
    // division by w. At z = 1 this gives 0, and at z = 10 it gives 10 / 10 = 1. With x and y
    // unscaled, the view's edges lie where they equal z.
    Matrix m;
    m.myM[0][0] = 1;
    m.myM[1][1] = 1;
    m.myM[2][2] = 10.0f / 9.0f;
    m.myM[2][3] = 1;
    m.myM[3][2] = -10.0f / 9.0f;
    return m;
}

// The normal points back at the eye, which the lighting tests rely on for the angle to the light.
WorldVertex At(const float x, const float y, const float z, const uint32_t colour = 0xFFFFFF)
{
    return WorldVertex{x, y, z, {0, 0, -1}, colour};
}

// Pixels that are lit, as a mask string row by row ('#' drawn, '.' not).
std::string Mask(RasterFixture& fixture)
{
    // A pixel counts as drawn when it is not zero, so black drawn over the cleared target would
    // look undrawn. Tests that use the mask draw in other colours.
    std::string mask;
    const std::vector<uint32_t> pixels = fixture.Pixels();
    for (int32_t y = 0; y < fixture.myHeight; ++y) {
        for (int32_t x = 0; x < fixture.myWidth; ++x)
            mask += pixels[y * fixture.myWidth + x] ? '#' : '.';
        mask += '\n';
    }
    return mask;
}

// The right and bottom edges are exclusive. Width and height must be those of the fixture, or the
// strings differ in length and never match.
std::string RectangleMask(const int32_t width, const int32_t height, const int32_t left, const int32_t top,
                          const int32_t right, const int32_t bottom)
{
    std::string mask;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            mask += x >= left && x < right && y >= top && y < bottom ? '#' : '.';
        mask += '\n';
    }
    return mask;
}

// At the apex w is 0, so it has no place on the screen and the cut must come before the division
// by w.
TEST(RasterDeviceTest, ATriangleThroughTheNearPlaneIsCutWhereItCrossesIt)
{
    RasterFixture fixture;
    fixture.Device().SetTransform(TS_PROJECTION, Perspective());
    // The apex lies on the eye's plane; the near plane cuts the triangle half way, leaving
    // the rectangle x -0.5..0.5, y -0.5..0 of the view: pixels 4 to 11 across, 8 to 11 down.
    ASSERT_EQ(fixture.Draw(WORLD_FORMAT, std::vector<WorldVertex>{At(-1, -1, 2), At(1, -1, 2), At(0, 1, 0)}), OK);
    // The two edges meet the near plane at (-0.5, 0, 1) and (0.5, 0, 1), and the base at z = 2
    // projects to y = -0.5. On 16 pixels that is x from 4 to 12 and, with y turned downwards, 8 to
    // 12. What remains has four corners, so a cut triangle can need two triangles.
    EXPECT_EQ(Mask(fixture), RectangleMask(16, 16, 4, 8, 12, 12));
}

TEST(RasterDeviceTest, TheViewportPlacesTheViewAndBoundsEveryDraw)
{
    RasterFixture fixture;
    Viewport viewport;
    viewport.myX = 4;
    viewport.myY = 2;
    viewport.myWidth = 8;
    viewport.myHeight = 10;
    ASSERT_EQ(fixture.Device().SetViewport(viewport), OK);
    fixture.Device().SetTransform(TS_PROJECTION, Perspective());
    // A square far larger than the view, behind the near plane nowhere.
    fixture.Draw(WORLD_FORMAT, std::vector<WorldVertex>{At(-50, -50, 5), At(50, -50, 5), At(50, 50, 5), At(-50, 50, 5)},
                 {0, 1, 2, 0, 2, 3});
    // The square reaches ten times as far as the view's edge, and what is left is the viewport
    // itself: 4 + 8 = 12 across and 2 + 10 = 12 down.
    EXPECT_EQ(Mask(fixture), RectangleMask(16, 16, 4, 2, 12, 12));

    // Vertices given in screen coordinates are not moved by the viewport, but they must still be
    // bounded by it. A fresh target keeps the first square out of this check.
    RasterFixture screen;
    screen.Device().SetViewport(viewport);
    screen.DrawRect(-10, -10, 30, 30, 0.5f, 0xFFFFFF);
    EXPECT_EQ(Mask(screen), RectangleMask(16, 16, 4, 2, 12, 12));
    // 4 + 13 = 17 is one more than the target's 16 columns, and the viewport is refused instead of
    // being narrowed.
    viewport.myWidth = 13;
    EXPECT_EQ(screen.Device().SetViewport(viewport), ERR_INVALIDPARAMS);
}

TEST(RasterDeviceTest, ClearsFillTheirRectanglesWithinTheViewport)
{
    RasterFixture fixture(8, 4);
    Viewport viewport;
    // Two columns narrower than the target, so that a rectangle can lie inside the target and
    // still leave the viewport.
    viewport.myWidth = 6;
    viewport.myHeight = 4;
    fixture.Device().SetViewport(viewport);
    const Rect rects[] = {{0, 0, 2, 1}, {4, 3, 8, 4}};
    ASSERT_EQ(fixture.Device().Clear(2, rects, CLEAR_TARGET, 0xFF00FF00, 1.0f, 0), OK);
    // The second rectangle asks for columns 4 to 7 and gets 4 and 5, as the viewport ends at 6.
    EXPECT_EQ(Mask(fixture), "##......\n........\n........\n....##..\n");
    // The clear colour had alpha 0xFF, but the value read back holds the colour channels alone.
    EXPECT_EQ(fixture.Pixel(0, 0), 0x00FF00u);

    RasterFixture sixteen(2, 1, R5G6B5);
    // No rectangles means the whole viewport. The 32-bit colour is converted to the target's
    // layout, so full red fills the five red bits, 0xF800.
    sixteen.Device().Clear(0, nullptr, CLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    EXPECT_EQ(sixteen.Pixel(1, 0), 0xF800u);
}

TEST(RasterDeviceTest, DrawsAreRefusedOutsideAScene)
{
    RasterFixture fixture(4, 4, X8R8G8B8, false);
    // The contents do not matter, because each draw in this test is expected to be turned away
    // before it reaches a pixel.
    const auto buffer = fixture.Buffer(SCREEN_FORMAT, std::vector<ScreenVertex>(3, ScreenVertex{}));
    const uint16_t indices[] = {0, 1, 2};
    EXPECT_EQ(fixture.Device().DrawIndexedPrimitiveVB(PT_TRIANGLELIST, *buffer, 0, 3, indices, 3, 0), FAIL);
    ASSERT_EQ(fixture.Device().BeginScene(), OK);
    EXPECT_EQ(fixture.Device().BeginScene(), FAIL);
    // Vertices 1 to 3 are asked of a buffer that holds 0 to 2. The scene has to be open by now, or
    // the draw would fail for that reason and the range would go unchecked.
    EXPECT_EQ(fixture.Device().DrawIndexedPrimitiveVB(PT_TRIANGLELIST, *buffer, 1, 3, indices, 3, 0), ERR_INVALIDPARAMS);
    // 9 is no primitive type that the device knows.
    EXPECT_EQ(fixture.Device().DrawPrimitiveVB(9, *buffer, 0, 3, 0), ERR_INVALIDPARAMS);
    EXPECT_EQ(fixture.Device().EndScene(), OK);
    // Scenes neither nest nor end twice: the state changes with each successful call, and a
    // repeated one fails.
    EXPECT_EQ(fixture.Device().EndScene(), FAIL);
    EXPECT_EQ(fixture.Device().Clear(0, nullptr, CLEAR_ZBUFFER, 0, 1.0f, 0), FAIL); // no depth buffer
}

TEST(RasterDeviceTest, ATriangleWithAnIndexPastItsVerticesIsSkipped)
{
    RasterFixture fixture;
    const std::vector<ScreenVertex> vertices = {{0, 0, 0.5f, 1, 0xFFFFFF, 0, 0},
                                                {16, 0, 0.5f, 1, 0xFFFFFF, 0, 0},
                                                {0, 16, 0.5f, 1, 0xFFFFFF, 0, 0},
                                                {16, 16, 0.5f, 1, 0xFFFFFF, 0, 0}};
    // The second triangle names vertex 4 of the 3 drawn.
    const auto buffer = fixture.Buffer(SCREEN_FORMAT, vertices);
    // The first triangle is sound and the second is not. Only the second may be dropped, and the
    // call as a whole still reports success.
    const uint16_t indices[] = {0, 1, 2, 1, 4, 2};
    fixture.Device().BeginScene();
    EXPECT_EQ(fixture.Device().DrawIndexedPrimitiveVB(PT_TRIANGLELIST, *buffer, 0, 3, indices, 6, 0), OK);
    fixture.Device().EndScene();
    // The first triangle covers the half above the diagonal from (16, 0) to (0, 16), where (2, 2)
    // lies. The pixel (14, 14) is in the other half, which the skipped triangle would have
    // touched.
    EXPECT_NE(fixture.Pixel(2, 2), 0u);
    EXPECT_EQ(fixture.Pixel(14, 14), 0u);
}

TEST(RasterDeviceTest, LightingShadesByTheAngleToTheLight)
{
    RasterFixture fixture(4, 4);
    fixture.Device().SetTransform(TS_PROJECTION, Perspective());
    fixture.Device().SetRenderState(RS_LIGHTING, 1);
    // Takes the colours from the material, not from the white of the vertices.
    fixture.Device().SetRenderState(RS_COLORVERTEX, 0);
    Material material;
    // A different share for each channel shows up channels that are swapped: 127.5, 63.75 and 255
    // in full light.
    material.myDiffuse = ColourValue{0.5f, 0.25f, 1.0f, 1.0f};
    fixture.Device().SetMaterial(material);
    struct Case {
        Vector3 myDirection;
        float myFacing; // cosine of the angle between the surface and the light
    };
    // The direction is the way the light travels, so the cosine is that of its reverse with the
    // normal. (0, 0.6, 0.8) gives 0.8, or about 102, 51 and 204. Light from behind must stop at 0
    // and not go negative. Its square is drawn over the lit one before it, so the black has to
    // come from the draw.
    for (const Case c : {Case{{0, 0, 1}, 1.0f}, Case{{0, 0.6f, 0.8f}, 0.8f}, Case{{0, 0, -1}, 0.0f}}) {
        Light light;
        light.myType = LIGHT_DIRECTIONAL;
        light.myDiffuse = ColourValue{1, 1, 1, 1};
        light.myDirection = c.myDirection;
        // Light 0 is replaced in each round, so the lights do not add up.
        fixture.Device().SetLight(0, light);
        fixture.Device().LightEnable(0, true);
        fixture.Draw(WORLD_FORMAT, std::vector<WorldVertex>{At(-9, -9, 5), At(9, -9, 5), At(9, 9, 5), At(-9, 9, 5)},
                     {0, 1, 2, 0, 2, 3});
        const uint32_t pixel = fixture.Pixel(1, 1);
        EXPECT_NEAR(static_cast<int>(pixel >> 16), static_cast<int>(127.5f * c.myFacing), 1);
        EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(63.75f * c.myFacing), 1);
        EXPECT_NEAR(static_cast<int>(pixel & 0xFF), static_cast<int>(255 * c.myFacing), 1);
    }
    // Light index 8 is out of range and reported as an error.
    EXPECT_EQ(fixture.Device().SetLight(8, Light()), ERR_INVALIDPARAMS);
}

// A spot at the eye looking along the view lights the corners of a square in front of it at
// 5/sqrt(187) off its axis (the cosine), facing it at the same cosine: in full inside the
// inner cone, not at all outside the outer one, and between them by the falloff (here 1, so
// in proportion to the cosine between the cones' cosines).
TEST(RasterDeviceTest, ASpotLightsByItsConesAndFalloff)
{
    // A corner is at (9, 9, 5), whose squared length is 81 + 81 + 25 = 187. The cosine is about
    // 0.366, and the normal and the axis both lie along z, so it serves for both angles.
    const float cosine = 5.0f / std::sqrt(187.0f);
    struct Case {
        float myCosTheta; // half the cones' angles
        float myCosPhi;
        float myAttenuation;
    };
    // A larger cosine means a narrower cone. 0.366 is above 0.3, so the first case is in full
    // light. It is below 0.5, so the second is dark. The third lies between 0.5 and 0.2 and gets
    // 0.166 / 0.3, about 0.55.
    for (const Case c : {Case{0.3f, 0.2f, 1.0f}, Case{0.6f, 0.5f, 0.0f},
                         Case{0.5f, 0.2f, (cosine - 0.2f) / (0.5f - 0.2f)}}) {
        RasterFixture fixture(4, 4);
        IDirect3DDevice& device = fixture.Device();
        device.SetTransform(TS_PROJECTION, Perspective());
        device.SetRenderState(RS_LIGHTING, 1);
        device.SetRenderState(RS_COLORVERTEX, 0);
        Material material;
        material.myDiffuse = ColourValue{1, 1, 1, 1};
        device.SetMaterial(material);
        Light light;
        light.myType = LIGHT_SPOT;
        light.myDiffuse = ColourValue{1, 1, 1, 1};
        light.myDirection = Vector3{0, 0, 1};
        // The corners are about 13.7 away, well within the range, and the constant attenuation of
        // 1 keeps distance out of the expected brightness.
        light.myRange = 100;
        light.myAttenuation0 = 1;
        light.myFalloff = 1;
        // The light takes the full angle across each cone, while the cases hold the cosine of half
        // of it.
        light.myTheta = 2 * std::acos(c.myCosTheta);
        light.myPhi = 2 * std::acos(c.myCosPhi);
        device.SetLight(0, light);
        device.LightEnable(0, true);
        fixture.Draw(WORLD_FORMAT, std::vector<WorldVertex>{At(-9, -9, 5), At(9, -9, 5), At(9, 9, 5), At(-9, 9, 5)},
                     {0, 1, 2, 0, 2, 3});
        // The four corners are equally lit by symmetry, so the colour blended between them is the
        // same all over the square and one pixel is enough. Full light gives 255 * 0.366, about
        // 93.
        const uint32_t pixel = fixture.Pixel(1, 1);
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), 255 * cosine * c.myAttenuation, 1)
                << c.myCosTheta << ", " << c.myCosPhi;
    }
}

TEST(RasterDeviceTest, FogMixesTowardsTheFogColourByTheVertexFactor)
{
    // The fields have to match the vertex format passed to the draw below, so a change to one
    // needs the same change in the other.
    struct FoggedVertex {
        float myX, myY, myZ, myRhw;
        uint32_t myDiffuse;
        uint32_t mySpecular; // its alpha is the fog factor
    };
    RasterFixture fixture(1, 1);
    fixture.Device().SetRenderState(RS_FOGENABLE, 1);
    fixture.Device().SetRenderState(RS_FOGVERTEXMODE, FOG_LINEAR);
    fixture.Device().SetRenderState(RS_FOGCOLOR, 0xFFFFFF);
    // The factor is the share of the vertex's own colour that is kept: 255 would mean no fog and 0
    // nothing but fog. Here 128 is kept. All three corners carry the same value, so it is constant
    // over the triangle.
    const uint32_t factor = 0x80000000; // about half fog
    fixture.Draw(0x4 | 0x40 | 0x80,
                 std::vector<FoggedVertex>{{-0.5f, -0.5f, 0.5f, 1, 0, factor},
                                           {1.5f, -0.5f, 0.5f, 1, 0, factor},
                                           {-0.5f, 1.5f, 0.5f, 1, 0, factor}});
    // Black at 128/255 and white at 127/255.
    EXPECT_NEAR(static_cast<int>(fixture.Pixel(0, 0) & 0xFF), 127, 1);
}

TEST(RasterDeviceTest, TheStagesModulateTheTextureByTheDiffuseColour)
{
    RasterFixture fixture(1, 1);
    // With a single texel, neither the coordinates nor the filter can influence the result.
    const auto texture = fixture.Texture(1, 1, {0xFF808080});
    fixture.Device().SetTexture(0, texture.get());
    fixture.Device().SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    fixture.Device().SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    fixture.Device().SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    fixture.DrawRect(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0xFF8040);
    // Each channel is the product over 255: 0x80 times 0xFF stays 0x80, times 0x80 gives 0x40, and
    // times 0x40 gives 0x20.
    EXPECT_EQ(fixture.Pixel(0, 0), 0x804020u);
    fixture.Device().SetTextureStageState(0, TSS_COLOROP, TOP_ADD);
    fixture.DrawRect(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0x00C000);
    // Green is 0x80 + 0xC0 = 0x140 and must stop at 0xFF instead of wrapping to 0x40. Red and blue
    // gain nothing from the diffuse colour and stay 0x80. The arguments of the stage carry over
    // from the first draw.
    EXPECT_EQ(fixture.Pixel(0, 0), 0x80FF80u);
}

TEST(RasterDeviceTest, APointMipFilterPicksTheLevelOfTheTexelsPerPixel)
{
    RasterFixture fixture(4, 4);
    SurfaceDesc desc;
    desc.myFlags = SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT | SD_MIPMAPCOUNT;
    desc.myCaps = SCAPS_TEXTURE | SCAPS_MIPMAP | SCAPS_COMPLEX;
    desc.myWidth = 8;
    desc.myHeight = 8;
    // Two levels, 8 x 8 and 4 x 4. The smaller one is created along with the texture and fetched
    // below as its attached surface.
    desc.myMipMapCount = 2;
    desc.myPixelFormat = A8R8G8B8;
    std::shared_ptr<ISurface> texture;
    ASSERT_EQ(fixture.DirectDraw().CreateSurface(desc, texture), OK);
    std::shared_ptr<ISurface> second;
    ASSERT_EQ(texture->GetAttachedSurface(SCAPS_TEXTURE | SCAPS_MIPMAP, second), OK);
    // Each level gets its own flat colour, so the pixel drawn tells which level was read. Size and
    // pitch come from each level's own lock, because they differ between the two.
    for (const auto& [level, colour] : {std::pair{texture, 0xFFFF0000u}, std::pair{second, 0xFF00FF00u}}) {
        SurfaceDesc locked;
        level->Lock(nullptr, locked, LOCK_WAIT);
        for (uint32_t y = 0; y < locked.myHeight; ++y)
            for (uint32_t x = 0; x < locked.myWidth; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.mySurface) + y * locked.myPitch + x * 4, &colour, 4);
        level->Unlock(nullptr);
    }
    fixture.Device().SetTexture(0, texture.get());
    fixture.Device().SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    // Eight texels over four pixels: two per pixel, one level down.
    for (const auto& [filter, expected] : {std::pair{TFP_NONE, 0xFF0000u}, std::pair{TFP_POINT, 0x00FF00u}}) {
        fixture.Device().SetTextureStageState(0, TSS_MIPFILTER, filter);
        // Pixel centres lie on whole coordinates, so edges at -0.5 and 3.5 cover exactly the four
        // pixels each way and keep the ratio at 2.
        fixture.DrawRect(-0.5f, -0.5f, 3.5f, 3.5f, 0.5f, 0xFFFFFF);
        EXPECT_EQ(fixture.Pixel(1, 1), expected) << filter;
    }
}

} // namespace
