// The software device draws the same frame with any number of threads: overlapping, blended,
// depth-tested and textured triangles across the borders of the bands, clipped ones, and
// clears shared among the threads, many small draws; the draws it queues on threads are drawn
// before their pixels are read or changed another way, with what they were given.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <utility>
#include "Platform/DDraw7/RasterWorkers.h"
#include "RasterFixture.h"

namespace {

using namespace RasterTesting;

class Random {
public:
    float Next(const float low, const float high)
    {
        mySeed = mySeed * 1103515245u + 12345u;
        return low + (high - low) * static_cast<float>((mySeed >> 8) & 0xFFFF) / 65535.0f;
    }
    uint32_t Word()
    {
        mySeed = mySeed * 1103515245u + 12345u;
        return mySeed ^ (mySeed >> 16);
    }

private:
    uint32_t mySeed = 2024;
};

// Near 1, far 10, a 90-degree view each way, looking along +z.
Matrix Perspective()
{
    Matrix m;
    m.myM[0][0] = 1;
    m.myM[1][1] = 1;
    m.myM[2][2] = 10.0f / 9.0f;
    m.myM[2][3] = 1;
    m.myM[3][2] = -10.0f / 9.0f;
    return m;
}

// Two draws of many triangles: screen triangles blended over each other with a texture, then
// triangles in the world added on, some through the near plane.
std::vector<uint32_t> Frame(const int threads)
{
    SetRasterThreads(threads);
    RasterFixture fixture(96, 80);
    Random random;
    std::vector<uint32_t> texels;
    for (int i = 0; i < 16; ++i)
        texels.push_back(0xFF000000u | (random.Word() & 0xFFFFFF));
    const auto texture = fixture.Texture(4, 4, texels);
    IDirect3DDevice& device = fixture.Device();
    device.SetTexture(0, texture.get());
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    std::vector<ScreenVertex> screen;
    for (int i = 0; i < 1500; ++i) {
        const float x = random.Next(-8, 104);
        const float y = random.Next(-8, 88);
        for (int corner = 0; corner < 3; ++corner)
            screen.push_back(ScreenVertex{x + random.Next(-12, 12), y + random.Next(-12, 12), random.Next(0, 1), 1,
                                          random.Word(), random.Next(-1, 2), random.Next(-1, 2)});
    }
    EXPECT_EQ(fixture.Draw(SCREEN_FORMAT, screen), OK);

    device.SetTexture(0, nullptr);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_DISABLE);
    device.SetRenderState(RS_SRCBLEND, BLEND_ONE);
    device.SetRenderState(RS_DESTBLEND, BLEND_ONE);
    device.SetTransform(TS_PROJECTION, Perspective());
    std::vector<WorldVertex> world;
    for (int i = 0; i < 1200; ++i) {
        const float z = random.Next(0.5f, 9);
        const float x = random.Next(-z, z);
        const float y = random.Next(-z, z);
        for (int corner = 0; corner < 3; ++corner)
            world.push_back(WorldVertex{x + random.Next(-1, 1), y + random.Next(-1, 1), z + random.Next(-1, 1),
                                        {0, 0, -1}, random.Word() & 0x3F3F3F});
    }
    EXPECT_EQ(fixture.Draw(WORLD_FORMAT, world), OK);
    SetRasterThreads(0);
    return fixture.Pixels();
}

TEST(RasterBandsTest, AFrameIsTheSameWithAnyNumberOfThreads)
{
    const std::vector<uint32_t> one = Frame(1);
    size_t drawn = 0;
    for (const uint32_t pixel : one)
        drawn += pixel != 0;
    ASSERT_GT(drawn, one.size() * 9 / 10);
    for (const int threads : {2, 3, MAX_RASTER_THREADS})
        EXPECT_TRUE(Frame(threads) == one) << threads << " threads";
}

TEST(RasterBandsTest, AClearSharedAmongThreadsFillsItsRectangleOnly)
{
    SetRasterThreads(4);
    RasterFixture fixture(320, 240);
    const Rect rect{5, 10, 315, 235}; // 69,750 pixels
    const Rect whole{0, 0, 320, 240};
    ASSERT_EQ(fixture.Device().Clear(1, &whole, CLEAR_TARGET, 0x00FF00, 1.0f, 0), OK);
    ASSERT_EQ(fixture.Device().Clear(1, &rect, CLEAR_TARGET, 0x123456, 1.0f, 0), OK);
    SetRasterThreads(0);
    const std::vector<uint32_t> pixels = fixture.Pixels();
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x) {
            const bool inside = x >= rect.myLeft && x < rect.myRight && y >= rect.myTop && y < rect.myBottom;
            ASSERT_EQ(pixels[y * 320 + x], inside ? 0x123456u : 0x00FF00u) << x << ", " << y;
        }
}

// A rectangle from left to right, size high, texture 0..1 across it.
std::vector<ScreenVertex> Band(const float left, const float right, const float size)
{
    return {{left, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {right, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0},
            {right, size, 0.5f, 1, 0xFFFFFFFF, 1, 1}, {left, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
            {right, size, 0.5f, 1, 0xFFFFFFFF, 1, 1}, {left, size, 0.5f, 1, 0xFFFFFFFF, 0, 1}};
}

void Fill(ISurface& surface, const uint32_t argb)
{
    SurfaceDesc locked;
    ASSERT_EQ(surface.Lock(nullptr, locked, LOCK_WAIT), OK);
    for (uint32_t y = 0; y < locked.myHeight; ++y)
        for (uint32_t x = 0; x < locked.myWidth; ++x)
            std::memcpy(static_cast<uint8_t*>(locked.mySurface) + y * locked.myPitch + x * 4, &argb, 4);
    surface.Unlock(nullptr);
}

TEST(RasterBandsTest, QueuedDrawsAreDrawnBeforeTheirPixelsAreReadOrChangedInTheScene)
{
    SetRasterThreads(4);
    RasterFixture fixture(64, 64);
    const auto texture = fixture.Texture(2, 2, std::vector<uint32_t>(4, 0xFFFF0000u));
    IDirect3DDevice& device = fixture.Device();
    device.SetTexture(0, texture.get());
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    const auto left = fixture.Buffer(SCREEN_FORMAT, Band(0, 32, 64));
    const auto right = fixture.Buffer(SCREEN_FORMAT, Band(32, 64, 64));
    ASSERT_EQ(device.BeginScene(), OK);
    ASSERT_EQ(device.DrawPrimitiveVB(PT_TRIANGLELIST, *left, 0, 6, 0), OK);
    // The left half takes the texel as it was when it was drawn, the right half the new one.
    Fill(*texture, 0xFF0000FFu);
    ASSERT_EQ(device.DrawPrimitiveVB(PT_TRIANGLELIST, *right, 0, 6, 0), OK);
    // Read within the scene: the lock draws the queue first.
    EXPECT_EQ(fixture.Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(fixture.Pixel(50, 50), 0x0000FFu);
    // A clear comes after what was queued before it.
    device.SetTexture(0, nullptr);
    ASSERT_EQ(device.DrawPrimitiveVB(PT_TRIANGLELIST, *left, 0, 6, 0), OK);
    const Rect top{0, 0, 64, 8};
    ASSERT_EQ(device.Clear(1, &top, CLEAR_TARGET, 0x00FF00, 1.0f, 0), OK);
    ASSERT_EQ(device.EndScene(), OK);
    SetRasterThreads(0);
    EXPECT_EQ(fixture.Pixel(10, 4), 0x00FF00u);
    EXPECT_EQ(fixture.Pixel(10, 20), 0u); // no texture: opaque black
    EXPECT_EQ(fixture.Pixel(50, 20), 0x0000FFu);
}

// A rectangle of one colour at depth z.
std::vector<ScreenVertex> Rectangle(const float left, const float top, const float right, const float bottom,
                                    const float z, const uint32_t colour)
{
    return {{left, top, z, 1, colour, 0, 0},     {right, top, z, 1, colour, 0, 0},
            {right, bottom, z, 1, colour, 0, 0}, {left, top, z, 1, colour, 0, 0},
            {right, bottom, z, 1, colour, 0, 0}, {left, bottom, z, 1, colour, 0, 0}};
}

// Clears in a scene come between the draws before and after them, the colour's and the
// depth's alike, each within its rectangles.
TEST(RasterBandsTest, ClearsInASceneComeBetweenTheDrawsAroundThem)
{
    SetRasterThreads(4);
    RasterFixture fixture(96, 96);
    IDirect3DDevice& device = fixture.Device();
    const auto nearLeft = fixture.Buffer(SCREEN_FORMAT, Rectangle(0, 0, 48, 96, 0.2f, 0xFF00FF00));
    const auto farAll = fixture.Buffer(SCREEN_FORMAT, Rectangle(0, 0, 96, 96, 0.5f, 0xFF0000FF));
    const Rect corners[] = {{0, 0, 10, 10}, {86, 86, 96, 96}};
    ASSERT_EQ(device.BeginScene(), OK);
    ASSERT_EQ(device.Clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF0000, 1.0f, 0), OK);
    ASSERT_EQ(device.DrawPrimitiveVB(PT_TRIANGLELIST, *nearLeft, 0, 6, 0), OK);
    // Without this the far rectangle would stay behind the near one on the left.
    ASSERT_EQ(device.Clear(0, nullptr, CLEAR_ZBUFFER, 0, 1.0f, 0), OK);
    ASSERT_EQ(device.DrawPrimitiveVB(PT_TRIANGLELIST, *farAll, 0, 6, 0), OK);
    ASSERT_EQ(device.Clear(2, corners, CLEAR_TARGET, 0xFFFF00, 1.0f, 0), OK);
    ASSERT_EQ(device.EndScene(), OK);
    SetRasterThreads(0);
    const std::vector<uint32_t> pixels = fixture.Pixels();
    for (int32_t y = 0; y < 96; ++y)
        for (int32_t x = 0; x < 96; ++x) {
            const bool corner = (x < 10 && y < 10) || (x >= 86 && y >= 86);
            ASSERT_EQ(pixels[static_cast<size_t>(y * 96 + x)], corner ? 0xFFFF00u : 0x0000FFu) << x << ", " << y;
        }
}

// Many small lit draws, each with its own world transform and material, blended over each
// other: the frame of a game's scene of small meshes.
std::vector<uint32_t> SmallDrawsFrame(const int threads)
{
    SetRasterThreads(threads);
    RasterFixture fixture(96, 80);
    Random random;
    IDirect3DDevice& device = fixture.Device();
    device.SetTransform(TS_PROJECTION, Perspective());
    device.SetRenderState(RS_LIGHTING, 1);
    device.SetRenderState(RS_COLORVERTEX, 0);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    Light light;
    light.myDiffuse = ColourValue{1, 1, 1, 1};
    light.myAmbient = ColourValue{0.2f, 0.2f, 0.2f, 1};
    light.myDirection = Vector3{0.3f, -0.2f, 1};
    device.SetLight(0, light);
    device.LightEnable(0, true);
    // A square of two triangles facing the camera, the z of its corners apart, so that the
    // squares cross each other.
    std::vector<WorldVertex> square;
    for (const auto& [x, y] : {std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}})
        square.push_back(WorldVertex{static_cast<float>(x), static_cast<float>(y), 0.3f * static_cast<float>(x * y),
                                     {0, 0, -1}, 0});
    const auto buffer = fixture.Buffer(WORLD_FORMAT, square);
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(device.BeginScene(), OK);
    for (int i = 0; i < 400; ++i) {
        Matrix world;
        const float z = random.Next(2, 9);
        const float size = random.Next(0.1f, 1.5f);
        world.myM[0][0] = world.myM[1][1] = world.myM[2][2] = size;
        world.myM[3][0] = random.Next(-z, z);
        world.myM[3][1] = random.Next(-z, z);
        world.myM[3][2] = z;
        world.myM[3][3] = 1;
        device.SetTransform(TS_WORLD, world);
        Material material;
        material.myDiffuse = ColourValue{random.Next(0, 1), random.Next(0, 1), random.Next(0, 1), random.Next(0.3f, 1)};
        material.myAmbient = ColourValue{random.Next(0, 1), random.Next(0, 1), random.Next(0, 1), 1};
        device.SetMaterial(material);
        EXPECT_EQ(device.DrawIndexedPrimitiveVB(PT_TRIANGLELIST, *buffer, 0, 4, indices, 6, 0), OK);
    }
    EXPECT_EQ(device.EndScene(), OK);
    SetRasterThreads(0);
    return fixture.Pixels();
}

TEST(RasterBandsTest, AFrameOfManySmallDrawsIsTheSameWithAnyNumberOfThreads)
{
    const std::vector<uint32_t> one = SmallDrawsFrame(1);
    size_t drawn = 0;
    for (const uint32_t pixel : one)
        drawn += pixel != 0;
    ASSERT_GT(drawn, one.size() / 2);
    for (const int threads : {2, 3, MAX_RASTER_THREADS})
        EXPECT_TRUE(SmallDrawsFrame(threads) == one) << threads << " threads";
}

// A queued draw is drawn with the vertices, indices and states it was given, though the
// buffer, the indices and the states change before the queue is drawn: alone, and among
// enough small draws that their vertices are shared among the threads.
TEST(RasterBandsTest, AQueuedDrawKeepsTheVerticesIndicesAndStatesItWasGiven)
{
    for (const int draws : {1, 200}) {
        SetRasterThreads(4);
        RasterFixture fixture(64, 64);
        IDirect3DDevice& device = fixture.Device();
        // The left half of the view (the transforms start as they are: clip space is the world's).
        const std::vector<WorldVertex> left = {{-1, -1, 0.5f, {0, 0, -1}, 0xFF0000}, {0, -1, 0.5f, {0, 0, -1}, 0xFF0000},
                                               {0, 1, 0.5f, {0, 0, -1}, 0xFF0000}, {-1, 1, 0.5f, {0, 0, -1}, 0xFF0000}};
        const auto buffer = fixture.Buffer(WORLD_FORMAT, left);
        uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        ASSERT_EQ(device.BeginScene(), OK);
        for (int i = 0; i < draws; ++i)
            ASSERT_EQ(device.DrawIndexedPrimitiveVB(PT_TRIANGLELIST, *buffer, 0, 4, indices, 6, 0), OK);
        // The buffer now holds the right half in blue, the indices name one corner, and the
        // world moves everything out of the view.
        void* bytes = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(buffer->Lock(LOCK_WRITEONLY, bytes, size), OK);
        std::vector<WorldVertex> right = left;
        for (WorldVertex& vertex : right) {
            vertex.myX += 1;
            vertex.myColour = 0x0000FF;
        }
        std::memcpy(bytes, right.data(), right.size() * sizeof(WorldVertex));
        buffer->Unlock();
        std::fill(std::begin(indices), std::end(indices), uint16_t{0});
        Matrix away;
        for (int i = 0; i < 4; ++i)
            away.myM[i][i] = 1;
        away.myM[3][0] = 5;
        device.SetTransform(TS_WORLD, away);
        ASSERT_EQ(device.EndScene(), OK);
        SetRasterThreads(0);
        EXPECT_EQ(fixture.Pixel(10, 32), 0xFF0000u) << draws << " draws";
        EXPECT_EQ(fixture.Pixel(50, 32), 0u) << draws << " draws";
    }
}

} // namespace
