// A surface of the software layer: pixels in system memory with their pitch, a colour key,
// a palette, attached surfaces (back buffers, mip levels, a depth buffer), blits and flips.
// A primary surface shows in its window through the presenter: a flipping primary owns
// pixels and shows them at each flip; a windowed primary owns none and shows what is
// blitted onto it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/DDraw7/DDraw7.h"
#include "Platform/DDraw7/SurfaceAttachments.h"

namespace Platform::DDraw7 {

class SdlPresenter;

// Draws queued for a surface's pixels and not yet drawn (the software device's, while its
// threads wait for the end of the scene).
class IPendingDraws {
public:
    // Draws them all now.
    virtual void Settle() = 0;

protected:
    ~IPendingDraws() = default;
};

class MemorySurface : public ISurface, public std::enable_shared_from_this<MemorySurface> {
public:
    // The largest width or height a surface may have.
    static constexpr uint32_t MAX_SIZE = 8192;
    // The longest flipping chain behind a primary surface.
    static constexpr int MAX_BACK_BUFFERS = 3;

    // desc gives the caps, width, height and a complete pixel format. Rows are padded to
    // four bytes. A surface without pixels (a windowed primary) cannot be locked.
    MemorySurface(const SurfaceDesc& desc, bool withPixels);

    Result GetAttachedSurface(uint32_t caps, std::shared_ptr<ISurface>& out) override;
    Result AddAttachedSurface(std::shared_ptr<ISurface> surface) override;
    Result SetClipper(std::shared_ptr<IClipper> clipper) override;
    // A flipping primary exchanges its pixels with its back buffer and shows them.
    Result Flip(ISurface* override, uint32_t flags) override;
    Result Blt(const Rect* destination, ISurface* source, const Rect* sourceRect, uint32_t flags,
               const BltFx* effects) override;
    Result Lock(const Rect* area, SurfaceDesc& out, uint32_t flags) override;
    Result Unlock(const Rect* area) override;
    Result GetSurfaceDesc(SurfaceDesc& out) override;
    // Memory surfaces are never lost.
    Result IsLost() override { return OK; }
    Result Restore() override { return OK; }
    Result SetColorKey(uint32_t flags, const ColourKey* key) override;
    Result GetColorKey(uint32_t flags, ColourKey& out) override;
    // Only palette-index surfaces take a palette.
    Result SetPalette(std::shared_ptr<IPalette> palette) override;
    // Only a primary surface has one.
    Result GetGammaControl(std::shared_ptr<IGammaControl>& out) override;

    // Direct access for the layer's own rasteriser: valid while the surface lives (a flip
    // moves the pixels; look them up again after one).
    uint8_t* Pixels() { return myPixels.data(); }
    const uint8_t* Pixels() const { return myPixels.data(); }
    bool HasPixels() const { return !myPixels.empty(); }
    int32_t Pitch() const { return myPitch; }
    uint32_t Width() const { return myDesc.myWidth; }
    uint32_t Height() const { return myDesc.myHeight; }
    uint32_t BytesPerPixel() const { return (myDesc.myPixelFormat.myBitCount + 7) / 8; }
    const PixelFormat& Format() const { return myDesc.myPixelFormat; }
    uint32_t Caps() const { return myDesc.myCaps; }
    bool HasColourKey() const { return myHasKey; }
    const ColourKey& Key() const { return myKey; }
    // The attached surface whose caps include caps, or null.
    MemorySurface* Attached(uint32_t caps) const;

    // The pixels as A8R8G8B8 words, width x height, row by row: channels widened to 8 bits,
    // alpha 255 where the format has none, palette indices through the palette (alpha 255
    // unless the palette has alpha). Rebuilt when the pixels or the palette changed; empty for
    // a format that cannot be read.
    const std::vector<uint32_t>& Argb();

    // Makes the surface show in the window through the presenter (primary surfaces only).
    void SetPresenter(std::shared_ptr<SdlPresenter> presenter) { myPresenter = std::move(presenter); }
    // Marks the pixels changed (done by Unlock and Blt; the rasteriser calls it after drawing).
    void Touch() { ++myVersion; }
    // Queued draws read or write the pixels: they are drawn before anything else reads or
    // changes them (a lock, a blit, a flip, a rebuild of the A8R8G8B8 words). One owner at a
    // time; a new one has the earlier one draw first. False when the owner was awaited already.
    bool AwaitDraws(IPendingDraws* owner);
    // The owner has drawn what it queued, or goes away.
    void ForgetDraws(const IPendingDraws* owner)
    {
        if (myPending == owner)
            myPending = nullptr;
    }

private:
    bool IsWindowedPrimary() const;
    Result PresentBlt(const Rect& destination, MemorySurface& source, const Rect& sourceRect);
    Result ShowPixels();
    void SettleDraws();

    SurfaceDesc myDesc;
    int32_t myPitch = 0;
    std::vector<uint8_t> myPixels;
    std::vector<std::shared_ptr<ISurface>> myAttached;
    std::shared_ptr<WindowClipper> myClipper;
    std::shared_ptr<MemoryPalette> myPalette;
    std::shared_ptr<SdlPresenter> myPresenter;
    bool myHasKey = false;
    ColourKey myKey;
    uint64_t myVersion = 1;
    std::vector<uint32_t> myArgb;
    uint64_t myArgbVersion = 0;
    uint64_t myArgbPaletteVersion = 0;
    const MemoryPalette* myArgbPalette = nullptr;
    IPendingDraws* myPending = nullptr;
};

} // namespace Platform::DDraw7
