// Hardware sprite quads.
#include "Technology/Code/DisplayDevices/Hardware/HwSpriteSet.h"
#include <cstring>
#include "Technology/Code/DisplayDevices/Common/ColourTable.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

// Keeps a vertex and an index buffer in step with the sprites. SetCount replaces both buffers and
// marks them out of date; FillBuffers later locks and writes only what is out of date. Vertices
// depend on the sprites, viewport, texture size and colour table version, whereas indices depend
// on the count alone. A mark is cleared only after its buffer has been written, so a failed lock
// is tried again at the next fill.
void HwSpriteSet::SetCount(const int32_t count)
{
    const int32_t old = GetCount();
    SpriteSet::SetCount(count);
    // Compares what the base class now holds, not the argument; an unchanged count leaves the
    // buffers and marks as they are.
    if (GetCount() == old)
        return;
    myVertexBuffer.reset();
    myIndexBuffer.reset();
    // With no buffers there is nothing to refill, so both marks stay clear unless new buffers are
    // made below.
    myVerticesOutOfDate = myIndicesOutOfDate = false;
    const auto sprites = static_cast<uint32_t>(GetCount());
    if (sprites == 0 || !myDevice)
        return;
    // Ten sprites need 40 vertices and 60 indices, the latter taking 120 bytes. If the vertex
    // buffer fails, the index buffer is not attempted.
    const bool made =
        D3D8::Succeeded(myDevice->CreateVertexBuffer(sprites * SPRITE_VERTICES * sizeof(SpriteVertex),
                                                    D3D8::USAGE_WRITEONLY, SPRITE_VERTEX_FORMAT, D3D8::POOL_MANAGED,
                                                    myVertexBuffer)) &&
        D3D8::Succeeded(myDevice->CreateIndexBuffer(sprites * SPRITE_INDICES * sizeof(uint16_t), D3D8::USAGE_WRITEONLY,
                                                   D3D8::FMT_INDEX16, D3D8::POOL_MANAGED, myIndexBuffer)) &&
        myVertexBuffer && myIndexBuffer;
    // Keeps both buffers or neither, so a half-made pair is never drawn.
    if (!made) {
        myVertexBuffer.reset();
        myIndexBuffer.reset();
        return;
    }
    myVerticesOutOfDate = myIndicesOutOfDate = true;
}

bool HwSpriteSet::FillVertices(const PixelViewport& viewport, const uint32_t textureWidth,
                               const uint32_t textureHeight, const ColourTable* const colourTable)
{
    const BuiltFor wanted{viewport, textureWidth, textureHeight, colourTable ? colourTable->GetVersion() : 0};
    if (!myVerticesOutOfDate && wanted == myBuiltFor)
        return true;
    void* bits = nullptr;
    const auto& sprites = GetSprites();
    if (D3D8::Failed(myVertexBuffer->Lock(0, static_cast<uint32_t>(sprites.size() * SPRITE_VERTICES * sizeof(SpriteVertex)),
                                          bits, 0)))
        return false;
    auto* const destination = static_cast<uint8_t*>(bits);
    for (size_t i = 0; i < sprites.size(); ++i) {
        // Without a colour table the vertices are opaque white, which leaves the texture's colours
        // unchanged when modulated.
        const uint32_t colour = colourTable ? colourTable->GetSpriteColour(sprites[i].myColourIndex) : 0xFFFFFFFF;
        SpriteVertex quad[SPRITE_VERTICES];
        BuildSpriteVertices(sprites[i], viewport, textureWidth, textureHeight, colour, quad);
        // Each quad is built locally and copied whole, so the write-only buffer is never read;
        // sprite 2 starts at vertex 8.
        std::memcpy(destination + i * sizeof quad, quad, sizeof quad);
    }
    myVertexBuffer->Unlock();
    myVerticesOutOfDate = false;
    myBuiltFor = wanted;
    return true;
}

bool HwSpriteSet::FillIndices()
{
    if (!myIndicesOutOfDate)
        return true;
    void* bits = nullptr;
    const auto sprites = static_cast<uint32_t>(GetCount());
    if (D3D8::Failed(myIndexBuffer->Lock(0, sprites * SPRITE_INDICES * sizeof(uint16_t), bits, 0)))
        return false;
    auto* const destination = static_cast<uint8_t*>(bits);
    // Indices follow from the sprite's number alone, so moving or recolouring sprites never needs
    // this loop again.
    for (uint32_t i = 0; i < sprites; ++i) {
        uint16_t indices[SPRITE_INDICES];
        BuildSpriteIndices(i, indices);
        std::memcpy(destination + i * sizeof indices, indices, sizeof indices);
    }
    myIndexBuffer->Unlock();
    myIndicesOutOfDate = false;
    return true;
}

bool HwSpriteSet::FillBuffers(const PixelViewport& viewport, const uint32_t textureWidth, const uint32_t textureHeight,
                              const ColourTable* const colourTable)
{
    // Guards the locks in both fill methods, which use the buffers without checking them.
    if (!myVertexBuffer || !myIndexBuffer)
        return false;
    return FillVertices(viewport, textureWidth, textureHeight, colourTable) && FillIndices();
}

} // namespace Vandrel
