// Sprite clipping and sprite quads.
#include "Technology/Code/DisplayDevices/Common/SpriteGeometry.h"
#include <algorithm>
#include <cmath>

namespace Vandrel {

namespace {

// The texels of a cut, truncated; clamped so that no conversion overflows.
int64_t Cut(const double texelsPerPixel, const int64_t pixels)
{
    const double texels = texelsPerPixel * static_cast<double>(pixels);
    // Written as a negated comparison so that NaN also gives 0. The limit lies below the 64-bit
    // maximum of about 9.2e18, so the cast is defined.
    if (!(std::fabs(texels) < 4.0e18))
        return 0;
    return static_cast<int64_t>(texels);
}

} // namespace

ClippedSprite ClipSprite(const SpriteRecord& sprite, const PixelViewport& viewport)
{
    // Taking the origin as 64-bit makes the sums below 64-bit too, so a large rectangle plus the
    // origin does not overflow.
    const int64_t x = viewport.myX;
    const int64_t y = viewport.myY;
    const int64_t right = x + viewport.myWidth;
    const int64_t bottom = y + viewport.myHeight;
    ClippedSprite c;
    c.myLeft = sprite.myDestination.myLeft + x;
    c.myTop = sprite.myDestination.myTop + y;
    c.myRight = sprite.myDestination.myRight + x;
    c.myBottom = sprite.myDestination.myBottom + y;
    c.mySourceLeft = sprite.mySource.myLeft;
    c.mySourceTop = sprite.mySource.myTop;
    c.mySourceRight = sprite.mySource.myRight;
    c.mySourceBottom = sprite.mySource.myBottom;
    // A zero extent would divide by zero in the ratios below.
    if (c.myRight == c.myLeft || c.myBottom == c.myTop)
        return c;
    // Both ratios come from the uncut rectangles, so cuts on opposite edges use the same scale
    // even when a sprite overhangs both.
    const double ky = static_cast<double>(c.mySourceBottom - c.mySourceTop) / static_cast<double>(c.myBottom - c.myTop);
    const double kx = static_cast<double>(c.mySourceRight - c.mySourceLeft) / static_cast<double>(c.myRight - c.myLeft);
    const bool mirrorX = sprite.myFlags & SPRITE_MIRROR_LEFT_RIGHT;
    const bool mirrorY = sprite.myFlags & SPRITE_MIRROR_TOP_BOTTOM;
    if (c.myTop < y) {
        (mirrorY ? c.mySourceBottom : c.mySourceTop) += (mirrorY ? -1 : 1) * Cut(ky, y - c.myTop);
        c.myTop = y;
    }
    // With source 0 to 64 drawn at -10 to 22 and the viewport starting at 0, kx is 2 and 20 texels
    // go: the source becomes 20 to 64, or 0 to 44 when mirrored.
    if (c.myLeft < x) {
        (mirrorX ? c.mySourceRight : c.mySourceLeft) += (mirrorX ? -1 : 1) * Cut(kx, x - c.myLeft);
        c.myLeft = x;
    }
    if (c.myBottom > bottom) {
        (mirrorY ? c.mySourceTop : c.mySourceBottom) += (mirrorY ? 1 : -1) * Cut(ky, c.myBottom - bottom);
        c.myBottom = bottom;
    }
    // A sprite wholly past this edge, say 700 to 732 against 640, ends with its right below its
    // left, which IsEmpty reports.
    if (c.myRight > right) {
        (mirrorX ? c.mySourceLeft : c.mySourceRight) += (mirrorX ? 1 : -1) * Cut(kx, c.myRight - right);
        c.myRight = right;
    }
    return c;
}

void BuildSpriteVertices(const SpriteRecord& sprite, const PixelViewport& viewport, const uint32_t textureWidth,
                         const uint32_t textureHeight, const uint32_t colour, SpriteVertex (&out)[SPRITE_VERTICES])
{
    const ClippedSprite c = ClipSprite(sprite, viewport);
    // A size of 0 counts as 1 to keep the divisions finite.
    const float tw = static_cast<float>(std::max(textureWidth, 1u));
    const float th = static_cast<float>(std::max(textureHeight, 1u));
    float u0 = static_cast<float>(c.mySourceLeft) / tw, u1 = static_cast<float>(c.mySourceRight) / tw;
    float v0 = static_cast<float>(c.mySourceTop) / th, v1 = static_cast<float>(c.mySourceBottom) / th;
    // The swap follows clipping, which has already cut the mirrored side: a source of 0 to 44 puts
    // texel 44 on the left edge.
    if (sprite.myFlags & SPRITE_MIRROR_LEFT_RIGHT)
        std::swap(u0, u1);
    if (sprite.myFlags & SPRITE_MIRROR_TOP_BOTTOM)
        std::swap(v0, v1);
    const float left = static_cast<float>(c.myLeft) - 0.25f, right = static_cast<float>(c.myRight) - 0.25f;
    const float top = static_cast<float>(c.myTop) - 0.25f, bottom = static_cast<float>(c.myBottom) - 0.25f;
    // BuildSpriteIndices relies on this corner order.
    out[0] = {left, top, 0.5f, 1.0f, colour, u0, v0};
    out[1] = {right, top, 0.5f, 1.0f, colour, u1, v0};
    out[2] = {left, bottom, 0.5f, 1.0f, colour, u0, v1};
    out[3] = {right, bottom, 0.5f, 1.0f, colour, u1, v1};
}

void BuildSpriteIndices(const uint32_t sprite, uint16_t (&out)[SPRITE_INDICES])
{
    // Indices are 16-bit, so the highest usable sprite is 16383, with base 65532 and last index
    // 65535; sprite 16384 would wrap to 0.
    const auto b = static_cast<uint16_t>(sprite * SPRITE_VERTICES);
    out[0] = b;
    out[1] = static_cast<uint16_t>(b + 2);
    out[2] = static_cast<uint16_t>(b + 1);
    out[3] = static_cast<uint16_t>(b + 2);
    out[4] = static_cast<uint16_t>(b + 3);
    out[5] = static_cast<uint16_t>(b + 1);
}

} // namespace Vandrel
