// The sprite blitters of the software device: span blits of 2- or 4-byte pixels (equal or
// scaled sizes, mirrored either way, with or without the key that skips source pixels of 0)
// and palette blits of 8-bit indices through a converted colour ramp. Plain memory work on
// locked surfaces; one specialised loop per pixel size, scaling and mirroring.
#pragma once
#include <cstdint>

namespace Vandrel {

struct ColourRamp;

// Pointers are to the top-left pixel of each rectangle; pitches are bytes from row to row.
struct BlitRequest {
    const uint8_t* mySource = nullptr;
    int32_t mySourcePitch = 0;
    int32_t mySourceWidth = 0;
    int32_t mySourceHeight = 0;
    uint8_t* myDestination = nullptr;
    int32_t myDestinationPitch = 0;
    int32_t myWidth = 0;
    int32_t myHeight = 0;
    uint32_t myBytesPerPixel = 4; // of both (span blits) or of the destination (palette blits): 2 or 4
    bool myKeyed = false;         // a source pixel (or index) of 0 leaves the destination as it is
    bool myMirrorLeftRight = false;
    bool myMirrorTopBottom = false;
};

// The source pixel under each destination pixel: destination (x, y) reads source
// (x sw / w, y sh / h) rounded down, which is the running sum of sw / w per step started at
// 0, and never a pixel past the source. Mirroring reads the source rows from their right end
// and the rows from the bottom one upward. Nothing happens for other pixel sizes or empty sizes.
void SpanBlit(const BlitRequest& request);

// Through ramp: without the key each destination pixel becomes the ramp's level of the index
// under it; with the key an index of 0 leaves the destination, and an index a blends the
// ramp's colour of level a over the destination by the level's opacity / 256 in red, green and
// blue (the destination's alpha bits are not kept); an opacity of 0 leaves the destination too. Steps through the source as SpanBlit does; mirror
// flags are ignored.
void PaletteBlit(const BlitRequest& request, const ColourRamp& ramp);

} // namespace Vandrel
