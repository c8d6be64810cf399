// The pixel work of the layer's blits: nearest-pixel copies between surfaces of one layout,
// with a source colour key and mirroring, and conversions between layouts.
#pragma once
#include <cstdint>
#include "Platform/DDraw7/DDraw7Types.h"

namespace Platform::DDraw7 {

struct BlitImage {
    const uint8_t* myPixels = nullptr; // the top-left pixel of the surface
    int32_t myPitch = 0;
    Rect myRect;                       // inside the surface, not empty
};

struct BlitOptions {
    bool myKeyed = false;    // source pixels from the key's low to high value are not copied
    ColourKey myKey;
    bool myMirrorLeftRight = false;
    bool myMirrorUpDown = false;
};

// Copies source's rectangle onto the destination's, each destination pixel taking the source
// pixel under it (scaled by whole-pixel steps). Both of bytes per pixel 1 to 4; the two may be
// the same surface, in which case the source is read as it was before the copy.
void BlitSameLayout(const BlitImage& source, uint8_t* destinationPixels, int32_t destinationPitch,
                    const Rect& destinationRect, uint32_t bytes, const BlitOptions& options);

// The same between different RGB layouts, without keys or mirroring; false when the two
// cannot be converted.
bool BlitConverting(const BlitImage& source, const PixelFormat& sourceFormat, uint8_t* destinationPixels,
                    int32_t destinationPitch, const Rect& destinationRect, const PixelFormat& destinationFormat);

} // namespace Platform::DDraw7
