// The shared geometry resource: one device mesh per model surface, with optional triangle data.
#pragma once
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/MeshDesc.h"
#include "Technology/Code/Vandrel/MeshTriangleData.h"

#include <cstdint>
#include <memory>
#include <vector>

class Matrix4;

namespace Vandrel {

class IDevice;
class ResourceManager;

// Initialised once by one of the three builders, shared through RefPtr<Mesh>. Surface numbers
// given to the accessors are the caller's to keep inside GetSurfaceCount.
class Mesh : public RefCounted {
public:
    using TriangleData = MeshTriangleData;

    // The most vertices a projected mesh emits: its indices are 16-bit.
    static constexpr uint32_t MAX_PROJECTED_VERTICES = 65536;

    // Empty: no device, no surfaces, no manager.
    Mesh() = default;
    // Leaves the manager's cache and releases every device mesh.
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // One device mesh per surface: described from the surface, given its frame-0 vertices unless
    // vertexUsage is MESH_USAGE_DYNAMIC, its indices unless indexUsage is, and its draw records;
    // every surface keeps triangle data when keepTriangles is set. Always true.
    bool InitFromModel(ResourceManager* manager, IDevice* device, const Model& model, int32_t vertexUsage,
        int32_t indexUsage, bool keepTriangles);
    // The same, but vertices and indices are always given, draw records never, and surface i keeps
    // triangle data when keepFlags (null: none, else one byte per surface) has byte i set.
    // Always true.
    bool InitFromModelSelective(ResourceManager* manager, IDevice* device, const Model& model, int32_t vertexUsage,
        int32_t indexUsage, const uint8_t* keepFlags);
    // A one-surface mesh of the front-facing part of the model's surface that lies under the
    // projector rectangle (width x height about position, facing along the orientation's z axis),
    // textured across the rectangle. Output stops at MAX_PROJECTED_VERTICES. Always true.
    bool InitProjected(ResourceManager* manager, IDevice* device, const Vector& position,
        const Quaternion& orientation, float width, float height, const Model& model, uint32_t surface,
        const Vector& modelPosition, const Quaternion& modelOrientation);

    // How many indices and vertices the next draws of the surface use.
    void SetSurfaceIndexCount(uint32_t surface, int32_t count);
    void SetSurfaceVertexCount(uint32_t surface, int32_t count);
    // The holder that fills the surface's dynamic vertices or indices at each draw.
    void SetSurfaceCallback(uint32_t surface, MeshCallbackHolder* holder);
    MeshCallbackHolder* GetSurfaceCallback(uint32_t surface) const;
    // Null when the surface keeps none.
    TriangleData* GetTriangleData(uint32_t surface) const { return myTriangleData[surface].get(); }

    uint32_t GetSurfaceCount() const { return static_cast<uint32_t>(myDeviceMeshes.size()); }
    MeshHandle GetSurfaceMesh(uint32_t surface) const { return myDeviceMeshes[surface]; }
    IDevice* GetDevice() const { return myDevice; }

private:
    friend class ResourceManager;

    // A working vertex of the projected builder: position, normal, u, v.
    struct WorkVertex {
        Vector myPosition;
        Vector myNormal;
        float myU = 0.0f;
        float myV = 0.0f;
    };
    // A clip plane: inside where normal . p + distance <= 0.
    struct ClipPlane {
        Vector myNormal;
        float myDistance = 0.0f;
    };
    // The most vertices a triangle clipped by four planes can have.
    static constexpr int MAX_CLIPPED = 7;

    // Makes the device mesh and triangle data of one surface.
    void AddSurface(const Model::Surface& surface, int32_t vertexUsage, int32_t indexUsage, bool uploadVertices,
        bool uploadIndices, bool giveDrawRecords, bool keepTriangles);
    // True when the triangle's unit normal points against the projector's axis.
    static bool FacesAgainst(const WorkVertex (&corners)[3], const Vector& axis);
    static bool IsInside(const ClipPlane& plane, const Vector& point);
    static WorkVertex IntersectEdge(const ClipPlane& plane, const WorkVertex& from, const WorkVertex& to);
    // Clips the polygon of count vertices in place against the plane; returns the new count.
    static int ClipPolygon(const ClipPlane& plane, WorkVertex (&polygon)[MAX_CLIPPED], int count);

    IDevice* myDevice = nullptr;
    std::vector<MeshHandle> myDeviceMeshes;
    std::vector<std::unique_ptr<TriangleData>> myTriangleData;
    ResourceManager* myManager = nullptr;
    // Set while the manager's cache holds this mesh.
    bool myIsCached = false;
};

} // namespace Vandrel
