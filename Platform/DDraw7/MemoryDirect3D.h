// The rasteriser object of the real software layer: one RGB device (our CPU rasteriser),
// system-memory vertex buffers and a 16-bit depth format.
#pragma once
#include <memory>
#include <vector>
#include "Platform/DDraw7/DDraw7.h"

namespace Platform::DDraw7 {

class MemoryVertexBuffer : public IVertexBuffer {
public:
    MemoryVertexBuffer(uint32_t vertexFormat, uint32_t vertexCount, uint32_t stride);

    Result Lock(uint32_t flags, void*& out, uint32_t& size) override;
    Result Unlock() override { return OK; }

    uint32_t VertexFormat() const { return myVertexFormat; }
    uint32_t VertexCount() const { return myVertexCount; }
    const uint8_t* Bytes() const { return myBytes.data(); }

private:
    uint32_t myVertexFormat;
    uint32_t myVertexCount;
    std::vector<uint8_t> myBytes;
};

// The device the rasteriser object offers.
DeviceDesc RasteriserDeviceDesc();

std::unique_ptr<IDirect3D> MakeMemoryDirect3D();

} // namespace Platform::DDraw7
