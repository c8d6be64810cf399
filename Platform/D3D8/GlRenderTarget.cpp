// The back buffer of an OpenGL graphics device.
#include "Platform/D3D8/GlRenderTarget.h"
#include <cstring>
#include "Platform/D3D8/GlFormats.h"

namespace Platform::D3D8 {

namespace {

// GL keeps rows bottom first; the layer's rows go top first.
std::vector<uint8_t> FlipRows(const uint8_t* rows, size_t pitch, int32_t height)
{
    // Row 0 lands in the last row of the copy: with height 3, rows 0, 1, 2 go to 2, 1, 0. Flipping
    // twice restores the order, so Read and Write share this one function. Both pass packed rows,
    // with no padding in pitch.
    std::vector<uint8_t> flipped(pitch * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(flipped.data() + pitch * static_cast<size_t>(height - 1 - row), rows + pitch * static_cast<size_t>(row),
                    pitch);
    return flipped;
}

// Whether the window's own buffers hold what a width x height target of format with depth
// (FMT_UNKNOWN for none) needs: its size (now and when the context was made), eight bits a
// colour channel, and the depth and stencil bits asked for (any, when none are). Drawing there
// saves the copy onto the window at each present. Destination alpha needs a buffer of its
// own: the window's has none.
bool WindowHolds(const GlContext& context, uint32_t width, uint32_t height, Format format, Format depthFormat)
{
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(context.Window(), &drawableWidth, &drawableHeight);
    if (context.FirstWidth() != drawableWidth || context.FirstHeight() != drawableHeight)
        return false;
    const auto attribute = [](SDL_GLattr which) {
        int value = 0;
        // SDL returns 0 on success. A failed query gives -1, which equals none of the sizes
        // compared below, so it sends the target to a framebuffer of its own.
        return SDL_GL_GetAttribute(which, &value) == 0 ? value : -1;
    };
    // Depth formats other than D24S8 and D16 match no case here, so a target with one of them gets
    // its own framebuffer. A D16 target also needs a window with no stencil bits at all.
    return drawableWidth == static_cast<int>(width) && drawableHeight == static_cast<int>(height) &&
           format != FMT_A8R8G8B8 && attribute(SDL_GL_RED_SIZE) == 8 && attribute(SDL_GL_GREEN_SIZE) == 8 &&
           attribute(SDL_GL_BLUE_SIZE) == 8 &&
           (depthFormat == FMT_UNKNOWN ||
            (depthFormat == FMT_D24S8 && attribute(SDL_GL_DEPTH_SIZE) == 24 && attribute(SDL_GL_STENCIL_SIZE) == 8) ||
            (depthFormat == FMT_D16 && attribute(SDL_GL_DEPTH_SIZE) == 16 && attribute(SDL_GL_STENCIL_SIZE) == 0));
}

} // namespace

std::unique_ptr<GlRenderTarget> GlRenderTarget::Create(std::shared_ptr<GlContext> context, uint32_t width,
                                                       uint32_t height, Format format, Format depthFormat,
                                                       bool discarded)
{
    const GlPixelFormat* const pixel = FindGlPixelFormat(format);
    // Palette formats hold indices, which cannot be drawn into, so they are refused along with
    // unknown formats and empty sizes, before any GL object exists.
    if (!pixel || pixel->myPaletteIndices || width == 0 || height == 0)
        return nullptr;
    context->Use();
    const GlFunctions& gl = context->Gl();
    // The destructor frees whatever GL names have been made so far, so the early return further
    // down needs no clean-up of its own.
    std::unique_ptr<GlRenderTarget> target(new GlRenderTarget(context));
    target->myWidth = width;
    target->myHeight = height;
    target->myFormat = format;
    target->myDepthFormat = depthFormat;
    // SDL answers the channel, depth and stencil queries of WindowHolds from the framebuffer that
    // is bound, so the window's must be bound before it is asked.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (discarded && WindowHolds(*context, width, height, format, depthFormat)) {
        // All three GL names stay 0 here. Bind then selects framebuffer 0, the window's, without a
        // special case.
        target->myOnWindow = true;
        return target;
    }
    gl.glGenFramebuffers(1, &target->myFramebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, target->myFramebuffer);
    gl.glGenTextures(1, &target->myColour);
    gl.glBindTexture(GL_TEXTURE_2D, target->myColour);
    // The null pointer reserves storage without filling it. The storage is RGBA8 whatever the
    // format asked for; GL converts pixels when Read and Write pass the format's own layout.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    // There is one level only. Without this limit GL would expect a full mip chain and treat the
    // texture as incomplete when sampled with its default filter.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->myColour, 0);
    if (depthFormat != FMT_UNKNOWN) {
        gl.glGenRenderbuffers(1, &target->myDepth);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, target->myDepth);
        // HasStencil reads myDepthFormat, so that field must be set before this point. D24X4S4 and
        // D15S1 get the same 24-bit depth and 8-bit stencil storage as D24S8.
        const bool stencil = target->HasStencil();
        // Sixteen bits when that is what was asked for: half the depth traffic of 24.
        const GLenum storage = stencil                  ? GL_DEPTH24_STENCIL8
                               : depthFormat == FMT_D16 ? GL_DEPTH_COMPONENT16
                                                        : GL_DEPTH_COMPONENT24;
        gl.glRenderbufferStorage(GL_RENDERBUFFER, storage, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                     GL_RENDERBUFFER, target->myDepth);
    }
    // On failure the unique_ptr destroys the half-made target. On success its framebuffer is still
    // bound when Create returns.
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return nullptr;
    return target;
}

GlRenderTarget::~GlRenderTarget()
{
    // The names belong to this context, so Use precedes the deletes. The shared pointer keeps the
    // context alive until this body has ended. GL ignores the name 0, which covers window targets
    // and targets without depth.
    myContext->Use();
    const GlFunctions& gl = myContext->Gl();
    gl.glDeleteFramebuffers(1, &myFramebuffer);
    gl.glDeleteTextures(1, &myColour);
    gl.glDeleteRenderbuffers(1, &myDepth);
}

bool GlRenderTarget::HasStencil() const
{
    return myDepthFormat == FMT_D24S8 || myDepthFormat == FMT_D24X4S4 || myDepthFormat == FMT_D15S1;
}

void GlRenderTarget::Bind()
{
    myContext->Use();
    myContext->Gl().glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
}

std::vector<uint8_t> GlRenderTarget::Read(int32_t left, int32_t top, int32_t width, int32_t height)
{
    // The lookup cannot fail here, since Create refuses a format that has no entry.
    const GlPixelFormat& pixel = *FindGlPixelFormat(myFormat);
    const size_t pitch = static_cast<size_t>(width) * pixel.myBytesPerPixel;
    std::vector<uint8_t> rows(pitch * static_cast<size_t>(height));
    Bind();
    const GlFunctions& gl = myContext->Gl();
    // The window's buffers and a framebuffer object name their colour buffers differently, and GL
    // rejects the name of one kind while the other is bound. Bind must therefore come first.
    gl.glReadBuffer(myOnWindow ? GL_BACK : GL_COLOR_ATTACHMENT0);
    // GL counts y from the bottom edge. In a target 480 high, top 10 and height 20 give y = 480 -
    // 10 - 20 = 450, the lowest row of the rectangle.
    gl.glReadPixels(left, static_cast<GLint>(myHeight) - top - height, width, height, pixel.myFormat, pixel.myType,
                    rows.data());
    return FlipRows(rows.data(), pitch, height);
}

void GlRenderTarget::Write(int32_t left, int32_t top, int32_t width, int32_t height, const uint8_t* rows, Format format)
{
    const GlPixelFormat* const pixel = FindGlPixelFormat(format);
    if (!pixel || pixel->myPaletteIndices || width <= 0 || height <= 0)
        return;
    const std::vector<uint8_t> flipped = FlipRows(rows, static_cast<size_t>(width) * pixel->myBytesPerPixel, height);
    myContext->Use();
    const GlFunctions& gl = myContext->Gl();
    // A texture upload needs no framebuffer, so this path leaves the bound framebuffer as it was.
    if (!myOnWindow) {
        gl.glBindTexture(GL_TEXTURE_2D, myColour);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, left, static_cast<GLint>(myHeight) - top - height, width, height,
                           pixel->myFormat, pixel->myType, flipped.data());
        return;
    }
    // The window's buffer takes no texture upload: the rows go through a texture of their own.
    GLuint texture = 0;
    GLuint framebuffer = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, pixel->myFormat, pixel->myType, flipped.data());
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.glGenFramebuffers(1, &framebuffer);
    // Source and destination are bound separately: the temporary texture is read, the window's
    // buffer is drawn into.
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Draws set the scissor again; a copy must not be cut by the last one.
    gl.glDisable(GL_SCISSOR_TEST);
    const GLint bottom = static_cast<GLint>(myHeight) - top - height;
    // Both rectangles have the same size, so GL_NEAREST copies pixel for pixel.
    gl.glBlitFramebuffer(0, 0, width, height, left, bottom, left + width, bottom + height, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    // This puts the window back on both the read and draw bindings before the temporary
    // framebuffer is deleted.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    gl.glDeleteTextures(1, &texture);
}

void GlRenderTarget::Present()
{
    myContext->Use();
    if (myOnWindow) {
        SDL_GL_SwapWindow(myContext->Window());
        return;
    }
    const GlFunctions& gl = myContext->Gl();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(myContext->Window(), &windowWidth, &windowHeight);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, myFramebuffer);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.glDisable(GL_SCISSOR_TEST);
    // A 640 x 480 target on a 1280 x 960 window is stretched with smoothing; equal sizes are
    // copied exactly. No flip is needed, as both sides keep their rows bottom first.
    const bool scaled = windowWidth != static_cast<int>(myWidth) || windowHeight != static_cast<int>(myHeight);
    gl.glBlitFramebuffer(0, 0, static_cast<GLint>(myWidth), static_cast<GLint>(myHeight), 0, 0, windowWidth,
                         windowHeight, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    SDL_GL_SwapWindow(myContext->Window());
    // Drawing after the present must go to the target again, not to the window that was bound for
    // the copy.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
}

} // namespace Platform::D3D8
