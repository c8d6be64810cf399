// A sprite set of the hardware device: its sprites as quads in a managed-pool vertex buffer
// (four pre-transformed vertices each) with an index buffer of two triangles each, rebuilt
// when they are out of date.
#pragma once
#include <memory>
#include "Platform/D3D8/D3D8.h"
#include "Technology/Code/DisplayDevices/Common/DrawObject.h"

namespace Vandrel {

class ColourTable;

class HwSpriteSet final : public SpriteSet {
public:
    // device is the slot of the device that makes the buffers (null: none can be made); the slot
    // must outlive the set.
    explicit HwSpriteSet(Platform::D3D8::IDirect3DDevice* const& device) : myDevice(device) {}

    // A new count also makes new buffers of the count's size.
    void SetCount(int32_t count) override;

    // Brings the buffers up to date for a draw in the viewport with a texture of that size and
    // the set's colour table (null for none): the vertices are rebuilt when a sprite changed or
    // any of these differs from the last build, the indices when the count changed. False when
    // either buffer is missing or cannot be locked (nothing can be drawn).
    bool FillBuffers(const PixelViewport& viewport, uint32_t textureWidth, uint32_t textureHeight,
                     const ColourTable* colourTable);

    Platform::D3D8::IVertexBuffer* GetVertexBuffer() const { return myVertexBuffer.get(); }
    Platform::D3D8::IIndexBuffer* GetIndexBuffer() const { return myIndexBuffer.get(); }
    bool AreVerticesOutOfDate() const { return myVerticesOutOfDate; }
    bool AreIndicesOutOfDate() const { return myIndicesOutOfDate; }

private:
    // What the vertices were last built for, besides the sprites themselves.
    struct BuiltFor {
        PixelViewport myViewport;
        uint32_t myTextureWidth = 0;
        uint32_t myTextureHeight = 0;
        uint32_t myColourTableVersion = 0;
        friend bool operator==(const BuiltFor&, const BuiltFor&) = default;
    };

    void OnSpritesChanged() override { myVerticesOutOfDate = true; }
    bool FillVertices(const PixelViewport& viewport, uint32_t textureWidth, uint32_t textureHeight,
                      const ColourTable* colourTable);
    bool FillIndices();

    Platform::D3D8::IDirect3DDevice* const& myDevice;
    bool myVerticesOutOfDate = false;
    bool myIndicesOutOfDate = false;
    BuiltFor myBuiltFor;
    std::shared_ptr<Platform::D3D8::IVertexBuffer> myVertexBuffer;
    std::shared_ptr<Platform::D3D8::IIndexBuffer> myIndexBuffer;
};

} // namespace Vandrel
