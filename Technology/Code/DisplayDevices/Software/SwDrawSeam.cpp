// The software device's platform calls for the shared debug lines and text.
#include "Technology/Code/DisplayDevices/Software/SwDrawSeam.h"
#include <cstring>
#include "Technology/Code/DisplayDevices/Software/SwRenderer.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

namespace {

// Supplies the system-memory buffers, the atlas texture and the draw call behind the shared debug
// lines and text. The functions keep no state of their own: the makers hand back a shared pointer,
// null on failure, and DrawBatch refills the buffer it is given at each call. The atlas uses
// 16-bit texels with four bits each for alpha, red, green and blue.
DDraw7::PixelFormat A4R4G4B4()
{
    DDraw7::PixelFormat format;
    format.myFlags = DDraw7::PF_RGB | DDraw7::PF_ALPHAPIXELS;
    format.myBitCount = 16;
    format.myAlphaMask = 0xF000;
    format.myRedMask = 0x0F00;
    format.myGreenMask = 0x00F0;
    format.myBlueMask = 0x000F;
    return format;
}

} // namespace

// The stride is left unnamed because the vertex format already fixes the size of a vertex.
std::shared_ptr<DDraw7::IVertexBuffer> SoftwareDrawSeam::MakeBuffer(DDraw7::IDirect3D& direct3D, const uint32_t format,
                                                                    const uint32_t vertices, uint32_t)
{
    DDraw7::VertexBufferDesc desc;
    desc.myCaps = DDraw7::VBCAPS_SYSTEMMEMORY | DDraw7::VBCAPS_WRITEONLY;
    desc.myVertexFormat = format;
    desc.myVertexCount = vertices;
    std::shared_ptr<DDraw7::IVertexBuffer> buffer;
    if (DDraw7::Failed(direct3D.CreateVertexBuffer(desc, 0, buffer)))
        return nullptr;
    return buffer;
}

std::shared_ptr<DDraw7::ISurface> SoftwareDrawSeam::MakeAtlasTexture(DDraw7::IDirectDraw& directDraw,
                                                                     const GlyphRaster& raster)
{
    DDraw7::SurfaceDesc request;
    request.myFlags = DDraw7::SD_CAPS | DDraw7::SD_HEIGHT | DDraw7::SD_WIDTH | DDraw7::SD_PIXELFORMAT;
    request.myCaps = DDraw7::SCAPS_TEXTURE | DDraw7::SCAPS_SYSTEMMEMORY;
    request.myWidth = request.myHeight = static_cast<uint32_t>(raster.mySide);
    request.myPixelFormat = A4R4G4B4();
    std::shared_ptr<DDraw7::ISurface> texture;
    if (DDraw7::Failed(directDraw.CreateSurface(request, texture)) || !texture)
        return nullptr;
    DDraw7::SurfaceDesc locked;
    if (DDraw7::Failed(texture->Lock(nullptr, locked, DDraw7::LOCK_WAIT | DDraw7::LOCK_WRITEONLY)))
        return nullptr;
    if (!locked.mySurface) {
        // The lock itself succeeded, so it has to be given back even though there is no memory to
        // write to.
        texture->Unlock(nullptr);
        return nullptr;
    }
    // The pitch goes along because the surface's rows may be longer than the raster's.
    raster.CopyTexels(locked.mySurface, locked.myPitch);
    texture->Unlock(nullptr);
    return texture;
}

void SoftwareDrawSeam::SetWhiteMaterial(DDraw7::IDirect3DDevice& device)
{
    device.SetMaterial(SwRenderer::WhiteMaterial());
}

bool SoftwareDrawSeam::DrawBatch(DDraw7::IDirect3DDevice& device, DDraw7::IVertexBuffer& buffer, const uint32_t type,
                                 const void* const vertices, const uint32_t count, const uint32_t stride)
{
    // Widened before multiplying, so that on a 64-bit build a large batch cannot wrap round and
    // pass the size test below.
    const size_t bytes = static_cast<size_t>(count) * stride;
    void* bits = nullptr;
    uint32_t size = 0;
    // The old contents are given up, so each batch is written from the start of the buffer and
    // drawn from vertex 0.
    if (DDraw7::Failed(buffer.Lock(DDraw7::LOCK_DISCARDCONTENTS | DDraw7::LOCK_WRITEONLY, bits, size)))
        return false;
    if (!bits || size < bytes) {
        buffer.Unlock();
        return false;
    }
    std::memcpy(bits, vertices, bytes);
    // The buffer must be unlocked before it is drawn from.
    buffer.Unlock();
    // The result of the draw is not looked at: true means the vertices were copied and the draw
    // was issued.
    device.DrawPrimitiveVB(type, buffer, 0, count, 0);
    return true;
}

} // namespace Vandrel
