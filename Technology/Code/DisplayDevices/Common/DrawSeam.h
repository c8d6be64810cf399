// What the shared debug lines and text (LineBatch, GlyphAtlas, FixedStates) ask of a device: a
// draw seam, and the batch streaming built on it.
//
// A draw seam (HardwareDrawSeam in HwDrawSeam.h, SoftwareDrawSeam in SwDrawSeam.h) derives from
// the device's state seam (HwStateSeam.h, SwStateSeam.h) and gives:
// - the types Cache (its render-state cache), Context (what the device hands its renderer),
//   Buffer (a vertex buffer), BufferMaker and TextureMaker (what makes buffers and the atlas
//   texture);
// - the platform's numbers of the vertex formats LINE_FORMAT (XYZ | DIFFUSE) and TEXT_FORMAT
//   (XYZRHW | DIFFUSE | TEX1); every other state and value the shared drawing sets is in the
//   numbering both platforms share (Platform/Direct3D);
// - by name, where the device draws lines and text its own way: the text's alpha reference,
//   alpha operation and filters (TEXT_ALPHA_REFERENCE, TEXT_ALPHA_OPERATION, TEXT_MINFILTER,
//   TEXT_MAGFILTER), whether the line state switches depth writes off without a depth buffer
//   (DEPTHLESS_LINES_ZWRITE_OFF) and whether it has indexed vertex blending to switch off
//   (INDEXED_VERTEX_BLEND, with RS_INDEXEDVERTEXBLENDENABLE);
// - the platform calls, each answering null or false on failure:
//   MakeBuffer (maker, format, vertices, stride) -> shared_ptr<Buffer>, a write-only buffer the
//     batches overwrite;
//   MakeAtlasTexture (maker, raster) -> shared_ptr<Texture>, an A4R4G4B4 texture of one level
//     holding the raster's texels;
//   SetWhiteMaterial (device);
//   BindBuffer (device, buffer, format, stride): the buffer as the source of the next draws;
//   DrawBatch (device, buffer, type, vertices, count, stride): the count vertices written over
//     the buffer, discarding what it held, and drawn as primitives of type.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Vandrel {

// Draws count vertices of stride bytes as primitives of type in runs of at most batch vertices
// (a whole number of primitives), each written over the buffer; stops at a run the buffer
// refuses.
template <class Seam>
void DrawInBatches(typename Seam::Device& device, typename Seam::Buffer& buffer, const uint32_t type,
                   const void* const vertices, const size_t count, const uint32_t stride, const size_t batch)
{
    const auto* const bytes = static_cast<const std::byte*>(vertices);
    for (size_t first = 0; first < count; first += batch) {
        const auto run = static_cast<uint32_t>(std::min(count - first, batch));
        if (!Seam::DrawBatch(device, buffer, type, bytes + first * stride, run, stride))
            return;
    }
}

} // namespace Vandrel
