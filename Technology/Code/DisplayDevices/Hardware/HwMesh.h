// A mesh of the hardware device: managed-pool vertex buffers (one per frame) and a 16-bit
// index buffer.
#pragma once
#include <memory>
#include <vector>
#include "Platform/D3D8/D3D8.h"
#include "Technology/Code/DisplayDevices/Common/DeviceMesh.h"

namespace Vandrel {

class HwMesh : public DeviceMesh {
public:
    // device is the slot of the device that makes the buffers (null: none can be made); the slot
    // must outlive the mesh.
    HwMesh(Platform::D3D8::IDirect3DDevice* const& device, const MeshDesc& desc);

    // Null when the frame has no buffer.
    Platform::D3D8::IVertexBuffer* GetVertexBuffer(int32_t frame) const;
    // Null when the mesh has no index buffer.
    Platform::D3D8::IIndexBuffer* GetIndexBuffer() const { return myIndexBuffer.get(); }

private:
    bool MakeVertexBuffer(uint32_t frame, uint32_t count) override;
    void* LockVertexBuffer(uint32_t frame, LockPurpose purpose) override;
    void UnlockVertexBuffer(uint32_t frame) override;
    bool MakeIndexBuffer(uint32_t count) override;
    uint16_t* LockIndexBuffer(uint32_t count) override;
    void UnlockIndexBuffer() override;

    Platform::D3D8::IDirect3DDevice* const& myDevice;
    std::vector<std::shared_ptr<Platform::D3D8::IVertexBuffer>> myVertexBuffers;
    std::shared_ptr<Platform::D3D8::IIndexBuffer> myIndexBuffer;
};

} // namespace Vandrel
