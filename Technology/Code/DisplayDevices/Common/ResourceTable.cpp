// The shared part of the resource table: lights, colour tables, materials, meshes and draw
// objects.
#include "Technology/Code/DisplayDevices/Common/ResourceTable.h"

namespace Vandrel {

// Holds each kind of resource in a store of its own, which takes the new object and gives out a
// handle. Later calls turn the handle back into a pointer with Find, use it within that call and
// drop it; when Find yields null, setters do nothing and the other calls return a neutral value.
// Lights, materials and mesh instances are built here, while colour tables, meshes and sprite sets
// come from Make functions. Draw objects name their material and mesh by handle, and
// SubmitDrawObject resolves the material only when the object is queued, so setting up and drawing
// are tied together by handles alone.
LightHandle ResourceTable::CreateLight(const LightDesc& desc) { return myLights.Add(std::make_unique<LightDesc>(desc)); }

void ResourceTable::ReleaseLight(LightHandle& light) { myLights.Take(light); }

void ResourceTable::SetLight(const LightHandle light, const LightDesc& desc)
{
    // The stored light is overwritten in place, so its handle stays the same and other holders of
    // it see the new description.
    if (LightDesc* const stored = myLights.Find(light))
        *stored = desc;
}

ColourTableHandle ResourceTable::CreateColourTable(const ColourTableDesc& desc)
{
    return myColourTables.Add(MakeColourTable(desc));
}

void ResourceTable::ReleaseColourTable(ColourTableHandle& table) { myColourTables.Take(table); }

void ResourceTable::SetColourTableEntries(const ColourTableHandle table, const ColourEntry* const entries)
{
    if (ColourTable* const found = myColourTables.Find(table))
        found->SetEntries(entries);
}

MaterialHandle ResourceTable::CreateMaterialFromDesc(const MaterialDesc& desc)
{
    return myMaterials.Add(std::make_unique<DeviceMaterial>(desc));
}

MaterialHandle ResourceTable::CreateMaterial(const MaterialHandle source)
{
    // Const, because the source is only read; the copy is what enters the store.
    const DeviceMaterial* const found = myMaterials.Find(source);
    // The copy is complete before Add runs, so the source pointer is no longer needed if adding
    // makes the store rearrange itself.
    return found ? myMaterials.Add(std::make_unique<DeviceMaterial>(*found)) : MaterialHandle();
}

// Mesh instances naming this material aren't visited. They keep their handle, and their next
// submission looks it up again.
void ResourceTable::ReleaseMaterial(MaterialHandle& material) { myMaterials.Take(material); }

// Runs change at most once, before returning, which is why the lambdas below can capture their
// arguments by reference. It has no result, so an unknown material goes unreported. The template's
// body is in this source file, so code elsewhere can't instantiate it.
template <class Change>
void ResourceTable::ChangeMaterial(const MaterialHandle material, Change&& change)
{
    if (DeviceMaterial* const found = myMaterials.Find(material))
        change(*found);
}

void ResourceTable::AddMaterialPass(const MaterialHandle material, const DevicePass& pass)
{
    // GetPassRules() is called inside the lambda, so the rules are fetched only for a material
    // that exists, and afresh for each pass.
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.AddPass(pass, GetPassRules()); });
}

void ResourceTable::SetMaterialPass(const MaterialHandle material, const int32_t index, const DevicePass& pass)
{
    // The index isn't checked against the number of passes here; DeviceMaterial::SetPass receives
    // it as given.
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.SetPass(index, pass, GetPassRules()); });
}

void ResourceTable::AddMaterialModifier(const MaterialHandle material, const ModifierDesc& modifier)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.AddModifier(modifier); });
}

void ResourceTable::SetMaterialAnimation(const MaterialHandle material, const bool enabled, const uint32_t startTime)
{
    // Start time and switch are written in the same change, so the material never holds a new
    // switch with an old start time once the call returns.
    ChangeMaterial(material, [&](DeviceMaterial& m) {
        m.myAnimationEnabled = enabled;
        m.myAnimationStart = startTime;
    });
}

void ResourceTable::SetPassTexture(const MaterialHandle material, const TextureHandle texture, const int32_t passIndex)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.SetPassTexture(texture, passIndex); });
}

void ResourceTable::SetColourVertex(const MaterialHandle material, const bool value)
{
    // Writes into the material's existing colour block; this and the setters down to SetPower can
    // therefore be called in any order without undoing one another.
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.myColours.myColourVertex = value; });
}

void ResourceTable::SetAmbient(const MaterialHandle material, const Colour& colour)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.myColours.myAmbient = colour; });
}

void ResourceTable::SetDiffuse(const MaterialHandle material, const Colour& colour)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.myColours.myDiffuse = colour; });
}

void ResourceTable::SetSpecular(const MaterialHandle material, const Colour& colour)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.myColours.mySpecular = colour; });
}

void ResourceTable::SetEmissive(const MaterialHandle material, const Colour& colour)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.myColours.myEmissive = colour; });
}

void ResourceTable::SetSpecularEnable(const MaterialHandle material, const bool value)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.myColours.mySpecularEnable = value; });
}

void ResourceTable::SetPower(const MaterialHandle material, const float power)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.myColours.myPower = power; });
}

void ResourceTable::SetOrthographic(const MaterialHandle material, const OrthographicBlock& block)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.myOrthographic = block; });
}

void ResourceTable::SetFogOptions(const MaterialHandle material, const FogOptions& options)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.myFog = options; });
}

void ResourceTable::SetBillboard(const MaterialHandle material, const MaterialParams& billboard)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.myBillboard = billboard; });
}

void ResourceTable::SetSortBias(const MaterialHandle material, const float bias)
{
    ChangeMaterial(material, [&](DeviceMaterial& m) { m.mySortBias = bias; });
}

MeshHandle ResourceTable::CreateMesh(const MeshDesc& desc) { return myMeshes.Add(MakeMesh(desc)); }

void ResourceTable::ReleaseMesh(MeshHandle& mesh) { myMeshes.Take(mesh); }

bool ResourceTable::SetMeshIndices(const MeshHandle mesh, const int32_t count, const uint16_t* const indices)
{
    DeviceMesh* const found = myMeshes.Find(mesh);
    // The && stops at a null pointer, so an unknown mesh gives false without SetIndices being
    // called.
    return found && found->SetIndices(count, indices);
}

void ResourceTable::SetMeshIndexCount(const MeshHandle mesh, const int32_t count)
{
    if (DeviceMesh* const found = myMeshes.Find(mesh))
        found->SetIndexCount(count);
}

bool ResourceTable::SetMeshVertices(const MeshHandle mesh, const int32_t count, const void* const data,
                                    const int32_t frame)
{
    DeviceMesh* const found = myMeshes.Find(mesh);
    // Count, data and frame are passed on unexamined; DeviceMesh decides whether they fit, and its
    // answer becomes the result.
    return found && found->SetVertices(count, data, frame);
}

void ResourceTable::SetMeshVertexCount(const MeshHandle mesh, const int32_t count)
{
    if (DeviceMesh* const found = myMeshes.Find(mesh))
        found->SetVertexCount(count);
}

void ResourceTable::SetMeshDrawRecords(const MeshHandle mesh, const int32_t count,
                                       const Model::DrawRecord* const records)
{
    if (DeviceMesh* const found = myMeshes.Find(mesh))
        found->SetDrawRecords(count, records);
}

void ResourceTable::SetMeshDynamicVertices(const MeshHandle mesh, const int32_t flag)
{
    if (DeviceMesh* const found = myMeshes.Find(mesh))
        found->SetDynamicVertices(flag);
}

void ResourceTable::SetMeshDynamicIndices(const MeshHandle mesh, const int32_t flag)
{
    if (DeviceMesh* const found = myMeshes.Find(mesh))
        found->SetDynamicIndices(flag);
}

void ResourceTable::SetMeshCallback(const MeshHandle mesh, MeshCallbackHolder* const holder)
{
    if (DeviceMesh* const found = myMeshes.Find(mesh))
        found->SetCallback(holder);
}

MeshCallbackHolder* ResourceTable::GetMeshCallback(const MeshHandle mesh) const
{
    const DeviceMesh* const found = myMeshes.Find(mesh);
    return found ? found->GetCallback() : nullptr;
}

void ResourceTable::LockMeshVertices(const MeshHandle mesh, void** const out, const int32_t frame)
{
    DeviceMesh* const found = myMeshes.Find(mesh);
    // The lock is taken before out is looked at, so a call with a null out still locks a mesh that
    // exists, and the matching unlock is still owed.
    void* const bits = found ? found->LockVertices(frame) : nullptr;
    // Written even when the mesh is unknown, so the caller's variable becomes null and doesn't
    // keep an old address.
    if (out)
        *out = bits;
}

void ResourceTable::UnlockMeshVertices(const MeshHandle mesh, const int32_t frame)
{
    if (DeviceMesh* const found = myMeshes.Find(mesh))
        found->UnlockVertices(frame);
}

void ResourceTable::LockMeshIndices(const MeshHandle mesh, uint16_t** const out)
{
    DeviceMesh* const found = myMeshes.Find(mesh);
    uint16_t* const bits = found ? found->LockIndices() : nullptr;
    // As with vertices, a null out skips only this write, not the lock above.
    if (out)
        *out = bits;
}

void ResourceTable::UnlockMeshIndices(const MeshHandle mesh)
{
    if (DeviceMesh* const found = myMeshes.Find(mesh))
        found->UnlockIndices();
}

DrawObjectHandle ResourceTable::CreateDrawObject(const int32_t kind)
{
    // Only this value is tested. Any other kind, including a number with no meaning, falls through
    // to a mesh instance, so a new kind of draw object needs its own branch before the last
    // return.
    if (kind == DRAW_OBJECT_SPRITE_SET)
        return myDrawObjects.Add(MakeSpriteSet());
    return myDrawObjects.Add(std::make_unique<MeshInstance>());
}

void ResourceTable::ReleaseDrawObject(DrawObjectHandle& object) { myDrawObjects.Take(object); }

int32_t ResourceTable::SubmitDrawObject(DrawQueue& queue, const DrawObjectHandle object, const RenderInfo& info)
{
    const DrawObject* const found = myDrawObjects.Find(object);
    // An unknown object leaves the queue untouched, and the result is the count it already had:
    // with 5 items queued, 5 is returned.
    if (!found)
        return queue.GetItemCount();
    const MeshInstance* const instance = found->AsMeshInstance();
    // The queue receives the material beside the object because only this table can resolve the
    // handle. It is null for a sprite set, and also for a mesh instance whose material is unset or
    // already released, so the queue has to accept null in both cases.
    return queue.Add(object, *found, instance ? myMaterials.Find(instance->myMaterial) : nullptr, info);
}

// Null stands for two cases, an unknown handle and an object of another kind, so the sprite
// setters need just one test. The method is const, yet the pointer it returns allows changes to
// the object, since it is the object and not the table that is altered.
SpriteSet* ResourceTable::FindSpriteSet(const DrawObjectHandle object) const
{
    DrawObject* const found = myDrawObjects.Find(object);
    return found ? found->AsSpriteSet() : nullptr;
}

// The counterpart for mesh instances, which makes their setters skip sprite sets in the same way.
MeshInstance* ResourceTable::FindMeshInstance(const DrawObjectHandle object) const
{
    DrawObject* const found = myDrawObjects.Find(object);
    return found ? found->AsMeshInstance() : nullptr;
}

void ResourceTable::SetDrawObjectPalette(const DrawObjectHandle object, const PaletteHandle palette)
{
    // Goes through the DrawObject base, not one of the two Find helpers, so both kinds get the
    // palette.
    if (DrawObject* const found = myDrawObjects.Find(object))
        found->SetPalette(palette);
}

int32_t ResourceTable::SetDrawObjectMaterial(const DrawObjectHandle object, const MaterialHandle material)
{
    DrawObject* const found = myDrawObjects.Find(object);
    // An unknown object returns 0 before the kind can be read.
    if (!found)
        return 0;
    // The handle is stored without checking that the material exists; a wrong one shows up only at
    // submission, as a null material.
    if (MeshInstance* const instance = found->AsMeshInstance())
        instance->myMaterial = material;
    // Reached whether or not the material was stored, so a sprite set reports its kind here too.
    return found->GetKind();
}

void ResourceTable::SetDrawObjectMesh(const DrawObjectHandle object, const MeshHandle mesh)
{
    // Only the handle is kept. The mesh isn't looked up, so its existence isn't confirmed at this
    // point.
    if (MeshInstance* const instance = FindMeshInstance(object))
        instance->myMesh = mesh;
}

void ResourceTable::SetMeshInstanceFrame(const DrawObjectHandle object, const int32_t frame, const int32_t value,
                                         const float value2)
{
    // All three values are replaced together; a caller that wants to move only the frame on must
    // repeat the other two.
    if (MeshInstance* const instance = FindMeshInstance(object)) {
        instance->myFrame = frame;
        instance->myValue = value;
        instance->myValue2 = value2;
    }
}

void ResourceTable::SetSpriteCount(const DrawObjectHandle object, const int32_t count)
{
    if (SpriteSet* const sprites = FindSpriteSet(object))
        sprites->SetCount(count);
}

void ResourceTable::SetSpriteDepth(const DrawObjectHandle object, const int32_t index, const float depth)
{
    // Neither this index nor the ones in the setters below is compared with the sprite count here;
    // SpriteSet gets them unchanged.
    if (SpriteSet* const sprites = FindSpriteSet(object))
        sprites->SetDepth(index, depth);
}

void ResourceTable::SetSpriteTexture(const DrawObjectHandle object, const TextureHandle texture)
{
    if (SpriteSet* const sprites = FindSpriteSet(object))
        sprites->SetTexture(texture);
}

void ResourceTable::SetSpriteSourceRect(const DrawObjectHandle object, const int32_t index, const int32_t left,
                                        const int32_t top, const int32_t right, const int32_t bottom)
{
    // The edges are packed in the order left, top, right, bottom, which must match the member
    // order of PixelRect, as the braces assign by position.
    if (SpriteSet* const sprites = FindSpriteSet(object))
        sprites->SetSourceRect(index, PixelRect{left, top, right, bottom});
}

void ResourceTable::SetSpriteDestRect(const DrawObjectHandle object, const int32_t index, const int32_t left,
                                      const int32_t top, const int32_t right, const int32_t bottom)
{
    if (SpriteSet* const sprites = FindSpriteSet(object))
        sprites->SetDestRect(index, PixelRect{left, top, right, bottom});
}

void ResourceTable::SetSpriteFlags(const DrawObjectHandle object, const int32_t index, const int32_t flags)
{
    if (SpriteSet* const sprites = FindSpriteSet(object))
        sprites->SetFlags(index, flags);
}

void ResourceTable::SetSpriteColourTable(const DrawObjectHandle object, const ColourTableHandle table)
{
    // Uses the base class, so the call isn't limited to sprite sets despite the method's name. The
    // table is kept or ignored as the object's own SetColourTable decides.
    if (DrawObject* const found = myDrawObjects.Find(object))
        found->SetColourTable(table);
}

void ResourceTable::SetSpriteColourIndex(const DrawObjectHandle object, const int32_t index, const int32_t colourIndex)
{
    // The sprite comes first and the colour second: (object, 3, 7) gives sprite 3 the colour index
    // 7.
    if (DrawObject* const found = myDrawObjects.Find(object))
        found->SetSpriteColourIndex(index, colourIndex);
}

} // namespace Vandrel
