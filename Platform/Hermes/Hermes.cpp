// The pixel converter: mask and shift per channel, nearest-neighbour stretch.
#include "Platform/Hermes/Hermes.h"

#include <atomic>
#include <bit>
#include <cstring>

namespace Platform::Hermes {

namespace {

// Initialise calls not yet matched by a Shutdown. Only CreateConverter asks for it to be above
// zero; a converter already made does not consult it and keeps working after it drops.
std::atomic<int> theUsers { 0 };

// Indexes into the channel arrays. The three colours come before alpha so that Request can check
// RED to BLUE in one loop and leave alpha out.
constexpr int RED = 0;
constexpr int GREEN = 1;
constexpr int BLUE = 2;
constexpr int ALPHA = 3;
constexpr int CHANNELS = 4;

// Where one channel lies in a pixel; bits 0 means absent.
struct Channel {
    uint32_t myShift = 0;
    uint32_t myBits = 0;
    // 32 bits are handled apart because shifting a 32-bit value by 32 is undefined. 5 bits give
    // 31, and an absent channel gives 0.
    uint32_t Max() const { return myBits == 32 ? 0xFFFFFFFFu : (1u << myBits) - 1; }
};

// False when the mask is not one run of bits inside a pixel of that many bits.
bool ChannelOf(uint32_t mask, uint32_t bitsPerPixel, Channel& channel)
{
    // Cleared first, since a converter can be asked again and an absent channel must not keep its
    // earlier shift and width.
    channel = Channel {};
    if (mask == 0)
        return true;
    // At 32 bits no mask can reach outside the pixel, and the shift would be undefined, so the
    // test is skipped.
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0)
        return false;
    // The mask is not zero here, so the shift stays below 32. For 0x07E0 the shift is 5 and the
    // run 0x3F, 6 bits wide.
    channel.myShift = static_cast<uint32_t>(std::countr_zero(mask));
    const uint32_t run = mask >> channel.myShift;
    // An unbroken run of ones shares no bit with its successor: 0x3F & 0x40 is 0, but 0x05 & 0x06
    // is 4 and is refused. A full 32-bit run wraps to 0 and passes.
    if ((run & (run + 1)) != 0)
        return false;
    channel.myBits = static_cast<uint32_t>(std::popcount(run));
    return true;
}

bool ChannelsOf(const Format& format, Channel (&channels)[CHANNELS])
{
    return ChannelOf(format.myRedMask, format.myBitsPerPixel, channels[RED])
        && ChannelOf(format.myGreenMask, format.myBitsPerPixel, channels[GREEN])
        && ChannelOf(format.myBlueMask, format.myBitsPerPixel, channels[BLUE])
        && ChannelOf(format.myAlphaMask, format.myBitsPerPixel, channels[ALPHA]);
}

bool IsSupportedDepth(uint32_t bitsPerPixel)
{
    return bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

bool SameLayout(const Format& a, const Format& b)
{
    return a.myBitsPerPixel == b.myBitsPerPixel && a.myIndexed == b.myIndexed && a.myRedMask == b.myRedMask
        && a.myGreenMask == b.myGreenMask && a.myBlueMask == b.myBlueMask && a.myAlphaMask == b.myAlphaMask;
}

// Built byte by byte, so the result does not depend on the host's byte order or on alignment, and
// a 24-bit pixel reads just its 3 bytes.
uint32_t ReadPixel(const uint8_t* bytes, uint32_t count)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

void WritePixel(uint8_t* bytes, uint32_t count, uint32_t value)
{
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A channel value of one width at another: high bits kept when narrowing, scaled to the full
// range (with rounding) when widening, so that the largest value stays the largest.
uint32_t Rescale(uint32_t value, const Channel& from, const Channel& to)
{
    if (from.myBits == to.myBits)
        return value;
    if (from.myBits > to.myBits)
        return value >> (from.myBits - to.myBits);
    // The source width must not be 0, or this divides by zero; ConvertPixel handles absent
    // channels itself. From 5 to 8 bits, 16 becomes (16 * 255 + 15) / 31 = 132 and 31 becomes 255.
    // The product can pass 32 bits, hence the 64-bit arithmetic.
    const uint64_t fromMax = from.Max();
    return static_cast<uint32_t>((value * uint64_t { to.Max() } + fromMax / 2) / fromMax);
}

} // namespace

class Converter {
public:
    bool Request(const Format& source, const Format& destination);
    bool Copy(const uint8_t* source, int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, int32_t sourcePitch,
        uint8_t* destination, int32_t destinationX, int32_t destinationY, int32_t destinationWidth, int32_t destinationHeight,
        int32_t destinationPitch) const;

private:
    uint32_t ConvertPixel(uint32_t pixel) const;

    bool myReady = false;
    bool myIdentical = false;
    uint32_t mySourceBytes = 0;
    uint32_t myDestinationBytes = 0;
    Channel mySource[CHANNELS];
    Channel myDestination[CHANNELS];
};

bool Converter::Request(const Format& source, const Format& destination)
{
    // Withdrawn before any check: a refusal may leave the channel arrays half rewritten, and Copy
    // must then refuse to use them.
    myReady = false;
    if (!IsSupportedDepth(source.myBitsPerPixel) || !IsSupportedDepth(destination.myBitsPerPixel))
        return false;
    if (source.myHasColourKey || destination.myHasColourKey)
        return false;
    if (!ChannelsOf(source, mySource) || !ChannelsOf(destination, myDestination))
        return false;
    myIdentical = SameLayout(source, destination);
    // An indexed pixel is a palette position, not a colour to rescale, so it can only be copied
    // unchanged.
    if ((source.myIndexed || destination.myIndexed) && !myIdentical)
        return false;
    for (int c = RED; c <= BLUE; ++c) {
        if (myDestination[c].myBits != 0 && mySource[c].myBits == 0)
            return false;
    }
    mySourceBytes = source.myBitsPerPixel / 8;
    myDestinationBytes = destination.myBitsPerPixel / 8;
    myReady = true;
    return true;
}

uint32_t Converter::ConvertPixel(uint32_t pixel) const
{
    uint32_t result = 0;
    for (int c = 0; c < CHANNELS; ++c) {
        const Channel& to = myDestination[c];
        if (to.myBits == 0)
            continue;
        const Channel& from = mySource[c];
        // With a 5-6-5 source and an 8-8-8-8 destination, 0xF800 has red 31, which becomes 255 in
        // the destination's red bits, while the missing alpha takes its maximum, 255.
        const uint32_t value = from.myBits == 0 ? to.Max() : Rescale((pixel >> from.myShift) & from.Max(), from, to);
        result |= value << to.myShift;
    }
    return result;
}

bool Converter::Copy(const uint8_t* source, int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
    int32_t sourcePitch, uint8_t* destination, int32_t destinationX, int32_t destinationY, int32_t destinationWidth,
    int32_t destinationHeight, int32_t destinationPitch) const
{
    // The destination sizes are divisors below, so zero must be turned away here.
    if (!myReady || sourceWidth <= 0 || sourceHeight <= 0 || destinationWidth <= 0 || destinationHeight <= 0)
        return false;
    if (sourceX < 0 || sourceY < 0 || destinationX < 0 || destinationY < 0)
        return false;
    // 64-bit counters keep the products of positions, sizes and pitches from overflowing 32 bits.
    for (int64_t y = 0; y < destinationHeight; ++y) {
        // Rounds down, so the row stays inside the source rectangle: 2 rows stretched to 4 read 0,
        // 0, 1, 1, and 4 shrunk to 2 read 0, 2.
        const int64_t fromY = sourceY + y * sourceHeight / destinationHeight;
        const uint8_t* const sourceRow = source + fromY * sourcePitch;
        uint8_t* const destinationRow = destination + (destinationY + y) * destinationPitch;
        for (int64_t x = 0; x < destinationWidth; ++x) {
            const int64_t fromX = sourceX + x * sourceWidth / destinationWidth;
            const uint8_t* const from = sourceRow + fromX * mySourceBytes;
            uint8_t* const to = destinationRow + (destinationX + x) * myDestinationBytes;
            // Identical layouts have equal pixel sizes, so one byte count serves both sides; this
            // is also the only path indexed pixels take.
            if (myIdentical)
                std::memcpy(to, from, myDestinationBytes);
            else
                WritePixel(to, myDestinationBytes, ConvertPixel(ReadPixel(from, mySourceBytes)));
        }
    }
    return true;
}

bool Initialise()
{
    ++theUsers;
    return true;
}

void Shutdown()
{
    // A Shutdown without a matching Initialise leaves the count at 0, so the next Initialise still
    // makes it 1.
    if (theUsers > 0)
        --theUsers;
}

Converter* CreateConverter(uint32_t flags)
{
    if (flags != 0 || theUsers == 0)
        return nullptr;
    // The caller owns the result and hands it to ReturnConverter. Until a RequestConversion
    // succeeds, copies with it answer false.
    return new Converter;
}

void ReturnConverter(Converter* converter)
{
    delete converter;
}

bool RequestConversion(Converter& converter, const Format& source, const Format& destination)
{
    return converter.Request(source, destination);
}

bool CopyStretched(const Converter& converter,
    const void* source, int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, int32_t sourcePitch,
    void* destination, int32_t destinationX, int32_t destinationY, int32_t destinationWidth, int32_t destinationHeight, int32_t destinationPitch)
{
    return converter.Copy(static_cast<const uint8_t*>(source), sourceX, sourceY, sourceWidth, sourceHeight, sourcePitch,
        static_cast<uint8_t*>(destination), destinationX, destinationY, destinationWidth, destinationHeight, destinationPitch);
}

} // namespace Platform::Hermes
