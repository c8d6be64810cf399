// Colours and bytes read from loaded images.
#include "Technology/Code/Base/ImageHandler/BitmapSampler.h"
#include "tests/Technology/Code/Base/ImageHandler/ImageFixtures.h"

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {
// Builds a sampler in memory, with no file involved. The size of pixels is not checked here, so
// callers pass width * height * bytesPerPixel bytes, such as 2 * 1 * 3 = 6.
BitmapSampler SamplerOf(uint32_t bytesPerPixel, uint32_t width, uint32_t height, std::vector<uint8_t> pixels)
{
    BitmapSampler sampler;
    sampler.myImage = std::make_unique<Image>();
    sampler.myImage->myFormat = bytesPerPixel == 1 ? MakePixelFormat(1, 4, 8, 0, 0, 0) : MakePixelFormat(bytesPerPixel, 0, 8, 8, 8, bytesPerPixel == 4 ? 8 : 0);
    sampler.myImage->myWidth = width;
    sampler.myImage->myHeight = height;
    sampler.myImage->myPixels = std::move(pixels);
    return sampler;
}

void ExpectColour(const Vector& colour, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(colour.x, x);
    EXPECT_FLOAT_EQ(colour.y, y);
    EXPECT_FLOAT_EQ(colour.z, z);
}
} // namespace

TEST(BitmapSampler, ColoursAreBytesTwoOneAndZeroOver255)
{
    const BitmapSampler sampler = SamplerOf(3, 2, 1, { 0, 128, 255, 255, 255, 255 });
    ExpectColour(sampler.GetColour(0, 0), 1.0f, 128.0f / 255.0f, 0.0f);
    // White is exactly (1, 1, 1): the pellet layouts compare with it.
    const Vector white = sampler.GetColour(1, 0);
    EXPECT_EQ(white.x, 1.0f);
    EXPECT_EQ(white.y, 1.0f);
    EXPECT_EQ(white.z, 1.0f);
    EXPECT_EQ(sampler.GetWidth(), 2u);
    EXPECT_EQ(sampler.GetHeight(), 1u);
    // GetByte's last argument is the byte's position within the pixel as stored, with no
    // reordering into colour channels.
    EXPECT_EQ(sampler.GetByte(1, 0, 2), 255);
    EXPECT_EQ(sampler.GetByte(0, 0, 1), 128);
}

TEST(BitmapSampler, CoordinatesOutsideTheImageAreClamped)
{
    // 2 × 2: bytes (1,2,3) (4,5,6) / (7,8,9) (10,11,12).
    const BitmapSampler sampler = SamplerOf(3, 2, 2, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 });
    // Each coordinate is clamped on its own: (1, 100) becomes (1, 1), whose first byte is 10. The
    // last row uses the extreme int32_t values, which become (1, 0).
    struct Case {
        int32_t x, y;
        uint8_t first;
    } const cases[] = { { -5, 0, 1 }, { 0, -1, 1 }, { 2, 0, 4 }, { 1, 100, 10 }, { -1, 5, 7 }, { 0x7FFFFFFF, -0x7FFFFFFF - 1, 4 } };
    for (const Case& c : cases) {
        EXPECT_EQ(sampler.GetByte(c.x, c.y, 0), c.first) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(sampler.GetColour(c.x, c.y).z, c.first / 255.0f) << c.x << "," << c.y;
    }
    // The channel is not clamped as the coordinates are: that would give 3 here and 1 for channel
    // -1.
    EXPECT_EQ(sampler.GetByte(0, 0, 3), 0) << "a channel past the pixel";
    EXPECT_EQ(sampler.GetByte(0, 0, -1), 0);
}

TEST(BitmapSampler, NarrowPixelsAndMissingImages)
{
    // A single byte fills all three components: 51 / 255 = 0.2.
    ExpectColour(SamplerOf(1, 1, 1, { 51 }).GetColour(0, 0), 0.2f, 0.2f, 0.2f);
    const BitmapSampler empty;
    EXPECT_EQ(empty.GetWidth(), 0u);
    ExpectColour(empty.GetColour(0, 0), 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(empty.GetByte(0, 0, 0), 0);
    // An image without pixels has no nearest one to clamp to, so it gives black just as a missing
    // image does.
    ExpectColour(SamplerOf(3, 0, 0, {}).GetColour(0, 0), 0.0f, 0.0f, 0.0f);
}

TEST(BitmapSampler, LoadsWithLoadFlagsZero)
{
    const std::unique_ptr<BitmapSampler> sampler = LoadBitmapSampler(Path("rgb.tga"));
    // With a wrong width, clamping would quietly read another pixel below, so the test stops here.
    ASSERT_EQ(sampler->GetWidth(), 4u);
    ExpectColour(sampler->GetColour(0, 0), 1.0f, 0.0f, 0.0f);
    ExpectColour(sampler->GetColour(3, 1), 10 / 255.0f, 20 / 255.0f, 30 / 255.0f);
    // MessageOf returns an empty string if nothing is thrown, so a load that succeeds fails this
    // check too.
    EXPECT_NE(MessageOf([] { LoadBitmapSampler(Path("missing.png")); }).find("Could not open file"), std::string::npos);
}
