// Texture format codes and image formats, fitting, the display-layout repacking and palettes.
#include "Technology/Code/Vandrel/Utility/TextureFormats.h"

#include "Technology/Code/Base/ImageHandler/ImageHandler.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Vandrel;

// Device format codes are translated to image formats and back, and images are fitted, repacked
// and stripped of their palettes, all through free functions that share no state between tests.
// The two translations are not inverses: some codes share one image format, and several image
// formats lead to the same code. Tables of cases drive most tests, while Solid supplies one-colour
// 32-bit images to the fitting and repacking tests, whose functions change the image in place.
TEST(TextureFormatsTest, EachCodeHasItsImageFormat)
{
    struct Case {
        int32_t myCode;
        PixelFormat myFormat;
    };
    // The X and A variants of the 1555 and 4444 layouts share one image format with alpha bits, so
    // the way back cannot tell them apart. X8R8G8B8 differs: its image format has no alpha bits.
    const Case cases[] = {
        { PIXEL_A8R8G8B8, MakePixelFormat(4, 2, 8, 8, 8, 8) },
        { PIXEL_X8R8G8B8, MakePixelFormat(4, 0, 8, 8, 8, 0) },
        { PIXEL_R5G6B5, MakePixelFormat(2, 0, 5, 6, 5, 0) },
        { PIXEL_A1R5G5B5, MakePixelFormat(2, 2, 5, 5, 5, 1) },
        { PIXEL_X1R5G5B5, MakePixelFormat(2, 2, 5, 5, 5, 1) },
        { PIXEL_A4R4G4B4, MakePixelFormat(2, 2, 4, 4, 4, 4) },
        { PIXEL_X4R4G4B4, MakePixelFormat(2, 2, 4, 4, 4, 4) },
        { PIXEL_P8, MakePixelFormat(1, 16, 8, 0, 0, 0) },
    };
    for (const Case& c : cases) {
        PixelFormat format;
        EXPECT_TRUE(Utility::PixelFormatForCode(c.myCode, format)) << c.myCode;
        EXPECT_EQ(format, c.myFormat) << c.myCode;
    }
    PixelFormat none;
    // Compressed and unknown codes have no image format, which the return value reports.
    EXPECT_FALSE(Utility::PixelFormatForCode(PIXEL_DXT1, none));
    EXPECT_FALSE(Utility::PixelFormatForCode(PIXEL_OTHER, none));
}

TEST(TextureFormatsTest, EachImageFormatHasItsCodeFirstMatchWinning)
{
    struct Case {
        PixelFormat myFormat;
        int32_t myCode;
    };
    // For 32-bit images, either a second argument of 0 or an alpha count of 0 is enough to give
    // X8R8G8B8. The 4444 layout is stricter: a second argument of 0 together with four alpha bits
    // matches nothing.
    const Case cases[] = {
        { MakePixelFormat(4, 2, 8, 8, 8, 8), PIXEL_A8R8G8B8 },
        { MakePixelFormat(4, 0, 8, 8, 8, 8), PIXEL_X8R8G8B8 },
        { MakePixelFormat(4, 2, 8, 8, 8, 0), PIXEL_X8R8G8B8 },
        { MakePixelFormat(2, 0, 5, 6, 5, 0), PIXEL_R5G6B5 },
        { MakePixelFormat(2, 0, 4, 4, 4, 0), PIXEL_X4R4G4B4 },
        { MakePixelFormat(2, 0, 5, 5, 5, 0), PIXEL_X1R5G5B5 },
        { MakePixelFormat(2, 2, 5, 5, 5, 1), PIXEL_A1R5G5B5 },
        { MakePixelFormat(2, 2, 4, 4, 4, 4), PIXEL_A4R4G4B4 },
        { MakePixelFormat(1, 16, 8, 0, 0, 0), PIXEL_P8 },
        { MakePixelFormat(4, 3, 8, 8, 8, 8), PIXEL_OTHER },
        { MakePixelFormat(2, 0, 4, 4, 4, 4), PIXEL_OTHER },
        { MakePixelFormat(3, 0, 8, 8, 8, 0), PIXEL_OTHER },
    };
    for (const Case& c : cases) {
        int32_t code = -1;
        EXPECT_EQ(Utility::CodeForPixelFormat(c.myFormat, code), c.myCode != PIXEL_OTHER) << c.myCode;
        // A refused format must also leave PIXEL_OTHER in the output, not just return false.
        EXPECT_EQ(code, c.myCode);
    }
}

TEST(TextureFormatsTest, TextureSidesArePowersOfTwoUpTo8192)
{
    for (const uint32_t side : { 1u, 2u, 64u, 8192u })
        EXPECT_TRUE(Utility::IsTextureSide(side)) << side;
    // Zero is listed because it slips through the usual single-bit test, and 16384 because it is a
    // power of two above the limit.
    for (const uint32_t side : { 0u, 3u, 100u, 16384u })
        EXPECT_FALSE(Utility::IsTextureSide(side)) << side;
}

// The colour is given as one ARGB number and copied in the machine's byte order, so reading a
// pixel back as a uint32_t gives the same number.
Image Solid(const uint32_t width, const uint32_t height, const uint32_t argb)
{
    Image image;
    image.myFormat = Utility::Argb8888();
    image.myWidth = width;
    image.myHeight = height;
    // Widening to size_t before multiplying keeps large sizes from overflowing 32 bits.
    image.myPixels.resize(size_t { width } * height * 4);
    for (size_t i = 0; i < image.myPixels.size(); i += 4)
        std::memcpy(&image.myPixels[i], &argb, 4);
    return image;
}

TEST(TextureFormatsTest, FittingShrinksEachSideThatPassesTheMaximum)
{
    // The handler gets no limits of its own, so the 128 x 128 passed to FitImage is the limit
    // under test.
    ImageHandler handler(ImageScale {}, NO_SIZE_LIMIT, NO_SIZE_LIMIT);
    struct Case {
        uint32_t myWidth, myHeight;
        bool myAnyway;
        uint32_t myFitWidth, myFitHeight, myBytes;
    };
    // Sides are limited separately, so 256 x 64 becomes 128 x 64 and the proportions change. An
    // image that already fits keeps its 4-byte pixels unless myAnyway asks for the conversion; one
    // that shrinks is converted in either case.
    const Case cases[] = {
        { 256, 128, false, 128, 128, 2 },
        { 256, 64, false, 128, 64, 2 },
        { 64, 256, false, 64, 128, 2 },
        { 64, 64, false, 64, 64, 4 },
        { 64, 64, true, 64, 64, 2 },
    };
    for (const Case& c : cases) {
        Image image = Solid(c.myWidth, c.myHeight, 0xFFFFFFFF);
        Utility::FitImage(handler, image, Utility::Argb4444(), 128, 128, c.myAnyway);
        EXPECT_EQ(image.myWidth, c.myFitWidth) << c.myWidth << "x" << c.myHeight;
        EXPECT_EQ(image.myHeight, c.myFitHeight) << c.myWidth << "x" << c.myHeight;
        EXPECT_EQ(image.myFormat.myBytesPerPixel, c.myBytes) << c.myWidth << "x" << c.myHeight;
    }
}

TEST(TextureFormatsTest, RepackingMovesEachChannelOntoTheDisplaysMask)
{
    Image wide = Solid(1, 1, 0x80FF8040);
    // A 32-bit layout with blue on top and no alpha.
    Utility::ConvertToDisplayLayout(ChannelMasks { 32, 0, 0x000000FF, 0x0000FF00, 0x00FF0000 }, wide);
    uint32_t pixel = 0;
    std::memcpy(&pixel, wide.myPixels.data(), 4);
    // Red 0xFF lands in the low byte, green 0x80 in the next and blue 0x40 in the third. Alpha
    // 0x80 has no mask and is dropped.
    EXPECT_EQ(pixel, 0x004080FFu);
    EXPECT_EQ(wide.myFormat.myAlphaBits, 0u);

    Image narrow = Solid(2, 1, 0xFFFF8040);
    Utility::ConvertToDisplayLayout(ChannelMasks { 16, 0, 0xF800, 0x07E0, 0x001F }, narrow);
    ASSERT_EQ(narrow.myPixels.size(), 4u);
    uint16_t packed = 0;
    // The second pixel is read, at byte 2, to show that the packed pixels lie two bytes apart.
    std::memcpy(&packed, narrow.myPixels.data() + 2, 2);
    // Red 0xFF -> 31, green 0x80 -> 32, blue 0x40 -> 8.
    EXPECT_EQ(packed, (31u << 11) | (32u << 5) | 8u);
    int32_t code = -1;
    EXPECT_TRUE(Utility::CodeForPixelFormat(narrow.myFormat, code));
    EXPECT_EQ(code, PIXEL_R5G6B5);

    Image kept = Solid(1, 1, 0x12345678);
    // A 24-bit display layout leaves the image in its 32-bit format.
    Utility::ConvertToDisplayLayout(ChannelMasks { 24, 0, 0xFF0000, 0xFF00, 0xFF }, kept);
    EXPECT_EQ(kept.myFormat, Utility::Argb8888());
}

TEST(TextureFormatsTest, APaletteIsHandedOverAlphaFirst)
{
    Image image;
    image.myPalette.resize(1024);
    // Entry 0 holds the bytes 0, 1, 2, 3 and entry 1 holds 10, 11, 12, 13, so a swapped channel or
    // a wrong stride would show. The fourth byte is the alpha that moves to the front.
    for (size_t i = 0; i < image.myPalette.size(); ++i)
        image.myPalette[i] = static_cast<uint8_t>(i % 4 + 10 * (i / 4 % 2));
    const std::vector<ColourEntry> entries = Utility::DevicePaletteOf(image);
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[0], (ColourEntry { 3, 0, 1, 2 }));
    EXPECT_EQ(entries[1], (ColourEntry { 13, 10, 11, 12 }));
    // An image without a palette gives an empty list, not 256 blank entries.
    EXPECT_TRUE(Utility::DevicePaletteOf(Image {}).empty());
}

} // namespace
