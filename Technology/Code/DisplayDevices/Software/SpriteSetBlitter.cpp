// Sprite sets through the blitters.
#include "Technology/Code/DisplayDevices/Software/SpriteSetBlitter.h"
#include <algorithm>
#include "Technology/Code/DisplayDevices/Common/SpriteGeometry.h"
#include "Technology/Code/DisplayDevices/Software/SpriteBlitters.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

namespace {

// Draws a set's sprites one by one, turning each into a BlitRequest for a span or palette blit.
// BlitSpriteSet clips the sprite to the viewport, finds its ramp when there is a colour table and
// hands both to BlitSprite. That locks the two surfaces, narrows the source to the texture, checks
// bounds and pixel sizes and fills the request. The locks are held by scope, so an early return
// releases whatever was already locked.
uint32_t BytesPerPixel(const DDraw7::PixelFormat& format) { return (format.myBitCount + 7) / 8; }

bool IsPaletteIndexed(const DDraw7::PixelFormat& format)
{
    return (format.myFlags & DDraw7::PF_PALETTEINDEXED8) && format.myBitCount == 8;
}

// Locks a surface for the length of one sprite.
class ScopedLock {
public:
    ScopedLock(DDraw7::ISurface& surface, const uint32_t flags) : mySurface(surface)
    {
        myLocked = DDraw7::Succeeded(surface.Lock(nullptr, myDesc, flags)) && myDesc.mySurface;
    }
    ~ScopedLock()
    {
        if (myLocked)
            mySurface.Unlock(nullptr);
    }
    // A copy would unlock the same surface a second time.
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    bool IsLocked() const { return myLocked; }
    const DDraw7::SurfaceDesc& Desc() const { return myDesc; }
    // Counts rows by the surface's pitch, since a row may be longer in memory than its pixels.
    // With a pitch of 1024 and 16-bit pixels, (3, 2) is 2 * 1024 + 3 * 2 = 2054 bytes in. The
    // address holds only while the lock does.
    uint8_t* At(const int64_t x, const int64_t y) const
    {
        return static_cast<uint8_t*>(myDesc.mySurface) + y * myDesc.myPitch + x * BytesPerPixel(myDesc.myPixelFormat);
    }

private:
    DDraw7::ISurface& mySurface;
    DDraw7::SurfaceDesc myDesc;
    bool myLocked = false;
};

// Draws one clipped sprite; false when it was skipped.
bool BlitSprite(const SpriteRecord& sprite, ClippedSprite clipped, DDraw7::ISurface& textureSurface,
                const bool keyed, const ColourRamp* ramp, DDraw7::ISurface& backBuffer)
{
    const ScopedLock back(backBuffer, DDraw7::LOCK_WAIT | DDraw7::LOCK_NOSYSLOCK);
    if (!back.IsLocked())
        return false;
    // Declared after the back buffer's lock, so it is released before it.
    const ScopedLock texture(textureSurface, DDraw7::LOCK_WAIT);
    if (!texture.IsLocked())
        return false;
    const DDraw7::SurfaceDesc& source = texture.Desc();
    const DDraw7::SurfaceDesc& destination = back.Desc();
    // The source may name texels outside the texture; only the texture's own are read.
    clipped.mySourceLeft = std::clamp<int64_t>(clipped.mySourceLeft, 0, source.myWidth);
    clipped.mySourceRight = std::clamp<int64_t>(clipped.mySourceRight, 0, source.myWidth);
    clipped.mySourceTop = std::clamp<int64_t>(clipped.mySourceTop, 0, source.myHeight);
    clipped.mySourceBottom = std::clamp<int64_t>(clipped.mySourceBottom, 0, source.myHeight);
    // A source wholly outside the texture collapses onto one edge: with a width of 64, columns 70
    // to 80 clamp to 64 and 64, which is caught here as empty.
    if (clipped.mySourceRight <= clipped.mySourceLeft || clipped.mySourceBottom <= clipped.mySourceTop)
        return false;
    // So must the destination lie in the back buffer.
    if (clipped.myLeft < 0 || clipped.myTop < 0 || clipped.myRight > destination.myWidth ||
        clipped.myBottom > destination.myHeight)
        return false;
    BlitRequest request;
    request.mySource = texture.At(clipped.mySourceLeft, clipped.mySourceTop);
    request.mySourcePitch = source.myPitch;
    request.mySourceWidth = static_cast<int32_t>(clipped.mySourceRight - clipped.mySourceLeft);
    request.mySourceHeight = static_cast<int32_t>(clipped.mySourceBottom - clipped.mySourceTop);
    request.myDestination = back.At(clipped.myLeft, clipped.myTop);
    request.myDestinationPitch = destination.myPitch;
    request.myWidth = static_cast<int32_t>(clipped.myRight - clipped.myLeft);
    request.myHeight = static_cast<int32_t>(clipped.myBottom - clipped.myTop);
    // Whole bytes: 16 bits give 2 and 32 give 4, while 24 give 3 and are turned away below.
    request.myBytesPerPixel = destination.myPixelFormat.myBitCount / 8;
    request.myKeyed = keyed;
    request.myMirrorLeftRight = (sprite.myFlags & SPRITE_MIRROR_LEFT_RIGHT) != 0;
    request.myMirrorTopBottom = (sprite.myFlags & SPRITE_MIRROR_TOP_BOTTOM) != 0;
    // The blitters do nothing for other sizes, so without this test the sprite would be counted as
    // drawn.
    if (request.myBytesPerPixel != 2 && request.myBytesPerPixel != 4)
        return false;
    // The ramp turns 1-byte indices into 2- or 4-byte pixels, so source and destination sizes are
    // compared only on the span path.
    if (ramp) {
        if (!IsPaletteIndexed(source.myPixelFormat))
            return false;
        PaletteBlit(request, *ramp);
    } else {
        if (BytesPerPixel(source.myPixelFormat) != request.myBytesPerPixel)
            return false;
        SpanBlit(request);
    }
    return true;
}

} // namespace

int32_t BlitSpriteSet(const SpriteSet& sprites, const SwTexture* const texture, const SwColourTable* const colourTable,
                      DDraw7::ISurface& backBuffer, const PixelViewport& viewport)
{
    // Holding the pointer here keeps the surface alive for the whole loop.
    const std::shared_ptr<DDraw7::ISurface> surface = texture ? texture->GetSurface() : nullptr;
    if (!surface)
        return 0;
    int32_t drawn = 0;
    for (const SpriteRecord& sprite : sprites.GetSprites()) {
        const ClippedSprite clipped = ClipSprite(sprite, viewport);
        if (clipped.IsEmpty())
            continue;
        const ColourRamp* ramp = nullptr;
        if (colourTable) {
            ramp = colourTable->GetRamp(sprite.myColourIndex);
            // A null ramp means a span blit to BlitSprite, so a sprite without a ramp must be
            // skipped here and not passed on.
            if (!ramp)
                continue;
        }
        if (BlitSprite(sprite, clipped, *surface, texture->HasColourKey(), ramp, backBuffer))
            ++drawn;
    }
    return drawn;
}

} // namespace Vandrel
