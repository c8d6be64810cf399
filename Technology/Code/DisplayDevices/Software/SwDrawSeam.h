// The software device's draw seam for the shared debug lines and text (DrawSeam.h): the
// software platform's names and calls (system-memory buffers and textures, DrawPrimitiveVB),
// and where the software device draws them its own way:
// - text keeps only texels of alpha 15 and up, takes its alpha from the atlas alone and
//   samples it with point filters;
// - without a depth buffer the line state switches depth writes off.
#pragma once
#include <cstdint>
#include <memory>
#include "Platform/DDraw7/DDraw7.h"
#include "Platform/DDraw7/VertexLayout.h"
#include "Technology/Code/DisplayDevices/Common/GlyphRaster.h"
#include "Technology/Code/DisplayDevices/Software/SwContext.h"
#include "Technology/Code/DisplayDevices/Software/SwStateSeam.h"

namespace Vandrel {

struct SoftwareDrawSeam : SoftwareSeam {
    using Cache = SoftwareStateCache;
    using Context = SwContext;
    using Buffer = Platform::DDraw7::IVertexBuffer;
    using BufferMaker = Platform::DDraw7::IDirect3D;
    using TextureMaker = Platform::DDraw7::IDirectDraw;

    static constexpr uint32_t LINE_FORMAT = Platform::DDraw7::FVF_XYZ | Platform::DDraw7::FVF_DIFFUSE;
    static constexpr uint32_t TEXT_FORMAT = Platform::DDraw7::FVF_XYZRHW | Platform::DDraw7::FVF_DIFFUSE |
                                            1u << Platform::DDraw7::FVF_TEXCOUNT_SHIFT;

    static constexpr uint32_t TEXT_ALPHA_REFERENCE = 15;
    static constexpr uint32_t TEXT_ALPHA_OPERATION = Platform::DDraw7::TOP_SELECTARG1;
    static constexpr uint32_t TEXT_MINFILTER = Platform::DDraw7::TFN_POINT;
    static constexpr uint32_t TEXT_MAGFILTER = Platform::DDraw7::TFG_POINT;
    static constexpr bool DEPTHLESS_LINES_ZWRITE_OFF = true;
    static constexpr bool INDEXED_VERTEX_BLEND = false; // the platform has none

    // A system-memory, write-only vertex buffer.
    static std::shared_ptr<Buffer> MakeBuffer(BufferMaker& direct3D, uint32_t format, uint32_t vertices,
                                              uint32_t stride);
    // A system-memory texture surface.
    static std::shared_ptr<Texture> MakeAtlasTexture(TextureMaker& directDraw, const GlyphRaster& raster);
    static void SetWhiteMaterial(Device& device);
    // Nothing: every draw names its buffer.
    static void BindBuffer(Device&, Buffer&, uint32_t, uint32_t) {}
    // Locked with DISCARDCONTENTS and drawn with DrawPrimitiveVB; false when the lock fails or
    // gives less room than the vertices take.
    static bool DrawBatch(Device& device, Buffer& buffer, uint32_t type, const void* vertices, uint32_t count,
                          uint32_t stride);
};

} // namespace Vandrel
