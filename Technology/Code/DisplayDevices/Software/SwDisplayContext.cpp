// Start-up of the software graphics layer and the screen's surfaces.
#include "Technology/Code/DisplayDevices/Software/SwDisplayContext.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;

namespace {

// Brings up DirectDraw and Direct3D, lists the usable display modes, and makes and releases the
// screen's surfaces. Start must come first: it creates both layer objects, without which
// CreateSurfaces answers false. CreateSurfaces then builds in order of dependence: primary and
// back buffer, the device that renders into the back buffer, and last the depth buffer. A failure
// leaves the finished part in the members, and ReleaseSurfaces or Release clears it.
constexpr uint32_t FULLSCREEN_LEVEL = DDraw7::SCL_FULLSCREEN | DDraw7::SCL_ALLOWREBOOT | DDraw7::SCL_EXCLUSIVE |
                                      DDraw7::SCL_SETDEVICEWINDOW | DDraw7::SCL_FPUPRESERVE;
constexpr uint32_t WINDOWED_LEVEL = DDraw7::SCL_NORMAL | DDraw7::SCL_FPUPRESERVE;

// Whether the RGB device renders at a mode's depth.
bool Listed(const uint32_t bitDepth, const uint32_t renderDepths)
{
    switch (bitDepth) {
    case 8: return false;
    case 16: return (renderDepths & DDraw7::DEPTH_16) != 0;
    case 24: return (renderDepths & DDraw7::DEPTH_24) != 0;
    case 32: return (renderDepths & DDraw7::DEPTH_32) != 0;
    default: return true;
    }
}

} // namespace

bool SwDisplayContext::Start()
{
    // Starting again would otherwise append the modes to the earlier list.
    Release();
    myDirectDraw = DDraw7::DirectDrawCreateEx();
    if (!myDirectDraw)
        return false;
    // Without Direct3D, Start still goes on and answers true; CreateSurfaces is what refuses.
    if (DDraw7::Failed(myDirectDraw->GetDirect3D(myDirect3D)))
        myDirect3D.reset();
    myDirectDraw->GetCaps(myDriverCaps, myEmulationCaps);
    myDirectDraw->GetDisplayMode(myDesktop);
    // The devices are read before the modes because Listed tests each mode against the RGB
    // device's render depths. If those held only DEPTH_16, a 16-bit mode would be kept and a
    // 32-bit one dropped.
    if (myDirect3D)
        myDirect3D->EnumDevices([this](const DDraw7::DeviceDesc& device) {
            if (device.myId == DDraw7::DEVICE_RGB)
                myRgbDevice = device;
            return true;
        });
    myDirectDraw->EnumDisplayModes(0, [this](const DDraw7::SurfaceDesc& mode) {
        const uint32_t depth = mode.myPixelFormat.myBitCount;
        if (Listed(depth, myRgbDevice.myRenderBitDepths))
            myModes.push_back(Mode{mode.myWidth, mode.myHeight, depth});
        return true;
    });
    return true;
}

bool SwDisplayContext::CreateScreen(const SurfaceParams& params)
{
    DDraw7::IDirectDraw& directDraw = *myDirectDraw;
    if (params.myFullscreen) {
        // The order matters: the focus window is set in a call of its own, then the exclusive
        // level is taken, which DirectDraw wants before the display mode is changed.
        if (DDraw7::Failed(directDraw.SetCooperativeLevel(params.myWindow, DDraw7::SCL_SETFOCUSWINDOW)) ||
            DDraw7::Failed(directDraw.SetCooperativeLevel(params.myWindow, FULLSCREEN_LEVEL)) ||
            DDraw7::Failed(directDraw.SetDisplayMode(params.myWidth, params.myHeight, params.myBitDepth, 0, 0)))
            return false;
        DDraw7::SurfaceDesc desc;
        // No size is given, as a full-screen primary takes that of the display mode just set. The
        // back buffer is created along with it and only fetched afterwards.
        desc.myFlags = DDraw7::SD_CAPS | DDraw7::SD_BACKBUFFERCOUNT;
        desc.myBackBufferCount = 1;
        desc.myCaps =
            DDraw7::SCAPS_PRIMARYSURFACE | DDraw7::SCAPS_FLIP | DDraw7::SCAPS_COMPLEX | DDraw7::SCAPS_3DDEVICE;
        return DDraw7::Succeeded(directDraw.CreateSurface(desc, myPrimary)) &&
               DDraw7::Succeeded(myPrimary->GetAttachedSurface(DDraw7::SCAPS_BACKBUFFER, myBackBuffer));
    }
    if (DDraw7::Failed(directDraw.SetCooperativeLevel(params.myWindow, WINDOWED_LEVEL)))
        return false;
    DDraw7::SurfaceDesc primary;
    primary.myFlags = DDraw7::SD_CAPS;
    primary.myCaps = DDraw7::SCAPS_PRIMARYSURFACE;
    if (DDraw7::Failed(directDraw.CreateSurface(primary, myPrimary)) ||
        DDraw7::Failed(directDraw.CreateClipper(0, myClipper)) ||
        DDraw7::Failed(myClipper->SetHWnd(0, params.myWindow)) || DDraw7::Failed(myPrimary->SetClipper(myClipper)))
        return false;
    DDraw7::SurfaceDesc back;
    // No pixel format is asked for, so DirectDraw gives the surface the primary's. The bit depth
    // in the parameters plays no part in a window.
    back.myFlags = DDraw7::SD_CAPS | DDraw7::SD_WIDTH | DDraw7::SD_HEIGHT;
    back.myCaps = DDraw7::SCAPS_OFFSCREENPLAIN | DDraw7::SCAPS_SYSTEMMEMORY | DDraw7::SCAPS_3DDEVICE;
    back.myWidth = params.myWidth;
    back.myHeight = params.myHeight;
    return DDraw7::Succeeded(directDraw.CreateSurface(back, myBackBuffer));
}

bool SwDisplayContext::CreateDepthBuffer()
{
    DDraw7::SurfaceDesc desc;
    // The description supplies the back buffer's width and height, which the depth buffer must
    // share; the flags, caps and format are replaced below.
    if (DDraw7::Failed(myBackBuffer->GetSurfaceDesc(desc)))
        return false;
    DDraw7::PixelFormat depthFormat;
    bool found = false;
    myDirect3D->EnumZBufferFormats(DDraw7::DEVICE_RGB, [&](const DDraw7::PixelFormat& format) {
        found = format.myBitCount == 16;
        if (found)
            depthFormat = format;
        // Stops at the first 16-bit format. Going on would let the next format set found back to
        // false.
        return !found;
    });
    if (!found)
        return false;
    desc.myFlags = DDraw7::SD_CAPS | DDraw7::SD_HEIGHT | DDraw7::SD_WIDTH | DDraw7::SD_PIXELFORMAT;
    desc.myCaps = DDraw7::SCAPS_ZBUFFER | DDraw7::SCAPS_SYSTEMMEMORY;
    desc.myPixelFormat = depthFormat;
    // The device was made before the depth buffer was attached, so the render target is set again
    // to make the device take notice of it.
    return DDraw7::Succeeded(myDirectDraw->CreateSurface(desc, myDepthBuffer)) &&
           DDraw7::Succeeded(myBackBuffer->AddAttachedSurface(myDepthBuffer)) &&
           DDraw7::Succeeded(myDevice->SetRenderTarget(myBackBuffer, 0));
}

bool SwDisplayContext::CreateSurfaces(const SurfaceParams& params)
{
    // Kept before anything can fail, because ReleaseSurfaces needs the window even after a partial
    // creation.
    myParams = params;
    if (!myDirectDraw || !myDirect3D || !CreateScreen(params))
        return false;
    if (DDraw7::Failed(myDirect3D->CreateDevice(DDraw7::DEVICE_RGB, myBackBuffer, myDevice)))
        return false;
    if (params.myDepthBuffer && !CreateDepthBuffer())
        return false;
    myCreated = true;
    return true;
}

void SwDisplayContext::ReleaseSurfaces()
{
    // The primary is tested as well because myCreated is still false when a later step of
    // CreateSurfaces failed.
    if (myDirectDraw && (myPrimary || myCreated))
        myDirectDraw->SetCooperativeLevel(myParams.myWindow, DDraw7::SCL_NORMAL);
    // The device goes before the surfaces it renders into.
    myDevice.reset();
    myDepthBuffer.reset();
    myBackBuffer.reset();
    myPrimary.reset();
    myClipper.reset();
    myCreated = false;
}

void SwDisplayContext::Release()
{
    // Surfaces and device go before the layer objects that made them.
    ReleaseSurfaces();
    myModes.clear();
    mySelectedMode = -1;
    myDirect3D.reset();
    myDirectDraw.reset();
}

} // namespace Vandrel
