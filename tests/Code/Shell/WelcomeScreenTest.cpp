// The welcome image's pixels moved onto the display's channel masks.
#include <gtest/gtest.h>
#include "Code/Shell/WelcomeScreen.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"

namespace {

// Checks how 32-bit ARGB pixels are moved onto a display's channel masks, first one value at a
// time with ConvertPixel, then through ConvertToDisplayFormat on a one-pixel image, where byte
// order and pixel size count too. Each format gives its depth, then the alpha, red, green and blue
// masks.
const Vandrel::ChannelMasks R5G6B5{16, 0, 0xF800, 0x07E0, 0x001F};
const Vandrel::ChannelMasks X8R8G8B8{32, 0, 0x00FF0000, 0x0000FF00, 0x000000FF};
const Vandrel::ChannelMasks A8R8G8B8{32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
const Vandrel::ChannelMasks A1R5G5B5{16, 0x8000, 0x7C00, 0x03E0, 0x001F};

TEST(WelcomeScreen, PixelsTakeTheFormatsChannels)
{
    // In the last case alpha 0x80 keeps its top bit as 0x8000 and red 0xFF becomes 31 << 10 =
    // 0x7C00, together 0xFC00.
    const struct {
        uint32_t myArgb;
        const Vandrel::ChannelMasks& myFormat;
        uint32_t myExpected;
    } cases[] = {
        // 0x12 >> 3 = 2, 0x34 >> 2 = 13, 0x56 >> 3 = 10: (2 << 11) | (13 << 5) | 10.
        {0xFF123456, R5G6B5, 0x11AA},
        {0xFFFFFFFF, R5G6B5, 0xFFFF},
        {0x00000000, R5G6B5, 0x0000},
        // Alpha only where the format has it.
        {0x80123456, X8R8G8B8, 0x00123456},
        {0x80123456, A8R8G8B8, 0x80123456},
        {0x80FF0000, A1R5G5B5, 0xFC00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertPixel(c.myArgb, c.myFormat), c.myExpected) << std::hex << c.myArgb;
}

Image OnePixel(const uint32_t argb)
{
    Image image;
    image.myFormat = MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
    image.myWidth = 1;
    image.myHeight = 1;
    // Lowest byte first, so 0xFF123456 is stored as 56 34 12 FF.
    image.myPixels = {static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb >> 16),
                      static_cast<uint8_t>(argb >> 24)};
    return image;
}

TEST(WelcomeScreen, SixteenBitFormatsGetNewPixelsAndOtherDepthsNone)
{
    Image image = OnePixel(0xFF123456);
    ConvertToDisplayFormat(image, R5G6B5);
    EXPECT_EQ(image.myFormat.myBytesPerPixel, 2u);
    // The converted value 0x11AA, again low byte first.
    EXPECT_EQ(image.myPixels, (std::vector<uint8_t>{0xAA, 0x11}));

    Image wide = OnePixel(0x80123456);
    ConvertToDisplayFormat(wide, X8R8G8B8);
    EXPECT_EQ(wide.myFormat.myBytesPerPixel, 4u);
    // The pixel stays four bytes long, but its alpha 0x80 becomes 0 because the format has no
    // alpha mask.
    EXPECT_EQ(wide.myPixels, (std::vector<uint8_t>{0x56, 0x34, 0x12, 0x00}));

    Image kept = OnePixel(0xFF123456);
    // A depth of 24 is not converted: the bytes stay as they were, alpha included.
    ConvertToDisplayFormat(kept, Vandrel::ChannelMasks{24, 0, 0xFF0000, 0xFF00, 0xFF});
    EXPECT_EQ(kept.myPixels, (std::vector<uint8_t>{0x56, 0x34, 0x12, 0xFF}));
}

} // namespace
