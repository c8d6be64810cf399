// The resources of the OpenGL graphics device: textures, the back buffer and image surfaces,
// vertex and index buffers. Each keeps a copy of its bytes that locks hand out; unlocking
// sends the copy to GL.
#pragma once
#include <memory>
#include <vector>
#include "Platform/D3D8/D3D8.h"
#include "Platform/D3D8/GlContext.h"
#include "Platform/D3D8/GlFormats.h"
#include "Platform/D3D8/GlRenderTarget.h"

namespace Platform::D3D8 {

class GlTexture : public ITexture {
public:
    // levels 0 makes a full chain; null for a format the layer cannot store, a size of 0 or
    // beyond maxSize.
    static std::shared_ptr<GlTexture> Create(std::shared_ptr<GlContext> context, uint32_t width, uint32_t height,
                                             uint32_t levels, Format format, uint32_t maxSize);
    ~GlTexture() override;

    uint32_t GetLevelCount() override { return static_cast<uint32_t>(myLevels.size()); }
    Result LockRect(uint32_t level, LockedRect& out, const Rect* area, uint32_t flags) override;
    Result UnlockRect(uint32_t level) override;

    GLuint Id() const { return myId; }
    bool HoldsPaletteIndices() const { return myPixel->myPaletteIndices; }
    // Palette-index textures: expands the indices through palette (256 entries) unless the
    // GL copy already holds them expanded through the palette state that key names.
    void ExpandThrough(const PaletteEntry* palette, uint64_t key);

private:
    struct Level {
        uint32_t myWidth = 0;
        uint32_t myHeight = 0;
        std::vector<uint8_t> myBytes;
    };
    static constexpr uint64_t NOT_EXPANDED = ~uint64_t{0};

    explicit GlTexture(std::shared_ptr<GlContext> context) : myContext(std::move(context)) {}
    void Upload(uint32_t level, const void* bytes);

    std::shared_ptr<GlContext> myContext;
    const GlPixelFormat* myPixel = nullptr;
    GLuint myId = 0;
    std::vector<Level> myLevels;
    uint64_t myExpandedKey = NOT_EXPANDED;
};

// A surface in memory (CreateImageSurface), the source of CopyRects.
class GlImageSurface : public ISurface {
public:
    // Null for a format the layer cannot store or a size of 0.
    static std::shared_ptr<GlImageSurface> Create(uint32_t width, uint32_t height, Format format);

    Result GetDesc(SurfaceDesc& out) override;
    Result LockRect(LockedRect& out, const Rect* area, uint32_t flags) override;
    Result UnlockRect() override { return OK; }

    const SurfaceDesc& Desc() const { return myDesc; }
    const uint8_t* Bytes() const { return myBytes.data(); }
    uint32_t Pitch() const { return myPitch; }

private:
    SurfaceDesc myDesc;
    uint32_t myPitch = 0;
    std::vector<uint8_t> myBytes;
};

// The back buffer: a lock reads its pixels, the unlock writes them back.
class GlBackBufferSurface : public ISurface {
public:
    explicit GlBackBufferSurface(std::shared_ptr<GlRenderTarget> target) : myTarget(std::move(target)) {}

    Result GetDesc(SurfaceDesc& out) override;
    Result LockRect(LockedRect& out, const Rect* area, uint32_t flags) override;
    Result UnlockRect() override;

    GlRenderTarget& Target() const { return *myTarget; }

private:
    std::shared_ptr<GlRenderTarget> myTarget;
    Rect myLocked;
    std::vector<uint8_t> myBytes;
    bool myIsLocked = false;
};

// A vertex or index buffer.
template <class Interface>
class GlBuffer : public Interface {
public:
    // Null for a length of 0.
    static std::shared_ptr<GlBuffer> Create(std::shared_ptr<GlContext> context, GLenum target, uint32_t length,
                                            bool dynamic);
    ~GlBuffer() override;

    Result Lock(uint32_t offset, uint32_t size, void*& out, uint32_t flags) override;
    Result Unlock() override;

    GLuint Id() const { return myId; }
    uint32_t Length() const { return static_cast<uint32_t>(myBytes.size()); }
    const uint8_t* Bytes() const { return myBytes.data(); }

private:
    GlBuffer(std::shared_ptr<GlContext> context, GLenum target) : myContext(std::move(context)), myTarget(target) {}
    GlLiveSet& Registry() const;

    std::shared_ptr<GlContext> myContext;
    GLenum myTarget;
    GLuint myId = 0;
    std::vector<uint8_t> myBytes;
    uint32_t myLockedFrom = 0;
    uint32_t myLockedTo = 0; // nothing locked while equal
};

using GlVertexBuffer = GlBuffer<IVertexBuffer>;
using GlIndexBuffer = GlBuffer<IIndexBuffer>;

extern template class GlBuffer<IVertexBuffer>;
extern template class GlBuffer<IIndexBuffer>;

} // namespace Platform::D3D8
