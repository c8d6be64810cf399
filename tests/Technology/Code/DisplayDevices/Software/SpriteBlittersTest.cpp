// The span and palette blitters, pixel for pixel in 16 and 32 bits.
#include "Technology/Code/DisplayDevices/Software/SpriteBlitters.h"
#include <gtest/gtest.h>
#include <vector>
#include "Technology/Code/DisplayDevices/Common/ColourRamp.h"

namespace {

using namespace Vandrel;

// Pixels of one size in rows of a given width, with a pitch two pixels wider than the rows so
// that pitch handling shows.
template <class Pixel>
struct Image {
    // Padding starts as 0 and stays 0 unless a blitter writes too far, which the span cases check.
    // Without pixels the whole image is 0.
    Image(const int32_t width, const int32_t height, std::vector<Pixel> pixels = {})
        : myWidth(width), myHeight(height), myPitch(width + 2), myPixels(static_cast<size_t>(myPitch) * height, 0)
    {
        // Spreads the tightly packed values over the wider rows: with a width of 3 and a pitch of
        // 5, value 4 goes to row 1, column 1, which is index 6.
        for (size_t i = 0; i < pixels.size(); ++i)
            myPixels[(i / width) * myPitch + i % width] = pixels[i];
    }
    // Drops the padding again, so results compare directly with tightly packed expected values.
    std::vector<Pixel> Rows() const
    {
        std::vector<Pixel> rows;
        for (int32_t y = 0; y < myHeight; ++y)
            for (int32_t x = 0; x < myWidth; ++x)
                rows.push_back(myPixels[y * myPitch + x]);
        return rows;
    }
    int32_t myWidth;
    int32_t myHeight;
    // In pixels, not bytes. It must stay declared before myPixels, whose initialiser uses it to
    // size the buffer.
    int32_t myPitch;
    std::vector<Pixel> myPixels;
};

// The request only points into the two images, so both must outlive the blit. The key and mirror
// flags keep their defaults until a test sets them.
template <class Source, class Destination>
BlitRequest Request(const Image<Source>& source, Image<Destination>& destination)
{
    BlitRequest request;
    request.mySource = reinterpret_cast<const uint8_t*>(source.myPixels.data());
    // Request pitches are in bytes: a 3-pixel row of 32-bit pixels has a pitch of 5 pixels, or 20
    // bytes.
    request.mySourcePitch = source.myPitch * static_cast<int32_t>(sizeof(Source));
    request.mySourceWidth = source.myWidth;
    request.mySourceHeight = source.myHeight;
    request.myDestination = reinterpret_cast<uint8_t*>(destination.myPixels.data());
    request.myDestinationPitch = destination.myPitch * static_cast<int32_t>(sizeof(Destination));
    request.myWidth = destination.myWidth;
    request.myHeight = destination.myHeight;
    // The destination's pixel size. In palette blits the source is one byte a pixel, whatever the
    // destination holds.
    request.myBytesPerPixel = sizeof(Destination);
    return request;
}

struct SpanCase {
    const char* myName;
    int32_t myWidth;
    int32_t myHeight;
    // When set, source pixels of 0 are skipped and the 9 beneath them stays.
    bool myKeyed;
    bool myMirrorLeftRight;
    bool myMirrorTopBottom;
    std::vector<uint32_t> myExpected; // over a destination filled with 9
};

// The source: three by two, with a 0 in it.
const std::vector<uint32_t> SOURCE = {1, 0, 3, 4, 5, 6};

// Scaling picks the source column as floor(x * source width / width), and rows likewise; mirroring
// counts from the far end. "Shrunk and mirrored up" has one row, which reads row 2 - 1 - 0 = 1,
// and columns 0 and 1 of it: 4 and 5.
const SpanCase SPAN_CASES[] = {
    {"equal", 3, 2, false, false, false, {1, 0, 3, 4, 5, 6}},
    {"equal keyed", 3, 2, true, false, false, {1, 9, 3, 4, 5, 6}},
    {"mirrored left-right", 3, 2, false, true, false, {3, 0, 1, 6, 5, 4}},
    {"mirrored top-bottom", 3, 2, false, false, true, {4, 5, 6, 1, 0, 3}},
    {"mirrored both, keyed", 3, 2, true, true, true, {6, 5, 4, 3, 9, 1}},
    {"doubled", 6, 4, false, false, false, {1, 1, 0, 0, 3, 3, 1, 1, 0, 0, 3, 3, 4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6}},
    {"doubled, mirrored left-right", 6, 2, false, true, false, {3, 3, 0, 0, 1, 1, 6, 6, 5, 5, 4, 4}},
    {"halved across", 2, 1, false, false, false, {1, 0}},            // columns 0 and 1 (3 / 2 per step)
    {"stretched to seven, keyed", 7, 1, true, false, false, {1, 1, 1, 9, 9, 3, 3}}, // floor(k 3 / 7)
    {"shrunk and mirrored up", 2, 1, false, false, true, {4, 5}},
};

template <class Pixel>
void ExpectSpanCases()
{
    for (const SpanCase& c : SPAN_CASES) {
        // The values are small enough to survive the narrowing to 16 bits, so one table serves
        // both pixel sizes.
        const Image<Pixel> source(3, 2, std::vector<Pixel>(SOURCE.begin(), SOURCE.end()));
        // 9 does not occur in the source, so a 9 in the result can only be a pixel that was left
        // alone.
        Image<Pixel> destination(c.myWidth, c.myHeight,
                                 std::vector<Pixel>(static_cast<size_t>(c.myWidth) * c.myHeight, 9));
        BlitRequest request = Request(source, destination);
        request.myKeyed = c.myKeyed;
        request.myMirrorLeftRight = c.myMirrorLeftRight;
        request.myMirrorTopBottom = c.myMirrorTopBottom;
        SpanBlit(request);
        EXPECT_EQ(destination.Rows(), std::vector<Pixel>(c.myExpected.begin(), c.myExpected.end()))
            << c.myName << ", " << sizeof(Pixel) * 8 << " bits";
        // Nothing is written past the rows.
        for (int32_t y = 0; y < destination.myHeight; ++y)
            EXPECT_EQ(destination.myPixels[y * destination.myPitch + destination.myWidth], 0u) << c.myName;
    }
}

TEST(SpriteBlittersTest, SpanBlitsCopyScaleMirrorAndKeyInBothPixelSizes)
{
    ExpectSpanCases<uint32_t>();
    ExpectSpanCases<uint16_t>();
}

TEST(SpriteBlittersTest, ASixteenSquareSpriteDoubledRepeatsEveryPixelTwiceEachWay)
{
    std::vector<uint32_t> pixels;
    // Numbered from 1 so that each pixel is unique and differs from the destination's initial 0.
    for (uint32_t i = 0; i < 256; ++i)
        pixels.push_back(i + 1);
    const Image<uint32_t> source(16, 16, pixels);
    Image<uint32_t> destination(32, 32);
    SpanBlit(Request(source, destination));
    // Destination (5, 3) reads source column 2 of row 1, which is pixel 18 and holds 19.
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            ASSERT_EQ(destination.myPixels[y * destination.myPitch + x], pixels[(y / 2) * 16 + x / 2]) << x << ", " << y;
}

TEST(SpriteBlittersTest, NoPixelIsReadPastTheSourceWhateverTheSizes)
{
    // Every pairing of small sizes; the last destination pixel reads the last source pixel.
    for (int32_t sourceWidth = 1; sourceWidth <= 9; ++sourceWidth)
        for (int32_t width = 1; width <= 23; ++width) {
            // Values start at 1 while the padding after the row is 0, so a read just past the
            // source would show up as a 0 that is never expected.
            std::vector<uint16_t> row;
            for (int32_t i = 0; i < sourceWidth; ++i)
                row.push_back(static_cast<uint16_t>(i + 1));
            const Image<uint16_t> source(sourceWidth, 1, row);
            Image<uint16_t> destination(width, 1);
            SpanBlit(Request(source, destination));
            const std::vector<uint16_t> out = destination.Rows();
            // Because k is below the width, k * sourceWidth / width stays below sourceWidth. From
            // 9 to 23 pixels, the last k gives 22 * 9 / 23 = 8, the last source pixel, with value
            // 9.
            for (int32_t k = 0; k < width; ++k)
                ASSERT_EQ(out[k], k * sourceWidth / width + 1) << sourceWidth << " to " << width;
        }
}

// The ramp of red 200, green 100, blue 50 in the format, opaque unless faded.
ColourRamp Ramp(const ChannelMasks& masks, const uint8_t alpha = 255)
{
    return ColourRamp(ColourEntry{alpha, 200, 100, 50}, masks);
}

// The fields are the bit count, then the alpha, red, green and blue masks. R5G6B5 below has no
// alpha mask, so its ramps keep no alpha.
const ChannelMasks A8R8G8B8{32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF};
const ChannelMasks R5G6B5{16, 0, 0xF800, 0x07E0, 0x001F};

TEST(SpriteBlittersTest, APaletteBlitWithoutTheKeyWritesEachIndexsRampLevel)
{
    const ColourRamp ramp = Ramp(A8R8G8B8);
    const Image<uint8_t> source(3, 1, {0, 128, 255});
    // The destination is twice as wide, so each index fills two pixels. Index 0 has to overwrite
    // this filling as well, since nothing is keyed.
    Image<uint32_t> destination(6, 1, std::vector<uint32_t>(6, 0x12345678));
    PaletteBlit(Request(source, destination), ramp);
    // The colour is the same at every level; only the alpha byte follows the index, so index 128
    // gives 128 << 24 | colour.
    const uint32_t colour = 200u << 16 | 100u << 8 | 50u;
    EXPECT_EQ(destination.Rows(), (std::vector<uint32_t>{colour, colour, 128u << 24 | colour, 128u << 24 | colour,
                                                          255u << 24 | colour, 255u << 24 | colour}));
}

TEST(SpriteBlittersTest, AKeyedPaletteBlitBlendsByTheIndexAndSkipsZero)
{
    // Index 255 over black: 255/256 of 200 is 199 (the example), and so on for each channel.
    const ColourRamp wide = Ramp(A8R8G8B8);
    const Image<uint8_t> source(3, 1, {0, 255, 64});
    // The first pixel has its alpha byte set to show that index 0 leaves the whole pixel alone;
    // the blended pixels end with an alpha byte of 0.
    Image<uint32_t> destination(3, 1, {0xFF00FF00, 0x00000000, 0x00FFFFFF});
    BlitRequest request = Request(source, destination);
    request.myKeyed = true;
    PaletteBlit(request, wide);
    // The weights add up to 255 but the shift divides by 256, so results come out slightly low.
    // For red at index 64 over white: (255 * 191 + 64 * 200) >> 8 = 61505 >> 8 = 240.
    const auto mix = [](const uint32_t under, const uint32_t over, const uint32_t a) {
        return (under * (255 - a) + a * over) >> 8;
    };
    EXPECT_EQ(destination.Rows(),
              (std::vector<uint32_t>{0xFF00FF00, 199u << 16 | 99u << 8 | 49u,
                                     mix(255, 200, 64) << 16 | mix(255, 100, 64) << 8 | mix(255, 50, 64)}));

    // The same in 16 bits, channel by channel in the format's own steps.
    const ColourRamp narrow = Ramp(R5G6B5);
    const Image<uint8_t> index(1, 1, {255});
    Image<uint16_t> black(1, 1, {0});
    BlitRequest sixteen = Request(index, black);
    sixteen.myKeyed = true;
    PaletteBlit(sixteen, narrow);
    // The channels are reduced to the format's steps before blending: red is 200 >> 3 = 25, then
    // 255 * 25 >> 8 = 24. Green also gives 24 and blue 5, so the pixel is 0xC305.
    const uint32_t red = (255 * (200 >> 3)) >> 8;
    const uint32_t green = (255 * (100 >> 2)) >> 8;
    const uint32_t blue = (255 * (50 >> 3)) >> 8;
    EXPECT_EQ(black.Rows()[0], red << 11 | green << 5 | blue);
}

TEST(SpriteBlittersTest, AFadedRampBlendsByTheIndexTimesItsAlpha)
{
    // Alpha 128 of 255: index 255 blends at 128, index 128 at 64.25 (64), index 1 at 0.502 (1).
    const ColourRamp faded = Ramp(A8R8G8B8, 128);
    const Image<uint8_t> source(3, 1, {255, 128, 1});
    // The white pixel lies under index 1, where the weight must round up to 1: red becomes (255 *
    // 254 + 200) >> 8 = 253. Truncating the weight to 0 would give 254.
    Image<uint32_t> destination(3, 1, {0x00000000, 0x00000000, 0x00FFFFFF});
    BlitRequest request = Request(source, destination);
    request.myKeyed = true;
    PaletteBlit(request, faded);
    const auto mix = [](const uint32_t under, const uint32_t over, const uint32_t a) {
        return (under * (255 - a) + a * over) >> 8;
    };
    const auto over = [&mix](const uint32_t under, const uint32_t a) {
        return mix(under, 200, a) << 16 | mix(under, 100, a) << 8 | mix(under, 50, a);
    };
    EXPECT_EQ(destination.Rows(), (std::vector<uint32_t>{over(0, 128), over(0, 64), over(255, 1)}));
    // A transparent entry leaves every pixel as it is.
    const ColourRamp clear = Ramp(A8R8G8B8, 0);
    Image<uint32_t> under(3, 1, {0x00102030, 0x00102030, 0x00102030});
    BlitRequest none = Request(source, under);
    // Index 255 is in this source too, so it is the entry's alpha of 0 that leaves the pixels
    // alone, not only the key.
    none.myKeyed = true;
    PaletteBlit(none, clear);
    EXPECT_EQ(under.Rows(), (std::vector<uint32_t>(3, 0x00102030)));
}

TEST(SpriteBlittersTest, RampsConvertChannelsIntoTheDestinationMasks)
{
    const ColourRamp red(ColourEntry{0, 0xFF, 0, 0}, R5G6B5);
    // 0xFF keeps its top five bits, 31, and 31 << 11 is 0xF800.
    EXPECT_EQ(red.myPixels[0], 0xF800u);
    const ColourRamp green(ColourEntry{0, 0, 0x80, 0}, R5G6B5);
    // 0x80 >> 2 is 32, and 32 << 5 is 0x0400. Level 7 serves as well as level 0 here, since
    // without an alpha mask the level does not change the pixel.
    EXPECT_EQ(green.myPixels[7], 0x0400u);
}

} // namespace
