// The rasteriser object: device enumeration and creation, vertex buffers, depth formats.
#include "Platform/DDraw7/MemoryDirect3D.h"
#include "Platform/DDraw7/MemorySurface.h"
#include "Platform/DDraw7/RasterDevice.h"
#include "Platform/DDraw7/VertexLayout.h"

namespace Platform::DDraw7 {

namespace {

// The most vertices one buffer holds (the 16-bit indices reach no further).
constexpr uint32_t MAX_VERTICES = 65536;

// Offers a single device, DEVICE_RGB, and the objects that go with it. A caller learns of the
// device through EnumDevices, picks a depth format from EnumZBufferFormats and hands CreateDevice
// a memory surface to draw on. The object has no fields, so calls do not depend on each other. On
// failure the out parameters are left untouched.
class MemoryDirect3D : public IDirect3D {
public:
    Result EnumDevices(const std::function<bool(const DeviceDesc&)>& callback) override
    {
        callback(RasteriserDeviceDesc());
        return OK;
    }
    Result CreateDevice(const DeviceId device, std::shared_ptr<ISurface> target,
                        std::unique_ptr<IDirect3DDevice>& out) override
    {
        // A target of another surface class turns into null here, as does a null target, and
        // CanRenderTo is asked about that result.
        auto surface = std::dynamic_pointer_cast<MemorySurface>(target);
        if (device != DEVICE_RGB || !RasterDevice::CanRenderTo(surface.get()))
            return ERR_INVALIDPARAMS;
        out = std::make_unique<RasterDevice>(std::move(surface));
        return OK;
    }
    Result CreateVertexBuffer(const VertexBufferDesc& desc, uint32_t, std::shared_ptr<IVertexBuffer>& out) override
    {
        // Reading the format both vets it and yields the stride, which fixes the buffer's size in
        // bytes.
        VertexLayout layout;
        if (!layout.Read(desc.myVertexFormat) || desc.myVertexCount == 0 || desc.myVertexCount > MAX_VERTICES)
            return ERR_INVALIDPARAMS;
        out = std::make_shared<MemoryVertexBuffer>(desc.myVertexFormat, desc.myVertexCount, layout.myStride);
        return OK;
    }
    Result EnumZBufferFormats(const DeviceId device, const std::function<bool(const PixelFormat&)>& callback) override
    {
        if (device != DEVICE_RGB)
            return ERR_INVALIDPARAMS;
        PixelFormat depth16;
        depth16.myFlags = PF_ZBUFFER;
        depth16.myBitCount = 16;
        callback(depth16);
        return OK;
    }
};

} // namespace

// The count is widened before the multiplication, so the product is formed in size_t. The bytes
// start as zeros.
MemoryVertexBuffer::MemoryVertexBuffer(const uint32_t vertexFormat, const uint32_t vertexCount, const uint32_t stride)
    : myVertexFormat(vertexFormat), myVertexCount(vertexCount), myBytes(static_cast<size_t>(vertexCount) * stride)
{
}

// The flags are ignored and the whole buffer is handed out. Its storage is sized once in the
// constructor, so each lock returns the same address.
Result MemoryVertexBuffer::Lock(uint32_t, void*& out, uint32_t& size)
{
    out = myBytes.data();
    size = static_cast<uint32_t>(myBytes.size());
    return OK;
}

DeviceDesc RasteriserDeviceDesc()
{
    DeviceDesc desc;
    desc.myId = DEVICE_RGB;
    desc.myName = "RGB Emulation";
    desc.myDescription = "Software rasteriser";
    desc.myTriangleRasterCaps = PRASTERCAPS_FOGRANGE;
    desc.myRenderBitDepths = DEPTH_16 | DEPTH_32;
    desc.myMaxTextureWidth = 2048;
    desc.myMaxTextureHeight = 2048;
    return desc;
}

std::unique_ptr<IDirect3D> MakeMemoryDirect3D() { return std::make_unique<MemoryDirect3D>(); }

} // namespace Platform::DDraw7
