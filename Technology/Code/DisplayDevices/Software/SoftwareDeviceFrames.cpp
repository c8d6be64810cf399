// The software device's frame cycle: clears, drawing the queue, the debug lines and texts,
// presentation by flip or blit, the loading image, gamma and the back- and depth-buffer
// textures.
#include <algorithm>
#include <cstring>
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/DisplayDevices/Device/ScreenMaths.h"
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"
#include "Technology/Code/DisplayDevices/Software/SpriteSetBlitter.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;
namespace Win32 = Platform::Win32;

// Built afresh on each call, so the device, the depth-buffer flag and the range-fog flag follow a
// mode change as soon as PrepareRendering has run. EndFrame takes one copy and uses it for the
// whole run of texts.
SwContext SwDevice::Context() const
{
    SwContext context;
    context.myDevice = myContext.GetDevice();
    context.myDirect3D = myContext.GetDirect3D();
    context.myHasDepthBuffer = myContext.GetDepthBuffer() != nullptr;
    context.myRangeFog = myRangeFog;
    return context;
}

// Sets the size alone; the origin and the depth range keep the defaults of the Viewport type.
DDraw7::Viewport SwDevice::FullViewport() const
{
    DDraw7::Viewport viewport;
    viewport.myWidth = static_cast<uint32_t>(myWidth);
    viewport.myHeight = static_cast<uint32_t>(myHeight);
    return viewport;
}

void SwDevice::ClearBackBuffer()
{
    // Direct3D limits a clear to the current viewport, and RenderView may have left a smaller one,
    // so the full viewport goes in first. Zero rectangles then mean the whole of it. The depth
    // buffer is not touched here; RenderView clears that for its own area.
    myContext.GetDevice()->SetViewport(FullViewport());
    myContext.GetDevice()->Clear(0, nullptr, DDraw7::CLEAR_TARGET, ColourToArgb(myClearColour), 1.0f, 0);
}

void SwDevice::BeginFrame()
{
    const std::shared_ptr<DDraw7::ISurface>& primary = myContext.GetPrimary();
    // Stands before the readiness test on purpose: a failed restore clears myReady and the frame
    // is skipped, yet the next BeginFrame still comes through here and can make the device ready
    // again.
    if (primary && primary->IsLost() == DDraw7::ERR_SURFACELOST)
        myReady = DDraw7::Succeeded(primary->Restore());
    if (!myRenderingEnabled || !myReady)
        return;
    if (myClearMode == CLEAR_MODE_CLEAR)
        ClearBackBuffer();
    // A second BeginFrame without an end between them must not open a nested scene, which Direct3D
    // refuses.
    if (!myInScene) {
        myContext.GetDevice()->BeginScene();
        myInScene = true;
    }
}

void SwDevice::RenderView(const bool clearDepth, bool)
{
    if (!myRenderingEnabled || !myReady)
        return;
    // The view's viewport is turned into back-buffer pixels using the present mode's size, so the
    // same view works after a mode change.
    const PixelViewport pixels = ViewportToPixels(myViewport, myWidth, myHeight);
    DDraw7::Viewport viewport;
    // Negative values are raised to 0 before the cast; -8 would otherwise become 4294967288 as an
    // unsigned number.
    viewport.myX = static_cast<uint32_t>(std::max(pixels.myX, 0));
    viewport.myY = static_cast<uint32_t>(std::max(pixels.myY, 0));
    viewport.myWidth = static_cast<uint32_t>(std::max(pixels.myWidth, 0));
    viewport.myHeight = static_cast<uint32_t>(std::max(pixels.myHeight, 0));
    viewport.myMinZ = pixels.myNearDepth;
    viewport.myMaxZ = pixels.myFarDepth;
    DDraw7::IDirect3DDevice& device = *myContext.GetDevice();
    // Has to come before the clear and the drawing, since both work within the current viewport.
    device.SetViewport(viewport);
    // The stencil request is ignored: the software device has no stencil.
    if (clearDepth && myContext.GetDepthBuffer()) {
        // Right and bottom are exclusive: x 100 with width 200 gives 100 to 300. Only this view's
        // part of the depth buffer is cleared, so views elsewhere on the screen keep their depth.
        const DDraw7::Rect rect{static_cast<int32_t>(viewport.myX), static_cast<int32_t>(viewport.myY),
                                static_cast<int32_t>(viewport.myX + viewport.myWidth),
                                static_cast<int32_t>(viewport.myY + viewport.myHeight)};
        device.Clear(1, &rect, DDraw7::CLEAR_ZBUFFER, ColourToArgb(myClearColour), 1.0f, 0);
    }
    // The lines are flushed after the queue, while this view's viewport is still set.
    myQueue.DrawAll(*this);
    myLines.Flush(Context(), myStateCache);
}

// Sprite sets go through the blitters, mesh items through the renderer.
void SwDevice::DrawItem(const Vandrel::DrawItem& item)
{
    // A handle that no longer finds an object is skipped without an error.
    const DrawObject* const object = myResources.FindDrawObject(item.myObject);
    if (!object)
        return;
    const SpriteSet* const sprites = object->AsSpriteSet();
    if (!sprites) {
        // Reset before the draw, so that the number read afterwards is this mesh's alone and can
        // be added to the frame's total. Sprite sets add nothing to that total.
        myRenderer.ResetTriangles();
        myRenderer.DrawMesh(Context(), item, myResources);
        myCurrentCounters.myTriangles += myRenderer.GetTriangles();
        return;
    }
    // The blitter writes to the back-buffer surface rather than through the device, so the
    // device's viewport does not apply and the pixel viewport is passed along. The back buffer
    // must exist here; it is dereferenced without a test.
    BlitSpriteSet(*sprites, myResources.FindTexture(sprites->GetTexture()),
                  myResources.FindSwColourTable(sprites->GetColourTable()), *myContext.GetBackBuffer(),
                  ViewportToPixels(myViewport, myWidth, myHeight));
}

// Fullscreen swaps the surfaces by a flip, and the parity changes only when that flip succeeded.
// In a window the back buffer is copied to the primary surface, which covers the whole desktop.
bool SwDevice::Present()
{
    if (myFullscreen) {
        if (DDraw7::Failed(myContext.GetPrimary()->Flip(nullptr, DDraw7::FLIP_WAIT)))
            return false;
        myFlipParity = !myFlipParity;
        return true;
    }
    // A copy, because ClientToScreen changes the coordinates in place and myClientRect must stay
    // relative to the window. With the client area's corner at 100, 120 on the screen, 0, 0, 640,
    // 480 becomes 100, 120, 740, 600.
    DDraw7::Rect screen{myClientRect.myLeft, myClientRect.myTop, myClientRect.myRight, myClientRect.myBottom};
    Win32::ClientToScreen(myWindow, screen.myLeft, screen.myTop);
    Win32::ClientToScreen(myWindow, screen.myRight, screen.myBottom);
    return DDraw7::Succeeded(
        myContext.GetPrimary()->Blt(&screen, myContext.GetBackBuffer().get(), nullptr, DDraw7::BLT_WAIT, nullptr));
}

bool SwDevice::EndFrame()
{
    // A skipped frame counts as a success; false is kept for a failed presentation.
    if (!myRenderingEnabled || !myReady)
        return true;
    const SwContext context = Context();
    // The texts are drawn through the device, so they must be flushed before EndScene.
    myTexts.Flush([&](const float x, const float y, const uint32_t colour, const std::string& text) {
        myAtlas.DrawText(context, myStateCache, x, y, colour, text);
    });
    if (myInScene)
        myContext.GetDevice()->EndScene();
    myInScene = false;
    // On failure the counters are not rolled over, so the triangles of this frame stay in the
    // running total.
    if (!Present())
        return false;
    myLastCounters = myCurrentCounters;
    myCurrentCounters = FrameCounters();
    return true;
}

bool SwDevice::EndFrameNoPresent()
{
    if (!myRenderingEnabled || !myReady)
        return true;
    // Texts queued for a frame that is not shown are dropped, or they would turn up in the next
    // presented one.
    myTexts.Discard();
    const bool ended = !myInScene || DDraw7::Succeeded(myContext.GetDevice()->EndScene());
    myInScene = false;
    if (!ended)
        return false;
    // myLastCounters is left alone and still describes the last frame that was presented.
    myCurrentCounters = FrameCounters();
    return true;
}

// The image centred on the back buffer whatever its size, so that the welcome image shows on
// every screen the setup file may ask for; the clear colour around a smaller image, a larger one
// cut.
void SwDevice::ShowImageCentred(const Image& image, const std::string&)
{
    const std::shared_ptr<DDraw7::ISurface>& back = myContext.GetBackBuffer();
    DDraw7::SurfaceDesc backDesc;
    if (!myReady || !back || DDraw7::Failed(back->GetSurfaceDesc(backDesc)) || backDesc.myWidth == 0 ||
        backDesc.myHeight == 0)
        return;
    const uint32_t bytes = backDesc.myPixelFormat.myBitCount / 8;
    // Pixels are copied as they are, so the image must already have the back buffer's pixel size;
    // the order of the channels is not compared. The second test keeps the row copies inside the
    // image's data.
    if (image.myFormat.myBytesPerPixel != bytes || image.myPixels.size() < image.GetPitch() * image.myHeight)
        return;
    const uint32_t surfaceWidth = backDesc.myWidth;
    const uint32_t surfaceHeight = backDesc.myHeight;
    DDraw7::SurfaceDesc desc;
    desc.myFlags = DDraw7::SD_CAPS | DDraw7::SD_WIDTH | DDraw7::SD_HEIGHT | DDraw7::SD_PIXELFORMAT;
    desc.myCaps = DDraw7::SCAPS_OFFSCREENPLAIN | DDraw7::SCAPS_SYSTEMMEMORY;
    desc.myWidth = surfaceWidth;
    desc.myHeight = surfaceHeight;
    // The same format as the back buffer, so that the final blit needs no conversion.
    desc.myPixelFormat = backDesc.myPixelFormat;
    std::shared_ptr<DDraw7::ISurface> surface;
    if (DDraw7::Failed(myContext.GetDirectDraw()->CreateSurface(desc, surface)))
        return;
    DDraw7::SurfaceDesc locked;
    if (DDraw7::Failed(surface->Lock(nullptr, locked, DDraw7::LOCK_WAIT | DDraw7::LOCK_DISCARDCONTENTS)))
        return;
    const DDraw7::PixelFormat& format = backDesc.myPixelFormat;
    // The alpha mask is given as 0, so the clear colour is packed from red, green and blue alone.
    const PixelConverter converter(ChannelMasks{format.myBitCount, 0, format.myRedMask, format.myGreenMask,
                                                format.myBlueMask});
    const uint32_t argb = ColourToArgb(myClearColour);
    const uint32_t clear = converter.Convert(0, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                             static_cast<uint8_t>(argb));
    auto* const pixels = static_cast<uint8_t*>(locked.mySurface);
    // Rows are found by the locked pitch, which may be larger than width times bytes.
    for (uint32_t y = 0; y < surfaceHeight; ++y)
        for (uint32_t x = 0; x < surfaceWidth; ++x)
            std::memcpy(pixels + static_cast<size_t>(y) * locked.myPitch + x * bytes, &clear, bytes);
    // The overlap of image and screen. An 800 by 600 image on 640 by 480 gives 640 by 480 with
    // left and top 0 and a source offset of 80, 60; with the sizes exchanged the offset moves to
    // left 80, top 60 and the source starts at 0, 0.
    const uint32_t width = std::min(image.myWidth, surfaceWidth);
    const uint32_t height = std::min(image.myHeight, surfaceHeight);
    const uint32_t left = (surfaceWidth - width) / 2;
    const uint32_t top = (surfaceHeight - height) / 2;
    const uint32_t sourceLeft = (image.myWidth - width) / 2;
    const uint32_t sourceTop = (image.myHeight - height) / 2;
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(pixels + static_cast<size_t>(top + y) * locked.myPitch + left * bytes,
                    image.myPixels.data() + (sourceTop + y) * image.GetPitch() + sourceLeft * bytes, width * bytes);
    // DirectDraw does not blit from a locked surface, so the lock ends first.
    surface->Unlock(nullptr);
    back->Blt(nullptr, surface.get(), nullptr, DDraw7::BLT_WAIT, nullptr);
    Present();
}

void SwDevice::SetGammaRamp(const GammaRamp& ramp)
{
    std::shared_ptr<DDraw7::IGammaControl> control;
    const std::shared_ptr<DDraw7::ISurface>& primary = myContext.GetPrimary();
    if (!primary || DDraw7::Failed(primary->GetGammaControl(control)))
        return;
    DDraw7::GammaRamp platform;
    std::copy(std::begin(ramp.myRed), std::end(ramp.myRed), platform.myRed);
    std::copy(std::begin(ramp.myGreen), std::end(ramp.myGreen), platform.myGreen);
    std::copy(std::begin(ramp.myBlue), std::end(ramp.myBlue), platform.myBlue);
    control->SetGammaRamp(0, platform);
}

// On failure the caller's ramp is left as it was, and no error is reported.
void SwDevice::GetGammaRamp(GammaRamp& out)
{
    std::shared_ptr<DDraw7::IGammaControl> control;
    const std::shared_ptr<DDraw7::ISurface>& primary = myContext.GetPrimary();
    DDraw7::GammaRamp platform;
    if (!primary || DDraw7::Failed(primary->GetGammaControl(control)) ||
        DDraw7::Failed(control->GetGammaRamp(0, platform)))
        return;
    std::copy(std::begin(platform.myRed), std::end(platform.myRed), out.myRed);
    std::copy(std::begin(platform.myGreen), std::end(platform.myGreen), out.myGreen);
    std::copy(std::begin(platform.myBlue), std::end(platform.myBlue), out.myBlue);
}

// Gives an empty handle when there is no back buffer.
TextureHandle SwDevice::CopyBackBufferRect(const int32_t left, const int32_t top, const int32_t right,
                                           const int32_t bottom)
{
    const PixelRect area{left, top, right, bottom};
    return myContext.GetBackBuffer() ? myResources.CopySurface(*myContext.GetBackBuffer(), &area) : TextureHandle();
}

TextureHandle SwDevice::CopyBackBuffer()
{
    return myContext.GetBackBuffer() ? myResources.CopySurface(*myContext.GetBackBuffer(), nullptr) : TextureHandle();
}

// Passes the surface itself on to be wrapped, where CopyBackBuffer asks for a copy.
TextureHandle SwDevice::GetBackBufferTexture() { return myResources.WrapSurface(myContext.GetBackBuffer()); }

TextureHandle SwDevice::CopyDepthBufferRect(const int32_t left, const int32_t top, const int32_t right,
                                            const int32_t bottom)
{
    const PixelRect area{left, top, right, bottom};
    return myContext.GetDepthBuffer() ? myResources.CopySurface(*myContext.GetDepthBuffer(), &area) : TextureHandle();
}

TextureHandle SwDevice::CopyDepthBuffer()
{
    return myContext.GetDepthBuffer() ? myResources.CopySurface(*myContext.GetDepthBuffer(), nullptr) : TextureHandle();
}

// A handle without a texture is ignored.
void SwDevice::MoveDepthNearer(const TextureHandle texture, const uint32_t steps)
{
    if (SwTexture* const found = myResources.FindTexture(texture))
        found->MoveDepthNearer(steps);
}

TextureHandle SwDevice::GetDepthBufferTexture() { return myResources.WrapSurface(myContext.GetDepthBuffer()); }

} // namespace Vandrel
