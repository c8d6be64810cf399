// Pixel-format masks, power-of-two scales and the fit to a maximum size.
#include "Technology/Code/Base/ImageHandler/ImageScale.h"
#include "Technology/Code/Base/ImageHandler/PixelFormat.h"

#include <gtest/gtest.h>

// Checks pixel formats and image scales through tables of inputs and expected results, with no
// shared state between the tests. A format is built from bytes per pixel, order flags and four
// channel widths, and its masks must follow from those alone. Order flag 1 puts red below green
// and blue, and flag 2 puts alpha above the colours instead of below them. The scale tests cover
// rounding to a power of two, and then the reduction factor that builds on such rounding.
TEST(PixelFormat, MasksFollowOrderFlagsAndWidths)
{
    // Channels are packed without gaps from bit 0 up. For widths 5, 6, 5 and order 0, blue takes
    // bits 0 to 4 (0x001F), green bits 5 to 10 (0x07E0) and red bits 11 to 15 (0xF800). A width of
    // 0 gives an empty mask, and a width of 32 must give all ones, where a plain 32-bit shift by
    // 32 would be undefined.
    struct Case {
        PixelFormat format;
        uint32_t red, green, blue, alpha;
    } const cases[] = {
        { MakePixelFormat(4, 2, 8, 8, 8, 8), 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000 },
        { MakePixelFormat(4, 0, 8, 8, 8, 8), 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF },
        { MakePixelFormat(4, 1, 8, 8, 8, 8), 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF },
        { MakePixelFormat(4, 3, 8, 8, 8, 8), 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 },
        { MakePixelFormat(3, 1, 8, 8, 8, 0), 0x0000FF, 0x00FF00, 0xFF0000, 0 },
        { MakePixelFormat(3, 0, 8, 8, 8, 0), 0xFF0000, 0x00FF00, 0x0000FF, 0 },
        { MakePixelFormat(2, 0, 5, 6, 5, 0), 0xF800, 0x07E0, 0x001F, 0 },
        { MakePixelFormat(2, 2, 5, 5, 5, 1), 0x7C00, 0x03E0, 0x001F, 0x8000 },
        { MakePixelFormat(2, 2, 4, 4, 4, 4), 0x0F00, 0x00F0, 0x000F, 0xF000 },
        { MakePixelFormat(1, 4, 8, 0, 0, 0), 0xFF, 0, 0, 0 },
        { MakePixelFormat(1, 16, 8, 0, 0, 0), 0xFF, 0, 0, 0 },
        { MakePixelFormat(4, 0, 32, 0, 0, 0), 0xFFFFFFFF, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        const PixelFormat& f = c.format;
        SCOPED_TRACE(testing::Message() << f.myBytesPerPixel << "," << f.myOrderFlags << "," << f.myRedBits << "," << f.myGreenBits
                                        << "," << f.myBlueBits << "," << f.myAlphaBits);
        EXPECT_EQ(f.GetRedMask(), c.red);
        EXPECT_EQ(f.GetGreenMask(), c.green);
        EXPECT_EQ(f.GetBlueMask(), c.blue);
        EXPECT_EQ(f.GetAlphaMask(), c.alpha);
    }
}

TEST(PixelFormat, SetFillsAllSixAndEqualityComparesThem)
{
    PixelFormat format;
    // Six different values, so that two fields stored in each other's place would show.
    format.Set(4, 2, 8, 7, 6, 5);
    EXPECT_EQ(format.myBytesPerPixel, 4u);
    EXPECT_EQ(format.myOrderFlags, 2u);
    EXPECT_EQ(format.myRedBits, 8u);
    EXPECT_EQ(format.myGreenBits, 7u);
    EXPECT_EQ(format.myBlueBits, 6u);
    EXPECT_EQ(format.myAlphaBits, 5u);
    EXPECT_TRUE(format == MakePixelFormat(4, 2, 8, 7, 6, 5));
    for (int field = 0; field < 6; ++field) {
        // Filled afresh on each pass, so that other differs from format in exactly one field.
        uint32_t values[6] = { 4, 2, 8, 7, 6, 5 };
        values[field] += 1;
        const PixelFormat other = MakePixelFormat(values[0], values[1], values[2], values[3], values[4], values[5]);
        EXPECT_TRUE(format != other) << "field " << field;
        EXPECT_FALSE(format == other) << "field " << field;
    }
}

TEST(ImageScale, RoundUpPow2)
{
    // Zero rounds to 1, so the result can serve as a divisor. Above 0x80000000 the next power does
    // not fit in 32 bits, and the result stays at 0x80000000.
    const uint32_t cases[][2] = { { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 5, 8 }, { 8, 8 }, { 1025, 2048 }, { 0xFFFFFFFF, 0x80000000 } };
    for (const auto& c : cases)
        EXPECT_EQ(ImageScale().RoundUpPow2(c[0]).myFactor, c[1]) << c[0];
}

TEST(ImageScale, FitFactorDividesBeforeItRounds)
{
    // The integer quotient is rounded up, not the exact ratio: 1500 / 512 is 2 and stays 2, while
    // 2000 / 512 is 3 and becomes 4. A reduced image can therefore still exceed the limit, as 1500
    // / 2 = 750 does. The side that needs the larger factor decides.
    struct Case {
        uint32_t width, height, maxWidth, maxHeight, factor;
    } const cases[] = {
        { 1000, 10, 512, 512, 1 },
        { 1024, 10, 512, 512, 2 },
        { 1500, 10, 512, 512, 2 },
        { 2000, 10, 512, 512, 4 },
        { 10, 2000, 512, 512, 4 }, // height alone
        { 256, 256, 128, 128, 2 },
        { 256, 256, 200, 200, 1 },
        { 256, 256, NO_SIZE_LIMIT, NO_SIZE_LIMIT, 1 },
        { 256, 256, 0, 0, 1 }, // 0 is no limit rather than a division by zero
        { 256, 256, 0, 64, 4 },
        { 0, 0, 1, 1, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitFactor(c.width, c.height, c.maxWidth, c.maxHeight), c.factor)
            << c.width << "x" << c.height << " in " << c.maxWidth << "x" << c.maxHeight;
}
