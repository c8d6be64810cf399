// The light component: a device light that follows its element, with the device objects of its
// shadow pass.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/LightDesc.h"
#include "Technology/Code/DisplayDevices/Device/RenderInfo.h"
#include "Technology/Code/Vandrel/Component.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vandrel {

class IVisual;

// What the shadow pass keeps per shadow caster. Its mesh, draw objects and vertices are released
// by whoever releases the record.
struct ShadowCasterRecord {
    DrawObjectHandle mySecondDrawObject;
    DrawObjectHandle* myVolumeDrawObject = nullptr; // at myOwnedVolumeDrawObject
    std::unique_ptr<DrawObjectHandle> myOwnedVolumeDrawObject; // stays put when records move
    MeshHandle myMesh;
    uint32_t myVertexCapacity = 0;
    std::unique_ptr<uint8_t[]> myVertices; // 20-byte vertices
    std::vector<uint16_t> myIndices;
};

// Made by the display's CreateLight, which attaches it to its element as component type 2, and
// shared through RefPtr<Light> (the creator's, the scene renderer's). Release it before its element.
class Light : public IComponent, public RefCounted {
public:
    // The default description; no device objects until Init.
    Light() = default;
    // Releases the device objects that Init made, then detaches.
    ~Light() override;

    // Makes the device light from desc and the materials, mesh and draw object of the shadow
    // pass. Always true: a null handle from the device is kept as it is.
    bool Init(IDevice* device, IElement* element, const LightDesc& desc);
    // Moves the device light to the element's position, pointing along the element's +z; a light
    // without an element keeps its description's pose. Nothing before Init.
    void Apply(uint32_t time);
    // The shadow pass, once per frame: a directional light rebuilds its casters' volumes, then
    // every light submits them and the quad that darkens what they cover. A light without shadow
    // casters draws nothing.
    void RenderShadows(const RenderInfo& info);

    // Adds caster (not owned; remove it before it goes) with a record of two new draw objects and
    // no mesh yet. False before Init, for null, or when caster is already there.
    bool AddShadowCaster(IVisual* caster);
    // Releases the caster's record and its device objects; nothing for a caster not added.
    void RemoveShadowCaster(IVisual* caster);
    size_t GetShadowCasterCount() const { return myCasters.size(); }
    // index is below GetShadowCasterCount.
    const ShadowCasterRecord& GetShadowRecord(size_t index) const { return myShadowRecords[index]; }

    // How many device objects the light holds (its own and its casters' records'): its release
    // gives them all back.
    uint32_t CountDeviceObjects() const;

    LightHandle GetDeviceLight() const { return myDeviceLight; }
    const LightDesc& GetDesc() const { return myDesc; }
    // How far the shadow volumes reach.
    float GetExtrusionLength() const { return myExtrusionLength; }

private:
    void BuildShadowVolume(size_t caster, uint32_t time);
    void ReplaceVolumeStorage(ShadowCasterRecord& record, uint32_t capacity);
    void ReleaseShadowRecord(ShadowCasterRecord& record);
    void SubmitVolumes(RenderInfo& pass);
    void SubmitShadowQuad(RenderInfo& pass);

    LightHandle myDeviceLight;
    LightDesc myDesc;
    float myExtrusionLength = 100.0f;
    std::vector<IVisual*> myCasters; // not owned
    std::vector<ShadowCasterRecord> myShadowRecords; // one per caster
    MaterialHandle myVolumeMaterial;
    MaterialHandle myQuadMaterial;
    MeshHandle myQuadMesh;
    DrawObjectHandle myQuadDrawObject;
    std::vector<uint8_t> myQuadVertices; // four 20-byte vertices
    MaterialHandle myCasterMaterial;
};

} // namespace Vandrel
