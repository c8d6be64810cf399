// The JPEG layer: parameters, the decoder's reduced sizes, colour modes and bad data.
#include "Platform/Jpeg/JpegDecoder.h"
#include "tests/Support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace J = Platform::Jpeg;

namespace {

// Decodes a small picture at several scales and colour modes, and checks that wrong sizes, wrong
// call orders and bad data are refused with an error. The input is attached and initialised first,
// then the parameters are read, which makes the output size known. The caller then supplies a
// buffer of just that size and reads the image. One Properties object serves one image, so the
// loops make a new one for each case.
std::vector<uint8_t> Fixture(const char* name)
{
    const std::string bytes = Support::ReadAll(std::string(SORVANTO_TEST_DATA) + "/images/" + name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Properties keeps a bare pointer to the input, so the vector has to outlive every read. A failed
// assertion here leaves only this helper, and the calling test goes on.
void Start(J::Properties& properties, const std::vector<uint8_t>& input)
{
    properties.myInput = input.data();
    properties.myInputSize = static_cast<uint32_t>(input.size());
    ASSERT_TRUE(J::Initialise(properties));
}

// JPEG is lossy, so each byte may be off by up to 6. Only as many bytes as expected has are
// compared, and the caller must supply at least that many.
bool Near(const uint8_t* bytes, const std::vector<int>& expected)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::abs(int { bytes[i] } - expected[i]) > 6)
            return false;
    }
    return true;
}

} // namespace

TEST(JpegDecoder, DecodesAtEachScaleWithTheDecodersSizes)
{
    // odd.jpg: 17 × 9 of (90, 160, 220). Each side is divided and rounded up.
    const std::vector<uint8_t> input = Fixture("odd.jpg");
    struct Case {
        J::ReadMode mode;
        uint32_t width, height;
    } const cases[] = {
        { J::ReadMode::WHOLE, 17, 9 },
        { J::ReadMode::HALF, 9, 5 },
        { J::ReadMode::QUARTER, 5, 3 },
        { J::ReadMode::EIGHTH, 3, 2 },
    };
    // Rounding up matters at every reduced scale: at an eighth, 17 / 8 = 2.125 becomes 3 and 9 / 8
    // = 1.125 becomes 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode));
        J::Properties properties;
        Start(properties, input);
        ASSERT_TRUE(J::Read(properties, J::ReadMode::PARAMETERS));
        EXPECT_EQ(properties.myJpegWidth, 17u);
        EXPECT_EQ(properties.myJpegHeight, 9u);
        uint32_t width = 0, height = 0;
        // Works only once the parameters are read, since the size derives from the picture's own
        // width and height.
        ASSERT_TRUE(J::OutputSize(properties, c.mode, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // One padding byte a row, which the decoder leaves alone.
        std::vector<uint8_t> out((width * 3 + 1) * height, 0xEE);
        properties.myOutput = out.data();
        properties.myOutputWidth = width;
        properties.myOutputHeight = height;
        properties.myOutputPadding = 1;
        ASSERT_TRUE(J::Read(properties, c.mode));
        for (uint32_t y = 0; y < height; ++y) {
            // A row takes width * 3 bytes and the padding byte, so 17 pixels step by 52 bytes.
            const uint8_t* const row = out.data() + y * (width * 3 + 1);
            for (uint32_t x = 0; x < width; ++x)
                EXPECT_TRUE(Near(row + 3 * x, { 220, 160, 90 })) << x << "," << y;
            EXPECT_EQ(row[width * 3], 0xEE);
        }
        // The image has been consumed by the first read, so the same object refuses another.
        EXPECT_FALSE(J::Read(properties, c.mode)) << "a second image read";
    }
}

TEST(JpegDecoder, ColourModesWriteTheirByteOrders)
{
    const std::vector<uint8_t> input = Fixture("odd.jpg");
    struct Case {
        J::ColourMode mode;
        uint32_t channels;
        std::vector<int> pixel;
    } const cases[] = {
        { J::ColourMode::RGB, 3, { 220, 160, 90 } },
        { J::ColourMode::BGR, 3, { 90, 160, 220 } },
        { J::ColourMode::RGBA, 4, { 90, 160, 220, 255 } },
    };
    // The picture has red 90 and blue 220. RGB therefore writes blue first, while BGR and RGBA
    // write red first, and RGBA adds an opaque alpha of 255.
    for (const Case& c : cases) {
        J::Properties properties;
        Start(properties, input);
        ASSERT_TRUE(J::Read(properties, J::ReadMode::PARAMETERS));
        // Holds 3 × 2 pixels, the size of the picture at an eighth. Only the first pixel is
        // compared afterwards.
        std::vector<uint8_t> out(3 * 2 * c.channels);
        properties.myOutput = out.data();
        properties.myOutputWidth = 3;
        properties.myOutputHeight = 2;
        properties.myChannels = c.channels;
        properties.myColourMode = c.mode;
        ASSERT_TRUE(J::Read(properties, J::ReadMode::EIGHTH));
        EXPECT_TRUE(Near(out.data(), c.pixel)) << static_cast<int>(c.mode);
    }
}

TEST(JpegDecoder, RefusesMismatchedOutputAndBadDataWithoutExiting)
{
    const std::vector<uint8_t> input = Fixture("odd.jpg");
    {
        // Sized as a plain division would size it: one column short.
        J::Properties properties;
        Start(properties, input);
        ASSERT_TRUE(J::Read(properties, J::ReadMode::PARAMETERS));
        std::vector<uint8_t> out(8 * 4 * 3);
        properties.myOutput = out.data();
        properties.myOutputWidth = 8;
        properties.myOutputHeight = 4;
        EXPECT_FALSE(J::Read(properties, J::ReadMode::HALF));
        // The size is now right, which leaves the channel count as the only mismatch. The buffer
        // still has 96 bytes, so the refusal must come before any row is written.
        properties.myOutputWidth = 9;
        properties.myOutputHeight = 5;
        properties.myChannels = 4; // RGB writes 3
        EXPECT_FALSE(J::Read(properties, J::ReadMode::HALF));
    }
    {
        J::Properties properties;
        uint32_t width = 0, height = 0;
        EXPECT_FALSE(J::OutputSize(properties, J::ReadMode::WHOLE, width, height)) << "before Initialise";
        Start(properties, input);
        EXPECT_FALSE(J::OutputSize(properties, J::ReadMode::WHOLE, width, height)) << "before the parameters";
    }
    // libjpeg's own handler would end the process on these.
    const std::vector<uint8_t> garbage = { 0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02, 0x12, 0x34 };
    J::Properties properties;
    // Initialising succeeds even on this data. The fault comes to light in the first read, which
    // returns false and leaves a message.
    Start(properties, garbage);
    EXPECT_FALSE(J::Read(properties, J::ReadMode::PARAMETERS));
    EXPECT_FALSE(properties.myError.empty());
    // With no input attached, initialising fails, and a later read on the same object fails as
    // well instead of crashing.
    J::Properties empty;
    EXPECT_FALSE(J::Initialise(empty));
    EXPECT_FALSE(empty.myError.empty());
    EXPECT_FALSE(J::Read(empty, J::ReadMode::PARAMETERS));
}
