// The hardware device's frame cycle, presentation with lost-device recovery, the video-memory
// resources around a reset, the loading image and gamma.
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"

#include <algorithm>
#include <cstring>
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/DisplayDevices/Device/ScreenMaths.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

namespace {

// The depth formats with stencil bits.
bool HasStencil(const D3D8::Format format)
{
    return format == D3D8::FMT_D15S1 || format == D3D8::FMT_D24S8 || format == D3D8::FMT_D24X4S4;
}

uint32_t BytesPerPixelOf(const D3D8::Format format)
{
    if (format == D3D8::FMT_A8R8G8B8 || format == D3D8::FMT_X8R8G8B8)
        return 4;
    // The range test relies on the platform's numbering of the 16-bit formats; X4R4G4B4 lies
    // outside that run and is tested by itself.
    if ((format >= D3D8::FMT_R5G6B5 && format <= D3D8::FMT_A4R4G4B4) || format == D3D8::FMT_X4R4G4B4)
        return 2;
    // ShowImageCentred takes 0 as a format it cannot copy and gives up.
    return 0;
}

// What of an image's row (or column) of length pixels shows on a target of size pixels when
// its middle sits at the target's: it starts at size / 2 - length / 2 (integer halves), and
// what lies outside the target is cut off.
struct CentredCopy {
    uint32_t mySource = 0;
    uint32_t myDestination = 0;
    uint32_t myLength = 0;
};

CentredCopy CentreOn(const uint32_t length, const int32_t size)
{
    if (size <= 0)
        return {};
    // Signed 64-bit, as the start is negative when the image is the larger. Length 800 on size 640
    // starts at -80, so 640 pixels are copied from source 80 to 0; length 200 starts at 220 and is
    // copied whole.
    const int64_t start = int64_t{size / 2} - int64_t{length / 2};
    CentredCopy copy;
    copy.mySource = start < 0 ? static_cast<uint32_t>(-start) : 0;
    copy.myDestination = start < 0 ? 0 : static_cast<uint32_t>(start);
    copy.myLength = std::min(length - copy.mySource, static_cast<uint32_t>(size) - copy.myDestination);
    return copy;
}

} // namespace

class HwDevice::ItemDrawer final : public IDrawItemDrawer {
public:
    ItemDrawer(HwDevice& device, const HwContext& context) : myDevice(device), myContext(context) {}

    void DrawItem(const Vandrel::DrawItem& item) override
    {
        myDevice.myRenderer.DrawItem(myContext, item, myDevice.myResources);
        const HwRenderer::Counters& drawn = myDevice.myRenderer.GetCounters();
        // The renderer's counters are added after every item, so they must cover that item alone,
        // or earlier triangles would be counted again.
        myDevice.myCounters.myTriangles += drawn.myTriangles;
        myDevice.myCounters.mySecond += drawn.mySecond;
        myDevice.myCounters.myThird += drawn.myThird;
    }

private:
    HwDevice& myDevice;
    // Held by reference, so the context must outlive the drawer; RenderView keeps both as locals.
    const HwContext& myContext;
};

HwDevice::HwDevice() = default;

HwDevice::~HwDevice()
{
    // Video-memory resources go before ReleaseEverything, which has to stay last.
    ReleaseVideo();
    myAtlas.ReleaseTexture();
    myTexts.Discard();
    ReleaseEverything();
}

HwContext HwDevice::Context() const
{
    // A snapshot: it copies the pixel viewport as it is now, so it must be built after that
    // viewport is set. The capabilities keep their defaults when no device is selected.
    HwContext context;
    context.myDevice = myDevice.get();
    context.myViewport = myPixelViewport;
    if (const DeviceRecord* const device = CurrentDevice())
        context.myCaps = device->myCaps;
    context.myHasDepthBuffer = myHasDepthBuffer;
    return context;
}

void HwDevice::ReadBackBuffer()
{
    // Emptied first so that a failed query does not leave the description of an earlier back
    // buffer.
    myBackBuffer = D3D8::SurfaceDesc{};
    std::shared_ptr<D3D8::ISurface> backBuffer;
    if (D3D8::Succeeded(myDevice->GetBackBuffer(0, D3D8::BACKBUFFER_TYPE_MONO, backBuffer)) && backBuffer)
        backBuffer->GetDesc(myBackBuffer);
    // A windowed back buffer asked for with no size takes the window's.
    if (myBackBuffer.myWidth > 0 && myBackBuffer.myHeight > 0) {
        myWidth = static_cast<int32_t>(myBackBuffer.myWidth);
        myHeight = static_cast<int32_t>(myBackBuffer.myHeight);
    }
}

void HwDevice::ReleaseVideo()
{
    // Direct3D 8 refuses to reset a device while resources in its default memory pool are still
    // held, so whatever is released here must be recreated in RestoreVideo.
    myRenderer.ReleaseVideo();
    myAtlas.ReleaseVideo();
    myLines.ReleaseBuffer();
}

void HwDevice::RestoreVideo()
{
    if (!myDevice)
        return;
    myRenderer.RestoreVideo(Context());
    myAtlas.RestoreVideo(*myDevice);
    myLines.CreateBuffer(*myDevice);
}

void HwDevice::ClearTarget()
{
    // Clear without rectangles fills just the current viewport, and the last RenderView may have
    // left a smaller one, so the whole back buffer is selected first.
    myDevice->SetViewport(
        D3D8::Viewport{0, 0, static_cast<uint32_t>(myWidth), static_cast<uint32_t>(myHeight), 0.0f, 1.0f});
    myDevice->Clear(0, nullptr, D3D8::CLEAR_TARGET, ColourToArgb(myClearColour), 1.0f, 0);
}

void HwDevice::BeginFrame()
{
    // RenderView and the two EndFrame methods make the same test. Its answer must not change
    // within a frame, or BeginScene and EndScene would no longer pair up.
    if (!CanRender())
        return;
    if (myClearMode == CLEAR_MODE_CLEAR)
        ClearTarget();
    myDevice->BeginScene();
    myRenderer.BeginFrame();
}

void HwDevice::RenderView(const bool clearDepth, const bool clearStencil)
{
    if (!CanRender())
        return;
    // Has to come before Context(), which copies the pixel viewport for the renderer and the
    // lines.
    myPixelViewport = ViewportToPixels(myViewport, myWidth, myHeight);
    // Negative values become 0, as the cast to unsigned would turn them into huge ones.
    myDevice->SetViewport(D3D8::Viewport{static_cast<uint32_t>(std::max(myPixelViewport.myX, 0)),
                                         static_cast<uint32_t>(std::max(myPixelViewport.myY, 0)),
                                         static_cast<uint32_t>(std::max(myPixelViewport.myWidth, 0)),
                                         static_cast<uint32_t>(std::max(myPixelViewport.myHeight, 0)),
                                         myPixelViewport.myNearDepth, myPixelViewport.myFarDepth});
    uint32_t flags = 0;
    // Only buffers that exist are named, since Clear fails when asked for a depth or stencil
    // buffer the device does not have.
    if (clearDepth && myHasDepthBuffer)
        flags |= D3D8::CLEAR_ZBUFFER;
    if (clearStencil && myHasDepthBuffer && HasStencil(myParameters.myAutoDepthStencilFormat))
        flags |= D3D8::CLEAR_STENCIL;
    if (flags != 0) {
        // Limits the clear to this view, so other views drawn in the same frame keep their depth.
        // The colour passed below has no effect without CLEAR_TARGET.
        const D3D8::Rect rect{myPixelViewport.myX, myPixelViewport.myY, myPixelViewport.myX + myPixelViewport.myWidth,
                              myPixelViewport.myY + myPixelViewport.myHeight};
        myDevice->Clear(1, &rect, flags, ColourToArgb(myClearColour), 1.0f, 0);
    }
    const HwContext context = Context();
    ItemDrawer drawer(*this, context);
    myQueue.DrawAll(drawer);
    myLines.Flush(context, myRenderer.Cache());
    if (myRenderer.GetRenderOption(RENDER_OPTION_OVERDRAW))
        myRenderer.DrawOverdrawOverlay(context);
}

bool HwDevice::EndFrame()
{
    // A frame that was skipped counts as success, so false is left to mean that presenting failed.
    if (!CanRender())
        return true;
    const HwContext context = Context();
    // Text is drawn after all the views, so it lies on top of them, and before EndScene, as
    // drawing belongs inside the scene.
    myTexts.Flush([&](const float x, const float y, const uint32_t colour, const std::string& text) {
        myAtlas.DrawText(context, myRenderer.Cache(), x, y, colour, text);
    });
    myDevice->EndScene();
    const bool presented = Present();
    // Only a presented frame becomes the last frame; a lost one is forgotten.
    if (presented)
        myLastCounters = myCounters;
    myCounters = FrameCounters{};
    return presented;
}

bool HwDevice::EndFrameNoPresent()
{
    if (!CanRender())
        return true;
    // Dropped so that this frame's text does not turn up in a later one. myLastCounters is left
    // alone and still describes an earlier frame.
    myTexts.Discard();
    myDevice->EndScene();
    myCounters = FrameCounters{};
    return true;
}

bool HwDevice::Present()
{
    const D3D8::Result presented = myDevice->Present();
    if (D3D8::Succeeded(presented))
        return true;
    // A lost device can be reset only once the cooperative level reports that it is ready for it.
    // Until then this returns false, and the next call tries again.
    if (presented != D3D8::ERR_DEVICELOST || myDevice->TestCooperativeLevel() != D3D8::ERR_DEVICENOTRESET)
        return false;
    ReleaseVideo();
    if (D3D8::Failed(myDevice->Reset(myParameters)))
        return false;
    // The order matters: the new back buffer size is read and the resource table gets the device
    // before the video-memory resources are rebuilt.
    ReadBackBuffer();
    myResources.SetDevice(myDevice.get(), Context().myCaps);
    RestoreVideo();
    return true;
}

void HwDevice::ShowImageCentred(const Image& image, const std::string&)
{
    // myRenderingEnabled is not tested, so the image is shown even while rendering is suspended.
    if (!myDevice || !myReady)
        return;
    ClearTarget();
    // The image holds the display's pixels; the surface takes the back buffer's format (an
    // alpha-carrying back buffer on a display without alpha has the same layout), as a copy
    // never converts between formats.
    const D3D8::Format format = myBackBuffer.myFormat != D3D8::FMT_UNKNOWN ? myBackBuffer.myFormat : DisplayFormat();
    const uint32_t bytesPerPixel = BytesPerPixelOf(format);
    std::shared_ptr<D3D8::ISurface> surface;
    std::shared_ptr<D3D8::ISurface> backBuffer;
    // The cheap layout checks come first, so no surface is created for an image that cannot be
    // copied. The size check keeps the row copies below within the image's pixels.
    if (bytesPerPixel == 0 || BytesPerPixelOf(DisplayFormat()) != bytesPerPixel ||
        image.myFormat.myBytesPerPixel != bytesPerPixel || image.myPixels.size() < image.GetPitch() * image.myHeight ||
        D3D8::Failed(myDevice->CreateImageSurface(static_cast<uint32_t>(myWidth), static_cast<uint32_t>(myHeight),
                                                  format, surface)) ||
        D3D8::Failed(myDevice->GetBackBuffer(0, D3D8::BACKBUFFER_TYPE_MONO, backBuffer)))
        return;
    const CentredCopy across = CentreOn(image.myWidth, myWidth);
    const CentredCopy down = CentreOn(image.myHeight, myHeight);
    if (across.myLength == 0 || down.myLength == 0)
        return;
    D3D8::LockedRect locked;
    if (D3D8::Failed(surface->LockRect(locked, nullptr, 0)) || !locked.myBits)
        return;
    // The visible part is packed into the surface's top left corner, row by row, because the
    // surface's pitch may differ from the image's. An 800-pixel row on a 640-pixel target gives
    // its columns 80 to 719.
    for (uint32_t row = 0; row < down.myLength; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.myBits) + static_cast<size_t>(row) * locked.myPitch,
                    image.myPixels.data() + (down.mySource + row) * image.GetPitch() +
                        size_t{across.mySource} * bytesPerPixel,
                    size_t{across.myLength} * bytesPerPixel);
    // The surface must be unlocked before CopyRects can read it; the destination point then does
    // the centring.
    surface->UnlockRect();
    const D3D8::Rect rect{0, 0, static_cast<int32_t>(across.myLength), static_cast<int32_t>(down.myLength)};
    const D3D8::Point point{static_cast<int32_t>(across.myDestination), static_cast<int32_t>(down.myDestination)};
    myDevice->CopyRects(*surface, &rect, 1, *backBuffer, &point);
    // Presents directly, outside the BeginFrame and EndFrame cycle, so the frame counters do not
    // change.
    Present();
}

void HwDevice::SetGammaRamp(const GammaRamp& ramp)
{
    if (!myDevice)
        return;
    D3D8::GammaRamp platform;
    std::copy(std::begin(ramp.myRed), std::end(ramp.myRed), platform.myRed);
    std::copy(std::begin(ramp.myGreen), std::end(ramp.myGreen), platform.myGreen);
    std::copy(std::begin(ramp.myBlue), std::end(ramp.myBlue), platform.myBlue);
    // The ramp goes to the display as given, without calibration.
    myDevice->SetGammaRamp(D3D8::SGR_NO_CALIBRATION, platform);
}

void HwDevice::GetGammaRamp(GammaRamp& out)
{
    // Without a device the caller's ramp keeps its contents.
    if (!myDevice)
        return;
    D3D8::GammaRamp platform;
    myDevice->GetGammaRamp(platform);
    std::copy(std::begin(platform.myRed), std::end(platform.myRed), out.myRed);
    std::copy(std::begin(platform.myGreen), std::end(platform.myGreen), out.myGreen);
    std::copy(std::begin(platform.myBlue), std::end(platform.myBlue), out.myBlue);
}

} // namespace Vandrel
