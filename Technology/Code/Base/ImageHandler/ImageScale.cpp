// Power-of-two factors.
#include "Technology/Code/Base/ImageHandler/ImageScale.h"

#include <algorithm>
#include <bit>

// Rounds reduction factors up to powers of two, both for a given number and for the ratio of an
// image to its maximum size. The cap at 2^31 is needed because std::bit_ceil is undefined when its
// result does not fit the type.
ImageScale& ImageScale::RoundUpPow2(uint32_t n)
{
    myFactor = n <= 1 ? 1 : std::bit_ceil(std::min(n, 0x80000000u));
    return *this;
}

uint32_t FitFactor(uint32_t width, uint32_t height, uint32_t maxWidth, uint32_t maxHeight)
{
    // The zero test also keeps the division defined. Example: 3000 / 512 is 5, which becomes 8.
    const uint32_t across = maxWidth == 0 ? 0 : width / maxWidth;
    const uint32_t down = maxHeight == 0 ? 0 : height / maxHeight;
    return ImageScale().RoundUpPow2(std::max(across, down)).myFactor;
}
