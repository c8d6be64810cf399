// The pixel converter: channel masks, widths, missing channels, stretching and refusals.
#include "Platform/Hermes/Hermes.h"

#include <gtest/gtest.h>
#include <vector>

namespace H = Platform::Hermes;

namespace {

// Runs the pixel converter on small hand-written images and compares the exact bytes it writes.
// The formats are built from channel masks, and the fixture starts the library and holds one
// converter for each of its tests. A conversion is requested first and the copy follows; the copy
// takes no formats itself, so it depends on the request made before it on the same converter. The
// last test does without the fixture, because it needs the library to be down when it begins.
H::Format FormatOf(uint32_t bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    H::Format format;
    format.myBitsPerPixel = bits;
    format.myRedMask = red;
    format.myGreenMask = green;
    format.myBlueMask = blue;
    format.myAlphaMask = alpha;
    return format;
}

// A mask applies to the pixel read as one little-endian number, so the channel with the lowest
// mask comes first in memory. Here blue has 0x000000FF and is byte 0.
const H::Format BGRA = FormatOf(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000); // bytes B, G, R, A
const H::Format RGBA = FormatOf(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000); // bytes R, G, B, A
const H::Format BGR = FormatOf(24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
const H::Format RGB565 = FormatOf(16, 0xF800, 0x07E0, 0x001F, 0);
const H::Format ARGB1555 = FormatOf(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
// Grey has its single channel in the red mask and leaves the others zero. It converts to itself,
// but a request for a colour format is refused.
const H::Format GREY = FormatOf(8, 0xFF, 0, 0, 0);

class HermesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(H::Initialise());
        myConverter = H::CreateConverter(0);
        ASSERT_NE(myConverter, nullptr);
    }
    void TearDown() override
    {
        // The converter goes back before the library shuts down, the reverse of the order in
        // SetUp.
        H::ReturnConverter(myConverter);
        H::Shutdown();
    }

    // Converts a row of width pixels to a row of the same width.
    std::vector<uint8_t> ConvertRow(const H::Format& from, const H::Format& to, const std::vector<uint8_t>& pixels, int32_t width)
    {
        EXPECT_TRUE(H::RequestConversion(*myConverter, from, to));
        // The 0xEE filling makes a byte that the copy failed to write show up in the comparison.
        // The size is in bytes: 2 pixels of 16 bits give 2 * 16 / 8 = 4.
        std::vector<uint8_t> out(width * to.myBitsPerPixel / 8, 0xEE);
        // Each side is given as pixels, x, y, width, height and pitch in bytes. Rows are packed
        // here, so the pitch is just the row's size.
        EXPECT_TRUE(H::CopyStretched(*myConverter, pixels.data(), 0, 0, width, 1, width * from.myBitsPerPixel / 8, out.data(), 0, 0, width, 1,
            width * to.myBitsPerPixel / 8));
        return out;
    }

    // Starts as null because TearDown runs even when an assertion in SetUp fails.
    H::Converter* myConverter = nullptr;
};

} // namespace

TEST_F(HermesTest, ConvertsChannelsBetweenMasks)
{
    struct Case {
        const char* what;
        H::Format from, to;
        std::vector<uint8_t> source, expected;
        int32_t width;
    } const cases[] = {
        { "BGRA to RGBA", BGRA, RGBA, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 3, 2, 1, 4, 7, 6, 5, 8 }, 2 },
        { "BGR to BGRA: alpha opaque", BGR, BGRA, { 1, 2, 3 }, { 1, 2, 3, 255 }, 1 },
        { "BGRA to BGR: alpha dropped", BGRA, BGR, { 1, 2, 3, 4 }, { 1, 2, 3 }, 1 },
        // 8 to 5 and 6 bits keeps the high bits: red 0xFF → 31, green 0x84 → 33, blue 0x08 → 1.
        { "BGR to 565", BGR, RGB565, { 0x08, 0x84, 0xFF }, { 0x21, 0xFC }, 1 },
        // 5 and 6 bits to 8 spreads over the whole range: 31 → 255, 32 of 63 → 130, 1 of 31 → 8.
        { "565 to BGR", RGB565, BGR, { 0x01, 0xFC }, { 8, 130, 255 }, 1 },
        { "1555 to BGRA", ARGB1555, BGRA, { 0x00, 0x80, 0xFF, 0x7F }, { 0, 0, 0, 255, 255, 255, 255, 0 }, 2 },
        { "BGRA to 1555: alpha's top bit", BGRA, ARGB1555, { 0, 0, 0, 0x80, 0, 0, 0, 0x7F }, { 0x00, 0x80, 0x00, 0x00 }, 2 },
        { "grey to itself", GREY, GREY, { 9, 200 }, { 9, 200 }, 2 },
    };
    // For the 565 case the three channels pack to 31 << 11 | 33 << 5 | 1 = 0xFC21, which is stored
    // low byte first as 0x21, 0xFC.
    for (const Case& c : cases)
        EXPECT_EQ(ConvertRow(c.from, c.to, c.source, c.width), c.expected) << c.what;
}

TEST_F(HermesTest, StretchesAndShrinksByNearestNeighbour)
{
    // 4 × 2 grey: row 0 is 0 1 2 3, row 1 is 4 5 6 7.
    const std::vector<uint8_t> source = { 0, 1, 2, 3, 4, 5, 6, 7 };
    ASSERT_TRUE(H::RequestConversion(*myConverter, GREY, GREY));
    std::vector<uint8_t> half(2);
    // Halving both sides takes every second column of every second row, starting at the first:
    // columns 0 and 2 of row 0, hence 0 and 2.
    ASSERT_TRUE(H::CopyStretched(*myConverter, source.data(), 0, 0, 4, 2, 4, half.data(), 0, 0, 2, 1, 2));
    EXPECT_EQ(half, (std::vector<uint8_t> { 0, 2 }));
    std::vector<uint8_t> twice(8 * 4);
    // Doubling repeats each column and each row, so destination pixel (x, y) comes from source
    // pixel (x / 2, y / 2).
    ASSERT_TRUE(H::CopyStretched(*myConverter, source.data(), 0, 0, 4, 2, 4, twice.data(), 0, 0, 8, 4, 8));
    EXPECT_EQ(twice, (std::vector<uint8_t> { 0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 4, 4, 5, 5, 6, 6, 7, 7 }));
    // A sub-rectangle, into a destination with a wider pitch.
    std::vector<uint8_t> part(6, 0xEE);
    // The source starts at 1 * 4 + 1 = 5 and the destination at column 1. The bytes on either side
    // must keep their 0xEE.
    ASSERT_TRUE(H::CopyStretched(*myConverter, source.data(), 1, 1, 2, 1, 4, part.data(), 1, 0, 2, 1, 6));
    EXPECT_EQ(part, (std::vector<uint8_t> { 0xEE, 5, 6, 0xEE, 0xEE, 0xEE }));
}

TEST_F(HermesTest, RefusesWhatItCannotConvert)
{
    H::Format indexed = GREY;
    indexed.myIndexed = true;
    H::Format keyed = BGR;
    keyed.myHasColourKey = true;
    struct Case {
        const char* what;
        H::Format from, to;
    } const cases[] = {
        { "grey to colour", GREY, BGRA },
        { "12 bits a pixel", FormatOf(12, 0xF00, 0xF0, 0xF, 0), BGRA },
        { "mask of two runs", FormatOf(32, 0xFF00FF, 0xFF00, 0, 0), BGRA },
        { "mask past the pixel", FormatOf(16, 0x1F0000, 0x07E0, 0x001F, 0), BGRA },
        { "indexed to colour", indexed, BGR },
        { "colour key", keyed, BGRA },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(H::RequestConversion(*myConverter, c.from, c.to)) << c.what;
        // Four bytes hold one pixel of the widest format used here.
        uint8_t in[4] = {}, out[4] = {};
        EXPECT_FALSE(H::CopyStretched(*myConverter, in, 0, 0, 1, 1, 4, out, 0, 0, 1, 1, 4)) << c.what << ": copy after a refusal";
    }
    // Equal indexed formats are accepted. This success also matters for the copies below: they now
    // fail for their rectangles and not for want of a conversion.
    EXPECT_TRUE(H::RequestConversion(*myConverter, indexed, indexed));
    uint8_t in[4] = {}, out[4] = {};
    EXPECT_FALSE(H::CopyStretched(*myConverter, in, 0, 0, 0, 1, 4, out, 0, 0, 1, 1, 4)) << "empty source";
    EXPECT_FALSE(H::CopyStretched(*myConverter, in, 0, 0, 1, 1, 4, out, 0, 0, 1, 0, 4)) << "empty destination";
    EXPECT_FALSE(H::CopyStretched(*myConverter, in, -1, 0, 1, 1, 4, out, 0, 0, 1, 1, 4)) << "negative origin";
}

TEST(Hermes, ConvertersNeedTheLibraryAndFlagsZero)
{
    // Relies on the library being down, so each fixture test has to end with Shutdown.
    EXPECT_EQ(H::CreateConverter(0), nullptr);
    ASSERT_TRUE(H::Initialise());
    EXPECT_EQ(H::CreateConverter(1), nullptr);
    H::Converter* const converter = H::CreateConverter(0);
    EXPECT_NE(converter, nullptr);
    H::ReturnConverter(converter);
    // Returning null is allowed and does nothing that the test could notice.
    H::ReturnConverter(nullptr);
    H::Shutdown();
}
