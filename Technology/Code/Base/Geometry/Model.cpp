// The model and its surfaces: building, counting, moving and bounding.
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace Vandrel {

namespace {

// Goes through memcpy because a vertex is raw bytes in a frame, not a Vector object. Reads the
// first 12 bytes, so the caller has to pass a vertex that holds at least those.
Vector PositionAt(const uint8_t* vertex)
{
    Vector position;
    std::memcpy(&position.x, vertex, 4);
    std::memcpy(&position.y, vertex + 4, 4);
    std::memcpy(&position.z, vertex + 8, 4);
    return position;
}

// The counterpart of PositionAt: it overwrites the same 12 bytes, and whatever follows the
// position in the vertex stays as it was.
void StorePosition(uint8_t* vertex, const Vector& position)
{
    std::memcpy(vertex, &position.x, 4);
    std::memcpy(vertex + 4, &position.y, 4);
    std::memcpy(vertex + 8, &position.z, 4);
}

} // namespace

// Surface

void Model::Surface::Set(uint32_t format, uint32_t vertexCount)
{
    // The format has to be stored before GetStride is called below, because the stride is derived
    // from myVertexFormat.
    myVertexFormat = format;
    myVertexCount = vertexCount;
    const size_t bytes = static_cast<size_t>(vertexCount) * GetStride();
    for (auto frame = myFrames.rbegin(); frame != myFrames.rend(); ++frame)
        frame->resize(bytes, 0);
}

// Resizes the frames for the new stride but converts nothing: the old bytes are simply read under
// the new layout afterwards.
void Model::Surface::SetVertexFormat(uint32_t format)
{
    Set(format, myVertexCount);
}

// Sized from the current count and format, so set those first; while the format is unset the
// stride is 0 and the new frame is empty.
uint32_t Model::Surface::AddFrame()
{
    myFrames.emplace_back(static_cast<size_t>(myVertexCount) * GetStride(), 0);
    return static_cast<uint32_t>(myFrames.size() - 1);
}

// Resizes this frame alone while changing the count for the whole surface, so other frames must be
// given the same count to pass CheckSurfaces. The data must not point into the frame being
// replaced.
void Model::Surface::SetFrameVertices(uint32_t frame, uint32_t count, const void* data)
{
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    myFrames[frame].assign(bytes, bytes + static_cast<size_t>(count) * GetStride());
    myVertexCount = count;
    myDrawVertexCount = count;
}

uint8_t* Model::Surface::GetFrameData(uint32_t frame)
{
    // Without as_const this would pick the non-const overload again and recurse without end.
    // Casting const away is sound because the surface itself is not const here.
    return const_cast<uint8_t*>(std::as_const(*this).GetFrameData(frame));
}

const uint8_t* Model::Surface::GetFrameData(uint32_t frame) const
{
    if (frame >= myFrames.size() || myFrames[frame].size() < 4)
        return nullptr;
    return myFrames[frame].data();
}

float* Model::Surface::GetVertex(uint32_t frame, uint32_t index)
{
    // The address holds only until the frame is next resized or refilled.
    return reinterpret_cast<float*>(myFrames[frame].data() + static_cast<size_t>(index) * GetStride());
}

const float* Model::Surface::GetVertex(uint32_t frame, uint32_t index) const
{
    return reinterpret_cast<const float*>(myFrames[frame].data() + static_cast<size_t>(index) * GetStride());
}

uint32_t Model::Surface::GetVertexCount() const
{
    return HasDrawRecords() ? myDrawVertexCount : myVertexCount;
}

void Model::Surface::SetIndices(uint32_t count, const uint16_t* data)
{
    myIndices.assign(data, data + count);
    // Whole triangles only: 7 indices give 2.
    myTriangleCount = count / 3;
}

void Model::Surface::ResizeIndices(uint32_t count)
{
    // myTriangleCount is left alone; without draw records the getters count from myIndices itself,
    // and SetDrawRecords works it out afresh.
    myIndices.resize(count, 0);
}

uint16_t* Model::Surface::GetIndexData()
{
    return myIndices.empty() ? nullptr : myIndices.data();
}

const uint16_t* Model::Surface::GetIndexData() const
{
    return myIndices.empty() ? nullptr : myIndices.data();
}

uint32_t Model::Surface::GetIndexCount() const
{
    // With draw records the count is rounded to whole triangles: 7 stored indices are reported as
    // 6, but as 7 without records.
    return HasDrawRecords() ? myTriangleCount * 3 : static_cast<uint32_t>(myIndices.size());
}

uint32_t Model::Surface::GetTriangleCount() const
{
    return HasDrawRecords() ? myTriangleCount : static_cast<uint32_t>(myIndices.size() / 3);
}

void Model::Surface::SetDrawRecords(uint32_t count, const DrawRecord* records)
{
    myDrawRecords.assign(records, records + count);
    // Kept as the last index, not the count: 4 records store 3, and 0 records store -1, from which
    // GetDrawRecordCount gets 0 again.
    myLastDrawRecord = static_cast<int>(count) - 1;
    myDrawVertexCount = myVertexCount;
    myTriangleCount = static_cast<uint32_t>(myIndices.size() / 3);
}

// Model

Model::Model(uint32_t surfaceCount)
{
    // A virtual call inside a constructor runs Model's own version, even when a derived class
    // overrides it.
    SetSurfaceCount(surfaceCount);
}

Model::~Model() = default;

void Model::Clear()
{
    mySurfaces.clear();
}

void Model::MakeCube(float size, uint8_t facing)
{
    MakeBox(size, size, size, facing);
}

uint32_t Model::GetSurfaceCount() const
{
    return static_cast<uint32_t>(mySurfaces.size());
}

void Model::SetSurfaceCount(uint32_t count)
{
    // Surfaces leave and join at the end only, and each is held by pointer, so those that remain
    // keep both their index and their address.
    while (mySurfaces.size() > count)
        mySurfaces.pop_back();
    while (mySurfaces.size() < count)
        mySurfaces.push_back(std::make_unique<Surface>());
}

Model::Surface* Model::GetSurface(uint32_t index)
{
    return mySurfaces[index].get();
}

const Model::Surface* Model::GetSurface(uint32_t index) const
{
    return mySurfaces[index].get();
}

Model::Surface* Model::AddSurface()
{
    mySurfaces.push_back(std::make_unique<Surface>());
    return mySurfaces.back().get();
}

void Model::RemoveSurface(uint32_t index)
{
    // Later surfaces move down one index, but pointers to them stay valid; only pointers to the
    // removed surface dangle.
    mySurfaces.erase(mySurfaces.begin() + index);
}

void Model::CheckSurfaces() const
{
    for (const auto& surface : mySurfaces) {
        // Marked maybe_unused because the asserts, its only readers, vanish when NDEBUG is
        // defined.
        [[maybe_unused]] const size_t frameBytes = static_cast<size_t>(surface->myVertexCount) * surface->GetStride();
        for ([[maybe_unused]] const auto& frame : surface->myFrames)
            assert(frame.size() == frameBytes);
        for ([[maybe_unused]] const uint16_t index : surface->myIndices)
            assert(index < surface->myVertexCount);
    }
}

template <typename Change>
void Model::ChangePositions(const Change& change)
{
    for (const auto& surface : mySurfaces) {
        const uint32_t stride = surface->GetStride();
        // A stride of 0 would never advance the offset below, and the loop would not end.
        if (stride == 0)
            continue;
        for (auto& frame : surface->myFrames) {
            // Stops before a partial vertex at the end: 100 bytes at stride 32 visit offsets 0, 32
            // and 64, since 96 + 32 exceeds 100.
            for (size_t offset = 0; offset + stride <= frame.size(); offset += stride) {
                Vector position = PositionAt(frame.data() + offset);
                change(position);
                StorePosition(frame.data() + offset, position);
            }
        }
    }
}

void Model::Transform(const Matrix4& matrix)
{
    // Only positions change here and in the two methods below; other vertex data, such as normals,
    // keeps its bytes.
    ChangePositions([&](Vector& p) { p.Transform(matrix); });
}

void Model::Rotate(const Quaternion& rotation)
{
    ChangePositions([&](Vector& p) { p.RotateByQuaternion(rotation); });
}

void Model::Translate(const Vector& offset)
{
    ChangePositions([&](Vector& p) { p += offset; });
}

} // namespace Vandrel
