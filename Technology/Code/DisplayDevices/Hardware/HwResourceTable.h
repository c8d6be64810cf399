// The hardware device's resource table: managed-pool textures, numbered palettes, colour
// tables, and the meshes and sprite sets whose buffers the hardware device makes.
#pragma once
#include "Platform/D3D8/D3D8.h"
#include "Technology/Code/DisplayDevices/Hardware/HwPalette.h"
#include "Technology/Code/DisplayDevices/Hardware/HwMesh.h"
#include "Technology/Code/DisplayDevices/Hardware/HwSpriteSet.h"
#include "Technology/Code/DisplayDevices/Hardware/HwTexture.h"
#include "Technology/Code/DisplayDevices/Common/ResourceTable.h"

namespace Vandrel {

class HwResourceTable final : public ResourceTable {
public:
    HwResourceTable() = default;
    ~HwResourceTable() override;

    // The device resources are made on (null: nothing can be made, as after a failed reset) and
    // its capabilities: more than one texture blend stage lets second-stage passes join the last
    // pass; a texture width limit of 256 or less makes a joining alpha-tested pass modulate.
    // Resources already made keep their platform objects.
    void SetDevice(Platform::D3D8::IDirect3DDevice* device, const Platform::D3D8::Caps& caps);
    // The format table of the mode just selected.
    void SetTextureFormats(const TextureFormatTable& formats) { myFormats = formats; }
    const TextureFormatTable& GetTextureFormats() const override { return myFormats; }

    uint32_t CountLive() const override
    {
        return ResourceTable::CountLive() + myTextures.Size() + myPalettes.Size();
    }
    TextureHandle CreateTexture(const TextureDesc& desc) override;
    void ReleaseTexture(TextureHandle& texture) override;
    // The hardware device copies nothing.
    void CopyTextureRect(TextureHandle, const PixelRect&, TextureHandle, const PixelRect&, int32_t) override {}
    void CopyTexture(TextureHandle, TextureHandle, int32_t) override {}
    bool SetTexturePalette(TextureHandle texture, PaletteHandle palette) override;
    // Sets or clears the texture's alpha-test flag.
    void SetTextureColourKey(TextureHandle texture, const uint32_t* key) override;
    // 0: the hardware device keeps no key.
    int32_t GetTextureColourKey(TextureHandle) override { return 0; }
    int32_t GetTextureWidth(TextureHandle texture) override;
    int32_t GetTextureHeight(TextureHandle texture) override;
    // The lowest free palette number from 1 to 16383; 0 when all are in use.
    PaletteHandle CreatePalette(const PaletteDesc& desc) override;
    void ReleasePalette(PaletteHandle& palette) override;
    void SetPaletteEntries(PaletteHandle palette, int32_t first, int32_t count, const ColourEntry* entries) override;

    HwTexture* FindTexture(TextureHandle texture) const { return myTextures.Find(texture); }
    const HwPalette* FindPalette(PaletteHandle palette) const { return myPalettes.Find(palette); }
    HwMesh* FindHwMesh(MeshHandle mesh) const { return static_cast<HwMesh*>(FindMesh(mesh)); }
    // Null for a mesh instance or an unknown object.
    HwSpriteSet* FindHwSpriteSet(DrawObjectHandle object) const;

    // Before a sprite batch: the set's buffers made current for the viewport. False when the set
    // has no sprites or no texture, or its buffers are missing: nothing is drawn.
    bool PrepareSpriteSet(HwSpriteSet& sprites, const PixelViewport& viewport) const;

private:
    std::unique_ptr<ColourTable> MakeColourTable(const ColourTableDesc& desc) override;
    std::unique_ptr<DeviceMesh> MakeMesh(const MeshDesc& desc) override;
    std::unique_ptr<SpriteSet> MakeSpriteSet() override;
    PassRules GetPassRules() const override { return myRules; }

    Platform::D3D8::IDirect3DDevice* myDevice = nullptr; // the slot the meshes and sprite sets use
    PassRules myRules;
    TextureFormatTable myFormats;
    HandleTable<TextureKind, HwTexture> myTextures;
    PaletteNumbers myPaletteNumbers; // outlives the palettes, which give their numbers back
    HandleTable<PaletteKind, HwPalette> myPalettes;
};

} // namespace Vandrel
