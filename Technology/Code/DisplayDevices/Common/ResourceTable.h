// The resource table of a display device: the lights, textures, palettes, colour tables,
// materials, meshes and draw objects it has made, by handle, with the device operations on
// them. This part is shared by both devices; the device kinds (HwResourceTable,
// SwResourceTable) make the textures, palettes, meshes and sprite sets of their platform.
// Every operation given a handle that is 0, released or of another table does nothing (and
// answers 0 or false); release operations set the caller's handle to 0.
#pragma once
#include <cstdint>
#include <memory>
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/DisplayDevices/Common/ColourTable.h"
#include "Technology/Code/DisplayDevices/Common/DeviceMaterial.h"
#include "Technology/Code/DisplayDevices/Common/DeviceMesh.h"
#include "Technology/Code/DisplayDevices/Common/DrawObject.h"
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include "Technology/Code/DisplayDevices/Common/HandleTable.h"
#include "Technology/Code/DisplayDevices/Common/TextureFormatTable.h"
#include "Technology/Code/DisplayDevices/Device/LightDesc.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/DisplayDevices/Device/MeshDesc.h"
#include "Technology/Code/DisplayDevices/Device/RenderInfo.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

namespace Vandrel {

class ResourceTable {
public:
    virtual ~ResourceTable() = default;
    ResourceTable(const ResourceTable&) = delete;
    ResourceTable& operator=(const ResourceTable&) = delete;

    // Every object of the table not yet released.
    virtual uint32_t CountLive() const
    {
        return myColourTables.Size() + myLights.Size() + myMaterials.Size() + myMeshes.Size() + myDrawObjects.Size();
    }

    // Lights: the description is kept; the renderers convert it (DeviceLight.h).
    LightHandle CreateLight(const LightDesc& desc);
    void ReleaseLight(LightHandle& light);
    void SetLight(LightHandle light, const LightDesc& desc);
    const LightDesc* FindLight(LightHandle light) const { return myLights.Find(light); }

    // Textures and palettes belong to the device kind.
    virtual TextureHandle CreateTexture(const TextureDesc& desc) = 0;
    virtual void ReleaseTexture(TextureHandle& texture) = 0;
    // The software device copies (clipped); the hardware device does nothing. value is not used.
    virtual void CopyTextureRect(TextureHandle destination, const PixelRect& destinationRect, TextureHandle source,
                                 const PixelRect& sourceRect, int32_t value) = 0;
    virtual void CopyTexture(TextureHandle destination, TextureHandle source, int32_t value) = 0;
    // Only palette-index textures take a palette.
    virtual bool SetTexturePalette(TextureHandle texture, PaletteHandle palette) = 0;
    virtual void SetTextureColourKey(TextureHandle texture, const uint32_t* key) = 0;
    virtual int32_t GetTextureColourKey(TextureHandle texture) = 0;
    virtual int32_t GetTextureWidth(TextureHandle texture) = 0;
    virtual int32_t GetTextureHeight(TextureHandle texture) = 0;
    virtual PaletteHandle CreatePalette(const PaletteDesc& desc) = 0;
    virtual void ReleasePalette(PaletteHandle& palette) = 0;
    // Entries outside 0 to 255 are ignored.
    virtual void SetPaletteEntries(PaletteHandle palette, int32_t first, int32_t count, const ColourEntry* entries) = 0;
    // The texture-format table of the current mode.
    virtual const TextureFormatTable& GetTextureFormats() const = 0;

    // Colour tables.
    ColourTableHandle CreateColourTable(const ColourTableDesc& desc);
    void ReleaseColourTable(ColourTableHandle& table);
    void SetColourTableEntries(ColourTableHandle table, const ColourEntry* entries);
    const ColourTable* FindColourTable(ColourTableHandle table) const { return myColourTables.Find(table); }

    // Materials.
    MaterialHandle CreateMaterialFromDesc(const MaterialDesc& desc);
    // A complete copy: passes with their stages, and texture animations.
    MaterialHandle CreateMaterial(MaterialHandle source);
    void ReleaseMaterial(MaterialHandle& material);
    void AddMaterialPass(MaterialHandle material, const DevicePass& pass);
    void SetMaterialPass(MaterialHandle material, int32_t index, const DevicePass& pass);
    void ReservedMaterialCall(MaterialHandle, int32_t) {}
    void AddMaterialModifier(MaterialHandle material, const ModifierDesc& modifier);
    void SetMaterialAnimation(MaterialHandle material, bool enabled, uint32_t startTime);
    void SetPassTexture(MaterialHandle material, TextureHandle texture, int32_t passIndex);
    void SetColourVertex(MaterialHandle material, bool value);
    void SetAmbient(MaterialHandle material, const Colour& colour);
    void SetDiffuse(MaterialHandle material, const Colour& colour);
    void SetSpecular(MaterialHandle material, const Colour& colour);
    void SetEmissive(MaterialHandle material, const Colour& colour);
    void SetSpecularEnable(MaterialHandle material, bool value);
    void SetPower(MaterialHandle material, float power);
    void SetOrthographic(MaterialHandle material, const OrthographicBlock& block);
    void SetFogOptions(MaterialHandle material, const FogOptions& options);
    void SetBillboard(MaterialHandle material, const MaterialParams& billboard);
    void SetSortBias(MaterialHandle material, float bias);
    DeviceMaterial* FindMaterial(MaterialHandle material) const { return myMaterials.Find(material); }

    // Meshes.
    MeshHandle CreateMesh(const MeshDesc& desc);
    void ReleaseMesh(MeshHandle& mesh);
    bool SetMeshIndices(MeshHandle mesh, int32_t count, const uint16_t* indices);
    void SetMeshIndexCount(MeshHandle mesh, int32_t count);
    bool SetMeshVertices(MeshHandle mesh, int32_t count, const void* data, int32_t frame);
    void SetMeshVertexCount(MeshHandle mesh, int32_t count);
    // A set that does not fit the mesh's index buffer is refused (DeviceMesh::SetDrawRecords).
    void SetMeshDrawRecords(MeshHandle mesh, int32_t count, const Model::DrawRecord* records);
    void SetMeshDynamicVertices(MeshHandle mesh, int32_t flag);
    void SetMeshDynamicIndices(MeshHandle mesh, int32_t flag);
    void SetMeshCallback(MeshHandle mesh, MeshCallbackHolder* holder);
    MeshCallbackHolder* GetMeshCallback(MeshHandle mesh) const;
    // out is null when the buffer cannot be locked.
    void LockMeshVertices(MeshHandle mesh, void** out, int32_t frame);
    void UnlockMeshVertices(MeshHandle mesh, int32_t frame);
    void LockMeshIndices(MeshHandle mesh, uint16_t** out);
    void UnlockMeshIndices(MeshHandle mesh);
    DeviceMesh* FindMesh(MeshHandle mesh) const { return myMeshes.Find(mesh); }

    // Draw objects: kind 1 a sprite set, any other kind a mesh instance.
    DrawObjectHandle CreateDrawObject(int32_t kind);
    void ReleaseDrawObject(DrawObjectHandle& object);
    // Queues the draw (DrawQueue::Add) and answers the item count; an unknown object is not queued.
    int32_t SubmitDrawObject(DrawQueue& queue, DrawObjectHandle object, const RenderInfo& info);
    void SetDrawObjectPalette(DrawObjectHandle object, PaletteHandle palette);
    // Mesh instances only; answers the object's kind (0 for an unknown object).
    int32_t SetDrawObjectMaterial(DrawObjectHandle object, MaterialHandle material);
    void SetDrawObjectMesh(DrawObjectHandle object, MeshHandle mesh);
    void SetMeshInstanceFrame(DrawObjectHandle object, int32_t frame, int32_t value, float value2);
    // Sprite sets only (mesh instances ignore these).
    void SetSpriteCount(DrawObjectHandle object, int32_t count);
    void SetSpriteDepth(DrawObjectHandle object, int32_t index, float depth);
    void SetSpriteTexture(DrawObjectHandle object, TextureHandle texture);
    void SetSpriteSourceRect(DrawObjectHandle object, int32_t index, int32_t left, int32_t top, int32_t right,
                             int32_t bottom);
    void SetSpriteDestRect(DrawObjectHandle object, int32_t index, int32_t left, int32_t top, int32_t right,
                           int32_t bottom);
    void SetSpriteFlags(DrawObjectHandle object, int32_t index, int32_t flags);
    void SetSpriteColourTable(DrawObjectHandle object, ColourTableHandle table);
    void SetSpriteColourIndex(DrawObjectHandle object, int32_t index, int32_t colourIndex);
    DrawObject* FindDrawObject(DrawObjectHandle object) const { return myDrawObjects.Find(object); }

protected:
    ResourceTable() = default;

    // What the device kind makes; null when it cannot.
    virtual std::unique_ptr<ColourTable> MakeColourTable(const ColourTableDesc& desc) = 0;
    virtual std::unique_ptr<DeviceMesh> MakeMesh(const MeshDesc& desc) = 0;
    virtual std::unique_ptr<SpriteSet> MakeSpriteSet() = 0;
    // How passes of this device's materials combine (DeviceMaterial::AddPass).
    virtual PassRules GetPassRules() const = 0;

    HandleTable<ColourTableKind, ColourTable> myColourTables;

private:
    SpriteSet* FindSpriteSet(DrawObjectHandle object) const;
    MeshInstance* FindMeshInstance(DrawObjectHandle object) const;
    template <class Change>
    void ChangeMaterial(MaterialHandle material, Change&& change);

    HandleTable<LightKind, LightDesc> myLights;
    HandleTable<MaterialKind, DeviceMaterial> myMaterials;
    HandleTable<MeshKind, DeviceMesh> myMeshes;
    HandleTable<DrawObjectKind, DrawObject> myDrawObjects;
};

} // namespace Vandrel
