// A display device whose resource operations go straight to its resource table (lights,
// textures, palettes, colour tables, materials, meshes, draw objects and sprites).
#pragma once
#include <cstdint>
#include "Technology/Code/DisplayDevices/Common/ResourceTable.h"
#include "Technology/Code/DisplayDevices/Common/ScreenMathsDevice.h"

namespace Vandrel {

// Passes each resource call, with its arguments unchanged, to the table that Resources() returns,
// and hands back whatever the table answers. Nothing is checked or remembered here, so the
// treatment of unknown handles and bad values is the table's alone. Resources() is asked again on
// each call; it has to return the table that issued the handle, or the lookup is made in the wrong
// place. As it is pure virtual, these methods can't be used while this base class is being
// constructed or destroyed. Queueing a draw object for rendering isn't among the forwarded calls.
class ResourceDevice : public ScreenMathsDevice {
public:
    uint32_t CountLiveResources() override { return Resources().CountLive(); }
    LightHandle CreateLight(const LightDesc& desc) override { return Resources().CreateLight(desc); }
    // The handle travels by reference through both layers, so the table works on the caller's own
    // variable and not on a copy. The other release calls do the same.
    void ReleaseLight(LightHandle& light) override { Resources().ReleaseLight(light); }
    // Replaces the whole description, so a caller changing one property must pass the others
    // again.
    void SetLight(LightHandle light, const LightDesc& desc) override { Resources().SetLight(light, desc); }
    TextureHandle CreateTexture(const TextureDesc& desc) override { return Resources().CreateTexture(desc); }
    void ReleaseTexture(TextureHandle& texture) override { Resources().ReleaseTexture(texture); }
    void CopyTextureRect(TextureHandle destination, const PixelRect& destinationRect, TextureHandle source,
                         const PixelRect& sourceRect, int32_t value) override
    {
        Resources().CopyTextureRect(destination, destinationRect, source, sourceRect, value);
    }
    void CopyTexture(TextureHandle destination, TextureHandle source, int32_t value) override
    {
        Resources().CopyTexture(destination, source, value);
    }
    bool SetTexturePalette(TextureHandle texture, PaletteHandle palette) override
    {
        return Resources().SetTexturePalette(texture, palette);
    }
    void SetTextureColourKey(TextureHandle texture, const uint32_t* key) override
    {
        Resources().SetTextureColourKey(texture, key);
    }
    int32_t GetTextureColourKey(TextureHandle texture) override { return Resources().GetTextureColourKey(texture); }
    int32_t GetTextureWidth(TextureHandle texture) override { return Resources().GetTextureWidth(texture); }
    int32_t GetTextureHeight(TextureHandle texture) override { return Resources().GetTextureHeight(texture); }
    PaletteHandle CreatePalette(const PaletteDesc& desc) override { return Resources().CreatePalette(desc); }
    void ReleasePalette(PaletteHandle& palette) override { Resources().ReleasePalette(palette); }
    void SetPaletteEntries(PaletteHandle palette, int32_t first, int32_t count, const ColourEntry* entries) override
    {
        Resources().SetPaletteEntries(palette, first, count, entries);
    }
    ColourTableHandle CreateColourTable(const ColourTableDesc& desc) override
    {
        return Resources().CreateColourTable(desc);
    }
    void ReleaseColourTable(ColourTableHandle& table) override { Resources().ReleaseColourTable(table); }
    // No count goes with the pointer, so the array must be as long as the colour table expects.
    void SetColourTableEntries(ColourTableHandle table, const ColourEntry* entries) override
    {
        Resources().SetColourTableEntries(table, entries);
    }
    MaterialHandle CreateMaterialFromDesc(const MaterialDesc& desc) override
    {
        return Resources().CreateMaterialFromDesc(desc);
    }
    // Makes a separate material with the source's present contents; later changes to one don't
    // reach the other's own settings. If the source isn't found, the result is a
    // default-constructed handle.
    MaterialHandle CreateMaterial(MaterialHandle source) override { return Resources().CreateMaterial(source); }
    void ReleaseMaterial(MaterialHandle& material) override { Resources().ReleaseMaterial(material); }
    // The table adds its own pass rules before the pass reaches the material, so what a material
    // does with a pass can depend on the table behind this device.
    void AddMaterialPass(MaterialHandle material, const DevicePass& pass) override
    {
        Resources().AddMaterialPass(material, pass);
    }
    void SetMaterialPass(MaterialHandle material, int32_t index, const DevicePass& pass) override
    {
        Resources().SetMaterialPass(material, index, pass);
    }
    void ReservedMaterialCall(MaterialHandle material, int32_t value) override
    {
        Resources().ReservedMaterialCall(material, value);
    }
    void AddMaterialModifier(MaterialHandle material, const ModifierDesc& modifier) override
    {
        Resources().AddMaterialModifier(material, modifier);
    }
    // Both values are stored on each call, so switching the animation off also overwrites the
    // start time.
    void SetMaterialAnimation(MaterialHandle material, bool enabled, uint32_t startTime) override
    {
        Resources().SetMaterialAnimation(material, enabled, startTime);
    }
    // The pass index comes last here, but before the pass in SetMaterialPass.
    void SetPassTexture(MaterialHandle material, TextureHandle texture, int32_t passIndex) override
    {
        Resources().SetPassTexture(material, texture, passIndex);
    }
    // This and the colour, specular and power setters below each write one field and leave the
    // rest of the material's colours alone. The material is shared by handle, so a change made
    // before submission counts for each mesh instance that names it.
    void SetColourVertex(MaterialHandle material, bool value) override { Resources().SetColourVertex(material, value); }
    void SetAmbient(MaterialHandle material, const Colour& colour) override { Resources().SetAmbient(material, colour); }
    void SetDiffuse(MaterialHandle material, const Colour& colour) override { Resources().SetDiffuse(material, colour); }
    void SetSpecular(MaterialHandle material, const Colour& colour) override
    {
        Resources().SetSpecular(material, colour);
    }
    void SetEmissive(MaterialHandle material, const Colour& colour) override
    {
        Resources().SetEmissive(material, colour);
    }
    void SetSpecularEnable(MaterialHandle material, bool value) override
    {
        Resources().SetSpecularEnable(material, value);
    }
    void SetPower(MaterialHandle material, float power) override { Resources().SetPower(material, power); }
    // The block is replaced as a whole, not merged with the earlier one; the same goes for the fog
    // options and the billboard parameters.
    void SetOrthographic(MaterialHandle material, const OrthographicBlock& block) override
    {
        Resources().SetOrthographic(material, block);
    }
    void SetFogOptions(MaterialHandle material, const FogOptions& options) override
    {
        Resources().SetFogOptions(material, options);
    }
    void SetBillboard(MaterialHandle material, const MaterialParams& billboard) override
    {
        Resources().SetBillboard(material, billboard);
    }
    void SetSortBias(MaterialHandle material, float bias) override { Resources().SetSortBias(material, bias); }
    MeshHandle CreateMesh(const MeshDesc& desc) override { return Resources().CreateMesh(desc); }
    void ReleaseMesh(MeshHandle& mesh) override { Resources().ReleaseMesh(mesh); }
    // False can mean that the mesh wasn't found or that the mesh itself turned the data down; the
    // caller can't tell which from the result.
    bool SetMeshIndices(MeshHandle mesh, int32_t count, const uint16_t* indices) override
    {
        return Resources().SetMeshIndices(mesh, count, indices);
    }
    // Carries a count without any data, unlike SetMeshIndices, which passes both together.
    void SetMeshIndexCount(MeshHandle mesh, int32_t count) override { Resources().SetMeshIndexCount(mesh, count); }
    bool SetMeshVertices(MeshHandle mesh, int32_t count, const void* data, int32_t frame) override
    {
        return Resources().SetMeshVertices(mesh, count, data, frame);
    }
    void SetMeshVertexCount(MeshHandle mesh, int32_t count) override { Resources().SetMeshVertexCount(mesh, count); }
    void SetMeshDrawRecords(MeshHandle mesh, int32_t count, const Model::DrawRecord* records) override
    {
        Resources().SetMeshDrawRecords(mesh, count, records);
    }
    void SetMeshDynamicVertices(MeshHandle mesh, int32_t flag) override { Resources().SetMeshDynamicVertices(mesh, flag); }
    void SetMeshDynamicIndices(MeshHandle mesh, int32_t flag) override { Resources().SetMeshDynamicIndices(mesh, flag); }
    void SetMeshCallback(MeshHandle mesh, MeshCallbackHolder* holder) override
    {
        Resources().SetMeshCallback(mesh, holder);
    }
    // A null result may simply mean that the mesh wasn't found, so it can't be used to prove that
    // a mesh exists without a callback.
    MeshCallbackHolder* GetMeshCallback(MeshHandle mesh) override { return Resources().GetMeshCallback(mesh); }
    // The address comes back through out, and is null when the mesh isn't found, so test it before
    // writing vertices. Unlocking takes the mesh and frame, not the address, so the caller has to
    // keep both until then.
    void LockMeshVertices(MeshHandle mesh, void** out, int32_t frame) override
    {
        Resources().LockMeshVertices(mesh, out, frame);
    }
    void UnlockMeshVertices(MeshHandle mesh, int32_t frame) override { Resources().UnlockMeshVertices(mesh, frame); }
    // Works like the vertex lock but without a frame number, so a mesh's indices are locked as one
    // block for all its frames.
    void LockMeshIndices(MeshHandle mesh, uint16_t** out) override { Resources().LockMeshIndices(mesh, out); }
    void UnlockMeshIndices(MeshHandle mesh) override { Resources().UnlockMeshIndices(mesh); }
    // One handle type covers both sprite sets and mesh instances. The kind is fixed at creation
    // and decides which of the setters below have an effect.
    DrawObjectHandle CreateDrawObject(int32_t kind) override { return Resources().CreateDrawObject(kind); }
    void ReleaseDrawObject(DrawObjectHandle& object) override { Resources().ReleaseDrawObject(object); }
    void SetDrawObjectPalette(DrawObjectHandle object, PaletteHandle palette) override
    {
        Resources().SetDrawObjectPalette(object, palette);
    }
    // The result is the object's kind, or 0 when the object isn't found. It isn't a success flag
    // for the material, which a sprite set doesn't take.
    int32_t SetDrawObjectMaterial(DrawObjectHandle object, MaterialHandle material) override
    {
        return Resources().SetDrawObjectMaterial(object, material);
    }
    void SetDrawObjectMesh(DrawObjectHandle object, MeshHandle mesh) override
    {
        Resources().SetDrawObjectMesh(object, mesh);
    }
    // Meant for mesh instances; calling it on a sprite set changes nothing and gives no sign of
    // it.
    void SetMeshInstanceFrame(DrawObjectHandle object, int32_t frame, int32_t value, float value2) override
    {
        Resources().SetMeshInstanceFrame(object, frame, value, value2);
    }
    // From here to SetSpriteFlags the calls reach sprite sets only, and a mesh instance's handle
    // is quietly ignored.
    void SetSpriteCount(DrawObjectHandle object, int32_t count) override { Resources().SetSpriteCount(object, count); }
    void SetSpriteDepth(DrawObjectHandle object, int32_t index, float depth) override
    {
        Resources().SetSpriteDepth(object, index, depth);
    }
    void SetSpriteTexture(DrawObjectHandle object, TextureHandle texture) override
    {
        Resources().SetSpriteTexture(object, texture);
    }
    // The four numbers are edges, not a corner and a size: a sprite 32 wide starting at 16 is
    // passed as left 16 and right 48.
    void SetSpriteSourceRect(DrawObjectHandle object, int32_t index, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) override
    {
        Resources().SetSpriteSourceRect(object, index, left, top, right, bottom);
    }
    void SetSpriteDestRect(DrawObjectHandle object, int32_t index, int32_t left, int32_t top, int32_t right,
                           int32_t bottom) override
    {
        Resources().SetSpriteDestRect(object, index, left, top, right, bottom);
    }
    void SetSpriteFlags(DrawObjectHandle object, int32_t index, int32_t flags) override
    {
        Resources().SetSpriteFlags(object, index, flags);
    }
    // Unlike the sprite calls above, this one and SetSpriteColourIndex are offered to a draw
    // object of either kind, which decides for itself what to do with them.
    void SetSpriteColourTable(DrawObjectHandle object, ColourTableHandle table) override
    {
        Resources().SetSpriteColourTable(object, table);
    }
    void SetSpriteColourIndex(DrawObjectHandle object, int32_t index, int32_t colourIndex) override
    {
        Resources().SetSpriteColourIndex(object, index, colourIndex);
    }

protected:
    // The device kind's table.
    virtual ResourceTable& Resources() = 0;
};

} // namespace Vandrel
