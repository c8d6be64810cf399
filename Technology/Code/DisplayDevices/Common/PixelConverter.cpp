// Channel shifts and positions of a pixel format.
#include "Technology/Code/DisplayDevices/Common/PixelConverter.h"
#include <bit>

namespace Vandrel {

// Works out once, from each channel's mask, how far an 8-bit value has to move, so that a later
// conversion costs one shift and one mask per channel. Red, green and blue are merged
// unconditionally, alpha only when its mask has bits.
PixelConverter::PixelConverter(const ChannelMasks& masks)
    : myBitsPerPixel(masks.myBitsPerPixel),
      myMasks{masks.myAlphaMask, masks.myRedMask, masks.myGreenMask, masks.myBlueMask}
{
    for (int channel = ALPHA; channel <= BLUE; ++channel) {
        const uint32_t mask = myMasks[channel];
        const int32_t highest = 31 - std::countl_zero(mask); // -1 for an empty mask
        myShifts[channel] = 7 - highest;
        myPositions[channel] = mask ? std::countr_zero(mask) : 31;
    }
}

uint32_t PixelConverter::ConvertChannel(const Channel channel, const uint8_t value) const
{
    const int32_t shift = myShifts[channel];
    // With mask 0xF800 the shift is 7 - 15 = -8, so 255 moves left to 0xFF00 and is masked to
    // 0xF800.
    const uint32_t moved = shift >= 0 ? static_cast<uint32_t>(value) >> shift : static_cast<uint32_t>(value) << -shift;
    return moved & myMasks[channel];
}

uint32_t PixelConverter::Convert(const uint8_t alpha, const uint8_t red, const uint8_t green, const uint8_t blue) const
{
    const uint32_t colour = ConvertChannel(RED, red) | ConvertChannel(GREEN, green) | ConvertChannel(BLUE, blue);
    return myMasks[ALPHA] ? colour | ConvertChannel(ALPHA, alpha) : colour;
}

} // namespace Vandrel
