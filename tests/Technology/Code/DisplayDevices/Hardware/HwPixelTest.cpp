// The hardware renderer, lines and text drawn on the OpenGL layer, pixel by pixel: a lit mesh,
// winding through the engine's coordinates, fog, sprites, the overdraw view, the wireframe
// overlay, lines and queued text.
#include <gtest/gtest.h>
#include "tests/Platform/D3D8/GlPixelTest.h"
#include "tests/Technology/Code/DisplayDevices/Hardware/HwRig.h"

namespace {

using namespace HwRig;
using GlPixel::Near;
using GlPixel::Rgb;

// A GL scene with the device's parts over it.
struct GlRig {
    GlPixel::Scene myScene;
    std::unique_ptr<Parts> myParts;

    GlRig()
    {
        if (!myScene.Ready())
            return;
        D3D8::Caps caps;
        myScene.Direct3D().GetDeviceCaps(0, D3D8::DEVTYPE_HAL, caps);
        myParts = std::make_unique<Parts>(myScene.Device(), caps, GlPixel::SIZE, GlPixel::SIZE, true);
    }
    bool Ready() const { return myParts && myParts->myReady; }
    Parts* operator->() { return myParts.get(); }
    Parts& operator*() { return *myParts; }
    uint32_t Pixel(uint32_t x, uint32_t y) { return myScene.Pixel(x, y); }
};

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
    settings.myColourBlend = 0; // the vertex colour
    settings.myLightMode = 0;
    settings.myCullMode = 0;
    return settings;
}

TEST(HwPixelTest, ALitMeshShowsAmbientPlusDiffuseLight)
{
    GlRig rig;
    ASSERT_TRUE(rig.Ready());
    PassSettings settings;
    settings.myColourBlend = 0;
    settings.myCullMode = 0;
    MaterialDesc desc;
    desc.myDiffuse = Colour(0.8f, 0.8f, 0.8f, 1.0f);
    desc.myAmbient = Colour(0.2f, 0.2f, 0.2f, 1.0f);
    LightDesc light;
    light.myKind = 3;
    light.myDirection = Vector(0.0f, 0.0f, -1.0f); // away from the camera, onto the square's face
    light.myDiffuse = Colour(1.0f, 0.5f, 0.25f, 1.0f);
    light.myAmbient = Colour(0.0f, 0.0f, 0.0f, 0.0f);
    RenderInfo info = View();
    info.myLightSet.myLights[0] = rig->myTable.CreateLight(light);
    info.myLightSet.myLightCount = 1;
    info.myLightSet.myAmbient = Colour(0.25f, 0.25f, 0.25f, 1.0f);
    rig->Submit(rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(settings, desc)), info);
    EXPECT_EQ(rig->RenderView(), 2);
    const double ambient = 0.2 * 63 / 255.0; // the item's ambient packed: 0.25 x 255 truncated
    EXPECT_TRUE(Near(rig.Pixel(32, 32), Rgb(ambient + 0.8, ambient + 0.4, ambient + 0.2)));
    EXPECT_EQ(rig.Pixel(2, 2), 0u);
}

// Where an engine point lands on the screen, by the view and projection as documented: the
// view's axes (-r.x, -r.y, r.z), (u.x, u.y, -u.z), (f.x, f.y, -f.z) of the point with z
// negated, then x / (z tan(h / 2)) and y / (z tan(v / 2)) over the viewport, y down.
void ScreenOf(const Camera& camera, const Vector& point, double& x, double& y)
{
    const double px = point.x - camera.myPosition.x, py = point.y - camera.myPosition.y;
    const double pz = -(point.z - camera.myPosition.z);
    const Vector& r = camera.myRight;
    const Vector& u = camera.myUp;
    const Vector& f = camera.myForward;
    const double vx = -r.x * px - r.y * py + r.z * pz;
    const double vy = u.x * px + u.y * py - u.z * pz;
    const double vz = f.x * px + f.y * py - f.z * pz;
    x = (1 + vx / (vz * std::tan(camera.myFovX / 2))) * GlPixel::SIZE / 2;
    y = (1 - vy / (vz * std::tan(camera.myFovY / 2))) * GlPixel::SIZE / 2;
}

struct WindingCase {
    int32_t myCull; // engine values: 0 none, 1 counter-clockwise, 2 clockwise
    bool myTurned;  // the camera turned half round, looking along +z
};

std::ostream& operator<<(std::ostream& out, const WindingCase& c)
{
    return out << "cull " << c.myCull << (c.myTurned ? " turned" : "");
}

class HwWindingTest : public ::testing::TestWithParam<WindingCase> {};

TEST_P(HwWindingTest, CullsByTheWindingOnTheScreenAfterTheZFlip)
{
    const WindingCase& c = GetParam();
    GlRig rig;
    ASSERT_TRUE(rig.Ready());
    RenderInfo info = View();
    const float z = c.myTurned ? 5.0f : -5.0f;
    if (c.myTurned) {
        info.myCamera.myRight = Vector(-1.0f, 0.0f, 0.0f);
        info.myCamera.myForward = Vector(0.0f, 0.0f, 1.0f);
    }
    // Two triangles of the same shape, one left of x = 0 and one right, wound the two ways.
    const std::vector<MeshVertex> vertices = {{-1.5f, 1, z, 0, 0, 1, 0, 0}, {-0.5f, 1, z, 0, 0, 1, 0, 0},
                                              {-1.5f, -1, z, 0, 0, 1, 0, 0}, {0.5f, 1, z, 0, 0, 1, 0, 0},
                                              {1.5f, 1, z, 0, 0, 1, 0, 0},  {0.5f, -1, z, 0, 0, 1, 0, 0}};
    PassSettings settings = Unlit();
    settings.myCullMode = c.myCull;
    rig->Submit(rig->MakeInstance(rig->MakeMesh(vertices, {0, 1, 2, 3, 5, 4}), rig->MakeMaterial(settings)), info);
    rig->RenderView();
    for (int triangle = 0; triangle < 2; ++triangle) {
        double x[3], y[3];
        const uint16_t order[2][3] = {{0, 1, 2}, {3, 5, 4}};
        for (int i = 0; i < 3; ++i) {
            const MeshVertex& v = vertices[order[triangle][i]];
            ScreenOf(info.myCamera, Vector(v.myX, v.myY, v.myZ), x[i], y[i]);
        }
        // With y down, a positive area is clockwise as seen.
        const bool clockwise = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]) > 0;
        const bool culled = (c.myCull == 2 && clockwise) || (c.myCull == 1 && !clockwise);
        const double cx = (x[0] + x[1] + x[2]) / 3;
        const double cy = (y[0] + y[1] + y[2]) / 3;
        EXPECT_EQ(rig.Pixel(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy)) != 0, !culled)
            << "triangle " << triangle << (clockwise ? " clockwise" : " counter-clockwise");
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, HwWindingTest,
                         ::testing::Values(WindingCase{2, false}, WindingCase{1, false}, WindingCase{0, false},
                                           WindingCase{2, true}, WindingCase{1, true}));

TEST(HwPixelTest, FogBlendsByTheDistanceOfTheVertices)
{
    GlRig rig;
    ASSERT_TRUE(rig.Ready());
    RenderInfo info = View();
    info.myFog.myEnabled = true;
    info.myFog.myColour = Colour(0.0f, 0.0f, 1.0f, 1.0f);
    info.myFog.myStart = 2.0f;
    info.myFog.myEnd = 12.0f;
    rig->Submit(rig->MakeInstance(rig->MakeSquare(), rig->MakeMaterial(Unlit())), info);
    rig->RenderView();
    // Range fog: every corner of the square is sqrt(1 + 1 + 25) away.
    const double f = (12.0 - std::sqrt(27.0)) / 10.0;
    EXPECT_TRUE(Near(rig.Pixel(32, 32), Rgb(f, f, 1.0)));
}

// Sprites of a 4 x 4 texture of distinct texels, drawn one texel to a pixel.
struct SpriteRig : GlRig {
    uint32_t myTexels[16];
    TextureHandle myTexture;

    SpriteRig()
    {
        for (uint32_t i = 0; i < 16; ++i)
            myTexels[i] = 0xFF000000 | (40 + i * 13) << 16 | (250 - i * 11) << 8 | (i * 16);
        if (!Ready())
            return;
        TextureDesc desc;
        desc.myWidth = desc.myHeight = 4;
        desc.myPixels = myTexels;
        myTexture = (*this)->myTable.CreateTexture(desc);
    }
    uint32_t Texel(uint32_t x, uint32_t y) const { return myTexels[y * 4 + x] & 0xFFFFFF; }
};

TEST(HwPixelTest, SpritesShowTheirTexelsMirroredTintedAndClipped)
{
    SpriteRig rig;
    ASSERT_TRUE(rig.Ready());
    HwResourceTable& table = rig->myTable;
    const DrawObjectHandle sprites = table.CreateDrawObject(DRAW_OBJECT_SPRITE_SET);
    table.SetSpriteTexture(sprites, rig.myTexture);
    table.SetSpriteCount(sprites, 4);
    for (int32_t i = 0; i < 4; ++i)
        table.SetSpriteSourceRect(sprites, i, 0, 0, 4, 4);
    table.SetSpriteDestRect(sprites, 0, 10, 20, 14, 24);
    table.SetSpriteDestRect(sprites, 1, 30, 20, 34, 24);
    table.SetSpriteFlags(sprites, 1, SPRITE_MIRROR_LEFT_RIGHT);
    table.SetSpriteDestRect(sprites, 2, -2, 40, 2, 44); // two texels off the viewport's left
    table.SetSpriteDestRect(sprites, 3, 50, 40, 58, 48); // scaled up twice
    const ColourEntry entries[2] = {{255, 255, 255, 255}, {255, 255, 0, 0}};
    ColourTableDesc desc;
    desc.myCount = 2;
    desc.myEntries = entries;
    table.SetSpriteColourTable(sprites, table.CreateColourTable(desc));
    table.SetSpriteColourIndex(sprites, 3, 1);
    rig->Submit(sprites);
    EXPECT_EQ(rig->RenderView(), 8);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(rig.Pixel(10 + x, 20 + y), rig.Texel(x, y)) << x << ", " << y;
            EXPECT_EQ(rig.Pixel(30 + x, 20 + y), rig.Texel(3 - x, y)) << x << ", " << y;
        }
    EXPECT_EQ(rig.Pixel(0, 40), rig.Texel(2, 0));
    EXPECT_EQ(rig.Pixel(1, 41), rig.Texel(3, 1));
    EXPECT_EQ(rig.Pixel(2, 40), 0u);
    // The tint of entry 1 keeps red only.
    EXPECT_EQ(rig.Pixel(51, 41), rig.Texel(0, 0) & 0xFF0000);
    EXPECT_EQ(rig.Pixel(57, 47), rig.Texel(3, 3) & 0xFF0000);
    EXPECT_EQ(rig.Pixel(9, 20), 0u);
    EXPECT_EQ(rig.Pixel(14, 23), 0u);
}

// A screen-space mesh: pixels, depth, rhw, colour, one texture pair.
struct ScreenMeshVertex {
    float myX, myY, myZ, myRhw;
    uint32_t myColour;
    float myU, myV;
};
constexpr uint32_t SCREEN_MESH_FORMAT = 0x10010020;

MeshHandle MakeScreenRectangle(Parts& parts, float left, float top, float right, float bottom, uint32_t colour)
{
    MeshDesc desc;
    desc.myFrameCount = 1;
    desc.myVertexFormat = SCREEN_MESH_FORMAT;
    const MeshHandle mesh = parts.myTable.CreateMesh(desc);
    const ScreenMeshVertex vertices[4] = {{left, top, 0.5f, 1, colour, 0, 0}, {right, top, 0.5f, 1, colour, 1, 0},
                                          {left, bottom, 0.5f, 1, colour, 0, 1}, {right, bottom, 0.5f, 1, colour, 1, 1}};
    const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    parts.myTable.SetMeshVertices(mesh, 4, vertices, 0);
    parts.myTable.SetMeshIndices(mesh, 6, indices);
    return mesh;
}

TEST(HwPixelTest, TheOverdrawViewShadesPixelsByHowOftenTheyWereDrawn)
{
    GlRig rig;
    ASSERT_TRUE(rig.Ready());
    rig->myRenderer.SetRenderOption(RENDER_OPTION_OVERDRAW, true);
    PassSettings settings = Unlit();
    settings.myDepthTest = 7;
    const MaterialHandle material = rig->MakeMaterial(settings);
    rig->Submit(rig->MakeInstance(MakeScreenRectangle(*rig, 0, 0, 48, 64, 0xFFFF0000), material));
    rig->Submit(rig->MakeInstance(MakeScreenRectangle(*rig, 0, 0, 32, 64, 0xFFFF0000), material));
    rig->Submit(rig->MakeInstance(MakeScreenRectangle(*rig, 0, 0, 16, 64, 0xFFFF0000), material));
    rig->RenderView();
    EXPECT_EQ(rig.Pixel(8, 32), 0xFF0000u); // drawn as asked until the overlay
    rig->myRenderer.DrawOverdrawOverlay(rig->myContext);
    // Level i shows grey 255 i / 7, truncated.
    EXPECT_EQ(rig.Pixel(8, 32), 109u * 0x010101);
    EXPECT_EQ(rig.Pixel(24, 32), 72u * 0x010101);
    EXPECT_EQ(rig.Pixel(40, 32), 36u * 0x010101);
    EXPECT_EQ(rig.Pixel(56, 32), 0u);
}

TEST(HwPixelTest, TheWireframeOverlayDrawsEdgesInWhiteOverTheItem)
{
    GlRig rig;
    ASSERT_TRUE(rig.Ready());
    rig->myRenderer.SetRenderOption(RENDER_OPTION_WIREFRAME_OVERLAY, true);
    MaterialDesc desc;
    desc.myEmissive = Colour(0.0f, 0.0f, 1.0f, 1.0f);
    desc.myAmbient = Colour(0.0f, 0.0f, 0.0f, 0.0f);
    PassSettings settings = Unlit();
    settings.myLightMode = 1; // lit: the emissive blue
    // The overlay culls clockwise triangles: these run counter-clockwise on the screen, which
    // turns the engine's x around.
    const MeshHandle square = rig->MakeMesh({{-1, 1, -5, 0, 0, 1, 0, 0}, {1, 1, -5, 0, 0, 1, 1, 0},
                                             {-1, -1, -5, 0, 0, 1, 0, 1}, {1, -1, -5, 0, 0, 1, 1, 1}},
                                            {0, 1, 2, 1, 3, 2});
    rig->Submit(rig->MakeInstance(square, rig->MakeMaterial(settings, desc)), View());
    EXPECT_EQ(rig->RenderView(), 2);
    EXPECT_EQ(rig.Pixel(36, 30), 0x0000FFu); // inside, off the diagonal
    // The square's left and right edges, and its diagonal, cross row 30.
    int white = 0;
    for (uint32_t x = 0; x < GlPixel::SIZE; ++x)
        white += rig.Pixel(x, 30) == 0xFFFFFF;
    EXPECT_GE(white, 3);
    EXPECT_LE(white, 4);
}

TEST(HwPixelTest, LinesAreDrawnThroughTheLastItemsView)
{
    GlRig rig;
    ASSERT_TRUE(rig.Ready());
    rig->Submit(rig->MakeInstance(rig->MakeSquare(-20.0f), rig->MakeMaterial(Unlit())), View());
    rig->myLines.AddLine(Vector(-0.5f, 0.25f, -5.0f), Vector(0.5f, 0.25f, -5.0f), Colour(0, 1, 0, 1), Colour(0, 1, 0, 1));
    rig->RenderView();
    double x0, y0, x1, y1;
    ScreenOf(View().myCamera, Vector(-0.5f, 0.25f, -5.0f), x0, y0);
    ScreenOf(View().myCamera, Vector(0.5f, 0.25f, -5.0f), x1, y1);
    const uint32_t row = static_cast<uint32_t>(std::lround(y0));
    const uint32_t middle = static_cast<uint32_t>((x0 + x1) / 2);
    EXPECT_EQ(rig.Pixel(middle, row), 0x00FF00u);
    EXPECT_EQ(rig.Pixel(middle, row + 2), 0xFFFFFFu); // the square behind
    EXPECT_EQ(rig->myLines.GetCount(), 0u);
}

TEST(HwPixelTest, QueuedTextAppearsWhereItWasQueuedInItsGlyphs)
{
    GlRig rig;
    ASSERT_TRUE(rig.Ready());
    ASSERT_TRUE(rig->myAtlas.Init(rig->myContext, "Arial", 12, GLYPH_BOLD));
    rig->myTexts.Queue(10, 20, "Hi");
    rig->DrawTexts();
    const GlyphRaster& raster = rig->myAtlas.Raster();
    const std::vector<uint32_t> frame = rig.myScene.Frame();
    // Each glyph's cell, one texel to a pixel from (10, 20): white times the texel's alpha,
    // tinted by the text colour (255, 153, 102). The layer moves geometry 1/128 pixel up and
    // left to settle edges through pixel centres, so the linear filter mixes in up to 1/128 of
    // each neighbour in each direction: a few levels where a glyph's edge is sharp.
    int32_t x = 10;
    int lit = 0;
    for (const char c : std::string("Hi")) {
        const GlyphRecord& glyph = raster.Glyph(c);
        const int32_t left = static_cast<int32_t>(glyph.myLeft * 256 + 0.5f);
        const int32_t top = static_cast<int32_t>(glyph.myTop * 256 + 0.5f);
        const int32_t width = static_cast<int32_t>((glyph.myRight - glyph.myLeft) * 256 + 0.5f);
        const int32_t height = static_cast<int32_t>((glyph.myBottom - glyph.myTop) * 256 + 0.5f);
        for (int32_t j = 0; j < height; ++j)
            for (int32_t i = 0; i < width; ++i) {
                const double a = (raster.myTexels[static_cast<size_t>((top + j) * 256 + left + i)] >> 12) / 15.0;
                const uint32_t pixel = frame[static_cast<size_t>((20 + j) * 64 + x + i)] & 0xFFFFFF;
                EXPECT_TRUE(Near(pixel, Rgb(a, a * 0.6, a * 0.4), 10)) << c << " " << i << ", " << j;
                lit += pixel != 0;
            }
        x += width;
    }
    EXPECT_GT(lit, 20);
    // Nothing outside the glyphs.
    for (uint32_t y = 0; y < GlPixel::SIZE; ++y)
        for (uint32_t column = 0; column < GlPixel::SIZE; ++column)
            if (y < 20 || y >= 39 || column < 10 || column >= static_cast<uint32_t>(x)) {
                ASSERT_EQ(frame[y * 64 + column] & 0xFFFFFF, 0u) << column << ", " << y;
            }
}

} // namespace
