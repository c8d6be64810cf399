// Making, filling and copying software textures.
#include "Technology/Code/DisplayDevices/Software/SwTexture.h"
#include <algorithm>
#include <vector>
#include "Technology/Code/DisplayDevices/Common/TextureUpload.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

namespace {

// Makes textures over DDraw7 system-memory surfaces and blits pixels between them. Each of the
// three factories obtains a surface, either owned or only watched, and TakeDescription then reads
// the size, format and level count back from that surface. Later operations fetch the surface
// through GetSurface first and leave pixels and palettes alone when there is none, as happens once
// a wrapped surface is gone.
DDraw7::Rect ToRect(const PixelRect& rect) { return DDraw7::Rect{rect.myLeft, rect.myTop, rect.myRight, rect.myBottom}; }

// The rectangle inside 0, 0, width, height; false when nothing is left.
bool ClipToSurface(PixelRect& rect, const uint32_t width, const uint32_t height)
{
    // Each edge is clamped on its own, so a rectangle wholly outside comes out inverted instead of
    // being moved inside: at width 256, edges 300 and 400 become 300 and 256, and the final test
    // rejects them.
    rect.myLeft = std::max(rect.myLeft, 0);
    rect.myTop = std::max(rect.myTop, 0);
    // Compared in 64 bits because the edge is signed and the size unsigned; a right edge of -5
    // stays -5 and fails the test, where an unsigned comparison would turn it into a huge number.
    rect.myRight = static_cast<int32_t>(std::min<int64_t>(rect.myRight, width));
    rect.myBottom = static_cast<int32_t>(std::min<int64_t>(rect.myBottom, height));
    return rect.myLeft < rect.myRight && rect.myTop < rect.myBottom;
}

// The surfaces of a texture's levels: the texture, then each level's attached next level.
std::vector<std::shared_ptr<DDraw7::ISurface>> Levels(const std::shared_ptr<DDraw7::ISurface>& top, uint32_t count)
{
    std::vector<std::shared_ptr<DDraw7::ISurface>> levels{top};
    // The list may end up shorter than count, since the walk stops at the first level that has no
    // next one.
    while (levels.size() < count) {
        std::shared_ptr<DDraw7::ISurface> next;
        if (DDraw7::Failed(levels.back()->GetAttachedSurface(DDraw7::SCAPS_TEXTURE | DDraw7::SCAPS_MIPMAP, next)) ||
            !next)
            break;
        levels.push_back(std::move(next));
    }
    return levels;
}

} // namespace

void SwTexture::TakeDescription(DDraw7::ISurface& surface)
{
    DDraw7::SurfaceDesc desc;
    surface.GetSurfaceDesc(desc);
    myWidth = desc.myWidth;
    myHeight = desc.myHeight;
    myPixelFormat = desc.myPixelFormat;
    // A surface that reports no mip count, or a count of 0, is taken as one level, so myLevelCount
    // is never 0.
    myLevelCount = (desc.myFlags & DDraw7::SD_MIPMAPCOUNT) && desc.myMipMapCount ? desc.myMipMapCount : 1;
    myPaletteIndexed = desc.myPixelFormat.myFlags & DDraw7::PF_PALETTEINDEXED8;
}

std::unique_ptr<SwTexture> SwTexture::Create(DDraw7::IDirectDraw& directDraw, const SwTextureFormats& formats,
                                             const TextureDesc& desc)
{
    DDraw7::PixelFormat offered;
    if (desc.myWidth == 0 || desc.myHeight == 0 || !desc.myPixels || !formats.FindFormat(desc.myFormat, offered))
        return nullptr;
    const int32_t levels = desc.myFormat == PIXEL_P8 ? 1 : desc.myMipLevelCount;
    DDraw7::SurfaceDesc request;
    request.myFlags = DDraw7::SD_CAPS | DDraw7::SD_HEIGHT | DDraw7::SD_WIDTH | DDraw7::SD_PIXELFORMAT;
    request.myCaps = DDraw7::SCAPS_TEXTURE | DDraw7::SCAPS_SYSTEMMEMORY;
    request.myWidth = desc.myWidth;
    request.myHeight = desc.myHeight;
    request.myPixelFormat = offered;
    // With 0 levels asked, the count is left out of the request and the number of levels is
    // whatever the created surface reports.
    if (levels != 0) {
        request.myFlags |= DDraw7::SD_MIPMAPCOUNT;
        request.myMipMapCount = static_cast<uint32_t>(levels);
    }
    if (levels > 1)
        request.myCaps |= DDraw7::SCAPS_MIPMAP | DDraw7::SCAPS_COMPLEX;
    std::unique_ptr<SwTexture> texture(new SwTexture);
    if (DDraw7::Failed(directDraw.CreateSurface(request, texture->mySurface)) || !texture->mySurface)
        return nullptr;
    // The upload below goes by the level count the surface really got, so the description has to
    // be taken before it.
    texture->TakeDescription(*texture->mySurface);
    texture->myFlags = desc.myFlags;
    const auto surfaces = Levels(texture->mySurface, texture->myLevelCount);
    // A single level can be locked with its contents discarded, since the surface is new and holds
    // nothing to keep.
    const uint32_t lockFlags = texture->myLevelCount > 1 ? DDraw7::LOCK_WAIT : DDraw7::LOCK_DISCARDCONTENTS;
    const auto lock = [&surfaces, lockFlags](const uint32_t level, void*& bits, int32_t& pitch) {
        DDraw7::SurfaceDesc locked;
        // The index check covers a reported level count larger than the chain Levels managed to
        // walk.
        if (level >= surfaces.size() || DDraw7::Failed(surfaces[level]->Lock(nullptr, locked, lockFlags)))
            return false;
        bits = locked.mySurface;
        pitch = locked.myPitch;
        return true;
    };
    const auto unlock = [&surfaces](const uint32_t level) { surfaces[level]->Unlock(nullptr); };
    uint32_t bytesUploaded = 0;
    if (!UploadTexture(desc, texture->myLevelCount, lock, unlock, bytesUploaded))
        return nullptr;
    return texture;
}

std::unique_ptr<SwTexture> SwTexture::CopyOf(DDraw7::IDirectDraw& directDraw, DDraw7::ISurface& source,
                                             const PixelRect* const area)
{
    DDraw7::SurfaceDesc sourceDesc;
    if (DDraw7::Failed(source.GetSurfaceDesc(sourceDesc)))
        return nullptr;
    PixelRect copied{0, 0, static_cast<int32_t>(sourceDesc.myWidth), static_cast<int32_t>(sourceDesc.myHeight)};
    if (area)
        copied = *area;
    // Clipping comes before the size is worked out, so both differences below are positive and the
    // unsigned casts cannot wrap. An area from 200 to 300 on a source 256 wide gives a copy 56
    // wide.
    if (!ClipToSurface(copied, sourceDesc.myWidth, sourceDesc.myHeight))
        return nullptr;
    DDraw7::SurfaceDesc request;
    request.myFlags = DDraw7::SD_CAPS | DDraw7::SD_HEIGHT | DDraw7::SD_WIDTH | DDraw7::SD_PIXELFORMAT;
    // A depth buffer's copy is a depth surface: no texture takes a depth format.
    const bool depth = (sourceDesc.myPixelFormat.myFlags & DDraw7::PF_ZBUFFER) != 0;
    request.myCaps = (depth ? DDraw7::SCAPS_ZBUFFER : DDraw7::SCAPS_TEXTURE) | DDraw7::SCAPS_SYSTEMMEMORY;
    request.myWidth = static_cast<uint32_t>(copied.myRight - copied.myLeft);
    request.myHeight = static_cast<uint32_t>(copied.myBottom - copied.myTop);
    request.myPixelFormat = sourceDesc.myPixelFormat;
    std::unique_ptr<SwTexture> texture(new SwTexture);
    if (DDraw7::Failed(directDraw.CreateSurface(request, texture->mySurface)) || !texture->mySurface)
        return nullptr;
    const DDraw7::Rect from = ToRect(copied);
    // The null destination rectangle means the whole new surface, which has exactly the size of
    // the clipped area, so nothing is stretched.
    if (DDraw7::Failed(texture->mySurface->Blt(nullptr, &source, &from, DDraw7::BLT_WAIT, nullptr)))
        return nullptr;
    texture->TakeDescription(*texture->mySurface);
    return texture;
}

std::unique_ptr<SwTexture> SwTexture::Wrapping(const std::shared_ptr<DDraw7::ISurface>& surface)
{
    if (!surface)
        return nullptr;
    std::unique_ptr<SwTexture> texture(new SwTexture);
    // Only a weak reference is kept. The size and format are recorded once here, so they still
    // answer after the surface is gone.
    texture->myWrapped = surface;
    texture->TakeDescription(*surface);
    return texture;
}

// The returned pointer keeps a wrapped surface alive for as long as the caller holds it.
std::shared_ptr<DDraw7::ISurface> SwTexture::GetSurface() const { return mySurface ? mySurface : myWrapped.lock(); }

void SwTexture::SetColourKey(const uint32_t* const key)
{
    const auto surface = GetSurface();
    if (key && surface) {
        // A key is a range; equal ends make exactly one colour transparent.
        const DDraw7::ColourKey colourKey{*key, *key};
        surface->SetColorKey(DDraw7::CKEY_SRCBLT, &colourKey);
    }
    // A null key leaves the surface's own key in place, so GetColourKey can still return the old
    // value while HasColourKey is false.
    myColourKey = key && surface;
}

int32_t SwTexture::GetColourKey() const
{
    const auto surface = GetSurface();
    DDraw7::ColourKey key;
    if (!surface || DDraw7::Failed(surface->GetColorKey(DDraw7::CKEY_SRCBLT, key)))
        return 0;
    return static_cast<int32_t>(key.myLow);
}

bool SwTexture::SetPalette(const std::shared_ptr<DDraw7::IPalette>& palette)
{
    const auto surface = GetSurface();
    if (!myPaletteIndexed || !palette || !surface)
        return false;
    // Recording the palette as in use too lets the next UsePalette without a draw palette see that
    // nothing has to change.
    myOwnPalette = myPaletteInUse = palette;
    surface->SetPalette(palette);
    return true;
}

bool SwTexture::UsePalette(const std::shared_ptr<DDraw7::IPalette>& drawPalette)
{
    const auto surface = GetSurface();
    if (!myPaletteIndexed || !surface)
        return false;
    // This may be null when the texture has no palette of its own; the null is then passed on to
    // the surface in place of the last draw palette.
    const auto& wanted = drawPalette ? drawPalette : myOwnPalette;
    if (wanted != myPaletteInUse) {
        surface->SetPalette(wanted);
        myPaletteInUse = wanted;
    }
    // The result depends on the argument, not on whether a switch took place: repeating the same
    // draw palette sends nothing yet still returns true.
    return drawPalette != nullptr;
}

void SwTexture::CopyFrom(const SwTexture& source)
{
    const auto destination = GetSurface();
    const auto from = source.GetSurface();
    if (destination && from)
        destination->Blt(nullptr, from.get(), nullptr, DDraw7::BLT_WAIT, nullptr);
}

void SwTexture::MoveDepthNearer(const uint32_t steps)
{
    const auto surface = GetSurface();
    DDraw7::SurfaceDesc locked;
    if (!surface || DDraw7::Failed(surface->Lock(nullptr, locked, DDraw7::LOCK_WAIT)))
        return;
    // The format is known only from the locked description, so a surface of another format is
    // locked too and must still reach the Unlock below.
    if ((locked.myPixelFormat.myFlags & DDraw7::PF_ZBUFFER) && locked.myPixelFormat.myBitCount == 16 &&
        locked.mySurface) {
        for (uint32_t y = 0; y < locked.myHeight; ++y) {
            // Rows lie myPitch bytes apart, which can be more than the width needs, so the offset
            // is added in bytes before the cast to 16-bit values.
            auto* const row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.mySurface) + size_t{y} * locked.myPitch);
            // With steps 10, a depth of 25 becomes 15, while 10 and 4 become 0; a plain
            // subtraction would wrap 4 round to 65530, far away instead of near.
            for (uint32_t x = 0; x < locked.myWidth; ++x)
                row[x] = static_cast<uint16_t>(row[x] > steps ? row[x] - steps : 0);
        }
    }
    surface->Unlock(nullptr);
}

void SwTexture::CopyRectFrom(const PixelRect& destinationRect, const SwTexture& source, const PixelRect& sourceRect)
{
    const auto destination = GetSurface();
    const auto from = source.GetSurface();
    PixelRect to = destinationRect;
    PixelRect taken = sourceRect;
    // Clipping changes the local copies, so the caller's rectangles stay as given. The limits are
    // the sizes recorded when each texture was made.
    if (!destination || !from || !ClipToSurface(to, myWidth, myHeight) ||
        !ClipToSurface(taken, source.myWidth, source.myHeight))
        return;
    const DDraw7::Rect toRect = ToRect(to);
    const DDraw7::Rect fromRect = ToRect(taken);
    destination->Blt(&toRect, from.get(), &fromRect, DDraw7::BLT_WAIT, nullptr);
}

} // namespace Vandrel
