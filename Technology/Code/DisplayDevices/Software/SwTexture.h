// A texture of the software device: a system-memory texture surface (with its mip chain),
// which the device's blitters also read directly; or a copy of the back or depth buffer, or
// a wrapper of the live back buffer.
#pragma once
#include <cstdint>
#include <memory>
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/DisplayDevices/Software/SwTextureFormats.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

namespace Vandrel {

class SwTexture {
public:
    // Makes and fills the texture in the offered format that matches the engine format (exactly,
    // else loosely; the pixels go in unchanged). P8 always has one level; more than one level
    // asked makes a mip chain. Null for an empty size, no pixels, a format the device does not
    // offer (the compressed formats never are) or a platform failure.
    static std::unique_ptr<SwTexture> Create(Platform::DDraw7::IDirectDraw& directDraw, const SwTextureFormats& formats,
                                             const TextureDesc& desc);
    // A new texture holding area of source (the whole surface when null; an area reaching outside
    // is clipped to it). Null when the area is empty or on a platform failure.
    static std::unique_ptr<SwTexture> CopyOf(Platform::DDraw7::IDirectDraw& directDraw,
                                             Platform::DDraw7::ISurface& source, const PixelRect* area);
    // A texture standing for the live surface without owning it: once the surface is gone the
    // texture has none. Null for a null surface.
    static std::unique_ptr<SwTexture> Wrapping(const std::shared_ptr<Platform::DDraw7::ISurface>& surface);

    uint32_t GetWidth() const { return myWidth; }
    uint32_t GetHeight() const { return myHeight; }
    const Platform::DDraw7::PixelFormat& GetPixelFormat() const { return myPixelFormat; }
    uint32_t GetLevelCount() const { return myLevelCount; }
    int32_t GetFlags() const { return myFlags; }
    bool IsPaletteIndexed() const { return myPaletteIndexed; }
    // Null when a wrapped surface is gone.
    std::shared_ptr<Platform::DDraw7::ISurface> GetSurface() const;

    // With a key: the surface's source colour key (low and high the key) and the key flag set;
    // with null: the flag cleared. The blitters key only while the flag is set.
    void SetColourKey(const uint32_t* key);
    bool HasColourKey() const { return myColourKey; }
    // The surface's source colour key; 0 when it has none.
    int32_t GetColourKey() const;

    // A palette-index texture takes the palette as its own and wears it; false for others.
    bool SetPalette(const std::shared_ptr<Platform::DDraw7::IPalette>& palette);
    // Before a pass is drawn: a palette-index texture wears drawPalette when one is given, and
    // its own palette again otherwise. True while it wears a palette for this draw only.
    bool UsePalette(const std::shared_ptr<Platform::DDraw7::IPalette>& drawPalette);

    // Blits the whole of source onto this texture.
    void CopyFrom(const SwTexture& source);
    // A 16-bit depth surface's values made steps nearer, none below 0; nothing for other formats.
    void MoveDepthNearer(uint32_t steps);
    // Blits sourceRect of source onto destinationRect of this texture, each rectangle first
    // clipped to its own surface; nothing when either becomes empty.
    void CopyRectFrom(const PixelRect& destinationRect, const SwTexture& source, const PixelRect& sourceRect);

private:
    SwTexture() = default;
    void TakeDescription(Platform::DDraw7::ISurface& surface);

    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    Platform::DDraw7::PixelFormat myPixelFormat;
    uint32_t myLevelCount = 1;
    int32_t myFlags = 0;
    bool myColourKey = false;
    std::shared_ptr<Platform::DDraw7::ISurface> mySurface;
    std::weak_ptr<Platform::DDraw7::ISurface> myWrapped; // the live back buffer, not owned
    bool myPaletteIndexed = false;
    std::shared_ptr<Platform::DDraw7::IPalette> myPaletteInUse;
    std::shared_ptr<Platform::DDraw7::IPalette> myOwnPalette;
};

} // namespace Vandrel
