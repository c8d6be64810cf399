// The visual interface: the component that draws its element, and the shadow-caster queries.
#pragma once
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/MeshDesc.h"
#include "Technology/Code/DisplayDevices/Device/RenderInfo.h"
#include "Technology/Code/Vandrel/Component.h"
#include "Technology/Code/Vandrel/Mesh.h"

#include <cstdint>

namespace Vandrel {

// The number under which the display made a visual.
constexpr int32_t VISUAL_MESH = 0;
constexpr int32_t VISUAL_CONSOLE = 1;
constexpr int32_t VISUAL_PARTICLE = 2;
constexpr int32_t VISUAL_ICON = 3;
constexpr int32_t VISUAL_TEXT = 4;

// Every visual is also a mesh-callback holder; its own holder part writes nothing.
class IVisual : public IComponent, public MeshCallbackHolder {
public:
    // Detaches from the element.
    ~IVisual() override;

    // Stores both; a visual that refuses answers false and is deleted by its creator.
    virtual bool Init(IDevice* device, IElement* element);
    // Frees the visual's device objects and deletes the visual (a visual owned elsewhere may
    // only free its objects).
    virtual void Release();
    // Submits the visual's draw objects for the frame.
    virtual void Render(const RenderInfo& info) = 0;
    // The meshes that cast shadows: count entries, each a mesh, a surface and the visual's pose.
    virtual int32_t GetShadowMeshCount();
    // Null here.
    virtual RefPtr<Mesh>& GetShadowMesh(RefPtr<Mesh>& out, int32_t index);
    virtual int32_t GetShadowSurface(int32_t index);
    // Nothing here; the mesh visual asks its element.
    virtual void GetPose(Vector& position, Quaternion& orientation, uint32_t time);

    void OnDrawMesh(void* destination, uint32_t vertexFormat, uint32_t vertexCount, uint32_t time) override;
    void OnDrawIndices(uint16_t* destination, uint32_t indexCount, uint32_t time) override;

    int32_t GetVisualType() const { return myVisualType; }
    void SetVisualType(const int32_t type) { myVisualType = type; }

protected:
    IVisual() = default;

    int32_t myVisualType = VISUAL_MESH;
};

} // namespace Vandrel
