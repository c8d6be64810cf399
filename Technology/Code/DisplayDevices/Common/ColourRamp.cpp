// Building a converted colour ramp.
#include "Technology/Code/DisplayDevices/Common/ColourRamp.h"

namespace Vandrel {

// The constructor does all the work: it takes each channel's layout from a PixelConverter, then
// fills the opacities, then the pixels. Opacities come before the depth check, so they are filled
// for every destination. The entry's alpha goes into them alone; the pixels take the level itself
// as their alpha.
ColourRamp::ColourRamp(const ColourEntry& entry, const ChannelMasks& destination)
    : myBitsPerPixel(destination.myBitsPerPixel)
{
    const PixelConverter converter(destination);
    for (int channel = PixelConverter::ALPHA; channel <= PixelConverter::BLUE; ++channel) {
        const auto which = static_cast<PixelConverter::Channel>(channel);
        myShifts[channel] = converter.GetShift(which);
        myMasks[channel] = converter.GetMask(which);
        myPositions[channel] = converter.GetPosition(which);
    }
    // Adding 127 rounds to nearest: level 100 with alpha 50 gives 5127 / 255 = 20, where plain
    // division gives 19.
    for (uint32_t level = 0; level < LEVELS; ++level)
        myOpacities[level] = static_cast<uint8_t>((level * entry.myAlpha + 127) / 255);
    if (myBitsPerPixel != 16 && myBitsPerPixel != 32)
        return;
    for (uint32_t level = 0; level < LEVELS; ++level)
        myPixels[level] = converter.Convert(static_cast<uint8_t>(level), entry.myRed, entry.myGreen, entry.myBlue);
}

} // namespace Vandrel
