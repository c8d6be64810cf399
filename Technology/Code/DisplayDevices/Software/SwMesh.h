// A mesh of the software device: system-memory vertex buffers (one per frame) and an array of
// 16-bit indices in memory.
#pragma once
#include <memory>
#include <vector>
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/DisplayDevices/Common/DeviceMesh.h"

namespace Vandrel {

class SwMesh : public DeviceMesh {
public:
    // direct3D is the slot of the rasteriser object that makes the vertex buffers (null: none can
    // be made); the slot must outlive the mesh.
    SwMesh(Platform::DDraw7::IDirect3D* const& direct3D, const MeshDesc& desc);

    // Null when the frame has no buffer.
    Platform::DDraw7::IVertexBuffer* GetVertexBuffer(int32_t frame) const;
    // The index capacity's worth of indices (empty without any).
    const std::vector<uint16_t>& GetIndices() const { return myIndices; }

private:
    bool MakeVertexBuffer(uint32_t frame, uint32_t count) override;
    void* LockVertexBuffer(uint32_t frame, LockPurpose purpose) override;
    void UnlockVertexBuffer(uint32_t frame) override;
    bool MakeIndexBuffer(uint32_t count) override;
    uint16_t* LockIndexBuffer(uint32_t count) override;
    void UnlockIndexBuffer() override {}

    Platform::DDraw7::IDirect3D* const& myDirect3D;
    std::vector<std::shared_ptr<Platform::DDraw7::IVertexBuffer>> myVertexBuffers;
    std::vector<uint16_t> myIndices;
};

} // namespace Vandrel
