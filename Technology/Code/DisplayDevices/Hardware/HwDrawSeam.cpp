// The hardware device's platform calls for the shared debug lines and text.
#include "Technology/Code/DisplayDevices/Hardware/HwDrawSeam.h"
#include <cstring>
#include "Technology/Code/DisplayDevices/Hardware/HwRenderer.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

namespace {

// DrawPrimitive counts primitives, not vertices.
uint32_t PrimitivesOf(const uint32_t type, const uint32_t vertices)
{
    // Six vertices make 3 lines or 2 triangles; other types pass the count through, as for points.
    // Division drops an incomplete primitive, so 7 vertices still make 2 triangles.
    return type == D3D8::PT_LINELIST ? vertices / 2 : type == D3D8::PT_TRIANGLELIST ? vertices / 3 : vertices;
}

} // namespace

// LOCK_DISCARD in DrawBatch needs the dynamic usage asked for here. A default-pool buffer must be
// released before the device is reset and made again afterwards.
std::shared_ptr<D3D8::IVertexBuffer> HardwareDrawSeam::MakeBuffer(D3D8::IDirect3DDevice& device, const uint32_t format,
                                                                  const uint32_t vertices, const uint32_t stride)
{
    std::shared_ptr<D3D8::IVertexBuffer> buffer;
    if (D3D8::Failed(device.CreateVertexBuffer(vertices * stride, D3D8::USAGE_DYNAMIC | D3D8::USAGE_WRITEONLY, format,
                                               D3D8::POOL_DEFAULT, buffer)))
        return nullptr;
    return buffer;
}

std::shared_ptr<D3D8::ITexture> HardwareDrawSeam::MakeAtlasTexture(D3D8::IDirect3DDevice& device,
                                                                   const GlyphRaster& raster)
{
    const auto side = static_cast<uint32_t>(raster.mySide);
    std::shared_ptr<D3D8::ITexture> texture;
    // The managed pool keeps a copy in system memory, so the texture survives a reset. It has a
    // single level.
    if (D3D8::Failed(device.CreateTexture(side, side, 1, 0, D3D8::FMT_A4R4G4B4, D3D8::POOL_MANAGED, texture)) ||
        !texture)
        return nullptr;
    D3D8::LockedRect locked;
    if (D3D8::Failed(texture->LockRect(0, locked, nullptr, 0)))
        return nullptr;
    // The pitch goes along because a locked row may be longer than its texels, 2 bytes each.
    raster.CopyTexels(locked.myBits, locked.myPitch);
    texture->UnlockRect(0);
    return texture;
}

void HardwareDrawSeam::SetWhiteMaterial(D3D8::IDirect3DDevice& device)
{
    device.SetMaterial(HwRenderer::WhiteMaterial());
}

void HardwareDrawSeam::BindBuffer(D3D8::IDirect3DDevice& device, D3D8::IVertexBuffer& buffer, const uint32_t format,
                                  const uint32_t stride)
{
    device.SetVertexShader(format);
    device.SetStreamSource(0, &buffer, stride);
}

// Draws from the stream already bound, so BindBuffer comes first, and count * stride must fit the
// buffer. Discarding the old contents avoids waiting for a batch still being drawn. False means
// the lock failed and nothing was drawn.
bool HardwareDrawSeam::DrawBatch(D3D8::IDirect3DDevice& device, D3D8::IVertexBuffer& buffer, const uint32_t type,
                                 const void* const vertices, const uint32_t count, const uint32_t stride)
{
    void* bits = nullptr;
    if (D3D8::Failed(buffer.Lock(0, count * stride, bits, D3D8::LOCK_DISCARD)))
        return false;
    std::memcpy(bits, vertices, static_cast<size_t>(count) * stride);
    buffer.Unlock();
    device.DrawPrimitive(type, 0, PrimitivesOf(type, count));
    return true;
}

} // namespace Vandrel
