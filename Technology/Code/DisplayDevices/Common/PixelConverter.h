// The conversion of 8-bit channels into a destination pixel format given by its channel masks.
#pragma once
#include <cstdint>
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"

namespace Vandrel {

class PixelConverter {
public:
    enum Channel { ALPHA, RED, GREEN, BLUE };

    explicit PixelConverter(const ChannelMasks& masks);

    // A channel value 0..255 moved under its mask: shifted right by 7 minus the index of the
    // mask's highest bit (left when that is negative), then masked.
    uint32_t ConvertChannel(Channel channel, uint8_t value) const;
    // The union of the converted channels (alpha only where the format has an alpha mask).
    uint32_t Convert(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) const;

    // 7 minus the index of the mask's highest set bit (8 for an empty mask).
    int32_t GetShift(Channel channel) const { return myShifts[channel]; }
    // The index of the mask's lowest set bit (31 for an empty mask).
    int32_t GetPosition(Channel channel) const { return myPositions[channel]; }
    uint32_t GetMask(Channel channel) const { return myMasks[channel]; }
    uint32_t GetBitsPerPixel() const { return myBitsPerPixel; }

private:
    uint32_t myBitsPerPixel;
    uint32_t myMasks[4];
    int32_t myShifts[4];
    int32_t myPositions[4];
};

} // namespace Vandrel
