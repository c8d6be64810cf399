// The hardware device's draw seam for the shared debug lines and text (DrawSeam.h): the hardware
// platform's calls (dynamic buffers in the default pool, a managed atlas, DrawPrimitive), and
// the hardware's own text state: alpha from 8, modulated by the vertex colour, linearly
// filtered. Its line state also switches indexed vertex blending off.
#pragma once
#include <cstdint>
#include <memory>
#include "Platform/D3D8/D3D8.h"
#include "Technology/Code/DisplayDevices/Common/GlyphRaster.h"
#include "Technology/Code/DisplayDevices/Hardware/HwContext.h"
#include "Technology/Code/DisplayDevices/Hardware/HwStateSeam.h"

namespace Vandrel {

struct HardwareDrawSeam : HardwareSeam {
    using Cache = HardwareStateCache;
    using Context = HwContext;
    using Buffer = Platform::D3D8::IVertexBuffer;
    using BufferMaker = Platform::D3D8::IDirect3DDevice;
    using TextureMaker = Platform::D3D8::IDirect3DDevice;

    static constexpr uint32_t LINE_FORMAT = Platform::D3D8::FVF_XYZ | Platform::D3D8::FVF_DIFFUSE;
    static constexpr uint32_t TEXT_FORMAT =
        Platform::D3D8::FVF_XYZRHW | Platform::D3D8::FVF_DIFFUSE | Platform::D3D8::FVF_TEX1;

    static constexpr uint32_t TEXT_ALPHA_REFERENCE = 8;
    static constexpr uint32_t TEXT_ALPHA_OPERATION = Platform::D3D8::TOP_MODULATE;
    static constexpr uint32_t TEXT_MINFILTER = Platform::D3D8::TEXF_LINEAR;
    static constexpr uint32_t TEXT_MAGFILTER = Platform::D3D8::TEXF_LINEAR;
    // Without a depth buffer the line state leaves the depth states alone.
    static constexpr bool DEPTHLESS_LINES_ZWRITE_OFF = false;
    static constexpr bool INDEXED_VERTEX_BLEND = true;
    static constexpr uint32_t RS_INDEXEDVERTEXBLENDENABLE = Platform::D3D8::RS_INDEXEDVERTEXBLENDENABLE;

    // A dynamic, write-only buffer in the default pool.
    static std::shared_ptr<Buffer> MakeBuffer(BufferMaker& device, uint32_t format, uint32_t vertices, uint32_t stride);
    // A managed texture.
    static std::shared_ptr<Texture> MakeAtlasTexture(TextureMaker& device, const GlyphRaster& raster);
    static void SetWhiteMaterial(Device& device);
    // The vertex format as the vertex shader and the buffer as stream 0.
    static void BindBuffer(Device& device, Buffer& buffer, uint32_t format, uint32_t stride);
    // Locked with DISCARD and drawn with DrawPrimitive.
    static bool DrawBatch(Device& device, Buffer& buffer, uint32_t type, const void* vertices, uint32_t count,
                          uint32_t stride);
};

} // namespace Vandrel
