// A sprite thing and a scenery object from the installation's files drawn from the world list
// on the hardware and the software device: read back, written to HwFrames/ and checked.
#include "Code/World/Env.h"
#include "Code/World/Object.h"
#include "Code/World/Thing.h"
#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace HwFrames;

constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t YELLOW = 0xFFFFFF00;

// The frame tests' camera: a scene point (x, y, z) lands on pixel (320 - 320 x / z, 240 - 320 y / z).
class ThingPixelTest : public WorldTests::ThingFixture {
protected:
    using ThingFixture::ThingFixture;
    void SetUp() override
    {
        ThingFixture::SetUp();
        LevelSize = Vector(900, 900, 100);
    }

    Frame DrawWorld()
    {
        WorldEnv().RefreshAll();
        WorldEnv().MarkAllDirty();
        Frame frame = Draw(WorldEnv());
        const Support::CurrentDir back(myTestDir);
        SavePng(frame);
        return frame;
    }

    void DrawSpriteAndBlock()
    {
        {
            // The block's centre at scene (-1, 0, 4): its front face covers pixels 366..457 across.
            Object block("assets/samples/scenery/Block.extracted.visual", nullptr, 0);
            block.myModelOffset = Vector(22.5f - 1.0f, 22.5f, 4.0f);
            block.Load();
            // The sprite, 0.6 across, at scene (1, 0, 4): pixels 216..264 across.
            Thing sprite;
            sprite.myModelPath = "assets/samples/sprite.png";
            sprite.myIsSprite = true;
            sprite.myHasShadow = false;
            sprite.Load();
            sprite.SetScale(Vector(0.01f, 0.01f, 0.01f));
            sprite.SetPosition(Vector(470, 450, -80));

            const Frame frame = DrawWorld();
            ASSERT_EQ(frame.myWidth, 640u);
            ASSERT_EQ(frame.myHeight, 480u);
            for (const uint32_t y : { 200u, 240u, 280u }) {
                EXPECT_TRUE(Near(frame.At(372, y), GREEN, 8)) << std::hex << frame.At(372, y);
                EXPECT_TRUE(Near(frame.At(450, y), GREEN, 8)) << std::hex << frame.At(450, y);
            }
            for (const uint32_t y : { 220u, 240u, 260u }) {
                EXPECT_TRUE(Near(frame.At(220, y), YELLOW, 8)) << std::hex << frame.At(220, y);
                EXPECT_TRUE(Near(frame.At(260, y), YELLOW, 8)) << std::hex << frame.At(260, y);
            }
            EXPECT_EQ(frame.At(320, 240), BLACK);
            EXPECT_EQ(frame.At(462, 240), BLACK);
            EXPECT_EQ(frame.At(210, 240), BLACK);
            EXPECT_EQ(frame.At(240, 210), BLACK);
        }
    }
};

class HwThingPixelTest : public ThingPixelTest {
protected:
    HwThingPixelTest() : ThingPixelTest(Vandrel::DEVICE_KIND_HARDWARE) {}
};

class SwThingPixelTest : public ThingPixelTest {
protected:
    SwThingPixelTest() : ThingPixelTest(Vandrel::DEVICE_KIND_SOFTWARE) {}
};

TEST_F(HwThingPixelTest, ASpriteAndASceneryObjectShowTheirTextures)
{
    DrawSpriteAndBlock();
}

TEST_F(SwThingPixelTest, ASpriteAndASceneryObjectShowTheirTextures)
{
    DrawSpriteAndBlock();
}

} // namespace
