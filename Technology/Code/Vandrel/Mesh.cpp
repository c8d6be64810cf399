// Meshes built from models: a device mesh per surface, triangle data kept on request, and release.
#include "Technology/Code/Vandrel/Mesh.h"

#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/ResourceManager.h"

namespace Vandrel {

// Turns each surface of a model into a device mesh and, on request, a copy of its triangles in
// memory. Both init methods run every surface through AddSurface, which appends one entry to
// myDeviceMeshes and one to myTriangleData, so a surface's index is the same in both lists. The
// surface methods at the end pass straight through to the device, so they need an earlier init and
// a valid surface index. Destruction leaves the manager's cache first and then releases the device
// meshes.
Mesh::~Mesh()
{
    if (myIsCached)
        myManager->UnregisterMesh(this);
    myTriangleData.clear();
    // The device is null when no init method has run.
    if (myDevice)
        for (MeshHandle& handle : myDeviceMeshes)
            myDevice->ReleaseMesh(handle);
    myDeviceMeshes.clear();
}

bool Mesh::InitFromModel(ResourceManager* const manager, IDevice* const device, const Model& model,
    const int32_t vertexUsage, const int32_t indexUsage, const bool keepTriangles)
{
    myManager = manager;
    myDevice = device;
    const uint32_t count = model.GetSurfaceCount();
    myDeviceMeshes.reserve(count);
    myTriangleData.reserve(count);
    // Dynamic buffers are created at full size but not filled here. With dynamic vertices and
    // indices of another usage, only the indices are uploaded.
    for (uint32_t i = 0; i < count; ++i)
        AddSurface(*model.GetSurface(i), vertexUsage, indexUsage, vertexUsage != MESH_USAGE_DYNAMIC,
            indexUsage != MESH_USAGE_DYNAMIC, true, keepTriangles);
    return true;
}

// Unlike InitFromModel, this uploads vertices and indices whatever their usage and never sends
// draw records. A null keepFlags keeps no triangles; otherwise it needs one entry per surface.
bool Mesh::InitFromModelSelective(ResourceManager* const manager, IDevice* const device, const Model& model,
    const int32_t vertexUsage, const int32_t indexUsage, const uint8_t* const keepFlags)
{
    myManager = manager;
    myDevice = device;
    const uint32_t count = model.GetSurfaceCount();
    myDeviceMeshes.reserve(count);
    myTriangleData.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        AddSurface(*model.GetSurface(i), vertexUsage, indexUsage, true, true, false, keepFlags && keepFlags[i] != 0);
    return true;
}

void Mesh::AddSurface(const Model::Surface& surface, const int32_t vertexUsage, const int32_t indexUsage,
    const bool uploadVertices, const bool uploadIndices, const bool giveDrawRecords, const bool keepTriangles)
{
    MeshDesc desc;
    desc.myHasDrawRecords = surface.HasDrawRecords();
    desc.myVertexFormat = surface.GetVertexFormat();
    desc.myVertexCount = surface.GetVertexCount();
    desc.myFrameCount = surface.GetFrameCount();
    desc.myVertexUsage = vertexUsage;
    desc.myIndexCount = surface.GetIndexCount();
    desc.myIndexUsage = indexUsage;
    const MeshHandle handle = myDevice->CreateMesh(desc);
    // Stored without testing it, so that later surfaces keep their index.
    myDeviceMeshes.push_back(handle);

    // A surface without frame data has no vertices to give, whatever its count says.
    const uint8_t* const vertices = surface.GetFrameData(0);
    const uint16_t* const indices = surface.GetIndexData();
    const int32_t vertexCount = vertices ? static_cast<int32_t>(desc.myVertexCount) : 0;
    // Missing index data is treated the same way: a surface that claims 36 indices but has no data
    // uploads 0, though its device mesh was described with 36.
    const int32_t indexCount = indices ? static_cast<int32_t>(desc.myIndexCount) : 0;
    // Only the data of frame 0 is uploaded, even when the description has more frames.
    if (uploadVertices)
        myDevice->SetMeshVertices(handle, vertexCount, vertices, 0);
    if (uploadIndices)
        myDevice->SetMeshIndices(handle, indexCount, indices);
    if (giveDrawRecords && surface.HasDrawRecords())
        myDevice->SetMeshDrawRecords(handle, static_cast<int32_t>(surface.GetDrawRecordCount()),
            surface.GetDrawRecords());

    std::unique_ptr<TriangleData> triangles;
    // Does not depend on the upload flags, so a dynamic mesh can still keep its triangles.
    if (keepTriangles) {
        triangles = std::make_unique<TriangleData>(desc.myVertexFormat);
        triangles->SetVertices(static_cast<uint32_t>(vertexCount), vertices);
        triangles->SetIndices(static_cast<uint32_t>(indexCount), indices);
    }
    // A null entry is added when triangles are not kept, which holds the two lists in step.
    myTriangleData.push_back(std::move(triangles));
}

// Changes the device mesh only; kept triangle data retains its original counts.
void Mesh::SetSurfaceIndexCount(const uint32_t surface, const int32_t count)
{
    myDevice->SetMeshIndexCount(myDeviceMeshes[surface], count);
}

void Mesh::SetSurfaceVertexCount(const uint32_t surface, const int32_t count)
{
    myDevice->SetMeshVertexCount(myDeviceMeshes[surface], count);
}

void Mesh::SetSurfaceCallback(const uint32_t surface, MeshCallbackHolder* const holder)
{
    myDevice->SetMeshCallback(myDeviceMeshes[surface], holder);
}

// The device holds the callback, as the mesh stores no copy of its own.
MeshCallbackHolder* Mesh::GetSurfaceCallback(const uint32_t surface) const
{
    return myDevice->GetMeshCallback(myDeviceMeshes[surface]);
}

} // namespace Vandrel
