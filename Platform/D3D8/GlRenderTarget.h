// The back buffer of an OpenGL graphics device: the window's own buffers when they are what
// the back buffer needs, presented by a swap; otherwise a framebuffer of a colour texture and
// an optional depth-stencil buffer, presented by copying it onto the window.
#pragma once
#include <memory>
#include <vector>
#include "Platform/D3D8/D3D8Types.h"
#include "Platform/D3D8/GlContext.h"

namespace Platform::D3D8 {

class GlRenderTarget {
public:
    // A width x height target in format (a back-buffer format of FindGlPixelFormat) with a
    // depth buffer of depthFormat (FMT_UNKNOWN for none); null when GL refuses it. Only a
    // target whose contents may be lost at each present (discarded) may be the window's own
    // buffers, which a swap leaves undefined.
    static std::unique_ptr<GlRenderTarget> Create(std::shared_ptr<GlContext> context, uint32_t width, uint32_t height,
                                                  Format format, Format depthFormat, bool discarded);
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    uint32_t Width() const { return myWidth; }
    uint32_t Height() const { return myHeight; }
    Format GetFormat() const { return myFormat; }
    Format GetDepthFormat() const { return myDepthFormat; }
    // Whether the format keeps destination alpha (A8R8G8B8); the others read alpha as 1.
    bool HasAlpha() const { return myFormat == FMT_A8R8G8B8; }
    bool HasStencil() const;

    // Makes the target the one drawn into.
    void Bind();
    // Reads the rows top to bottom in the target's format, pitch width x bytes per pixel.
    std::vector<uint8_t> Read(int32_t left, int32_t top, int32_t width, int32_t height);
    // Writes rows (top to bottom, packed, the target's format unless format says otherwise)
    // into the rectangle at (left, top); the caller keeps it inside the target.
    void Write(int32_t left, int32_t top, int32_t width, int32_t height, const uint8_t* rows, Format format);
    // Shows the target on the window (copying it there first when it is not the window's).
    void Present();

private:
    explicit GlRenderTarget(std::shared_ptr<GlContext> context) : myContext(std::move(context)) {}

    std::shared_ptr<GlContext> myContext;
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    Format myFormat = FMT_UNKNOWN;
    Format myDepthFormat = FMT_UNKNOWN;
    GLuint myFramebuffer = 0;
    GLuint myColour = 0;
    GLuint myDepth = 0;
    bool myOnWindow = false; // drawing into the window's buffers, framebuffer 0
};

} // namespace Platform::D3D8
