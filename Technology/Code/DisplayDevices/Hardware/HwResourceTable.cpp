// The hardware device's resources.
#include "Technology/Code/DisplayDevices/Hardware/HwResourceTable.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

// Turns handles into hardware textures, palettes and sprite sets, and makes new ones on the
// current device. SetDevice has to supply a device before textures or palettes can be made; until
// then their handles come back empty. Lookups of unknown handles end quietly, with false, 0, null
// or no effect. Before a sprite batch, PrepareSpriteSet joins a set with its texture's size and
// its colour table and lets the set refill its own buffers.
HwResourceTable::~HwResourceTable() = default;

void HwResourceTable::SetDevice(D3D8::IDirect3DDevice* const device, const D3D8::Caps& caps)
{
    // Sprite sets refer to this member itself, so those already made use the new device the next
    // time their count changes.
    myDevice = device;
    myRules.mySecondStageJoins = caps.myMaxTextureBlendStages > 1;
    myRules.mySmallTextures = caps.myMaxTextureWidth <= 256;
}

TextureHandle HwResourceTable::CreateTexture(const TextureDesc& desc)
{
    return myDevice ? myTextures.Add(HwTexture::Create(*myDevice, desc)) : TextureHandle();
}

void HwResourceTable::ReleaseTexture(TextureHandle& texture) { myTextures.Take(texture); }

bool HwResourceTable::SetTexturePalette(const TextureHandle texture, const PaletteHandle palette)
{
    HwTexture* const found = myTextures.Find(texture);
    // Both handles must be known before the texture is asked, so it is never offered a palette
    // that does not exist.
    return found && myPalettes.Find(palette) && found->SetPalette(palette);
}

void HwResourceTable::SetTextureColourKey(const TextureHandle texture, const uint32_t* const key)
{
    if (HwTexture* const found = myTextures.Find(texture))
        found->SetColourKey(key);
}

int32_t HwResourceTable::GetTextureWidth(const TextureHandle texture)
{
    const HwTexture* const found = myTextures.Find(texture);
    return found ? static_cast<int32_t>(found->GetWidth()) : 0;
}

int32_t HwResourceTable::GetTextureHeight(const TextureHandle texture)
{
    const HwTexture* const found = myTextures.Find(texture);
    return found ? static_cast<int32_t>(found->GetHeight()) : 0;
}

PaletteHandle HwResourceTable::CreatePalette(const PaletteDesc& desc)
{
    return myDevice ? myPalettes.Add(HwPalette::Create(*myDevice, myPaletteNumbers, desc.myEntries)) : PaletteHandle();
}

void HwResourceTable::ReleasePalette(PaletteHandle& palette) { myPalettes.Take(palette); }

void HwResourceTable::SetPaletteEntries(const PaletteHandle palette, const int32_t first, const int32_t count,
                                        const ColourEntry* const entries)
{
    HwPalette* const found = myPalettes.Find(palette);
    // The palette needs the device by reference, so without one the new entries are dropped.
    if (found && myDevice)
        found->SetEntries(*myDevice, first, count, entries);
}

HwSpriteSet* HwResourceTable::FindHwSpriteSet(const DrawObjectHandle object) const
{
    DrawObject* const found = FindDrawObject(object);
    SpriteSet* const sprites = found ? found->AsSpriteSet() : nullptr;
    // The downcast holds because MakeSpriteSet makes nothing but HwSpriteSet; a null stays null.
    return static_cast<HwSpriteSet*>(sprites);
}

bool HwResourceTable::PrepareSpriteSet(HwSpriteSet& sprites, const PixelViewport& viewport) const
{
    const HwTexture* const texture = myTextures.Find(sprites.GetTexture());
    if (!texture || sprites.GetCount() == 0)
        return false;
    // The colour table is looked up at each call, so the set keeps no pointer to one that may
    // since have been released.
    return sprites.FillBuffers(viewport, texture->GetWidth(), texture->GetHeight(),
                               FindColourTable(sprites.GetColourTable()));
}

std::unique_ptr<ColourTable> HwResourceTable::MakeColourTable(const ColourTableDesc& desc)
{
    return ColourTable::Create(desc);
}

std::unique_ptr<DeviceMesh> HwResourceTable::MakeMesh(const MeshDesc& desc)
{
    return std::make_unique<HwMesh>(myDevice, desc);
}

// Passes the member, not a copy of its value: the set binds a reference to it, so this table must
// outlive the set.
std::unique_ptr<SpriteSet> HwResourceTable::MakeSpriteSet() { return std::make_unique<HwSpriteSet>(myDevice); }

} // namespace Vandrel
