// Device meshes: uploads, counts and the progressive levels of detail.
#include "Technology/Code/DisplayDevices/Common/DeviceMesh.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Technology/Code/DisplayDevices/Device/VertexFormats.h"

namespace Vandrel {

namespace {

// Tests the room left before adding, as the sum itself could wrap: 4294967290 has room for 5, so
// adding 10 gives 4294967295.
uint32_t SaturatingAdd(const uint32_t a, const uint32_t b)
{
    return b > std::numeric_limits<uint32_t>::max() - a ? std::numeric_limits<uint32_t>::max() : a + b;
}

uint32_t SaturatingSubtract(const uint32_t a, const uint32_t b) { return b > a ? 0 : a - b; }

void WriteTriangle(uint16_t* const indices, const uint64_t triangle, const uint16_t (&values)[3])
{
    std::copy(values, values + 3, indices + triangle * 3);
}

} // namespace

DeviceMesh::DeviceMesh(const MeshDesc& desc)
    : myVertexFormat(desc.myVertexFormat), myStride(VertexStride(desc.myVertexFormat)),
      myDynamicIndices(desc.myIndexUsage == MESH_USAGE_DYNAMIC), myDynamicVertices(desc.myVertexUsage == MESH_USAGE_DYNAMIC),
      myFrameCapacities(desc.myFrameCount, 0), myCallback(desc.myCallbackHolder), myProgressive(desc.myHasDrawRecords)
{
}

bool DeviceMesh::SetVertices(const int32_t count, const void* const data, const int32_t frame)
{
    if (myDynamicVertices || count < 0)
        return false;
    if (count == 0) {
        if (!myProgressive)
            myVertexCount = 0;
        return true;
    }
    // Multiplied in 64 bits so the limit test sees the true size: 200000000 vertices of 32 bytes
    // are 6400000000 bytes and are refused. A size of 0 means a stride of 0.
    const uint64_t bytes = static_cast<uint64_t>(count) * myStride;
    if (frame < 0 || static_cast<size_t>(frame) >= myFrameCapacities.size() || !data || bytes == 0 ||
        bytes > std::numeric_limits<uint32_t>::max())
        return false;
    uint32_t& capacity = myFrameCapacities[frame];
    if (capacity < static_cast<uint32_t>(count)) {
        // MakeVertexBuffer releases the old buffer, so the capacity is cleared first; if making
        // the new one fails, the frame counts as having no buffer and LockVertices returns null.
        capacity = 0;
        if (!MakeVertexBuffer(static_cast<uint32_t>(frame), static_cast<uint32_t>(count)))
            return false;
        capacity = static_cast<uint32_t>(count);
    }
    void* const destination = LockVertexBuffer(static_cast<uint32_t>(frame), LockPurpose::UPLOAD);
    if (!destination)
        return false;
    std::memcpy(destination, data, static_cast<size_t>(bytes));
    UnlockVertexBuffer(static_cast<uint32_t>(frame));
    // One count serves all frames, so the latest upload decides it.
    myVertexCount = static_cast<uint32_t>(count);
    return true;
}

bool DeviceMesh::SetIndices(const int32_t count, const uint16_t* const indices)
{
    if (myDynamicIndices || count < 0)
        return false;
    if (count == 0) {
        if (!myProgressive)
            myTriangleCount = 0;
        return true;
    }
    if (!indices)
        return false;
    if (myIndexCapacity < static_cast<uint32_t>(count)) {
        myIndexCapacity = 0;
        if (!MakeIndexBuffer(static_cast<uint32_t>(count)))
            return false;
        myIndexCapacity = static_cast<uint32_t>(count);
    }
    uint16_t* const destination = LockIndexBuffer(static_cast<uint32_t>(count));
    if (!destination)
        return false;
    std::copy(indices, indices + count, destination);
    UnlockIndexBuffer();
    // A remainder is copied but not drawn: 10 indices give 3 triangles.
    myTriangleCount = static_cast<uint32_t>(count) / 3;
    return true;
}

void DeviceMesh::SetIndexCount(const int32_t count)
{
    // The sign is tested first, so the cast sees no negative count. A progressive mesh is left
    // alone because StepTo moves its counts.
    if (count >= 0 && (myIndexCapacity >= static_cast<uint32_t>(count) || myDynamicIndices) && !myProgressive)
        myTriangleCount = static_cast<uint32_t>(count) / 3;
}

void DeviceMesh::SetVertexCount(const int32_t count)
{
    if (count >= 0 && (GetVertexCapacity() >= static_cast<uint32_t>(count) || myDynamicVertices) && !myProgressive)
        myVertexCount = static_cast<uint32_t>(count);
}

uint32_t DeviceMesh::GetVertexCapacity(const int32_t frame) const
{
    return frame >= 0 && static_cast<size_t>(frame) < myFrameCapacities.size() ? myFrameCapacities[frame] : 0;
}

uint32_t DeviceMesh::GetVertexCapacity() const
{
    uint32_t smallest = 0;
    // Frames without a buffer are skipped, not taken as the minimum: capacities 0, 300 and 200
    // give 200.
    for (const uint32_t capacity : myFrameCapacities)
        if (capacity && (!smallest || capacity < smallest))
            smallest = capacity;
    return smallest;
}

void* DeviceMesh::LockVertices(const int32_t frame)
{
    return GetVertexCapacity(frame) ? LockVertexBuffer(static_cast<uint32_t>(frame), LockPurpose::ACCESS) : nullptr;
}

void DeviceMesh::UnlockVertices(const int32_t frame)
{
    if (GetVertexCapacity(frame))
        UnlockVertexBuffer(static_cast<uint32_t>(frame));
}

uint16_t* DeviceMesh::LockIndices() { return myIndexCapacity ? LockIndexBuffer(myIndexCapacity) : nullptr; }

void DeviceMesh::UnlockIndices()
{
    if (myIndexCapacity)
        UnlockIndexBuffer();
}

// Checks the whole record before changing anything, so a refusal leaves level and buffer as they
// were. With null indices it only updates the counts, which is how ValidRecords and StepTo try a
// step out.
bool DeviceMesh::Refine(const Model::DrawRecord& record, Level& level, uint16_t* const indices) const
{
    const uint64_t added = record.myNewTriangles.size();
    const uint64_t locked = level.myTriangles + added;
    if (locked * 3 > myIndexCapacity)
        return false;
    for (const auto& change : record.myIndexChanges)
        if (change.myTriangle >= locked)
            return false;
    if (indices) {
        for (const auto& change : record.myIndexChanges)
            WriteTriangle(indices, change.myTriangle, change.myFine);
        // New triangles go in behind the current ones and after the changes, so they win where a
        // change names one of their slots.
        for (uint64_t i = 0; i < added; ++i)
            WriteTriangle(indices, level.myTriangles + i, record.myNewTriangles[i].myIndices);
    }
    // The drawn count moves by myTrianglesAdded, which need not equal the number of new triangles,
    // so it is held to what the buffer can contain.
    level.myTriangles = std::min(SaturatingAdd(level.myTriangles, record.myTrianglesAdded), myIndexCapacity / 3);
    level.myVertices = SaturatingAdd(level.myVertices, record.myVerticesAdded);
    return true;
}

bool DeviceMesh::Coarsen(const Model::DrawRecord& record, Level& level, uint16_t* const indices) const
{
    const uint64_t removed = record.myNewTriangles.size();
    // Has to precede the subtraction, which would wrap in unsigned arithmetic.
    if (removed > level.myTriangles)
        return false;
    const uint64_t locked = level.myTriangles - removed;
    if (locked * 3 > myIndexCapacity)
        return false;
    for (const auto& change : record.myIndexChanges)
        if (change.myTriangle >= locked)
            return false;
    // Only the surviving triangles get their coarse indices back; the removed ones lie beyond the
    // locked range and are not rewritten.
    if (indices)
        for (const auto& change : record.myIndexChanges)
            WriteTriangle(indices, change.myTriangle, change.myCoarse);
    level.myTriangles = SaturatingSubtract(level.myTriangles, record.myTrianglesAdded);
    level.myVertices = SaturatingSubtract(level.myVertices, record.myVerticesAdded);
    return true;
}

bool DeviceMesh::ValidRecords(const std::vector<Model::DrawRecord>& records) const
{
    // Takes the current counts as the last record's level, then walks down and up again so that
    // both directions are tried. Record 0 is the base and is never stepped: three records give 2,
    // 1, then 1, 2.
    Level level{myTriangleCount, myVertexCount};
    for (size_t k = records.size(); k-- > 1;)
        if (!Coarsen(records[k], level, nullptr))
            return false;
    for (size_t k = 1; k < records.size(); ++k)
        if (!Refine(records[k], level, nullptr))
            return false;
    return true;
}

bool DeviceMesh::SetDrawRecords(const int32_t count, const Model::DrawRecord* const records)
{
    if (count < 0 || (count > 0 && !records))
        return false;
    std::vector<Model::DrawRecord> copies(records, records + count);
    // Checked as a copy, so a refused set leaves the old one in place. The mesh's counts must
    // already be those of full detail, so vertices and indices are set before the records.
    if (!ValidRecords(copies))
        return false;
    myDrawRecords = std::move(copies);
    myCurrentRecord = count - 1;
    return true;
}

// The target must be a neighbour of the current record. Refining applies the target's record and
// coarsening undoes the current one's, so going from 2 to 3 and back uses record 3 both times.
bool DeviceMesh::StepTo(const int32_t record)
{
    const bool refining = record > myCurrentRecord;
    const Model::DrawRecord& step = myDrawRecords[refining ? record : myCurrentRecord];
    Level level{myTriangleCount, myVertexCount};
    Level checked = level;
    // Tried on a copy first. The check in SetDrawRecords is not enough, since SetIndices can
    // change the triangle count afterwards.
    if (!(refining ? Refine(step, checked, nullptr) : Coarsen(step, checked, nullptr)))
        return false;
    // Coarsening without index changes needs no lock: fewer triangles are drawn from the same
    // indices.
    if (!step.myIndexChanges.empty() || (refining && !step.myNewTriangles.empty())) {
        // From 100 triangles with 6 new ones, refining locks 106, or 318 indices; coarsening from
        // 106 locks 100.
        const uint64_t locked = refining ? level.myTriangles + step.myNewTriangles.size()
                                         : level.myTriangles - step.myNewTriangles.size();
        uint16_t* const indices = locked ? LockIndexBuffer(static_cast<uint32_t>(locked * 3)) : nullptr;
        if (!indices)
            return false;
        refining ? Refine(step, level, indices) : Coarsen(step, level, indices);
        UnlockIndexBuffer();
    }
    // Stored only once the indices are written; a failed lock returns earlier with counts and
    // record unchanged.
    myTriangleCount = checked.myTriangles;
    myVertexCount = checked.myVertices;
    myCurrentRecord = refining ? record : myCurrentRecord - 1;
    return true;
}

void DeviceMesh::SelectDetail(const float detail)
{
    const int32_t count = static_cast<int32_t>(myDrawRecords.size());
    if (count == 0)
        return;
    const double scaled = static_cast<double>(detail) * count;
    // With 8 records, detail 0.5 gives level 4 and 1.0 gives 8, cut to 7. A scaled value below 1,
    // negative or NaN gives 0. The cut comes before the conversion, so a large value cannot
    // overflow.
    const int32_t level = scaled >= 1.0 ? static_cast<int32_t>(std::min<double>(scaled, count - 1)) : 0;
    // Each success moves one record closer, so the loop ends; a refused step leaves the mesh at
    // the last level reached.
    while (myCurrentRecord != level)
        if (!StepTo(myCurrentRecord < level ? myCurrentRecord + 1 : myCurrentRecord - 1))
            return;
}

} // namespace Vandrel
