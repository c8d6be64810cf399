// Pixel conversion between channel-mask formats, with a nearest-neighbour stretch.
#pragma once
#include <cstdint>

namespace Platform::Hermes {

// A pixel layout: each pixel is a little-endian integer of bitsPerPixel / 8 bytes whose
// channels lie under the masks. A channel with a mask of 0 is absent.
struct Format {
    uint32_t myRedMask = 0;
    uint32_t myGreenMask = 0;
    uint32_t myBlueMask = 0;
    uint32_t myAlphaMask = 0;
    uint32_t myBitsPerPixel = 0;
    bool myIndexed = false;
    bool myHasColourKey = false;
    uint32_t myColourKey = 0;
};

class Converter;

// The library counts its users: every successful Initialise wants one Shutdown.
bool Initialise();
void Shutdown();

// A converter with no conversion chosen yet; null for flags other than 0 or before Initialise.
Converter* CreateConverter(uint32_t flags);
// Deletes the converter; null is ignored.
void ReturnConverter(Converter* converter);

// Chooses the conversion the next copies do. False, and the converter keeps no conversion, when
// the pair cannot be converted: depths other than 8, 16, 24 or 32 bits; masks that are not one
// run of bits inside the pixel; colour keys; indexed formats unless both are the same; or a
// destination colour channel (red, green or blue) that the source lacks. A destination alpha
// channel that the source lacks is filled opaque; bits under no destination mask are 0.
bool RequestConversion(Converter& converter, const Format& source, const Format& destination);

// Converts the source rectangle into the destination rectangle, stretching or shrinking by
// nearest neighbour. Pitches are bytes from one row to the next. The caller guarantees that
// both rectangles lie inside their buffers. False when no conversion is chosen or a rectangle
// is empty or has a negative origin.
bool CopyStretched(const Converter& converter,
    const void* source, int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, int32_t sourcePitch,
    void* destination, int32_t destinationX, int32_t destinationY, int32_t destinationWidth, int32_t destinationHeight, int32_t destinationPitch);

} // namespace Platform::Hermes
