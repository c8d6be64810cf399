// The hardware mesh's buffers.
#include "Technology/Code/DisplayDevices/Hardware/HwMesh.h"
#include "Technology/Code/DisplayDevices/Device/VertexFormats.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

// myDevice is bound to the caller's slot, not to a copy of the pointer, so a device put there
// later is the one the Make methods use. The vector starts with one empty buffer per frame.
HwMesh::HwMesh(D3D8::IDirect3DDevice* const& device, const MeshDesc& desc)
    : DeviceMesh(desc), myDevice(device), myVertexBuffers(desc.myFrameCount)
{
}

D3D8::IVertexBuffer* HwMesh::GetVertexBuffer(const int32_t frame) const
{
    // A frame outside the range gives null just like a frame without a buffer, so callers need one
    // test for both.
    return frame >= 0 && static_cast<size_t>(frame) < myVertexBuffers.size() ? myVertexBuffers[frame].get() : nullptr;
}

bool HwMesh::MakeVertexBuffer(const uint32_t frame, const uint32_t count)
{
    // The old buffer goes first, so a failed creation leaves the frame empty and not with a buffer
    // of the old size.
    myVertexBuffers[frame].reset();
    std::shared_ptr<D3D8::IVertexBuffer> buffer;
    if (!myDevice || D3D8::Failed(myDevice->CreateVertexBuffer(count * GetStride(), D3D8::USAGE_WRITEONLY,
                                                 PlatformVertexFormat(GetVertexFormat()), D3D8::POOL_MANAGED, buffer)))
        return false;
    myVertexBuffers[frame] = std::move(buffer);
    return myVertexBuffers[frame] != nullptr;
}

void* HwMesh::LockVertexBuffer(const uint32_t frame, const LockPurpose)
{
    void* bits = nullptr;
    // The lock spans the frame's whole capacity in bytes, and the frame must already have its
    // buffer.
    if (D3D8::Failed(myVertexBuffers[frame]->Lock(0, GetVertexCapacity(static_cast<int32_t>(frame)) * GetStride(), bits, 0)))
        return nullptr;
    return bits;
}

void HwMesh::UnlockVertexBuffer(const uint32_t frame) { myVertexBuffers[frame]->Unlock(); }

bool HwMesh::MakeIndexBuffer(const uint32_t count)
{
    myIndexBuffer.reset();
    std::shared_ptr<D3D8::IIndexBuffer> buffer;
    // Indices take two bytes each, so 300 of them need 600 bytes.
    if (!myDevice || D3D8::Failed(myDevice->CreateIndexBuffer(count * 2, D3D8::USAGE_WRITEONLY, D3D8::FMT_INDEX16,
                                                D3D8::POOL_MANAGED, buffer)))
        return false;
    myIndexBuffer = std::move(buffer);
    return myIndexBuffer != nullptr;
}

uint16_t* HwMesh::LockIndexBuffer(const uint32_t count)
{
    void* bits = nullptr;
    if (D3D8::Failed(myIndexBuffer->Lock(0, count * 2, bits, 0)))
        return nullptr;
    return static_cast<uint16_t*>(bits);
}

void HwMesh::UnlockIndexBuffer() { myIndexBuffer->Unlock(); }

} // namespace Vandrel
