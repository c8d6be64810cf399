// The software device's resource table: system-memory texture surfaces, platform palettes,
// colour tables with their converted ramps, and meshes with system-memory buffers.
#pragma once
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/DisplayDevices/Software/SwPalette.h"
#include "Technology/Code/DisplayDevices/Common/ResourceTable.h"
#include "Technology/Code/DisplayDevices/Software/SwMesh.h"
#include "Technology/Code/DisplayDevices/Software/SwTexture.h"
#include "Technology/Code/DisplayDevices/Software/SwTextureFormats.h"

namespace Vandrel {

class SwResourceTable final : public ResourceTable {
public:
    SwResourceTable() = default;
    ~SwResourceTable() override;

    // The surface manager textures and palettes are made with and the rasteriser object that
    // makes vertex buffers (null: none can be made). Resources already made keep their objects.
    void SetPlatform(Platform::DDraw7::IDirectDraw* directDraw, Platform::DDraw7::IDirect3D* direct3D);
    // The texture formats of the mode just selected.
    void SetTextureFormats(const SwTextureFormats& formats) { myFormats = formats; }
    const TextureFormatTable& GetTextureFormats() const override { return myFormats.GetTable(); }
    // The back buffer's format, which colour-table ramps are converted to: every table's ramps
    // are converted again when it changes.
    void SetBackBufferFormat(const ChannelMasks& masks);

    uint32_t CountLive() const override
    {
        return ResourceTable::CountLive() + myTextures.Size() + myPalettes.Size();
    }
    TextureHandle CreateTexture(const TextureDesc& desc) override;
    void ReleaseTexture(TextureHandle& texture) override;
    void CopyTextureRect(TextureHandle destination, const PixelRect& destinationRect, TextureHandle source,
                         const PixelRect& sourceRect, int32_t value) override;
    void CopyTexture(TextureHandle destination, TextureHandle source, int32_t value) override;
    bool SetTexturePalette(TextureHandle texture, PaletteHandle palette) override;
    void SetTextureColourKey(TextureHandle texture, const uint32_t* key) override;
    int32_t GetTextureColourKey(TextureHandle texture) override;
    int32_t GetTextureWidth(TextureHandle texture) override;
    int32_t GetTextureHeight(TextureHandle texture) override;
    PaletteHandle CreatePalette(const PaletteDesc& desc) override;
    void ReleasePalette(PaletteHandle& palette) override;
    void SetPaletteEntries(PaletteHandle palette, int32_t first, int32_t count, const ColourEntry* entries) override;

    // A new texture holding area of surface (the whole surface when null): the back-buffer and
    // depth-buffer copies. 0 when the area is empty or nothing can be made.
    TextureHandle CopySurface(Platform::DDraw7::ISurface& surface, const PixelRect* area);
    // A texture standing for the live surface without owning it (the back buffer's texture).
    TextureHandle WrapSurface(const std::shared_ptr<Platform::DDraw7::ISurface>& surface);

    // Before a pass of a mesh instance: a palette-index texture wears the instance's palette
    // (none: its own again). True while it wears one for this draw only, so the render-state
    // cache sends it again.
    bool UseDrawPalette(SwTexture& texture, PaletteHandle drawPalette) const;

    SwTexture* FindTexture(TextureHandle texture) const { return myTextures.Find(texture); }
    SwPalette* FindPalette(PaletteHandle palette) const { return myPalettes.Find(palette); }
    const SwColourTable* FindSwColourTable(ColourTableHandle table) const
    {
        return static_cast<const SwColourTable*>(FindColourTable(table));
    }
    SwMesh* FindSwMesh(MeshHandle mesh) const { return static_cast<SwMesh*>(FindMesh(mesh)); }

private:
    std::unique_ptr<ColourTable> MakeColourTable(const ColourTableDesc& desc) override;
    std::unique_ptr<DeviceMesh> MakeMesh(const MeshDesc& desc) override;
    std::unique_ptr<SpriteSet> MakeSpriteSet() override { return std::make_unique<SpriteSet>(); }
    // Software passes always keep two stages: second-stage passes never join.
    PassRules GetPassRules() const override { return PassRules(); }

    Platform::DDraw7::IDirectDraw* myDirectDraw = nullptr;
    Platform::DDraw7::IDirect3D* myDirect3D = nullptr; // the slot the meshes use
    SwTextureFormats myFormats;
    ChannelMasks myBackBuffer;
    HandleTable<TextureKind, SwTexture> myTextures;
    HandleTable<PaletteKind, SwPalette> myPalettes;
};

} // namespace Vandrel
