// Channel layouts from masks.
#include "Platform/DDraw7/PixelLayout.h"
#include <bit>

namespace Platform::DDraw7 {

// Turns channel masks into shifts and a widening table, so that Read and Pack need no per-pixel
// analysis of the mask. A zero mask keeps the default shifts, with which Pack yields 0 for 0..255.
// SameLayout compares formats so that a blit can choose between plain copying and conversion.
ChannelLayout::ChannelLayout(const uint32_t mask) : myMask(mask)
{
    if (!mask)
        return;
    myShift = std::countr_zero(mask);
    myBits = std::popcount(mask);
    myPackRight = myBits > 8 ? 0 : 8 - myBits;
    // A channel wider than 8 bits takes the value in its top bits: 10 bits at shift 20 give a left
    // shift of 22.
    myPackLeft = myBits > 8 ? myShift + myBits - 8 : myShift;
    if (myBits > 8)
        return;
    for (uint32_t value = 0; value < (1u << myBits); ++value) {
        uint32_t widened = 0;
        int filled = 0;
        // Repeats the bits until at least 8 are filled, then drops the surplus: 5-bit 22 becomes
        // 726 in 10 bits, and 726 >> 2 is 181.
        while (filled < 8) {
            widened = widened << myBits | value;
            filled += myBits;
        }
        myWiden[value] = static_cast<uint8_t>(widened >> (filled - 8));
    }
}

PixelLayout::PixelLayout(const PixelFormat& format)
    : myAlpha((format.myFlags & PF_ALPHAPIXELS) ? format.myAlphaMask : 0), myRed(format.myRedMask),
      myGreen(format.myGreenMask), myBlue(format.myBlueMask), myBytes((format.myBitCount + 7) / 8)
{
}

bool SameLayout(const PixelFormat& a, const PixelFormat& b)
{
    const uint32_t indexed = PF_PALETTEINDEXED8 | PF_ZBUFFER;
    if (a.myBitCount != b.myBitCount || (a.myFlags & indexed) != (b.myFlags & indexed))
        return false;
    if (a.myFlags & indexed)
        return true;
    // An alpha mask counts only when its flag is set, so a leftover mask does not make two formats
    // differ.
    const uint32_t alphaA = (a.myFlags & PF_ALPHAPIXELS) ? a.myAlphaMask : 0;
    const uint32_t alphaB = (b.myFlags & PF_ALPHAPIXELS) ? b.myAlphaMask : 0;
    return a.myRedMask == b.myRedMask && a.myGreenMask == b.myGreenMask && a.myBlueMask == b.myBlueMask &&
           alphaA == alphaB;
}

} // namespace Platform::DDraw7
