// The description of an image's pixels: bytes per pixel, channel order and channel widths.
#pragma once
#include <cstdint>

struct PixelFormat {
    // Order flags.
    static constexpr uint32_t RED_LOW = 1; // red in the lowest colour bits, else the highest
    static constexpr uint32_t ALPHA_HIGH = 2; // alpha in the highest bits, else the lowest
    static constexpr uint32_t GREY = 4; // one grey channel, in the red field
    static constexpr uint32_t PALETTE = 16; // palette indices, in the red field

    uint32_t myBytesPerPixel = 0;
    uint32_t myOrderFlags = 0;
    uint32_t myRedBits = 0;
    uint32_t myGreenBits = 0;
    uint32_t myBlueBits = 0;
    uint32_t myAlphaBits = 0;

    void Set(uint32_t bytesPerPixel, uint32_t orderFlags, uint32_t redBits, uint32_t greenBits, uint32_t blueBits, uint32_t alphaBits);
    bool operator==(const PixelFormat& other) const;
    bool operator!=(const PixelFormat& other) const;

    // The channels' bits in a pixel read as a little-endian integer; 0 for an absent channel.
    uint32_t GetRedMask() const;
    uint32_t GetGreenMask() const;
    uint32_t GetBlueMask() const;
    uint32_t GetAlphaMask() const;
};

// The format made from its six fields.
PixelFormat MakePixelFormat(uint32_t bytesPerPixel, uint32_t orderFlags, uint32_t redBits, uint32_t greenBits, uint32_t blueBits, uint32_t alphaBits);
