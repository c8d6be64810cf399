// Loading, storing and reducing the float image.
#include "Technology/Code/DisplayDevices/Common/FloatImage.h"
#include <algorithm>
#include <cstring>
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"

namespace Vandrel {

namespace {

// Unpacks texture pixels to four floats, halves the image level by level and packs the current
// level back into the loaded format. A successful Load must come first, since it sets the size,
// format and pixels the other steps use. The levels share one array with the row length of level
// 0, so Downsample overwrites the level before it, and Store must run first if that level is
// wanted. Channels are not scaled to a common range, so Unpack and Pack must agree on each
// format's bits.
enum { RED, GREEN, BLUE, ALPHA };

uint32_t ReadPixel(const uint8_t* at, const uint32_t size)
{
    // Copied with memcpy because the address need not be aligned. A size other than 4 reads two
    // bytes, so callers must rule out one-byte formats.
    if (size == 4) {
        uint32_t value;
        std::memcpy(&value, at, 4);
        return value;
    }
    uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
}

void WritePixel(uint8_t* at, const uint32_t size, const uint32_t value)
{
    if (size == 4) {
        std::memcpy(at, &value, 4);
        return;
    }
    const uint16_t half = static_cast<uint16_t>(value);
    std::memcpy(at, &half, 2);
}

std::array<float, 4> Unpack(const uint32_t p, const int32_t format)
{
    const auto f = [](const uint32_t v) { return static_cast<float>(v); };
    switch (format) {
    case PIXEL_A8R8G8B8:
    case PIXEL_X8R8G8B8:
        // 0x80FF4020 gives red 255, green 64, blue 32 and alpha 128.
        return {f(p >> 16 & 0xFF), f(p >> 8 & 0xFF), f(p & 0xFF), f(p >> 24 & 0xFF)};
    case PIXEL_R5G6B5:
        return {f(p >> 11 & 0x1F), f(p >> 5 & 0x3F), f(p & 0x1F), 0.0f};
    case PIXEL_A1R5G5B5:
    case PIXEL_X1R5G5B5:
        // The top bit is kept for X1R5G5B5 as well, so it survives a Load and Store without
        // reduction.
        return {f(p >> 10 & 0x1F), f(p >> 5 & 0x1F), f(p & 0x1F), f(p >> 15 & 1)};
    default: // A4R4G4B4, X4R4G4B4
        return {f(p >> 8 & 0xF), f(p >> 4 & 0xF), f(p & 0xF), f(p >> 12 & 0xF)};
    }
}

uint32_t Pack(const std::array<float, 4>& c, const int32_t format)
{
    // The cast drops the fraction: a one-bit alpha averaged from 1, 1, 1 and 0 is 0.75 and is
    // stored as 0. The float itself keeps the fraction for the next level.
    const auto u = [&c](const int channel) { return static_cast<uint32_t>(c[channel]); };
    switch (format) {
    case PIXEL_A8R8G8B8:
    case PIXEL_X8R8G8B8:
        return u(ALPHA) << 24 | (u(RED) & 0xFF) << 16 | (u(GREEN) & 0xFF) << 8 | (u(BLUE) & 0xFF);
    case PIXEL_R5G6B5:
        // The top channel needs no mask, since WritePixel cuts the value to 16 bits.
        return u(RED) << 11 | (u(GREEN) & 0x3F) << 5 | (u(BLUE) & 0x1F);
    case PIXEL_A1R5G5B5:
    case PIXEL_X1R5G5B5:
        return u(ALPHA) << 15 | (u(RED) & 0x1F) << 10 | (u(GREEN) & 0x1F) << 5 | (u(BLUE) & 0x1F);
    default:
        return u(ALPHA) << 12 | (u(RED) & 0xF) << 8 | (u(GREEN) & 0xF) << 4 | (u(BLUE) & 0xF);
    }
}

} // namespace

uint32_t FloatImage::BytesPerPixel(const int32_t format)
{
    switch (format) {
    case PIXEL_A8R8G8B8:
    case PIXEL_X8R8G8B8:
        return 4;
    case PIXEL_R5G6B5:
    case PIXEL_A1R5G5B5:
    case PIXEL_X1R5G5B5:
    case PIXEL_A4R4G4B4:
    case PIXEL_X4R4G4B4:
        return 2;
    case PIXEL_P8:
        return 1;
    default:
        return 0;
    }
}

bool FloatImage::Load(const void* const pixels, const uint32_t width, const uint32_t height, const int32_t format)
{
    // Emptied before the checks, so a refused Load leaves no old pixels and Downsample then does
    // nothing.
    myPixels.clear();
    myWidth = myHeight = myLevel = 0;
    const uint32_t size = BytesPerPixel(format);
    // A size below 2 turns away P8 (1) as well as compressed and unknown formats (0).
    if (!pixels || width == 0 || height == 0 || size < 2)
        return false;
    myWidth = width;
    myHeight = height;
    myFormat = format;
    // Widened before multiplying, so the product is not cut to 32 bits where size_t is larger.
    const size_t count = static_cast<size_t>(width) * height;
    myPixels.resize(count);
    const auto* const bytes = static_cast<const uint8_t*>(pixels);
    for (size_t i = 0; i < count; ++i)
        myPixels[i] = Unpack(ReadPixel(bytes + i * size, size), format);
    return true;
}

void FloatImage::Store(void* const destination, const int32_t pitch) const
{
    const uint32_t size = BytesPerPixel(myFormat);
    auto* const rows = static_cast<uint8_t*>(destination);
    // The row offset is signed, so a negative pitch steps back through memory; bytes between the
    // end of a row and the next are left untouched.
    for (uint32_t y = 0; y < GetLevelHeight(); ++y)
        for (uint32_t x = 0; x < GetLevelWidth(); ++x)
            WritePixel(rows + static_cast<ptrdiff_t>(y) * pitch + static_cast<size_t>(x) * size, size,
                       Pack(GetPixel(x, y), myFormat));
}

void FloatImage::Downsample()
{
    if (myPixels.empty())
        return;
    // Both limits belong to the level being read, so they must be taken before myLevel goes up;
    // the loops below then run over the new, smaller size.
    const uint32_t lastX = GetLevelWidth() - 1;
    const uint32_t lastY = GetLevelHeight() - 1;
    ++myLevel;
    // In place: a block lies at or after the pixel it makes, in row order, so no block is
    // overwritten before it is read.
    for (uint32_t y = 0; y < GetLevelHeight(); ++y)
        for (uint32_t x = 0; x < GetLevelWidth(); ++x) {
            // In a level one pixel wide both columns are 0, so that column counts twice. A width
            // of 5 becomes 2 and reads columns 0 to 3, leaving out column 4.
            const uint32_t x0 = std::min(2 * x, lastX), x1 = std::min(2 * x + 1, lastX);
            const uint32_t y0 = std::min(2 * y, lastY), y1 = std::min(2 * y + 1, lastY);
            const auto& a = myPixels[Index(x0, y0)];
            const auto& b = myPixels[Index(x1, y0)];
            const auto& c = myPixels[Index(x0, y1)];
            const auto& d = myPixels[Index(x1, y1)];
            std::array<float, 4> sum;
            for (int channel = 0; channel < 4; ++channel)
                sum[channel] = (a[channel] + b[channel] + c[channel] + d[channel]) * 0.25f;
            myPixels[Index(x, y)] = sum;
        }
}

} // namespace Vandrel
