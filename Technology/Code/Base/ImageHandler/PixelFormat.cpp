// Channel masks of pixel formats.
#include "Technology/Code/Base/ImageHandler/PixelFormat.h"

namespace {
// Masks are worked out in 64 bits so that a 32-bit field and large shifts stay defined.
uint64_t Ones(uint32_t bits)
{
    // Shifting by 64 or more is undefined, hence the separate case. 5 bits give 0x1F and 32 bits
    // give 0xFFFFFFFF.
    return bits >= 64 ? ~uint64_t { 0 } : (uint64_t { 1 } << bits) - 1;
}

uint64_t Shifted(uint64_t value, uint64_t shift)
{
    // A field pushed out entirely becomes 0.
    return shift >= 64 ? 0 : value << shift;
}

uint32_t Low32(uint64_t value)
{
    return static_cast<uint32_t>(value & 0xFFFFFFFFu);
}
} // namespace

void PixelFormat::Set(uint32_t bytesPerPixel, uint32_t orderFlags, uint32_t redBits, uint32_t greenBits, uint32_t blueBits, uint32_t alphaBits)
{
    myBytesPerPixel = bytesPerPixel;
    myOrderFlags = orderFlags;
    myRedBits = redBits;
    myGreenBits = greenBits;
    myBlueBits = blueBits;
    myAlphaBits = alphaBits;
}

// Compares the fields, not the masks: formats with equal masks but different order flags are
// unequal.
bool PixelFormat::operator==(const PixelFormat& other) const
{
    return myBytesPerPixel == other.myBytesPerPixel && myOrderFlags == other.myOrderFlags && myRedBits == other.myRedBits
        && myGreenBits == other.myGreenBits && myBlueBits == other.myBlueBits && myAlphaBits == other.myAlphaBits;
}

bool PixelFormat::operator!=(const PixelFormat& other) const
{
    return !(*this == other);
}

// Red lies above green and blue unless RED_LOW is set, and everything moves up by the alpha bits
// unless ALPHA_HIGH is set. With 8 bits each, no flags give 0xFF000000 and ALPHA_HIGH gives
// 0x00FF0000. No red bits give 0 through Ones.
uint32_t PixelFormat::GetRedMask() const
{
    const uint64_t colourShift = (myOrderFlags & RED_LOW) ? 0 : uint64_t { myGreenBits } + myBlueBits;
    const uint64_t alphaShift = (myOrderFlags & ALPHA_HIGH) ? 0 : myAlphaBits;
    return Low32(Shifted(Ones(myRedBits), colourShift + alphaShift));
}

// Green stays in the middle, so only its lower neighbour changes with the order: for 5, 6 and 5
// bits it is shifted by 5 either way, giving 0x07E0.
uint32_t PixelFormat::GetGreenMask() const
{
    if (myGreenBits == 0)
        return 0;
    const uint64_t colourShift = (myOrderFlags & RED_LOW) ? myRedBits : myBlueBits;
    const uint64_t alphaShift = (myOrderFlags & ALPHA_HIGH) ? 0 : myAlphaBits;
    return Low32(Shifted(Ones(myGreenBits), colourShift + alphaShift));
}

uint32_t PixelFormat::GetBlueMask() const
{
    if (myBlueBits == 0)
        return 0;
    // The sum is widened before adding, so large bit counts cannot wrap. With RED_LOW, 5, 6 and 5
    // bits put blue at 11, mask 0xF800.
    const uint64_t colourShift = (myOrderFlags & RED_LOW) ? uint64_t { myGreenBits } + myRedBits : 0;
    const uint64_t alphaShift = (myOrderFlags & ALPHA_HIGH) ? 0 : myAlphaBits;
    return Low32(Shifted(Ones(myBlueBits), colourShift + alphaShift));
}

uint32_t PixelFormat::GetAlphaMask() const
{
    if (myAlphaBits == 0)
        return 0;
    // Alpha sits above all the colour bits or at bit 0: 8 bits each give 0xFF000000 with
    // ALPHA_HIGH and 0x000000FF without.
    const uint64_t shift = (myOrderFlags & ALPHA_HIGH) ? uint64_t { myRedBits } + myGreenBits + myBlueBits : 0;
    return Low32(Shifted(Ones(myAlphaBits), shift));
}

// The values are stored as given; nothing checks that the channel bits fit the bytes per pixel.
PixelFormat MakePixelFormat(uint32_t bytesPerPixel, uint32_t orderFlags, uint32_t redBits, uint32_t greenBits, uint32_t blueBits, uint32_t alphaBits)
{
    PixelFormat format;
    format.Set(bytesPerPixel, orderFlags, redBits, greenBits, blueBits, alphaBits);
    return format;
}
