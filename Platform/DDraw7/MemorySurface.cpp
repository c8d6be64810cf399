// System-memory surfaces: locks, keys, palettes, attachments, blits, flips and presentation.
#include "Platform/DDraw7/MemorySurface.h"
#include <algorithm>
#include <utility>
#include "Platform/DDraw7/PixelLayout.h"
#include "Platform/DDraw7/SdlPresenter.h"
#include "Platform/DDraw7/SurfaceBlit.h"

namespace Platform::DDraw7 {

namespace {

// Keeps a surface's pixels in a byte vector and carries out locks, blits and flips on it.
// Operations that touch pixels first have queued draws finished through SettleDraws, and those
// that change them raise myVersion through Touch, which is how Argb knows that its cached words
// are stale. A primary without pixels passes blits straight to the presenter, while a flipping one
// swaps storage along its back buffers and then presents its own. Rectangles are half-open: right
// and bottom lie one past the last pixel.
bool IsEmpty(const Rect& rect) { return rect.myRight <= rect.myLeft || rect.myBottom <= rect.myTop; }

// Empty rectangles fail too, so one that passes covers at least one pixel. On a surface 640 wide,
// a right edge of 640 passes and 641 does not.
bool Inside(const Rect& rect, const uint32_t width, const uint32_t height)
{
    return !IsEmpty(rect) && rect.myLeft >= 0 && rect.myTop >= 0 && rect.myRight <= static_cast<int32_t>(width) &&
           rect.myBottom <= static_cast<int32_t>(height);
}

Rect Whole(const uint32_t width, const uint32_t height)
{
    return Rect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

} // namespace

MemorySurface::MemorySurface(const SurfaceDesc& desc, const bool withPixels) : myDesc(desc)
{
    // The caller's descriptor may carry an address; only Lock hands one out, and only in its own
    // copy.
    myDesc.mySurface = nullptr;
    myDesc.myFlags |= SD_CAPS | SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
    myHasKey = (desc.myFlags & SD_CKSRCBLT) != 0;
    myKey = desc.mySourceKey;
    // Without pixels myPitch stays 0 and HasPixels answers false, which is what marks a primary as
    // windowed and makes Lock refuse.
    if (!withPixels)
        return;
    // Rounds the row up to a multiple of four bytes: 5 pixels of 3 bytes take 15, and (15 + 3) &
    // ~3 gives 16.
    myPitch = static_cast<int32_t>((desc.myWidth * BytesPerPixel() + 3) & ~3u);
    myDesc.myFlags |= SD_PITCH;
    myDesc.myPitch = myPitch;
    myPixels.assign(static_cast<size_t>(myPitch) * desc.myHeight, 0);
}

// The first match in attachment order wins, and it must have every bit of caps, not just one of
// them.
MemorySurface* MemorySurface::Attached(const uint32_t caps) const
{
    for (const auto& attached : myAttached) {
        auto* const surface = dynamic_cast<MemorySurface*>(attached.get());
        if (surface && (surface->Caps() & caps) == caps)
            return surface;
    }
    return nullptr;
}

// The same search as Attached, but it shares ownership with the caller. When nothing matches, out
// is left as it was.
Result MemorySurface::GetAttachedSurface(const uint32_t caps, std::shared_ptr<ISurface>& out)
{
    for (const auto& attached : myAttached) {
        const auto* const surface = dynamic_cast<const MemorySurface*>(attached.get());
        if (surface && (surface->Caps() & caps) == caps) {
            out = attached;
            return OK;
        }
    }
    return ERR_NOTFOUND;
}

Result MemorySurface::AddAttachedSurface(std::shared_ptr<ISurface> surface)
{
    // Refuses null, foreign surface types and the surface itself, which would otherwise hold a
    // shared pointer to itself and never be freed.
    auto* const memory = dynamic_cast<MemorySurface*>(surface.get());
    if (!memory || memory == this)
        return ERR_INVALIDPARAMS;
    // A depth buffer must cover the surface it serves.
    if ((memory->Caps() & SCAPS_ZBUFFER) && (memory->Width() < Width() || memory->Height() < Height()))
        return ERR_INVALIDPARAMS;
    myAttached.push_back(std::move(surface));
    return OK;
}

Result MemorySurface::SetClipper(std::shared_ptr<IClipper> clipper)
{
    auto windowClipper = std::dynamic_pointer_cast<WindowClipper>(clipper);
    // A null result from the cast means either no clipper, which clears the current one, or one of
    // another kind, which is refused and leaves the current one in place.
    if (clipper && !windowClipper)
        return ERR_INVALIDPARAMS;
    myClipper = std::move(windowClipper);
    return OK;
}

bool MemorySurface::AwaitDraws(IPendingDraws* const owner)
{
    if (myPending == owner)
        return false;
    SettleDraws();
    myPending = owner;
    return true;
}

void MemorySurface::SettleDraws()
{
    // myPending is cleared before the call, so an owner that comes back to this surface while
    // settling finds nothing pending and cannot start a second round.
    if (IPendingDraws* const owner = std::exchange(myPending, nullptr))
        owner->Settle();
}

Result MemorySurface::Flip(ISurface*, uint32_t)
{
    if (!(myDesc.myCaps & SCAPS_FLIP) || !HasPixels())
        return ERR_UNSUPPORTED;
    // The chain turns: the first back buffer's pixels come to the front, the front's go to
    // the last back buffer.
    MemorySurface* previous = this;
    MemorySurface* back = Attached(SCAPS_BACKBUFFER);
    SettleDraws();
    // Ends at a surface with no back buffer, on coming round to the front again, or after
    // MAX_BACK_BUFFERS steps, so a ring of attachments cannot loop forever.
    for (int count = 0; back && back != this && count < MAX_BACK_BUFFERS; ++count) {
        back->SettleDraws();
        if (back->myPixels.size() != myPixels.size())
            return ERR_INVALIDPARAMS;
        // Only the vectors' storage changes hands; no pixels are copied. With front F and back
        // buffers A and B, the first swap gives A, F, B and the second A, B, F.
        std::swap(previous->myPixels, back->myPixels);
        previous->Touch();
        back->Touch();
        previous = back;
        back = back->Attached(SCAPS_BACKBUFFER);
    }
    return ShowPixels();
}

Result MemorySurface::ShowPixels()
{
    // Having no window to show in counts as success, here and in PresentBlt.
    if (!myPresenter)
        return OK;
    const Rect whole = Whole(Width(), Height());
    return myPresenter->Present(Pixels(), myPitch, Width(), Height(), Format(), whole, nullptr) ? OK : FAIL;
}

bool MemorySurface::IsWindowedPrimary() const { return (myDesc.myCaps & SCAPS_PRIMARYSURFACE) && !HasPixels(); }

Result MemorySurface::PresentBlt(const Rect& destination, MemorySurface& source, const Rect& sourceRect)
{
    if (!myPresenter)
        return OK;
    return myPresenter->Present(source.Pixels(), source.Pitch(), source.Width(), source.Height(), source.Format(),
                                sourceRect, &destination)
               ? OK
               : FAIL;
}

Result MemorySurface::Blt(const Rect* const destination, ISurface* const source, const Rect* const sourceRect,
                          const uint32_t flags, const BltFx* const effects)
{
    auto* const from = dynamic_cast<MemorySurface*>(source);
    if (!from || !from->HasPixels())
        return ERR_INVALIDPARAMS;
    // Both surfaces settle before any pixel is read or written: the source so that its queued
    // drawing is in the copy, this one so that earlier draws do not land on top of the blit.
    from->SettleDraws();
    SettleDraws();
    const Rect fromRect = sourceRect ? *sourceRect : Whole(from->Width(), from->Height());
    if (!Inside(fromRect, from->Width(), from->Height()))
        return ERR_INVALIDPARAMS;
    if (IsWindowedPrimary()) {
        // A windowed primary needs an explicit destination; null does not stand for the whole
        // surface as it does below.
        if (!destination || IsEmpty(*destination))
            return ERR_INVALIDPARAMS;
        return PresentBlt(*destination, *from, fromRect);
    }
    if (!HasPixels())
        return ERR_UNSUPPORTED;
    const Rect toRect = destination ? *destination : Whole(Width(), Height());
    if (!Inside(toRect, Width(), Height()))
        return ERR_INVALIDPARAMS;
    const BlitImage image{from->Pixels(), from->Pitch(), fromRect};
    BlitOptions options;
    // A key request on a source that has no key becomes an ordinary copy rather than an error.
    options.myKeyed = (flags & BLT_KEYSRC) && from->HasColourKey();
    options.myKey = from->Key();
    const uint32_t mirror = (flags & BLT_DDFX) && effects ? effects->myEffects : 0;
    options.myMirrorLeftRight = (mirror & BLTFX_MIRRORLEFTRIGHT) != 0;
    options.myMirrorUpDown = (mirror & BLTFX_MIRRORUPDOWN) != 0;
    if (SameLayout(from->Format(), Format())) {
        BlitSameLayout(image, Pixels(), myPitch, toRect, BytesPerPixel(), options);
    } else {
        // The converting path handles neither keys nor effects. mirror holds the whole effects
        // word, so any bit set in it refuses the blit, not just the two mirror bits.
        if (options.myKeyed || mirror)
            return ERR_UNSUPPORTED;
        if (!BlitConverting(image, from->Format(), Pixels(), myPitch, toRect, Format()))
            return ERR_UNSUPPORTED;
    }
    Touch();
    return OK;
}

Result MemorySurface::Lock(const Rect* const area, SurfaceDesc& out, uint32_t)
{
    if (!HasPixels())
        return ERR_UNSUPPORTED;
    const Rect rect = area ? *area : Whole(Width(), Height());
    if (!Inside(rect, Width(), Height()))
        return ERR_INVALIDPARAMS;
    SettleDraws();
    // Width and height stay those of the whole surface even when only an area is locked.
    out = myDesc;
    out.myFlags |= SD_PITCH | SD_LPSURFACE;
    out.myPitch = myPitch;
    // The address is that of the area's top left pixel, and rows are still a full pitch apart.
    // With pitch 16 and 3 bytes a pixel, left 3 and top 2 give offset 2 x 16 + 3 x 3 = 41.
    out.mySurface = Pixels() + static_cast<ptrdiff_t>(rect.myTop) * myPitch +
                    static_cast<ptrdiff_t>(rect.myLeft) * BytesPerPixel();
    return OK;
}

Result MemorySurface::Unlock(const Rect*)
{
    if (!HasPixels())
        return ERR_UNSUPPORTED;
    // No record is kept of what the lock was for, so even one that only read makes Argb rebuild.
    Touch();
    return OK;
}

Result MemorySurface::GetSurfaceDesc(SurfaceDesc& out)
{
    out = myDesc;
    // myDesc still has the key flag from creation, so the flag is set or cleared here to follow
    // later SetColorKey calls.
    if (myHasKey) {
        out.myFlags |= SD_CKSRCBLT;
        out.mySourceKey = myKey;
    } else {
        out.myFlags &= ~SD_CKSRCBLT;
    }
    return OK;
}

Result MemorySurface::SetColorKey(const uint32_t flags, const ColourKey* const key)
{
    if (!(flags & CKEY_SRCBLT))
        return ERR_UNSUPPORTED;
    // A null key removes the colour key; the old value stays in myKey, but GetColorKey no longer
    // gives it out.
    myHasKey = key != nullptr;
    if (key)
        myKey = *key;
    return OK;
}

Result MemorySurface::GetColorKey(const uint32_t flags, ColourKey& out)
{
    if (!(flags & CKEY_SRCBLT) || !myHasKey)
        return ERR_NOTFOUND;
    out = myKey;
    return OK;
}

Result MemorySurface::SetPalette(std::shared_ptr<IPalette> palette)
{
    auto memory = std::dynamic_pointer_cast<MemoryPalette>(palette);
    // The format test applies to null as well, so even clearing a palette fails on a surface that
    // is not palette-indexed.
    if ((palette && !memory) || !(Format().myFlags & PF_PALETTEINDEXED8))
        return ERR_INVALIDPARAMS;
    myPalette = std::move(memory);
    return OK;
}

Result MemorySurface::GetGammaControl(std::shared_ptr<IGammaControl>& out)
{
    if (!(myDesc.myCaps & SCAPS_PRIMARYSURFACE) || !myPresenter)
        return ERR_UNSUPPORTED;
    out = std::make_shared<WindowGammaControl>(myPresenter->Window());
    return OK;
}

const std::vector<uint32_t>& MemorySurface::Argb()
{
    const bool indexed = (Format().myFlags & PF_PALETTEINDEXED8) != 0;
    // The cache is keyed on pixel version, palette object and palette version, so editing the
    // entries of an attached palette also forces a rebuild. myVersion starts at 1 and
    // myArgbVersion at 0, so the first call always builds.
    const uint64_t paletteVersion = myPalette ? myPalette->Version() : 0;
    if (myArgbVersion == myVersion && myArgbPalette == myPalette.get() && myArgbPaletteVersion == paletteVersion)
        return myArgb;
    // Queued draws still read the words as they are.
    SettleDraws();
    // Taken after settling, so that a Touch made by those draws is counted. An unreadable format
    // is recorded too, and its empty result is then served from the cache.
    myArgbVersion = myVersion;
    myArgbPalette = myPalette.get();
    myArgbPaletteVersion = paletteVersion;
    myArgb.clear();
    if (!HasPixels() || (Format().myFlags & PF_ZBUFFER) || (!indexed && !(Format().myFlags & PF_RGB)))
        return myArgb;
    myArgb.resize(static_cast<size_t>(Width()) * Height());
    const PixelLayout layout(Format());
    for (uint32_t y = 0; y < Height(); ++y) {
        const uint8_t* const row = Pixels() + static_cast<ptrdiff_t>(y) * myPitch;
        uint32_t* const out = myArgb.data() + static_cast<size_t>(y) * Width();
        for (uint32_t x = 0; x < Width(); ++x) {
            if (indexed) {
                const PaletteEntry entry = myPalette ? myPalette->Entries()[row[x]] : PaletteEntry{};
                // An entry's flags byte serves as alpha only when the palette has alpha. Otherwise
                // red 1, green 2, blue 3 becomes 0xFF010203.
                const uint32_t alpha = myPalette && myPalette->HasAlpha() ? entry.myFlags : 255u;
                out[x] = alpha << 24 | static_cast<uint32_t>(entry.myRed) << 16 |
                         static_cast<uint32_t>(entry.myGreen) << 8 | entry.myBlue;
            } else {
                out[x] = layout.ToArgb(LoadPixel(row + static_cast<size_t>(x) * layout.myBytes, layout.myBytes));
            }
        }
    }
    return myArgb;
}

} // namespace Platform::DDraw7
