// Reading and writing pixels of any layout given by channel masks: loads and stores of 1 to
// 4 bytes, and the widening of each channel to 8 bits and back.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Platform/DDraw7/DDraw7Types.h"

namespace Platform::DDraw7 {

inline uint32_t LoadPixel(const uint8_t* const at, const uint32_t bytes)
{
    switch (bytes) {
    case 1: return at[0];
    case 2: { uint16_t value; std::memcpy(&value, at, 2); return value; }
    case 3: return at[0] | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16;
    default: { uint32_t value; std::memcpy(&value, at, 4); return value; }
    }
}

inline void StorePixel(uint8_t* const at, const uint32_t bytes, const uint32_t value)
{
    switch (bytes) {
    case 1: at[0] = static_cast<uint8_t>(value); break;
    case 2: { const uint16_t low = static_cast<uint16_t>(value); std::memcpy(at, &low, 2); break; }
    case 3: at[0] = static_cast<uint8_t>(value); at[1] = static_cast<uint8_t>(value >> 8);
            at[2] = static_cast<uint8_t>(value >> 16); break;
    default: std::memcpy(at, &value, 4); break;
    }
}

// One channel under its mask.
struct ChannelLayout {
    explicit ChannelLayout(uint32_t mask);

    // The channel of a pixel widened to 0..255 by repeating its bits; 255 for an absent channel.
    uint32_t Read(const uint32_t pixel) const
    {
        if (!myMask)
            return 255;
        const uint32_t value = (pixel & myMask) >> myShift;
        return myBits > 8 ? value >> (myBits - 8) : myWiden[value];
    }
    // A value 0..255 cut to the channel's bits and moved under its mask; 0 for an absent channel.
    uint32_t Pack(const uint32_t value) const { return (value >> myPackRight) << myPackLeft; }

    uint32_t myMask;
    int myShift = 0;
    int myBits = 0;
    // Pack's shifts: right to the channel's bits (8 empties it), then left under the mask.
    int myPackRight = 8;
    int myPackLeft = 0;
    std::array<uint8_t, 256> myWiden = {};
};

// A whole RGB layout; alpha is absent when the format has no alpha mask.
struct PixelLayout {
    explicit PixelLayout(const PixelFormat& format);

    // A8R8G8B8 of a pixel.
    uint32_t ToArgb(const uint32_t pixel) const
    {
        return myAlpha.Read(pixel) << 24 | myRed.Read(pixel) << 16 | myGreen.Read(pixel) << 8 | myBlue.Read(pixel);
    }
    // A pixel of 8-bit channels.
    uint32_t Pack(const uint32_t alpha, const uint32_t red, const uint32_t green, const uint32_t blue) const
    {
        return myAlpha.Pack(alpha) | myRed.Pack(red) | myGreen.Pack(green) | myBlue.Pack(blue);
    }
    uint32_t FromArgb(const uint32_t argb) const
    {
        return Pack(argb >> 24, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }

    ChannelLayout myAlpha;
    ChannelLayout myRed;
    ChannelLayout myGreen;
    ChannelLayout myBlue;
    uint32_t myBytes;
};

// Whether two formats lay pixels out alike (bit count, masks and palette indexing).
bool SameLayout(const PixelFormat& a, const PixelFormat& b);

} // namespace Platform::DDraw7
