// The texture format tables, image fitting, the display-layout repacking and palette hand-over.
#include "Technology/Code/Vandrel/Utility/TextureFormats.h"

#include "Technology/Code/Base/ImageHandler/ImageHandler.h"
#include "Technology/Code/Base/ImageHandler/ImageScale.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/Display.h"

#include <bit>
#include <cstring>

namespace Utility {

using namespace Vandrel;

namespace {

// The largest side IsTextureSide accepts; it is separate from the limits the display reports.
constexpr uint32_t MAX_TEXTURE_SIDE = 8192;
// Cleared from a repacked 16-bit format's order flags.
constexpr uint32_t ORDER_FLAG_REPACKED = 8;

// The shift that moves a channel whose top bit is sourceTop onto mask; negative shifts left.
int32_t ShiftFor(const int32_t sourceTop, const uint32_t mask)
{
    // The mask must not be zero, as it has no top bit to find. For red, whose top bit is 23, and
    // mask 0xF800, whose top bit is 15, the shift is 8.
    return sourceTop - (31 - std::countl_zero(mask));
}

uint32_t Move(const uint32_t pixel, const int32_t shift, const uint32_t mask)
{
    // An absent channel contributes no bits, which also makes its placeholder shift of 0 harmless.
    if (mask == 0)
        return 0;
    // Shifting by a negative count is undefined in C++, so the sign selects the direction. The
    // mask then removes neighbouring channels and the low bits that do not fit.
    const uint32_t moved = shift >= 0 ? pixel >> shift : pixel << -shift;
    return moved & mask;
}

// Works out the four shifts once, so that repacking a pixel costs only shifts and masks. Source
// pixels are taken as alpha, red, green and blue from the top byte down. For masks 0xF800, 0x07E0
// and 0x001F the colour shifts are 8, 5 and 3, and 0xFFFF8000 becomes 0xFC00.
struct Repacker {
    explicit Repacker(const ChannelMasks& layout)
        : myLayout(layout)
        , myAlpha(layout.myAlphaMask ? ShiftFor(31, layout.myAlphaMask) : 0)
        , myRed(layout.myRedMask ? ShiftFor(23, layout.myRedMask) : 0)
        , myGreen(layout.myGreenMask ? ShiftFor(15, layout.myGreenMask) : 0)
        , myBlue(layout.myBlueMask ? ShiftFor(7, layout.myBlueMask) : 0)
    {
    }
    uint32_t operator()(const uint32_t pixel) const
    {
        return Move(pixel, myAlpha, myLayout.myAlphaMask) | Move(pixel, myRed, myLayout.myRedMask)
            | Move(pixel, myGreen, myLayout.myGreenMask) | Move(pixel, myBlue, myLayout.myBlueMask);
    }

    ChannelMasks myLayout;
    int32_t myAlpha;
    int32_t myRed;
    int32_t myGreen;
    int32_t myBlue;
};

} // namespace

PixelFormat Argb8888()
{
    return MakePixelFormat(4, PixelFormat::ALPHA_HIGH, 8, 8, 8, 8);
}

PixelFormat Argb4444()
{
    return MakePixelFormat(2, PixelFormat::ALPHA_HIGH, 4, 4, 4, 4);
}

// Leaves format untouched when it returns false.
bool PixelFormatForCode(const int32_t code, PixelFormat& format)
{
    switch (code) {
    case PIXEL_A8R8G8B8:
        format = Argb8888();
        return true;
    case PIXEL_X8R8G8B8:
        format = MakePixelFormat(4, 0, 8, 8, 8, 0);
        return true;
    case PIXEL_R5G6B5:
        format = MakePixelFormat(2, 0, 5, 6, 5, 0);
        return true;
    // Both codes give a format with one alpha bit, so CodeForPixelFormat turns an X1R5G5B5 format
    // back into A1R5G5B5. The 4444 pair below behaves the same way.
    case PIXEL_A1R5G5B5:
    case PIXEL_X1R5G5B5:
        format = MakePixelFormat(2, PixelFormat::ALPHA_HIGH, 5, 5, 5, 1);
        return true;
    case PIXEL_A4R4G4B4:
    case PIXEL_X4R4G4B4:
        format = Argb4444();
        return true;
    case PIXEL_P8:
        format = MakePixelFormat(1, PixelFormat::PALETTE, 8, 0, 0, 0);
        return true;
    default:
        return false;
    }
}

namespace {

// Without alpha bits the green width alone decides: 6 gives R5G6B5, 5 gives X1R5G5B5 and 4 gives
// X4R4G4B4. With alpha bits, the alpha must also be the high channel.
int32_t CodeFor16Bits(const PixelFormat& format)
{
    const bool alphaHigh = (format.myOrderFlags & PixelFormat::ALPHA_HIGH) != 0;
    if (format.myAlphaBits == 0) {
        if (format.myGreenBits == 6)
            return PIXEL_R5G6B5;
        if (format.myGreenBits == 4)
            return PIXEL_X4R4G4B4;
        if (format.myGreenBits == 5)
            return PIXEL_X1R5G5B5;
    }
    if (format.myAlphaBits == 1 && alphaHigh)
        return PIXEL_A1R5G5B5;
    if (format.myAlphaBits == 4 && alphaHigh)
        return PIXEL_A4R4G4B4;
    return PIXEL_OTHER;
}

} // namespace

// Sets code even on failure, to PIXEL_OTHER. Formats with red in the low position are refused
// before their size is looked at, and sizes other than 1, 2 and 4 bytes per pixel find no code.
bool CodeForPixelFormat(const PixelFormat& format, int32_t& code)
{
    code = PIXEL_OTHER;
    if (format.myOrderFlags & PixelFormat::RED_LOW)
        return false;
    if (format.myBytesPerPixel == 4) {
        // Four-byte pixels without eight high alpha bits are still accepted, as the format that
        // ignores alpha.
        const bool alpha = format.myAlphaBits == 8 && (format.myOrderFlags & PixelFormat::ALPHA_HIGH);
        code = alpha ? PIXEL_A8R8G8B8 : PIXEL_X8R8G8B8;
    } else if (format.myBytesPerPixel == 2) {
        code = CodeFor16Bits(format);
    } else if (format.myBytesPerPixel == 1) {
        code = PIXEL_P8;
    }
    return code != PIXEL_OTHER;
}

uint32_t TextureLimit(const int32_t side)
{
    // Zero and negative sides count as no limit; casting a negative one directly would give an
    // arbitrary large number.
    return side > 0 ? static_cast<uint32_t>(side) : NO_SIZE_LIMIT;
}

bool IsTextureSide(const uint32_t side)
{
    // Powers of two from 1 to 8192: 256 passes, while 0, 300 and 16384 do not.
    return side >= 1 && side <= MAX_TEXTURE_SIDE && std::has_single_bit(side);
}

void ConvertImage(ImageHandler& handler, Image& image, const PixelFormat& format, const uint32_t width,
    const uint32_t height)
{
    // Carries the wanted format into the conversion; no other member is set.
    Image target;
    target.myFormat = format;
    if (!handler.Convert(image, target, static_cast<int32_t>(width), static_cast<int32_t>(height)))
        THROW_EXCEPTION("Unable to convert texture format.");
    // A palette left on an image that is no longer palettised would make DevicePaletteOf return
    // entries for it.
    if (!(format.myOrderFlags & PixelFormat::PALETTE))
        image.myPalette.clear();
}

// Each side is limited on its own, so the proportions can change: 1024 by 256 with limits of 512
// becomes 512 by 256. An image within both limits keeps its format as well as its size unless
// convertAnyway is set.
void FitImage(ImageHandler& handler, Image& image, const PixelFormat& format, const uint32_t maxWidth,
    const uint32_t maxHeight, const bool convertAnyway)
{
    if (image.myWidth > maxWidth)
        ConvertImage(handler, image, format, maxWidth, image.myHeight > maxHeight ? maxHeight : image.myHeight);
    else if (image.myHeight > maxHeight)
        ConvertImage(handler, image, format, image.myWidth, maxHeight);
    else if (convertAnyway)
        ConvertImage(handler, image, format, image.myWidth, image.myHeight);
}

int32_t FitToDisplay(Display& display, ImageHandler& handler, Image& image)
{
    // Without support for 8-bit channels the image must become 4444 even when it fits, so the same
    // flag also forces the conversion. On the other path a fitting image is not converted, so the
    // returned code describes it only if it arrived as ARGB 8888.
    const bool fallback = !display.IsTextureFormatSupported(PIXEL_A8R8G8B8);
    FitImage(handler, image, fallback ? Argb4444() : Argb8888(), TextureLimit(display.GetMaxTextureWidth()),
        TextureLimit(display.GetMaxTextureHeight()), fallback);
    return fallback ? PIXEL_A4R4G4B4 : PIXEL_A8R8G8B8;
}

// Repacks four-byte pixels to the display's channel masks. Images of another pixel size, and
// layouts that are neither 32 nor 16 bits, are left unchanged.
void ConvertToDisplayLayout(const ChannelMasks& layout, Image& image)
{
    if (image.myFormat.myBytesPerPixel != 4)
        return;
    const Repacker repack(layout);
    // Widened before multiplying, so that large dimensions do not overflow 32 bits.
    const size_t count = size_t { image.myWidth } * image.myHeight;
    if (layout.myBitsPerPixel == 32) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t pixel = 0;
            // Copying through memcpy avoids alignment and aliasing trouble with the byte buffer.
            // Source and result have the same size, so the pixels can be replaced in place.
            std::memcpy(&pixel, &image.myPixels[i * 4], 4);
            pixel = repack(pixel);
            std::memcpy(&image.myPixels[i * 4], &pixel, 4);
        }
        image.myFormat.myRedBits = image.myFormat.myGreenBits = image.myFormat.myBlueBits = 8;
        image.myFormat.myAlphaBits = 0;
    } else if (layout.myBitsPerPixel == 16) {
        // Two-byte results go into a new buffer, which replaces the old one once the loop no
        // longer reads from it.
        std::vector<uint8_t> packed(count * 2);
        for (size_t i = 0; i < count; ++i) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, &image.myPixels[i * 4], 4);
            const auto value = static_cast<uint16_t>(repack(pixel));
            std::memcpy(&packed[i * 2], &value, 2);
        }
        image.myPixels = std::move(packed);
        image.myFormat.Set(2, image.myFormat.myOrderFlags & ~ORDER_FLAG_REPACKED, 5, 6, 5, 0);
    }
}

std::vector<ColourEntry> DevicePaletteOf(const Image& image)
{
    std::vector<ColourEntry> entries;
    // A missing or short palette yields an empty list, which callers can take as having no
    // palette. The loop below relies on PALETTE_SIZE not exceeding Image::PALETTE_ENTRIES.
    if (image.myPalette.size() < size_t { Image::PALETTE_ENTRIES } * Image::PALETTE_ENTRY_BYTES)
        return entries;
    entries.resize(PALETTE_SIZE);
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint8_t* const source = &image.myPalette[i * Image::PALETTE_ENTRY_BYTES];
        // The fourth source byte moves to the front: bytes 10, 20, 30, 255 become the entry 255,
        // 10, 20, 30.
        entries[i] = ColourEntry { source[3], source[0], source[1], source[2] };
    }
    return entries;
}

TextureDesc DescriptionOf(const Image& image, const int32_t code, const int32_t mipLevels)
{
    TextureDesc desc;
    desc.myWidth = image.myWidth;
    desc.myHeight = image.myHeight;
    desc.myFormat = code;
    desc.myMipLevelCount = mipLevels;
    desc.myFlags = 0;
    // Points into the image's own buffer, so the image must outlive the description and its pixels
    // must not be resized or replaced meanwhile.
    desc.myPixels = image.myPixels.data();
    return desc;
}

} // namespace Utility
