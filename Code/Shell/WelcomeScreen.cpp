// The welcome image's pixel conversion and the version texts.
#include "Code/Shell/WelcomeScreen.h"

#include <bit>
#include <memory>
#include "Code/Preferences/PreferenceLoader.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/File.h"
#include "Technology/Code/DisplayDevices/Device/HighestSetBit.h"
#include "Technology/Code/Vandrel/Display.h"

namespace {

// The image's ARGB word puts each channel's top bit at bit 7 + 8 x its byte.
uint32_t PlaceChannel(const uint32_t argb, const uint32_t mask, const int32_t topBit)
{
    // A format without this channel, such as one with no alpha, has no top bit to align to and
    // gets no bits.
    if (mask == 0)
        return 0;
    // Lines up the channel's top bit with the mask's. Red has its top bit at 23, so for the mask
    // 0xF800, top bit 15, the word moves right by 8. A mask that lies higher than the channel
    // gives a negative shift, and the word moves left.
    const int32_t shift = topBit - HighestSetBit(mask);
    const uint32_t moved = shift >= 0 ? argb >> shift : argb << -shift;
    // The mask removes the neighbouring channels and the low bits that do not fit, so values are
    // cut off and not rounded: 8-bit red 0x07 becomes 0 in five bits.
    return moved & mask;
}

// Lines count from 0, and index must not be negative. Earlier lines are read and dropped; a file
// with too few lines gives an empty string.
std::string LineOf(const std::string& path, const int index)
{
    Os::File file(path, Platform::Win32::GENERIC_READ, Platform::Win32::OPEN_EXISTING);
    const char* line = nullptr;
    for (int i = 0; i <= index; ++i) {
        line = ReadPreferenceLine(file);
        if (line == nullptr)
            return std::string();
    }
    return line;
}

} // namespace

uint32_t ConvertPixel(const uint32_t argb, const Vandrel::ChannelMasks& format)
{
    // Opaque red 0xFFFF0000 with the masks 0xF800, 0x07E0 and 0x001F and no alpha becomes 0xF800.
    return PlaceChannel(argb, format.myAlphaMask, 31) | PlaceChannel(argb, format.myRedMask, 23) |
           PlaceChannel(argb, format.myGreenMask, 15) | PlaceChannel(argb, format.myBlueMask, 7);
}

void ConvertToDisplayFormat(Image& image, const Vandrel::ChannelMasks& format)
{
    // Other layouts are left untouched without an error, and the caller goes on with the image as
    // loaded.
    if (image.myFormat.myBytesPerPixel != 4 || (format.myBitsPerPixel != 32 && format.myBitsPerPixel != 16))
        return;
    const size_t count = size_t{image.myWidth} * image.myHeight;
    if (image.myPixels.size() < count * 4)
        return;
    // Builds the word lowest byte first, whatever the machine's byte order: the bytes 10 20 30 FF
    // (hex) give 0xFF302010, with blue lowest and alpha highest.
    const auto pixelAt = [&image](const size_t i) {
        const uint8_t* const p = &image.myPixels[i * 4];
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    };
    const uint32_t alphaBits = format.myAlphaMask ? static_cast<uint32_t>(std::popcount(format.myAlphaMask)) : 0;
    // Pixels keep their size here, so each one can be overwritten in place once it has been read.
    if (format.myBitsPerPixel == 32) {
        for (size_t i = 0; i < count; ++i) {
            const uint32_t pixel = ConvertPixel(pixelAt(i), format);
            for (int b = 0; b < 4; ++b)
                image.myPixels[i * 4 + b] = static_cast<uint8_t>(pixel >> (8 * b));
        }
        image.myFormat.Set(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, alphaBits);
        return;
    }
    std::vector<uint8_t> converted(count * 2);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t pixel = ConvertPixel(pixelAt(i), format);
        // The low byte is stored first, so 0xF800 becomes 00 F8.
        converted[i * 2] = static_cast<uint8_t>(pixel);
        converted[i * 2 + 1] = static_cast<uint8_t>(pixel >> 8);
    }
    // Replaced only after the loop, because pixelAt reads the source pixels through the image.
    image.myPixels = std::move(converted);
    image.myFormat.Set(2, PixelFormat::ALPHA_HIGH, 5, 6, 5, 0);
}

void ShowWelcomeImage(Vandrel::Display& display)
{
    std::unique_ptr<Image> image;
    // A failed load and a load that yields no image both end in the exception, so the code below
    // can dereference the image.
    if (!ImageHandler::Global().Load(WELCOME_IMAGE, image, LoadFlags::TEXTURE) || !image)
        THROW_EXCEPTION("Could not load the image '%s'.", WELCOME_IMAGE);
    Vandrel::ChannelMasks format;
    display.GetPixelFormat(format);
    // Has to precede the display call, which is handed the pixels already in the display's own
    // layout.
    ConvertToDisplayFormat(*image, format);
    display.ShowImageCentred(*image, WELCOME_IMAGE);
}

std::string ReadVersionLine() { return LineOf(VERSION_NUMBER_FILE, 0); }

// Index 1 is the second line; the first is skipped.
std::string ReadBuildNotesLine() { return LineOf(BUILD_NOTES_FILE, 1); }

void QueueVersionTexts(Vandrel::Display& display, const uint32_t width, const uint32_t height)
{
    const double cx = width * 0.5;
    const double cy = height * 0.5;
    const std::string version = ReadVersionLine();
    const std::string notes = ReadBuildNotesLine();
    // The offsets from the centre are fixed and do not follow the text's length. The cast drops
    // half pixels: a width of 1025 gives 432.5, drawn at 432. If the version line is missing, the
    // label still shows alone.
    display.QueueText(static_cast<float>(static_cast<int32_t>(cx - 80)), static_cast<float>(static_cast<int32_t>(cy)),
                      "Version " + version);
    display.QueueText(static_cast<float>(static_cast<int32_t>(cx - 60)),
                      static_cast<float>(static_cast<int32_t>(cy + 30)), notes);
}
