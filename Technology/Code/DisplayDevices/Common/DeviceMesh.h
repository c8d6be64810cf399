// The device-side mesh shared by both devices: its vertex format, one vertex buffer per frame,
// the index buffer, the fill callbacks of dynamic meshes and the progressive draw records. The
// buffers themselves belong to the device kind (HwMesh, SwMesh).
#pragma once
#include <cstdint>
#include <vector>
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/DisplayDevices/Device/MeshDesc.h"

namespace Vandrel {

class DeviceMesh {
public:
    virtual ~DeviceMesh() = default;
    DeviceMesh(const DeviceMesh&) = delete;
    DeviceMesh& operator=(const DeviceMesh&) = delete;

    // Copies count vertices into the frame's buffer, making a larger one when the frame has
    // none or too small a one; the vertex count becomes count. Count 0 only sets the vertex
    // count to 0 (not on a progressive mesh). False for a mesh with dynamic vertices, a frame
    // the mesh does not have, a negative count, no data, a format that is not drawable, or a
    // buffer that cannot be made or locked.
    bool SetVertices(int32_t count, const void* data, int32_t frame);
    // Copies count indices, making a larger buffer when needed; the triangle count becomes
    // count / 3. Count 0 only sets the triangle count to 0 (not on a progressive mesh). False for
    // a mesh with dynamic indices, a negative count, no data or a buffer that cannot be made.
    bool SetIndices(int32_t count, const uint16_t* indices);
    // Draws count / 3 triangles, when the buffer holds count indices (or the indices are
    // dynamic); not on a progressive mesh.
    void SetIndexCount(int32_t count);
    // Draws count vertices, when every frame's buffer holds count (or the vertices are dynamic);
    // not on a progressive mesh.
    void SetVertexCount(int32_t count);
    // Replaces the draw records by copies and makes the last current (full detail). A set that
    // would write outside the index buffer when stepped from the current triangle count (a level
    // locking more indices than the buffer holds, a changed triangle outside the locked range,
    // more triangles removed than there are) is refused and the mesh keeps its records; false.
    bool SetDrawRecords(int32_t count, const Model::DrawRecord* records);
    void SetDynamicVertices(int32_t flag) { myDynamicVertices = flag != 0; }
    void SetDynamicIndices(int32_t flag) { myDynamicIndices = flag != 0; }
    void SetCallback(MeshCallbackHolder* holder) { myCallback = holder; }
    MeshCallbackHolder* GetCallback() const { return myCallback; }

    // The frame's whole vertex buffer for writing; null when the frame has none.
    void* LockVertices(int32_t frame);
    void UnlockVertices(int32_t frame);
    // The whole index buffer for writing; null when there is none.
    uint16_t* LockIndices();
    void UnlockIndices();

    // Steps the draw records, one at a time, to the level of a draw's detail (0..1):
    // min(truncate(detail x count), count - 1). Nothing without records.
    void SelectDetail(float detail);

    uint32_t GetVertexFormat() const { return myVertexFormat; }
    // Bytes per vertex; 0 for a format that is not drawable.
    uint32_t GetStride() const { return myStride; }
    uint32_t GetVertexCount() const { return myVertexCount; }
    uint32_t GetTriangleCount() const { return myTriangleCount; }
    uint32_t GetIndexCapacity() const { return myIndexCapacity; }
    // The vertices the frame's buffer holds (0 without one).
    uint32_t GetVertexCapacity(int32_t frame) const;
    // The vertices every frame's buffer holds: the smallest buffer's (0 without buffers).
    uint32_t GetVertexCapacity() const;
    uint32_t GetFrameCount() const { return static_cast<uint32_t>(myFrameCapacities.size()); }
    bool HasDynamicVertices() const { return myDynamicVertices; }
    bool HasDynamicIndices() const { return myDynamicIndices; }
    bool IsProgressive() const { return myProgressive; }
    uint32_t GetDrawRecordCount() const { return static_cast<uint32_t>(myDrawRecords.size()); }
    // The current record (-1 without records).
    int32_t GetCurrentDrawRecord() const { return myCurrentRecord; }

protected:
    // Writing uploads the caller's data; access is LockVertices' whole-buffer lock.
    enum class LockPurpose { UPLOAD, ACCESS };

    // The description's progressive flag, format, dynamic flags and callback holder, and a list
    // of frame-count empty vertex buffers.
    explicit DeviceMesh(const MeshDesc& desc);

    // Releases the frame's buffer and makes one of count vertices; false when that fails.
    virtual bool MakeVertexBuffer(uint32_t frame, uint32_t count) = 0;
    virtual void* LockVertexBuffer(uint32_t frame, LockPurpose purpose) = 0;
    virtual void UnlockVertexBuffer(uint32_t frame) = 0;
    // Releases the index buffer and makes one of count indices; false when that fails.
    virtual bool MakeIndexBuffer(uint32_t count) = 0;
    // The first count indices of the buffer for writing; null when they cannot be locked.
    virtual uint16_t* LockIndexBuffer(uint32_t count) = 0;
    virtual void UnlockIndexBuffer() = 0;

private:
    // The triangle and vertex counts a level is drawn with.
    struct Level {
        uint32_t myTriangles;
        uint32_t myVertices;
    };
    // Whether stepping to record (refining) or from it (coarsening) stays inside the index buffer
    // from level; the counts it leaves in level.
    bool Refine(const Model::DrawRecord& record, Level& level, uint16_t* indices) const;
    bool Coarsen(const Model::DrawRecord& record, Level& level, uint16_t* indices) const;
    bool ValidRecords(const std::vector<Model::DrawRecord>& records) const;
    bool StepTo(int32_t record);

    uint32_t myVertexFormat;
    uint32_t myStride;
    uint32_t myIndexCapacity = 0;
    uint32_t myTriangleCount = 0;
    bool myDynamicIndices;
    uint32_t myVertexCount = 0;
    bool myDynamicVertices;
    std::vector<uint32_t> myFrameCapacities; // vertices per frame buffer, 0 without one
    MeshCallbackHolder* myCallback;          // not owned
    bool myProgressive;
    int32_t myCurrentRecord = -1;
    std::vector<Model::DrawRecord> myDrawRecords;
};

} // namespace Vandrel
