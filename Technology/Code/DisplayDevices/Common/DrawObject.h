// What the engine submits to the draw queue: a draw object, either a mesh instance (a mesh
// drawn with a material) or a sprite set (textured screen rectangles).
#pragma once
#include <cstdint>
#include <vector>
#include "Technology/Code/DisplayDevices/Common/SpriteGeometry.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"

namespace Vandrel {

class MeshInstance;
class SpriteSet;

class DrawObject {
public:
    virtual ~DrawObject() = default;
    DrawObject(const DrawObject&) = delete;
    DrawObject& operator=(const DrawObject&) = delete;

    // DRAW_OBJECT_MESH_INSTANCE or DRAW_OBJECT_SPRITE_SET.
    int32_t GetKind() const { return myKind; }
    // The palette palette-index textures are drawn with (not owned).
    void SetPalette(PaletteHandle palette) { myPalette = palette; }
    PaletteHandle GetPalette() const { return myPalette; }

    // Sprite sets only: mesh instances ignore the setters and answer none or 0.
    virtual void SetColourTable(ColourTableHandle) {}
    virtual void SetSpriteColourIndex(int32_t, int32_t) {}
    virtual ColourTableHandle GetColourTable() const { return {}; }
    virtual int32_t GetSpriteColourIndex(int32_t) const { return 0; }

    // Null when the object is of the other kind.
    MeshInstance* AsMeshInstance();
    const MeshInstance* AsMeshInstance() const;
    SpriteSet* AsSpriteSet();
    const SpriteSet* AsSpriteSet() const;

protected:
    explicit DrawObject(int32_t kind) : myKind(kind) {}

private:
    int32_t myKind;
    PaletteHandle myPalette;
};

class MeshInstance final : public DrawObject {
public:
    MeshInstance() : DrawObject(DRAW_OBJECT_MESH_INSTANCE) {}

    MaterialHandle myMaterial; // not owned
    MeshHandle myMesh;         // not owned
    int32_t myFrame = 0;       // the mesh's vertex frame drawn
    int32_t myValue = 0;       // kept with the frame, not read
    float myValue2 = 1.0f;     // kept with the frame, not read
};

class SpriteSet : public DrawObject {
public:
    // The most sprites a set holds: four vertices each must fit 16-bit indices.
    static constexpr int32_t MAX_SPRITES = 16383;

    SpriteSet() : DrawObject(DRAW_OBJECT_SPRITE_SET) {}

    // A new count replaces the sprites by count zeroed ones (clamped to 0..MAX_SPRITES); the
    // current count keeps them.
    virtual void SetCount(int32_t count);
    int32_t GetCount() const { return static_cast<int32_t>(mySprites.size()); }

    // The sprite setters ignore an index outside the set.
    void SetDepth(int32_t index, float depth);
    void SetSourceRect(int32_t index, const PixelRect& rect);
    void SetDestRect(int32_t index, const PixelRect& rect);
    void SetFlags(int32_t index, int32_t flags);
    void SetSpriteColourIndex(int32_t index, int32_t colourIndex) override;
    int32_t GetSpriteColourIndex(int32_t index) const override;

    // A set without a texture draws nothing.
    void SetTexture(TextureHandle texture);
    TextureHandle GetTexture() const { return myTexture; }
    void SetColourTable(ColourTableHandle table) override;
    ColourTableHandle GetColourTable() const override { return myColourTable; }

    const std::vector<SpriteRecord>& GetSprites() const { return mySprites; }
    // The first sprite's depth (0 without sprites): the depth the queue sorts the set by.
    float GetSortDepth() const { return mySprites.empty() ? 0.0f : mySprites.front().myDepth; }

protected:
    // After any change that alters the sprites' quads.
    virtual void OnSpritesChanged() {}

private:
    SpriteRecord* Sprite(int32_t index);

    TextureHandle myTexture; // not owned
    std::vector<SpriteRecord> mySprites;
    ColourTableHandle myColourTable; // not owned
};

} // namespace Vandrel
