// A converted colour ramp: one colour-table entry as 256 back-buffer pixels whose alpha runs
// from 0 to 255, which the software palette blits draw through (the source index is the level).
#pragma once
#include <array>
#include <cstdint>
#include "Technology/Code/DisplayDevices/Common/PixelConverter.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

namespace Vandrel {

struct ColourRamp {
    static constexpr uint32_t LEVELS = 256;

    // Level j converts the bytes (j, red, green, blue) of the entry to the destination format.
    // Destinations other than 16 and 32 bits get no conversion: all levels stay 0. The entry's
    // alpha scales the opacity of every level, so that a faded text fades here as the hardware
    // device's vertex alpha fades it there.
    ColourRamp(const ColourEntry& entry, const ChannelMasks& destination);

    uint32_t myBitsPerPixel;
    uint32_t myLevelCount = LEVELS;
    std::array<uint32_t, LEVELS> myPixels = {}; // the low 16 bits only, for 16-bit destinations
    std::array<uint8_t, LEVELS> myOpacities = {}; // level j times the entry's alpha / 255, rounded
    // Alpha, red, green, blue: 7 minus the mask's highest bit, the mask, the mask's lowest bit.
    std::array<int32_t, 4> myShifts;
    std::array<uint32_t, 4> myMasks;
    std::array<int32_t, 4> myPositions;
};

} // namespace Vandrel
