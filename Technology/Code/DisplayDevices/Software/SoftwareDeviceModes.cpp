// The software device's start-up, modes and their checks and changes, the window style and
// the format queries.
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"

namespace Vandrel {

namespace DDraw7 = Platform::DDraw7;
namespace Win32 = Platform::Win32;

namespace {

// A popup without caption or border, so the window can cover the whole screen.
constexpr uint32_t FULLSCREEN_STYLE = Win32::WS_POPUP | Win32::WS_VISIBLE | Win32::WS_SYSMENU;

// A range test, so it relies on the enumeration keeping these types next to each other in this
// order.
bool IsColourType(const int32_t colourType) { return colourType >= PIXEL_A8R8G8B8 && colourType <= PIXEL_X4R4G4B4; }

// 32 bits for the 8-bit-channel types, 16 for the others.
uint32_t DepthOf(const int32_t colourType) { return colourType <= PIXEL_X8R8G8B8 ? 32 : 16; }

// Right and bottom are exclusive, so 100 to 740 is a width of 640.
int32_t Width(const Win32::Rect& rect) { return rect.myRight - rect.myLeft; }
int32_t Height(const Win32::Rect& rect) { return rect.myBottom - rect.myTop; }

// The alpha mask counts only when the format's flags say it has alpha pixels; otherwise it is
// reported as 0, whatever the field holds.
ChannelMasks MasksOf(const DDraw7::PixelFormat& format)
{
    return ChannelMasks{format.myBitCount, (format.myFlags & DDraw7::PF_ALPHAPIXELS) ? format.myAlphaMask : 0,
                        format.myRedMask, format.myGreenMask, format.myBlueMask};
}

} // namespace

// The queue is reset while the context still stands, and the context goes last.
SwDevice::~SwDevice()
{
    myQueue.Reset(true);
    myContext.Release();
}

// Both rectangles are read before any style change. Initialise takes the windowed size from the
// client rectangle, and PrepareRendering puts the window back at the window rectangle.
bool SwDevice::StartContext(const WindowHandle window)
{
    myWindow = window;
    Win32::GetWindowRect(window, myWindowRect);
    Win32::GetClientRect(window, myClientRect);
    return myContext.Start();
}

bool SwDevice::Enumerate(const DeviceSettings&, const WindowHandle window) { return StartContext(window); }

// Gives the index of the first mode with the wanted depth and size, or -1. For a window the given
// size is ignored and the desktop's is sought: a 640 by 480 window on a 1024 by 768 desktop looks
// for 1024 by 768.
int32_t SwDevice::SearchMode(const bool fullscreen, const int32_t width, const int32_t height,
                             const int32_t colourType) const
{
    if (!IsColourType(colourType))
        return -1;
    const DDraw7::SurfaceDesc& desktop = myContext.GetDesktop();
    const uint32_t wantedWidth = fullscreen ? static_cast<uint32_t>(width) : desktop.myWidth;
    const uint32_t wantedHeight = fullscreen ? static_cast<uint32_t>(height) : desktop.myHeight;
    const auto& modes = myContext.GetModes();
    for (size_t i = 0; i < modes.size(); ++i)
        if (modes[i].myBitDepth == DepthOf(colourType) && modes[i].myWidth == wantedWidth &&
            modes[i].myHeight == wantedHeight)
            return static_cast<int32_t>(i);
    return -1;
}

bool SwDevice::CheckMode(const bool fullscreen, const int32_t width, const int32_t height, const int32_t colourType,
                         int32_t, bool)
{
    // A window must fit the desktop and share its colour depth, because a window cannot change the
    // display mode. A size equal to the desktop's passes, and so does 0.
    if (!fullscreen) {
        const DDraw7::SurfaceDesc& desktop = myContext.GetDesktop();
        if (width < 0 || height < 0 || static_cast<uint32_t>(width) > desktop.myWidth ||
            static_cast<uint32_t>(height) > desktop.myHeight || !IsColourType(colourType) ||
            desktop.myPixelFormat.myBitCount != DepthOf(colourType))
            return false;
    }
    // This applies to windows too: the desktop's own mode must be in the list.
    return SearchMode(fullscreen, width, height, colourType) >= 0;
}

// Unlike CheckMode this has an effect: it stores the index found as the context's selected mode,
// which ChangeMode reads back for the fullscreen size. With lastDevice set it finds nothing and
// leaves the selection alone.
bool SwDevice::FindMode(const bool fullscreen, const int32_t width, const int32_t height, const int32_t colourType,
                        const bool lastDevice)
{
    if (lastDevice)
        return false;
    const int32_t found = SearchMode(fullscreen, width, height, colourType);
    if (found < 0)
        return false;
    myContext.SetSelectedMode(found);
    return true;
}

// mySavedStyle must have been read before the first call, or the windowed style would be lost.
void SwDevice::SetWindowStyle(const bool fullscreen)
{
    Win32::SetWindowLong(myWindow, Win32::GWL_STYLE, fullscreen ? FULLSCREEN_STYLE : mySavedStyle);
}

bool SwDevice::CreateSurfaces()
{
    SwDisplayContext::SurfaceParams params;
    params.myWindow = myWindow;
    params.myFullscreen = myFullscreen;
    params.myWidth = static_cast<uint32_t>(myWidth);
    params.myHeight = static_cast<uint32_t>(myHeight);
    params.myBitDepth = static_cast<uint32_t>(myBitDepth);
    params.myDepthBuffer = myDepthBufferWanted;
    return myContext.CreateSurfaces(params);
}

// What follows the surfaces: the window's place, the texture formats, the range-fog
// capability, the resources' view of the layer and the back buffer, the render-state defaults.
void SwDevice::PrepareRendering()
{
    if (!myFullscreen)
        Win32::SetWindowPos(myWindow, Win32::HWND_NOTOPMOST, myWindowRect.myLeft, myWindowRect.myTop,
                            Width(myWindowRect), Height(myWindowRect), Win32::SWP_SHOWWINDOW);
    // Fetched again each time, since this also runs after ChangeMode has made the surfaces anew.
    // The formats are built before the resources receive them, and the state cache gets its device
    // before the defaults are applied through it.
    DDraw7::IDirect3DDevice& device = *myContext.GetDevice();
    myFormats.Build(device, myContext.GetRgbDevice());
    myResources.SetTextureFormats(myFormats);
    myResources.SetPlatform(myContext.GetDirectDraw(), myContext.GetDirect3D());
    DDraw7::SurfaceDesc back;
    myContext.GetBackBuffer()->GetSurfaceDesc(back);
    myResources.SetBackBufferFormat(MasksOf(back.myPixelFormat));
    myRangeFog = (myContext.GetRgbDevice().myTriangleRasterCaps & DDraw7::PRASTERCAPS_FOGRANGE) != 0;
    myStateCache.SetDevice(&device);
    myStateCache.ApplyDefaults(myContext.GetDepthBuffer() != nullptr);
}

// Opens the context, chooses a mode, creates the surfaces and prepares drawing, in that order. A
// failure on the way releases the context and returns false, leaving the device not ready.
bool SwDevice::Initialise(const DeviceSettings& settings, const WindowHandle window)
{
    if (!StartContext(window) || myContext.GetModes().empty()) {
        myContext.Release();
        return false;
    }
    myDepthBufferWanted = true;
    myFullscreen = settings.myFullscreen;
    // Fullscreen starts in the first mode of the list, not in a size from the settings; ChangeMode
    // moves to another one later.
    if (myFullscreen) {
        const SwDisplayContext::Mode& first = myContext.GetModes().front();
        myWidth = static_cast<int32_t>(first.myWidth);
        myHeight = static_cast<int32_t>(first.myHeight);
        myBitDepth = static_cast<int32_t>(first.myBitDepth);
    } else {
        myWidth = Width(myClientRect);
        myHeight = Height(myClientRect);
        myBitDepth = static_cast<int32_t>(myContext.GetDesktop().myPixelFormat.myBitCount);
    }
    // Only 16 and 32 bits are supported: a 24-bit desktop gives -1 and the start fails.
    const int32_t colourType = myBitDepth == 16 ? PIXEL_R5G6B5 : myBitDepth == 32 ? PIXEL_X8R8G8B8 : -1;
    if (colourType < 0 || !FindMode(myFullscreen, myWidth, myHeight, colourType, false)) {
        myContext.Release();
        return false;
    }
    // Read before SetWindowStyle overwrites it; each return to a window uses this value.
    mySavedStyle = Win32::GetWindowLong(myWindow, Win32::GWL_STYLE);
    SetWindowStyle(myFullscreen);
    if (!CreateSurfaces()) {
        myContext.Release();
        return false;
    }
    PrepareRendering();
    myRenderer.Init();
    DDraw7::IDirect3D* const direct3D = myContext.GetDirect3D();
    if (direct3D) {
        // Without a font or a buffer the device draws no text or no lines, and still runs.
        myAtlas.Init(*myContext.GetDirectDraw(), *direct3D,
                     static_cast<int32_t>(myContext.GetRgbDevice().myMaxTextureWidth), TEXT_FONT, TEXT_POINTS,
                     GLYPH_BOLD);
        myLines.CreateBuffer(*direct3D);
    }
    // Set last, because the frame methods do nothing until both flags are true.
    myRenderingEnabled = myReady = true;
    return true;
}

bool SwDevice::ChangeMode(const bool fullscreen, const int32_t width, const int32_t height, const int32_t colourType,
                          const int32_t depthMode, const bool lastDevice)
{
    // Not ready and not broken: a change is under way, or the device was never opened. A
    // device that a failed change left without surfaces tries again.
    if (!myReady && !myBroken)
        return true;
    // Frame calls that arrive during the change are turned away by this flag.
    myReady = false;
    if (!CheckMode(fullscreen, width, height, colourType, depthMode, lastDevice) ||
        !FindMode(fullscreen, width, height, colourType, lastDevice)) {
        // The surfaces are still untouched at this point, so a working device carries on in its
        // old mode, while a broken one stays not ready.
        myReady = !myBroken;
        return false;
    }
    // Only a change from window to window reads the rectangles again. On the way to fullscreen the
    // last windowed ones are kept, so that the way back can restore the window's place and size.
    if (!myFullscreen && !fullscreen) {
        Win32::GetWindowRect(myWindow, myWindowRect);
        Win32::GetClientRect(myWindow, myClientRect);
    }
    myFullscreen = fullscreen;
    SetWindowStyle(fullscreen);
    if (fullscreen) {
        const SwDisplayContext::Mode& mode = myContext.GetModes()[static_cast<size_t>(myContext.GetSelectedMode())];
        myWidth = static_cast<int32_t>(mode.myWidth);
        myHeight = static_cast<int32_t>(mode.myHeight);
        myBitDepth = static_cast<int32_t>(mode.myBitDepth);
    } else {
        // The window's size comes from its client area; the width and height passed in were only
        // checked.
        myWidth = Width(myClientRect);
        myHeight = Height(myClientRect);
        myBitDepth = static_cast<int32_t>(myContext.GetDesktop().myPixelFormat.myBitCount);
    }
    // Depth mode 1 means no depth buffer; any other value asks for one.
    myDepthBufferWanted = depthMode != 1;
    // An open scene does not outlive the old surfaces, and with the flag left set the next
    // BeginFrame would not open a new one.
    myInScene = false;
    // The helpers let go of their video objects before the surfaces are released, and RestoreVideo
    // makes them again once PrepareRendering has run.
    ReleaseVideo();
    myContext.ReleaseSurfaces();
    myBroken = !CreateSurfaces();
    // Partly made surfaces are released. myBroken stays set and myReady false, the one pair of
    // values with which a not-ready device may enter ChangeMode again.
    if (myBroken) {
        myContext.ReleaseSurfaces();
        return false;
    }
    PrepareRendering();
    RestoreVideo();
    myReady = true;
    return true;
}

void SwDevice::ReleaseVideo()
{
    myRenderer.ReleaseVideo();
    myAtlas.ReleaseVideo();
    myLines.ReleaseBuffer();
}

// Without a Direct3D object the texts and lines are left out, as in Initialise.
void SwDevice::RestoreVideo()
{
    myRenderer.RestoreVideo();
    if (DDraw7::IDirect3D* const direct3D = myContext.GetDirect3D()) {
        myAtlas.RestoreVideo(*direct3D);
        myLines.CreateBuffer(*direct3D);
    }
}

// Fullscreen knows two answers, so anything but 32 bits is reported as the 16-bit type. In a
// window the desktop decides, and a depth such as 24 gives PIXEL_OTHER.
int32_t SwDevice::GetColourFormat()
{
    const uint32_t desktop = myContext.GetDesktop().myPixelFormat.myBitCount;
    if (myFullscreen)
        return myBitDepth == 32 ? PIXEL_X8R8G8B8 : PIXEL_R5G6B5;
    return desktop == 16 ? PIXEL_R5G6B5 : desktop == 32 ? PIXEL_X8R8G8B8 : PIXEL_OTHER;
}

// The back buffer is asked only in fullscreen; in a window, or when that query fails, the
// desktop's format is used. The result is both stored in out and returned.
ChannelMasks SwDevice::GetPixelFormat(ChannelMasks& out)
{
    DDraw7::SurfaceDesc back;
    if (myFullscreen && myContext.GetBackBuffer() && DDraw7::Succeeded(myContext.GetBackBuffer()->GetSurfaceDesc(back)))
        out = MasksOf(back.myPixelFormat);
    else
        out = MasksOf(myContext.GetDesktop().myPixelFormat);
    return out;
}

bool SwDevice::GetRenderOption(const int32_t option) { return myRenderer.GetRenderOption(option); }

void SwDevice::SetRenderOption(const int32_t option, const bool value) { myRenderer.SetRenderOption(option, value); }

} // namespace Vandrel
