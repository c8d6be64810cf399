// The software mesh's buffers.
#include "Technology/Code/DisplayDevices/Software/SwMesh.h"
#include "Technology/Code/DisplayDevices/Device/VertexFormats.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

// Gives the shared DeviceMesh its storage: a vertex buffer slot per frame, empty until made, and
// indices in ordinary memory. The Direct3D pointer is held by reference, so a change in the
// owner's slot is seen at the next MakeVertexBuffer. Locking and unlocking use the frame's slot
// unchecked, so its buffer must have been made first.
SwMesh::SwMesh(DDraw7::IDirect3D* const& direct3D, const MeshDesc& desc)
    : DeviceMesh(desc), myDirect3D(direct3D), myVertexBuffers(desc.myFrameCount)
{
}

DDraw7::IVertexBuffer* SwMesh::GetVertexBuffer(const int32_t frame) const
{
    return frame >= 0 && static_cast<size_t>(frame) < myVertexBuffers.size() ? myVertexBuffers[frame].get() : nullptr;
}

bool SwMesh::MakeVertexBuffer(const uint32_t frame, const uint32_t count)
{
    // Dropped first, so a failed creation leaves the frame without a buffer and not with an old
    // one of another size.
    myVertexBuffers[frame].reset();
    DDraw7::VertexBufferDesc desc;
    desc.myCaps = DDraw7::VBCAPS_SYSTEMMEMORY | DDraw7::VBCAPS_WRITEONLY;
    desc.myVertexFormat = PlatformVertexFormat(GetVertexFormat());
    desc.myVertexCount = count;
    std::shared_ptr<DDraw7::IVertexBuffer> buffer;
    if (!myDirect3D || DDraw7::Failed(myDirect3D->CreateVertexBuffer(desc, 0, buffer)))
        return false;
    myVertexBuffers[frame] = std::move(buffer);
    return myVertexBuffers[frame] != nullptr;
}

void* SwMesh::LockVertexBuffer(const uint32_t frame, const LockPurpose purpose)
{
    // NOOVERWRITE promises that vertices still being drawn are left alone; other purposes wait for
    // the buffer.
    const uint32_t flags = purpose == LockPurpose::UPLOAD ? DDraw7::LOCK_NOOVERWRITE | DDraw7::LOCK_WRITEONLY
                                                          : DDraw7::LOCK_WAIT | DDraw7::LOCK_WRITEONLY;
    void* bits = nullptr;
    uint32_t size = 0;
    if (DDraw7::Failed(myVertexBuffers[frame]->Lock(flags, bits, size)))
        return nullptr;
    // A buffer shorter than it was made would be written past its end.
    if (size < static_cast<uint64_t>(GetVertexCapacity(static_cast<int32_t>(frame))) * GetStride()) {
        myVertexBuffers[frame]->Unlock();
        return nullptr;
    }
    return bits;
}

void SwMesh::UnlockVertexBuffer(const uint32_t frame) { myVertexBuffers[frame]->Unlock(); }

bool SwMesh::MakeIndexBuffer(const uint32_t count)
{
    myIndices.assign(count, 0);
    return true;
}

// A count beyond the array made earlier is refused.
uint16_t* SwMesh::LockIndexBuffer(const uint32_t count) { return count <= myIndices.size() ? myIndices.data() : nullptr; }

} // namespace Vandrel
