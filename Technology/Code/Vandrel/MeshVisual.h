// The mesh visual: surfaces of meshes drawn with materials at the pose of their element.
#pragma once
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/Material.h"
#include "Technology/Code/Vandrel/Mesh.h"
#include "Technology/Code/Vandrel/Palette.h"

#include <cstdint>
#include <vector>

namespace Vandrel {

// Made by the display as visual type 0. Each mesh entry is one device mesh instance drawing one
// surface of a mesh with a material; entries may be listed as shadow casters. Entry and shadow
// indices are the caller's to keep inside the lists.
class Visual : public IVisual {
public:
    Visual();
    // Frees the entries and their references and detaches; the device draw objects are Release's.
    ~Visual() override;

    // Gives back every entry's draw object and deletes the visual.
    void Release() override;
    // Submits every entry at the element's world pose (or the stored pose without an element),
    // scaled by the element's row lengths times this visual's scale. An entry without a material,
    // without a mesh or with a surface outside its mesh draws nothing.
    void Render(const RenderInfo& info) override;
    int32_t GetShadowMeshCount() override;
    RefPtr<Mesh>& GetShadowMesh(RefPtr<Mesh>& out, int32_t index) override;
    int32_t GetShadowSurface(int32_t index) override;
    // The element's position and orientation at time; the stored pose without an element.
    void GetPose(Vector& position, Quaternion& orientation, uint32_t time) override;

    // Appends an entry with a new draw object and no material; listed as a shadow caster when
    // castsShadow is not 0. Returns its index.
    virtual int32_t AddMesh(const RefPtr<Mesh>& mesh, int32_t surface, uint8_t castsShadow);
    // Sets the entry's material and its second reference (which drawing does not use).
    virtual void SetMaterial(int32_t entry, const RefPtr<Material>& material);
    virtual RefPtr<Material>& GetMaterial(RefPtr<Material>& out, int32_t entry) const;
    virtual void SetMesh(int32_t entry, const RefPtr<Mesh>& mesh, int32_t surface);
    virtual RefPtr<Mesh>& GetMesh(RefPtr<Mesh>& out, int32_t entry, int32_t& surface) const;
    // Written into every draw's detail (0..1): the level of a mesh with draw records.
    virtual void SetDetail(float detail);
    virtual float GetDetail() const;
    virtual int32_t GetMeshCount() const;
    // The draw parameters given to the device at every render: the vertex frame, then two values
    // the device keeps with the draw object.
    virtual void SetMeshParams(int32_t entry, int32_t frame, int32_t value, float value2);
    // Kept, and given to the entry's draw object at once.
    virtual void SetMeshPalette(int32_t entry, const RefPtr<Palette>& palette);
    virtual RefPtr<Palette>& GetMeshPalette(RefPtr<Palette>& out, int32_t entry) const;
    // Replaces the element pointer only: nothing is attached or detached.
    virtual void SetElement(IElement* element);

    // This visual's own scale, (1, 1, 1) at first, applied on top of the element's.
    void SetScale(const Vector& scale) { myScale = scale; }
    const Vector& GetScale() const { return myScale; }

protected:
    struct MeshEntry {
        DrawObjectHandle myDrawObject;
        RefPtr<Material> myMaterial;
        RefPtr<Material> myBaseMaterial;
        RefPtr<Mesh> myMesh;
        int32_t mySurface = 0;
        int32_t myFrame = 0;
        int32_t myValue = 0;
        float myValue2 = 1.0f;
        RefPtr<Palette> myPalette;
    };

    // The placement of this frame's draws; stores the element's pose as this visual's.
    DrawModifiers MakePlacement(uint32_t time);
    void SubmitEntry(const MeshEntry& entry, const RenderInfo& info);

    std::vector<MeshEntry> myEntries;
    std::vector<int32_t> myShadowList;
    Vector myPosition;
    Quaternion myOrientation;
    Vector myScale{1.0f, 1.0f, 1.0f};
    float myDetail = 1.0f;
};

} // namespace Vandrel
