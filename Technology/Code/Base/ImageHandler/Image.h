// An image in memory: its pixel format, size, pixels (top row first) and optional palette.
#pragma once
#include "Technology/Code/Base/ImageHandler/PixelFormat.h"

#include <cstdint>
#include <string>
#include <vector>

// Load flags: how a reader lays out the pixels it hands back.
namespace LoadFlags {
constexpr uint32_t RED_LOW = 1; // red in the lowest bits (order flag RED_LOW)
constexpr uint32_t ALPHA_HIGH = 2; // alpha in the highest bits (order flag ALPHA_HIGH)
constexpr uint32_t ADD_ALPHA = 8; // an opaque alpha channel for images without one
// What textures ask for: 4-byte pixels B, G, R, A.
constexpr uint32_t TEXTURE = ALPHA_HIGH | ADD_ALPHA;
} // namespace LoadFlags

struct Image {
    static constexpr uint32_t PALETTE_ENTRIES = 256;
    static constexpr uint32_t PALETTE_ENTRY_BYTES = 4;
    // No reader makes an image with more pixel bytes than this, whatever its file claims: the
    // largest texture the game loads, 4096 x 4096 at 4 bytes.
    static constexpr uint64_t MAX_PIXEL_BYTES = uint64_t { 64 } * 1024 * 1024;

    PixelFormat myFormat;
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    // myWidth × myHeight × bytes per pixel, rows without padding.
    std::vector<uint8_t> myPixels;
    // Empty, or PALETTE_ENTRIES entries of red, green, blue and a fourth byte.
    std::vector<uint8_t> myPalette;

    size_t GetPitch() const { return size_t { myWidth } * myFormat.myBytesPerPixel; }
    bool HasPalette() const { return !myPalette.empty(); }
};

// Throws Exception "%s: Image too large." with the path when an image of that format and size
// would pass Image::MAX_PIXEL_BYTES.
void CheckPixelSize(const PixelFormat& format, uint32_t width, uint32_t height, const std::string& path);
// Gives the image the format and size and zero-filled pixels, after CheckPixelSize.
void AllocatePixels(Image& image, const PixelFormat& format, uint32_t width, uint32_t height, const std::string& path);
