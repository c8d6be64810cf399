// The software device's resources.
#include "Technology/Code/DisplayDevices/Software/SwResourceTable.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

// Keeps the software device's textures, palettes, colour tables and meshes behind handles. Calls
// on a texture or palette look its handle up first, and an unknown one makes them do nothing or
// return 0 or false. SetPlatform must come before textures or palettes can be created or surfaces
// copied, since without a surface manager these return an empty handle. SetTextureFormats and
// SetBackBufferFormat supply what later textures and colour tables are made with, and the latter
// also converts the tables already held.
SwResourceTable::~SwResourceTable() = default;

void SwResourceTable::SetPlatform(DDraw7::IDirectDraw* const directDraw, DDraw7::IDirect3D* const direct3D)
{
    // Plain pointers with no ownership taken, so the caller must keep the objects alive or pass
    // null before they go.
    myDirectDraw = directDraw;
    myDirect3D = direct3D;
}

void SwResourceTable::SetBackBufferFormat(const ChannelMasks& masks)
{
    // Stored for tables made later through MakeColourTable; those that exist are converted below.
    // The cast relies on MakeColourTable making nothing but SwColourTable.
    myBackBuffer = masks;
    myColourTables.ForEach(
        [&masks](ColourTableHandle, ColourTable& table) { static_cast<SwColourTable&>(table).SetBackBufferFormat(masks); });
}

TextureHandle SwResourceTable::CreateTexture(const TextureDesc& desc)
{
    return myDirectDraw ? myTextures.Add(SwTexture::Create(*myDirectDraw, myFormats, desc)) : TextureHandle();
}

void SwResourceTable::ReleaseTexture(TextureHandle& texture) { myTextures.Take(texture); }

void SwResourceTable::CopyTextureRect(const TextureHandle destination, const PixelRect& destinationRect,
                                      const TextureHandle source, const PixelRect& sourceRect, int32_t)
{
    // The last parameter is ignored; both handles must be known or the destination stays as it is.
    SwTexture* const to = myTextures.Find(destination);
    const SwTexture* const from = myTextures.Find(source);
    if (to && from)
        to->CopyRectFrom(destinationRect, *from, sourceRect);
}

void SwResourceTable::CopyTexture(const TextureHandle destination, const TextureHandle source, int32_t)
{
    SwTexture* const to = myTextures.Find(destination);
    const SwTexture* const from = myTextures.Find(source);
    if (to && from)
        to->CopyFrom(*from);
}

bool SwResourceTable::SetTexturePalette(const TextureHandle texture, const PaletteHandle palette)
{
    SwTexture* const found = myTextures.Find(texture);
    const SwPalette* const withPalette = myPalettes.Find(palette);
    // The texture gets the platform palette, not the SwPalette, and false covers an unknown handle
    // as well as a refusal by the texture.
    return found && withPalette && found->SetPalette(withPalette->GetPlatformPalette());
}

void SwResourceTable::SetTextureColourKey(const TextureHandle texture, const uint32_t* const key)
{
    if (SwTexture* const found = myTextures.Find(texture))
        found->SetColourKey(key);
}

int32_t SwResourceTable::GetTextureColourKey(const TextureHandle texture)
{
    const SwTexture* const found = myTextures.Find(texture);
    return found ? found->GetColourKey() : 0;
}

int32_t SwResourceTable::GetTextureWidth(const TextureHandle texture)
{
    const SwTexture* const found = myTextures.Find(texture);
    return found ? static_cast<int32_t>(found->GetWidth()) : 0;
}

int32_t SwResourceTable::GetTextureHeight(const TextureHandle texture)
{
    const SwTexture* const found = myTextures.Find(texture);
    return found ? static_cast<int32_t>(found->GetHeight()) : 0;
}

PaletteHandle SwResourceTable::CreatePalette(const PaletteDesc& desc)
{
    return myDirectDraw ? myPalettes.Add(SwPalette::Create(*myDirectDraw, desc.myEntries)) : PaletteHandle();
}

void SwResourceTable::ReleasePalette(PaletteHandle& palette) { myPalettes.Take(palette); }

void SwResourceTable::SetPaletteEntries(const PaletteHandle palette, const int32_t first, const int32_t count,
                                        const ColourEntry* const entries)
{
    if (SwPalette* const found = myPalettes.Find(palette))
        found->SetEntries(first, count, entries);
}

TextureHandle SwResourceTable::CopySurface(DDraw7::ISurface& surface, const PixelRect* const area)
{
    return myDirectDraw ? myTextures.Add(SwTexture::CopyOf(*myDirectDraw, surface, area)) : TextureHandle();
}

TextureHandle SwResourceTable::WrapSurface(const std::shared_ptr<DDraw7::ISurface>& surface)
{
    // Needs no surface manager, because the surface already exists.
    return myTextures.Add(SwTexture::Wrapping(surface));
}

bool SwResourceTable::UseDrawPalette(SwTexture& texture, const PaletteHandle drawPalette) const
{
    const SwPalette* const palette = myPalettes.Find(drawPalette);
    // An unknown handle passes null, which gives the texture its own palette back. The method is
    // const for the table, yet it changes the texture.
    return texture.UsePalette(palette ? palette->GetPlatformPalette() : nullptr);
}

std::unique_ptr<ColourTable> SwResourceTable::MakeColourTable(const ColourTableDesc& desc)
{
    return SwColourTable::Create(desc, myBackBuffer);
}

std::unique_ptr<DeviceMesh> SwResourceTable::MakeMesh(const MeshDesc& desc)
{
    return std::make_unique<SwMesh>(myDirect3D, desc);
}

} // namespace Vandrel
