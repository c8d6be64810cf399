// Hardware textures on the recording layer: every pixel format through its mip chain, the
// box filter with its clamped edges, the refused descriptions and the colour key.
#include "Technology/Code/DisplayDevices/Hardware/HwTexture.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include "tests/Technology/Code/DisplayDevices/Common/Rigs.h"

namespace {

using namespace Vandrel;
using ::testing::ElementsAre;

// A level of a recording texture as 32-bit pixel values, read through its lock.
std::vector<uint32_t> ReadLevel(HwTexture& texture, const uint32_t level, const uint32_t bytesPerPixel,
                                const uint32_t height)
{
    // The lock is an ordinary recorded call, so reading a level adds to the same log that the
    // tests count locks in.
    Platform::D3D8::LockedRect locked;
    EXPECT_EQ(texture.GetPlatformTexture()->LockRect(level, locked, nullptr, 0), Platform::D3D8::OK);
    // The width comes from the row pitch, which is right only while rows carry no padding, as on
    // the recording layer. A wrong level size shows up as a wrong number of values.
    const uint32_t width = static_cast<uint32_t>(locked.myPitch) / bytesPerPixel;
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Cleared first, because a format of one or two bytes fills only the low bytes of the
            // value.
            uint32_t value = 0;
            std::memcpy(&value, static_cast<uint8_t*>(locked.myBits) + y * locked.myPitch + x * bytesPerPixel,
                        bytesPerPixel);
            pixels.push_back(value);
        }
    texture.GetPlatformTexture()->UnlockRect(level);
    return pixels;
}

// The truncated average of a channel over the block of level 0 that a pixel of a level covers,
// the block cut at the image's edges: what a box-filtered chain holds.
uint32_t BlockAverage(const std::function<uint32_t(uint32_t, uint32_t)>& channel, const uint32_t width,
                      const uint32_t height, const uint32_t level, const uint32_t x, const uint32_t y)
{
    // A pixel of level n covers 2^n pixels of level 0 each way, so one of level 3 covers 8 x 8.
    const uint32_t size = 1u << level;
    double sum = 0;
    uint32_t count = 0;
    // The cut matters once one side has shrunk to a single pixel. For 256 x 64 at level 7 the
    // block is 128 x 128, but only 64 rows exist, so 128 x 64 pixels are averaged.
    for (uint32_t j = y * size; j < std::min((y + 1) * size, height); ++j)
        for (uint32_t i = x * size; i < std::min((x + 1) * size, width); ++i) {
            sum += channel(i, j);
            ++count;
        }
    // The fraction is dropped once, at the end. A chain that truncated at every level would drift
    // below these values, so the texture code has to carry its fractions from level to level.
    return static_cast<uint32_t>(sum / count);
}

TEST(HwTextureTest, AFullChainWritesEveryLevelOfTheBoxFilter)
{
    // 256 x 64 R5G6B5: red x, green y, blue x + y, each in its own range.
    Rigs::Hardware rig;
    // The unequal sides make the height reach 1 at level 6 while the width goes on halving for two
    // more levels.
    const uint32_t width = 256, height = 64;
    // Red and blue have five bits and green six, hence the ranges of 32 and 64. The three patterns
    // differ, so channels that were swapped or that leaked into each other would be noticed.
    const auto red = [](uint32_t x, uint32_t) { return x % 32; };
    const auto green = [](uint32_t, uint32_t y) { return y % 64; };
    const auto blue = [](uint32_t x, uint32_t y) { return (x + 3 * y) % 32; };
    std::vector<uint16_t> pixels;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels.push_back(static_cast<uint16_t>(red(x, y) << 11 | green(x, y) << 5 | blue(x, y)));
    TextureDesc desc;
    desc.myWidth = width;
    desc.myHeight = height;
    desc.myFormat = PIXEL_R5G6B5;
    // Zero asks for the full chain down to 1 x 1.
    desc.myMipLevelCount = 0;
    desc.myPixels = pixels.data();
    auto texture = HwTexture::Create(*rig.myDevice, desc);
    ASSERT_TRUE(texture);

    EXPECT_THAT(rig.Calls("CreateTexture"), ElementsAre("CreateTexture 256 64 0 0 23 1")); // R5G6B5, managed
    // 256 halves eight times before it reaches 1, which makes nine levels with level 0.
    ASSERT_EQ(texture->GetLevelCount(), 9u);
    // Taken before the levels are read back, because ReadLevel locks them too and would add to the
    // count.
    const auto locks = rig.Calls("Texture.LockRect");
    ASSERT_EQ(locks.size(), 9u);
    // 256x64, 128x32, 64x16, 32x8, 16x4, 8x2, 4x1, 2x1, 1x1 at two bytes a pixel.
    EXPECT_EQ(texture->GetBytesUploaded(), 2u * (16384 + 4096 + 1024 + 256 + 64 + 16 + 4 + 2 + 1));
    for (uint32_t level = 0; level < 9; ++level) {
        // At levels 7 and 8 the shifted height is 0, and a level is never less than one pixel
        // high.
        const uint32_t w = std::max(1u, width >> level), h = std::max(1u, height >> level);
        const auto stored = ReadLevel(*texture, level, 2, h);
        ASSERT_EQ(stored.size(), w * h) << level;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t expected = BlockAverage(red, width, height, level, x, y) << 11 |
                                          BlockAverage(green, width, height, level, x, y) << 5 |
                                          BlockAverage(blue, width, height, level, x, y);
                ASSERT_EQ(stored[y * w + x], expected) << "level " << level << " at " << x << ", " << y;
            }
    }
}

TEST(HwTextureTest, EveryFormatKeepsItsChannelsThroughTheChain)
{
    // A 2 x 1 texture of two equal pixels: level 1 holds the pixel as it was (the unused bits of
    // the X formats are read and written as alpha).
    const struct {
        // The engine's format, one pixel in it, the pixel's size in bytes and the platform's
        // number for the same format.
        int32_t myFormat;
        uint32_t myPixel;
        uint32_t mySize;
        Platform::D3D8::Format myPlatform;
    } cases[] = {
        {PIXEL_A8R8G8B8, 0x80FF4001, 4, 21}, {PIXEL_X8R8G8B8, 0x12345678, 4, 22}, {PIXEL_R5G6B5, 0xF81F, 2, 23},
        {PIXEL_A1R5G5B5, 0x83E1, 2, 25},     {PIXEL_X1R5G5B5, 0x7C1F, 2, 24},     {PIXEL_A4R4G4B4, 0xF1E2, 2, 26},
        {PIXEL_X4R4G4B4, 0x0ABC, 2, 30},
    };
    for (const auto& c : cases) {
        // A new rig for each format, so the first CreateTexture in the log belongs to this case.
        Rigs::Hardware rig;
        uint8_t pixels[8];
        // Copies the low bytes of the value, which on a little-endian machine are the whole of a
        // 16-bit pixel.
        std::memcpy(pixels, &c.myPixel, c.mySize);
        std::memcpy(pixels + c.mySize, &c.myPixel, c.mySize);
        TextureDesc desc;
        desc.myWidth = 2;
        desc.myHeight = 1;
        desc.myFormat = c.myFormat;
        desc.myMipLevelCount = 2;
        desc.myPixels = pixels;
        auto texture = HwTexture::Create(*rig.myDevice, desc);
        ASSERT_TRUE(texture) << c.myFormat;
        EXPECT_EQ(rig.Calls("CreateTexture").at(0), "CreateTexture 2 1 2 0 " + std::to_string(c.myPlatform) + " 1");
        EXPECT_THAT(ReadLevel(*texture, 0, c.mySize, 1), ElementsAre(c.myPixel, c.myPixel)) << c.myFormat;
        // The average of two equal pixels is that pixel, so any difference comes from how a
        // channel was taken apart or put together. The 0x12 on top of the X8 value must survive
        // too.
        EXPECT_THAT(ReadLevel(*texture, 1, c.mySize, 1), ElementsAre(c.myPixel)) << c.myFormat;
    }
}

TEST(HwTextureTest, AveragesTruncate)
{
    const struct {
        int32_t myFormat;
        // The four pixels of a 2 x 2 image, and the single pixel that level 1 must hold. In the
        // first case red sums to 3, and 3 / 4 becomes 0; in the second red sums to 93, and 93 / 4
        // = 23.25 becomes 23.
        uint32_t myPixels[4];
        uint32_t myLevel1;
    } cases[] = {
        // Alpha 0, 0, 255, 255: 127.5 becomes 127; the colours average the same way.
        {PIXEL_A8R8G8B8, {0x00000000, 0x00030000, 0xFF000101, 0xFF000101}, 0x7F000000},
        // One-bit alpha 1, 1, 1, 0: 0.75 becomes 0; red 31, 31, 31, 0 becomes 23.
        {PIXEL_A1R5G5B5, {0xFC00, 0xFC00, 0xFC00, 0x0000}, 23u << 10},
    };
    for (const auto& c : cases) {
        Rigs::Hardware rig;
        const uint32_t size = c.myFormat == PIXEL_A8R8G8B8 ? 4 : 2;
        uint8_t pixels[16];
        // Packs the pixels without gaps at their own size; the buffer has room for four of the
        // larger kind.
        for (int i = 0; i < 4; ++i)
            std::memcpy(pixels + i * size, &c.myPixels[i], size);
        TextureDesc desc;
        desc.myWidth = 2;
        desc.myHeight = 2;
        desc.myFormat = c.myFormat;
        desc.myMipLevelCount = 0;
        desc.myPixels = pixels;
        auto texture = HwTexture::Create(*rig.myDevice, desc);
        ASSERT_TRUE(texture);
        EXPECT_THAT(ReadLevel(*texture, 1, size, 1), ElementsAre(c.myLevel1)) << c.myFormat;
    }
}

TEST(HwTextureTest, AOnePixelWideImageAveragesOnlyItsOwnPixels)
{
    // 1 x 4, alpha 0, 40, 80, 200: level 1 averages rows (0, 1) and (2, 3), level 2 all four.
    Rigs::Hardware rig;
    // The alphas are 0x00, 0x28, 0x50 and 0xC8. Level 1 gives (0 + 40) / 2 = 20 and (80 + 200) / 2
    // = 140, and level 2 gives 320 / 4 = 80. A filter that reached for a second column would take
    // in pixels of other rows or beyond the image.
    const uint32_t pixels[] = {0x00000000, 0x28000000, 0x50000000, 0xC8000000};
    TextureDesc desc;
    desc.myWidth = 1;
    desc.myHeight = 4;
    desc.myMipLevelCount = 0;
    desc.myPixels = pixels;
    auto texture = HwTexture::Create(*rig.myDevice, desc);
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->GetLevelCount(), 3u);
    EXPECT_THAT(ReadLevel(*texture, 1, 4, 2), ElementsAre(20u << 24, 140u << 24));
    EXPECT_THAT(ReadLevel(*texture, 2, 4, 1), ElementsAre(80u << 24));
}

// A palette index can't be averaged, so P8 is accepted with a single level, which is copied as it
// is. The odd width of 3 would reveal rows copied at a rounded length.
TEST(HwTextureTest, OneLevelIsCopiedRowByRow)
{
    Rigs::Hardware rig;
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    TextureDesc desc;
    desc.myWidth = 3;
    desc.myHeight = 2;
    desc.myFormat = PIXEL_P8;
    desc.myMipLevelCount = 1;
    // An arbitrary value that the texture must hand back unchanged.
    desc.myFlags = 77;
    desc.myPixels = pixels;
    auto texture = HwTexture::Create(*rig.myDevice, desc);
    ASSERT_TRUE(texture);
    EXPECT_THAT(rig.Calls("CreateTexture"), ElementsAre("CreateTexture 3 2 1 0 41 1"));
    EXPECT_THAT(ReadLevel(*texture, 0, 1, 2), ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(texture->GetBytesUploaded(), 6u);
    EXPECT_EQ(texture->GetFlags(), 77);
    // No hardware texture is palette-indexed, so none takes a palette.
    EXPECT_FALSE(texture->SetPalette(PaletteHandle(1)));
}

TEST(HwTextureTest, RefusedDescriptionsMakeNoTexture)
{
    const uint32_t pixels[16] = {};
    // Each case has one fault, named in myWhat so that a failure says which refusal is missing.
    const struct {
        const char* myWhat;
        uint32_t myWidth, myHeight;
        int32_t myFormat, myLevels;
        const void* myPixels;
    } cases[] = {
        {"compressed", 4, 4, PIXEL_DXT1, 1, pixels},   {"P8 with two levels", 4, 4, PIXEL_P8, 2, pixels},
        {"P8 with a full chain", 4, 4, PIXEL_P8, 0, pixels}, {"other", 4, 4, PIXEL_OTHER, 1, pixels},
        {"negative", 4, 4, -1, 1, pixels},             {"no width", 0, 4, PIXEL_A8R8G8B8, 1, pixels},
        {"no pixels", 4, 4, PIXEL_A8R8G8B8, 1, nullptr},
    };
    for (const auto& c : cases) {
        Rigs::Hardware rig;
        TextureDesc desc;
        desc.myWidth = c.myWidth;
        desc.myHeight = c.myHeight;
        desc.myFormat = c.myFormat;
        desc.myMipLevelCount = c.myLevels;
        desc.myPixels = c.myPixels;
        EXPECT_FALSE(HwTexture::Create(*rig.myDevice, desc)) << c.myWhat;
        // The description is turned down before the platform is asked for anything, so there is
        // nothing to release.
        EXPECT_TRUE(rig.Calls("CreateTexture").empty()) << c.myWhat;
    }
    // A platform failure, or a level that cannot be locked, makes nothing either.
    for (const char* failing : {"CreateTexture", "Texture.LockRect"}) {
        Rigs::Hardware rig;
        // Makes the named call fail on the recording device. With the lock failing, the platform
        // texture already exists, and Create must still return nothing.
        rig.myTables->myFailCalls[failing] = 1;
        TextureDesc desc;
        desc.myWidth = desc.myHeight = 4;
        desc.myPixels = pixels;
        EXPECT_FALSE(HwTexture::Create(*rig.myDevice, desc)) << failing;
    }
}

TEST(HwTextureTest, TheColourKeyTurnsSpriteAlphaTestingOnAndOff)
{
    Rigs::Hardware rig;
    const uint32_t pixels[4] = {};
    TextureDesc desc;
    desc.myWidth = desc.myHeight = 2;
    desc.myPixels = pixels;
    // Made through the table and not by HwTexture::Create, because the key is set and read by
    // handle.
    const TextureHandle texture = rig.myTable.CreateTexture(desc);
    ASSERT_TRUE(texture);
    const uint32_t key = 0x00FF00FF;
    rig.myTable.SetTextureColourKey(texture, &key);
    EXPECT_TRUE(rig.myTable.FindTexture(texture)->HasAlphaTest());
    // Setting a key turns alpha testing on, but its value isn't reported back: the query answers 0
    // although the key was 0x00FF00FF.
    EXPECT_EQ(rig.myTable.GetTextureColourKey(texture), 0);
    // A null pointer removes the key. The key is passed by address so that a key of 0 can be told
    // from no key.
    rig.myTable.SetTextureColourKey(texture, nullptr);
    EXPECT_FALSE(rig.myTable.FindTexture(texture)->HasAlphaTest());
    EXPECT_EQ(rig.myTable.GetTextureWidth(texture), 2);
    EXPECT_EQ(rig.myTable.GetTextureHeight(texture), 2);
}

} // namespace
