// The geometry of sprites: a sprite's rectangles clipped to the viewport (shared by the
// hardware quads and the software blitters), and the screen-space vertices and indices of the
// hardware device's sprite quads.
#pragma once
#include <cstdint>
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"

namespace Vandrel {

// One sprite of a sprite set. New records are all zero.
struct SpriteRecord {
    float myDepth = 0.0f;     // the first sprite's depth is its set's sort depth
    PixelRect mySource;       // texels
    PixelRect myDestination;  // pixels, relative to the viewport
    int32_t myFlags = 0;      // SPRITE_MIRROR_LEFT_RIGHT, SPRITE_MIRROR_TOP_BOTTOM
    int32_t myColourIndex = 0; // into the set's colour table
};

// A sprite's destination in back-buffer pixels and its source in texels after clipping.
struct ClippedSprite {
    int64_t myLeft = 0;
    int64_t myTop = 0;
    int64_t myRight = 0;
    int64_t myBottom = 0;
    int64_t mySourceLeft = 0;
    int64_t mySourceTop = 0;
    int64_t mySourceRight = 0;
    int64_t mySourceBottom = 0;

    // No pixels to draw: zero or negative width or height.
    bool IsEmpty() const { return myRight <= myLeft || myBottom <= myTop; }
};

// The destination moved by the viewport's origin, then each edge outside the viewport moved
// onto it and the source cut by the texels it covered (texels per pixel times the pixels cut,
// truncated), from the far side of the source where the sprite is mirrored that way. A
// destination without width or height is moved only: it has no texels per pixel.
ClippedSprite ClipSprite(const SpriteRecord& sprite, const PixelViewport& viewport);

// The hardware sprite vertex: screen position, depth, reciprocal w, colour, texel coordinates.
struct SpriteVertex {
    float myX;
    float myY;
    float myZ;
    float myRhw;
    uint32_t myColour;
    float myU;
    float myV;
};
static_assert(sizeof(SpriteVertex) == 28);

constexpr uint32_t SPRITE_VERTEX_FORMAT = 0x144; // pre-transformed position, colour, one texture set
constexpr uint32_t SPRITE_VERTICES = 4;
constexpr uint32_t SPRITE_INDICES = 6;

// The four corners (top left, top right, bottom left, bottom right) of the clipped sprite at
// (x - 0.25, y - 0.25), depth 0.5, rhw 1, the colour on all four, texture coordinates of the
// clipped source over the texture's size, swapped left and right or top and bottom where the
// sprite is mirrored. A sprite wholly outside the viewport still makes its (degenerate) quad.
void BuildSpriteVertices(const SpriteRecord& sprite, const PixelViewport& viewport, uint32_t textureWidth,
                         uint32_t textureHeight, uint32_t colour, SpriteVertex (&out)[SPRITE_VERTICES]);

// Sprite i's triangles (b, b + 2, b + 1) and (b + 2, b + 3, b + 1) with b = 4i.
void BuildSpriteIndices(uint32_t sprite, uint16_t (&out)[SPRITE_INDICES]);

} // namespace Vandrel
