// The hardware device's adapters, devices and modes: enumeration, mode selection and checks,
// opening the device, mode changes, the window style and the format queries.
#include <algorithm>
#include <functional>
#include <tuple>
#include "Platform/DDraw7/DDraw7.h"
#include "Technology/Code/DisplayDevices/Hardware/HwTextureFormats.h"
#include "Technology/Code/DisplayDevices/Device/ScreenMaths.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;
namespace Win32 = Platform::Win32;

namespace {

// Lists what the display adapters can do, picks one mode from that list and opens or resets the
// platform device in it. Open fills myAdapters; SearchModes walks it by adapter, device and mode
// and returns three indices, which SelectMode keeps as mySelection for CurrentDevice, CurrentMode
// and DisplayFormat to read. Initialise creates the device and ChangeMode resets it, both through
// FindMode, which sets myFullscreen and the selection before FillParameters runs.
// ReleaseEverything drops the list, the selection and the device together, so no stored index
// outlives the list it points into.
constexpr uint32_t FULLSCREEN_STYLE = Win32::WS_POPUP | Win32::WS_VISIBLE | Win32::WS_SYSMENU;
// The order matters twice: SearchModes tries the first type before the second, and EnumerateDevice
// files a type under index type - 1, both in DEVICE_NAMES and in the adapter's myDevices. A change
// to one of the three needs the same change in the others.
constexpr uint32_t DEVICE_TYPES[] = {D3D8::DEVTYPE_HAL, D3D8::DEVTYPE_REF};
constexpr const char* DEVICE_NAMES[] = {"HAL", "REF"};
// The video-memory capabilities the estimate asks about.
constexpr uint32_t VIDEO_MEMORY_CAPS = 0x10004000;
constexpr uint32_t TEXTURE_MEMORY_CAPS = 0x1000;

// The display format of a mode colour type (0 to 6).
D3D8::Format DisplayFormatOf(const int32_t colourType)
{
    // Adapter modes carry no alpha, so a type with alpha maps to its X twin: PIXEL_A1R5G5B5 gives
    // FMT_X1R5G5B5. The default takes both 32-bit types.
    switch (colourType) {
    case PIXEL_R5G6B5:
        return D3D8::FMT_R5G6B5;
    case PIXEL_A1R5G5B5:
    case PIXEL_X1R5G5B5:
        return D3D8::FMT_X1R5G5B5;
    case PIXEL_A4R4G4B4:
    case PIXEL_X4R4G4B4:
        return D3D8::FMT_X4R4G4B4;
    default:
        return D3D8::FMT_X8R8G8B8;
    }
}

// The back-buffer format of a mode colour type (0 to 6).
D3D8::Format BackBufferFormatOf(const int32_t colourType)
{
    // Alpha is kept here, unlike in DisplayFormatOf. PIXEL_A8R8G8B8 therefore pairs an A8R8G8B8
    // back buffer with an X8R8G8B8 display, and the two have to be checked against each other
    // before use.
    switch (colourType) {
    case PIXEL_X8R8G8B8:
        return D3D8::FMT_X8R8G8B8;
    case PIXEL_R5G6B5:
        return D3D8::FMT_R5G6B5;
    case PIXEL_A1R5G5B5:
        return D3D8::FMT_A1R5G5B5;
    case PIXEL_X1R5G5B5:
        return D3D8::FMT_X1R5G5B5;
    case PIXEL_A4R4G4B4:
        return D3D8::FMT_A4R4G4B4;
    case PIXEL_X4R4G4B4:
        return D3D8::FMT_X4R4G4B4;
    default:
        return D3D8::FMT_A8R8G8B8;
    }
}

// FindMode and CheckMode ask this first, because the two format switches above would quietly turn
// an out-of-range type into a 32-bit format.
bool IsColourType(const int32_t colourType) { return colourType >= 0 && colourType <= PIXEL_X4R4G4B4; }

bool Is32Bit(const D3D8::Format format) { return format == D3D8::FMT_A8R8G8B8 || format == D3D8::FMT_X8R8G8B8; }

bool Is16Bit(const D3D8::Format format)
{
    // The range test relies on the numeric order of the platform's format values, where the 16-bit
    // colour formats are neighbours; FMT_X4R4G4B4 lies outside that run and needs its own test.
    return (format >= D3D8::FMT_R5G6B5 && format <= D3D8::FMT_A4R4G4B4) || format == D3D8::FMT_X4R4G4B4;
}

// The depth format a display format tries first; FMT_UNKNOWN keeps the last preference.
D3D8::Format PreferredDepthFormat(const D3D8::Format format)
{
    if (Is32Bit(format))
        return D3D8::FMT_D24S8;
    if (Is16Bit(format))
        return D3D8::FMT_D16;
    return D3D8::FMT_UNKNOWN;
}

D3D8::Format OtherDepthFormat(const D3D8::Format format)
{
    return format == D3D8::FMT_D24S8 ? D3D8::FMT_D16 : D3D8::FMT_D24S8;
}

// A pure device is asked for only on top of hardware transform and lighting, and only with vertex
// shaders 1.0 or later. Without hardware transform the other capabilities are not looked at and
// vertices are processed in software.
uint32_t BehaviourFlags(const D3D8::Caps& caps)
{
    if (!(caps.myDevCaps & D3D8::DEVCAPS_HWTRANSFORMANDLIGHT))
        return D3D8::CREATE_SOFTWARE_VERTEXPROCESSING;
    const bool pure = (caps.myDevCaps & D3D8::DEVCAPS_PUREDEVICE) && caps.myVertexShaderVersion >= D3D8::VS_VERSION_1_0;
    return pure ? D3D8::CREATE_HARDWARE_VERTEXPROCESSING | D3D8::CREATE_PUREDEVICE
                : D3D8::CREATE_HARDWARE_VERTEXPROCESSING;
}

// The adapter's modes of at least the smallest size, each (width, height, format) once, by
// format descending, then width and height ascending.
std::vector<D3D8::DisplayMode> KeptModes(D3D8::IDirect3D& direct3D, const uint32_t adapter)
{
    std::vector<D3D8::DisplayMode> modes;
    const uint32_t count = direct3D.GetAdapterModeCount(adapter);
    for (uint32_t index = 0; index < count; ++index) {
        D3D8::DisplayMode mode;
        if (D3D8::Failed(direct3D.EnumAdapterModes(adapter, index, mode)) || mode.myWidth < HwDevice::MIN_MODE_WIDTH ||
            mode.myHeight < HwDevice::MIN_MODE_HEIGHT)
            continue;
        // Adapters list a size once per refresh rate, so 1024x768 at 60 and 75 Hz arrives twice
        // and is kept once. The rate plays no part in the comparison, and FillParameters leaves it
        // to the platform.
        const bool known = std::any_of(modes.begin(), modes.end(), [&mode](const D3D8::DisplayMode& kept) {
            return kept.myWidth == mode.myWidth && kept.myHeight == mode.myHeight && kept.myFormat == mode.myFormat;
        });
        if (!known)
            modes.push_back(mode);
    }
    // Swapping a and b for the format alone turns that key round: the higher format value comes
    // first, while sizes still rise within a format.
    std::stable_sort(modes.begin(), modes.end(), [](const D3D8::DisplayMode& a, const D3D8::DisplayMode& b) {
        return std::make_tuple(b.myFormat, a.myWidth, a.myHeight) < std::make_tuple(a.myFormat, b.myWidth, b.myHeight);
    });
    return modes;
}

// The distinct formats of the modes, the desktop's first.
std::vector<D3D8::Format> ModeFormats(const std::vector<D3D8::DisplayMode>& modes, const D3D8::Format desktop)
{
    std::vector<D3D8::Format> formats{desktop};
    for (const D3D8::DisplayMode& mode : modes)
        if (std::find(formats.begin(), formats.end(), mode.myFormat) == formats.end())
            formats.push_back(mode.myFormat);
    return formats;
}

} // namespace

// Returns false only when DirectDraw can't be created, which makes Open fail. An unknown amount
// still counts as success and leaves myVideoMemory at 0, which CheckMode takes as no limit.
bool HwDevice::EstimateVideoMemory()
{
    const std::unique_ptr<Platform::DDraw7::IDirectDraw> directDraw = Platform::DDraw7::DirectDrawCreateEx();
    if (!directDraw)
        return false;
    uint32_t video = 0;
    uint32_t texture = 0;
    uint32_t free = 0;
    directDraw->GetAvailableVidMem(VIDEO_MEMORY_CAPS, video, free);
    directDraw->GetAvailableVidMem(TEXTURE_MEMORY_CAPS, texture, free);
    myVideoMemory = video;
    // A layer that knows no video-memory total answers 0: the estimate stays unknown (0)
    // rather than becoming the desktop's size alone.
    Win32::Rect desktop;
    // The desktop's own surface is added back when texture memory is at least the video total.
    // With 67,108,864 bytes reported and a 1024x768 desktop at 32 bits, 3,145,728 are added,
    // giving 70,254,592.
    if (video != 0 && texture >= video && Win32::GetDesktopWindowRect(desktop)) {
        const uint64_t bytes = static_cast<uint64_t>(desktop.myRight - desktop.myLeft) *
                               static_cast<uint64_t>(desktop.myBottom - desktop.myTop) *
                               static_cast<uint64_t>(Win32::GetDesktopBitsPerPixel() / 8);
        // The sum is made in 64 bits and capped, since a total near 4 GB would otherwise wrap
        // round to a tiny estimate and make CheckMode refuse ordinary modes.
        myVideoMemory = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{video} + bytes, UINT32_MAX));
    }
    return true;
}

// Both are cleared first, so a failed call leaves an empty rectangle and not an old one. A client
// rectangle starts at 0,0, which is why callers use its right and bottom as width and height.
void HwDevice::ReadWindowRects()
{
    myWindowRect = {};
    myClientRect = {};
    Win32::GetWindowRect(myWindow, myWindowRect);
    Win32::GetClientRect(myWindow, myClientRect);
}

bool HwDevice::Open(const Win32::HWND window)
{
    if (!EstimateVideoMemory())
        return false;
    myWindow = window;
    ReadWindowRects();
    myDepthWanted = true;
    myDirect3D = D3D8::Direct3DCreate8(D3D8::SDK_VERSION);
    if (!myDirect3D)
        return false;
    if (!EnumerateAdapters()) {
        ReleaseEverything();
        return false;
    }
    return true;
}

// Rebuilds the list from nothing and succeeds when at least one adapter has a device with modes.
// Adapters without any stay in the list, so that an index here remains the platform's adapter
// number.
bool HwDevice::EnumerateAdapters()
{
    myAdapters.assign(myDirect3D->GetAdapterCount(), AdapterRecord{});
    myUsableAdapters = 0;
    for (uint32_t adapter = 0; adapter < myAdapters.size(); ++adapter) {
        AdapterRecord& record = myAdapters[adapter];
        myDirect3D->GetAdapterIdentifier(adapter, D3D8::ENUM_NO_WHQL_LEVEL, record.myIdentifier);
        myDirect3D->GetAdapterDisplayMode(adapter, record.myDesktop);
        const std::vector<D3D8::DisplayMode> modes = KeptModes(*myDirect3D, adapter);
        const std::vector<D3D8::Format> formats = ModeFormats(modes, record.myDesktop.myFormat);
        for (const uint32_t type : DEVICE_TYPES)
            EnumerateDevice(adapter, type, modes, formats);
        if (record.myDevicesWithModes > 0)
            ++myUsableAdapters;
    }
    return myUsableAdapters > 0;
}

// A format must pass the device type check and have a matching depth format before its modes are
// stored. Modes are appended format by format, the desktop's first, so when that format is usable
// myModes[0] is its smallest mode; Initialise opens full screen in that one.
void HwDevice::EnumerateDevice(const uint32_t adapter, const uint32_t type, const std::vector<D3D8::DisplayMode>& modes,
                               const std::vector<D3D8::Format>& formats)
{
    AdapterRecord& adapterRecord = myAdapters[adapter];
    DeviceRecord& device = adapterRecord.myDevices[type - 1];
    device.myType = type;
    device.myName = DEVICE_NAMES[type - 1];
    if (D3D8::Failed(myDirect3D->GetDeviceCaps(adapter, type, device.myCaps)))
        return;
    const bool windowedCaps = (device.myCaps.myCaps2 & D3D8::CAPS2_CANRENDERWINDOWED) != 0;
    const uint32_t behaviour = BehaviourFlags(device.myCaps);
    D3D8::Format preferredDepth = D3D8::FMT_D16;
    bool desktopUsable = false;
    // Index 0 is the desktop's format, because ModeFormats puts it there; the tests for index 0
    // below depend on it.
    for (size_t index = 0; index < formats.size(); ++index) {
        const D3D8::Format format = formats[index];
        if (D3D8::Failed(myDirect3D->CheckDeviceType(adapter, type, format, format, false)))
            continue;
        D3D8::Format depth = D3D8::FMT_UNKNOWN;
        if (!FindDepthFormat(adapter, type, format, format, preferredDepth, depth))
            continue;
        if (type == D3D8::DEVTYPE_HAL) {
            myHalExists = true;
            myHalWindowed = myHalWindowed || windowedCaps;
            myHalWindowedInDesktopFormat = myHalWindowedInDesktopFormat || (windowedCaps && index == 0);
        }
        desktopUsable = desktopUsable || index == 0;
        // Once MAX_MODES is reached, further modes are dropped, and those of the formats listed
        // last go first.
        for (const D3D8::DisplayMode& mode : modes)
            if (mode.myFormat == format && device.myModes.size() < MAX_MODES)
                device.myModes.push_back(ModeRecord{mode.myWidth, mode.myHeight, format, behaviour, depth});
    }
    device.myCanRenderWindowed = desktopUsable && windowedCaps;
    if (!device.myModes.empty())
        ++adapterRecord.myDevicesWithModes;
}

// Tries the depth format that suits the display format, then the other one. An X8R8G8B8 display
// tries D24S8 and falls back to D16; an R5G6B5 display does the reverse. The format that worked is
// written back to preferred, which carries over to a later display format that has no preference
// of its own. On failure out is untouched.
bool HwDevice::FindDepthFormat(const uint32_t adapter, const uint32_t type, const D3D8::Format display,
                               const D3D8::Format backBuffer, D3D8::Format& preferred, D3D8::Format& out)
{
    if (const D3D8::Format first = PreferredDepthFormat(display); first != D3D8::FMT_UNKNOWN)
        preferred = first;
    const auto accepts = [&](const D3D8::Format depth) {
        return D3D8::Succeeded(myDirect3D->CheckDeviceFormat(adapter, type, display, D3D8::USAGE_DEPTHSTENCIL,
                                                             D3D8::RTYPE_SURFACE, depth)) &&
               D3D8::Succeeded(myDirect3D->CheckDepthStencilMatch(adapter, type, display, backBuffer, depth));
    };
    if (accepts(preferred)) {
        out = preferred;
        return true;
    }
    if (accepts(OtherDepthFormat(preferred))) {
        out = preferred = OtherDepthFormat(preferred);
        return true;
    }
    return false;
}

// Returns the first match in adapter, device, mode order, or nothing. The accept test comes last,
// after format and size have matched, and a refusal just moves the search on to the next
// candidate.
std::optional<HwDevice::ModeChoice>
HwDevice::SearchModes(const bool fullscreen, const int32_t width, const int32_t height, const int32_t colourType,
                      const bool lastDevice,
                      const std::function<bool(uint32_t adapter, const DeviceRecord& device)>& accept) const
{
    const D3D8::Format format = DisplayFormatOf(colourType);
    for (uint32_t adapter = 0; adapter < myAdapters.size(); ++adapter) {
        const AdapterRecord& record = myAdapters[adapter];
        if (record.myDevicesWithModes == 0)
            continue;
        // A window has no mode of its own, so the search looks for the one that equals the
        // adapter's desktop size. That entry then supplies the behaviour flags and depth format,
        // while width and height are ignored here.
        const uint32_t wantedWidth = fullscreen ? static_cast<uint32_t>(width) : record.myDesktop.myWidth;
        const uint32_t wantedHeight = fullscreen ? static_cast<uint32_t>(height) : record.myDesktop.myHeight;
        uint32_t firstDevice = 0;
        // Starts at the last device that has modes, skipping the earlier one: with modes on both,
        // only device 1 is searched. The adapter has at least one such device, as those without
        // were passed over above.
        if (lastDevice)
            for (uint32_t device = 0; device < 2; ++device)
                if (!record.myDevices[device].myModes.empty())
                    firstDevice = device;
        for (uint32_t device = firstDevice; device < 2; ++device) {
            const std::vector<ModeRecord>& modes = record.myDevices[device].myModes;
            for (uint32_t mode = 0; mode < modes.size(); ++mode)
                if (modes[mode].myFormat == format && modes[mode].myWidth == wantedWidth &&
                    modes[mode].myHeight == wantedHeight && accept(adapter, record.myDevices[device]))
                    return ModeChoice{adapter, device, mode};
        }
    }
    return std::nullopt;
}

bool HwDevice::FindMode(const bool fullscreen, const int32_t width, const int32_t height, const int32_t colourType,
                        const bool lastDevice)
{
    if (!IsColourType(colourType) || !myDirect3D)
        return false;
    const std::optional<ModeChoice> choice = SearchModes(fullscreen, width, height, colourType, lastDevice,
                                                         [](uint32_t, const DeviceRecord&) { return true; });
    if (!choice)
        return false;
    // Must precede SelectMode, whose texture format table is built for DisplayFormat(), and that
    // answers differently for full screen and window.
    myFullscreen = fullscreen;
    SelectMode(*choice);
    return true;
}

// The selection is stored before the rest because DisplayFormat() reads it. The texture formats
// and range fog belong to the chosen device, so both are refreshed whenever the selection changes.
void HwDevice::SelectMode(const ModeChoice& choice)
{
    mySelection = choice;
    myHasSelection = true;
    const DeviceRecord& record = myAdapters[choice.myAdapter].myDevices[choice.myDevice];
    myResources.SetTextureFormats(
        BuildHardwareFormatTable(*myDirect3D, choice.myAdapter, record.myType, DisplayFormat()));
    myRenderer.SetRangeFogSupported((record.myCaps.myRasterCaps & D3D8::PRASTERCAPS_FOGRANGE) != 0);
}

// Answers whether a mode could be used and changes no member. A window must fit the current
// adapter's desktop and share its format; the chosen device must also accept the display and
// back-buffer pair.
bool HwDevice::CheckMode(const bool fullscreen, const int32_t width, const int32_t height, const int32_t colourType,
                         int32_t, const bool lastDevice)
{
    if (!IsColourType(colourType) || !myDirect3D || width <= 0 || height <= 0)
        return false;
    const AdapterRecord* const current = CurrentAdapter();
    if (!fullscreen && (!current || current->myDesktop.myWidth < static_cast<uint32_t>(width) ||
                        current->myDesktop.myHeight < static_cast<uint32_t>(height) ||
                        current->myDesktop.myFormat != DisplayFormatOf(colourType)))
        return false;
    // Types from PIXEL_R5G6B5 up take 2 bytes a pixel, those below it 4. Three times the image
    // must stay under the estimate: with 4,194,304 bytes, 800x600 at 16 bits needs 2,880,000 and
    // passes, while 1024x768 needs 4,718,592 and is refused.
    const uint64_t bytesPerPixel = colourType >= PIXEL_R5G6B5 ? 2 : 4;
    if (myVideoMemory != 0 &&
        static_cast<uint64_t>(width) * bytesPerPixel * static_cast<uint64_t>(height) * 3 >= myVideoMemory)
        return false;
    const D3D8::Format display = DisplayFormatOf(colourType);
    const D3D8::Format backBuffer = BackBufferFormatOf(colourType);
    return SearchModes(fullscreen, width, height, colourType, lastDevice,
                       [&](const uint32_t adapter, const DeviceRecord& device) {
                           return (fullscreen || device.myCanRenderWindowed) &&
                                  D3D8::Succeeded(
                                      myDirect3D->CheckDeviceType(adapter, device.myType, display, backBuffer, false));
                       })
        .has_value();
}

// Going back to a window restores mySavedStyle, so Initialise has to read that style before its
// first call here.
void HwDevice::SetWindowStyle(const bool fullscreen)
{
    Win32::SetWindowLong(myWindow, Win32::GWL_STYLE, fullscreen ? FULLSCREEN_STYLE : mySavedStyle);
}

void HwDevice::PlaceWindow()
{
    Win32::SetWindowPos(myWindow, Win32::HWND_NOTOPMOST, myWindowRect.myLeft, myWindowRect.myTop,
                        myWindowRect.myRight - myWindowRect.myLeft, myWindowRect.myBottom - myWindowRect.myTop,
                        Win32::SWP_SHOWWINDOW);
}

// Reads myFullscreen and myDepthWanted, which must already hold the new mode's values. The
// platform demands a refresh rate of 0 for a window, and an interval of 0 as well, which callers
// pass in that case.
void HwDevice::FillParameters(const uint32_t width, const uint32_t height, const D3D8::Format format,
                              const D3D8::Format depthFormat, const uint32_t interval)
{
    myParameters = D3D8::PresentParameters{};
    myParameters.myBackBufferWidth = width;
    myParameters.myBackBufferHeight = height;
    myParameters.myBackBufferFormat = format;
    myParameters.myBackBufferCount = 1;
    myParameters.myMultiSampleType = 0;
    myParameters.mySwapEffect = D3D8::SWAPEFFECT_DISCARD;
    myParameters.myDeviceWindow = myWindow;
    myParameters.myWindowed = !myFullscreen;
    myParameters.myEnableAutoDepthStencil = myDepthWanted;
    myParameters.myAutoDepthStencilFormat = depthFormat;
    myParameters.myFlags = 0;
    myParameters.myFullScreenRefreshRate = 0;
    myParameters.myFullScreenPresentationInterval = interval;
}

// Opens at the first mode when full screen, otherwise at the window's client size in the desktop's
// format. Failures after Open go through ReleaseEverything, and myReady is set last, once the
// renderer, atlas and lines have been set up.
bool HwDevice::Initialise(const DeviceSettings& settings, const WindowHandle window)
{
    if (!Open(window))
        return false;
    const AdapterRecord& first = myAdapters[0];
    if (first.myDevices[0].myModes.empty()) {
        ReleaseEverything();
        return false;
    }
    myFullscreen = settings.myFullscreen;
    const ModeRecord& firstMode = first.myDevices[0].myModes[0];
    const int32_t width = myFullscreen ? static_cast<int32_t>(firstMode.myWidth) : myClientRect.myRight;
    const int32_t height = myFullscreen ? static_cast<int32_t>(firstMode.myHeight) : myClientRect.myBottom;
    const D3D8::Format format = myFullscreen ? firstMode.myFormat : first.myDesktop.myFormat;
    // Only these two formats can be started in; with another one the -1 ends the start-up before
    // FindMode is called.
    const int32_t colourType = format == D3D8::FMT_X8R8G8B8 ? PIXEL_X8R8G8B8
                               : format == D3D8::FMT_R5G6B5 ? PIXEL_R5G6B5
                                                            : -1;
    if (colourType < 0 || !FindMode(myFullscreen, width, height, colourType, false)) {
        ReleaseEverything();
        return false;
    }
    mySavedStyle = Win32::GetWindowLong(myWindow, Win32::GWL_STYLE);
    SetWindowStyle(myFullscreen);
    const ModeRecord& mode = *CurrentMode();
    myWidth = myFullscreen ? static_cast<int32_t>(mode.myWidth) : width;
    myHeight = myFullscreen ? static_cast<int32_t>(mode.myHeight) : height;
    FillParameters(static_cast<uint32_t>(myWidth), static_cast<uint32_t>(myHeight), format, mode.myDepthFormat, 0);
    // Creating the device can send messages to the window. Should one of them lead to ChangeMode,
    // it sees this flag and returns true without touching the half-made device.
    myChangingMode = true;
    const D3D8::Result created = myDirect3D->CreateDevice(mySelection.myAdapter, CurrentDevice()->myType, myWindow,
                                                          mode.myBehaviour, myParameters, myDevice);
    myChangingMode = false;
    if (D3D8::Failed(created) || !myDevice) {
        ReleaseEverything();
        return false;
    }
    if (!myFullscreen)
        PlaceWindow();
    ReadBackBuffer();
    myHasDepthBuffer = myParameters.myEnableAutoDepthStencil;
    myResources.SetDevice(myDevice.get(), CurrentDevice()->myCaps);
    myRenderer.SetSize(myWidth, myHeight);
    SelectMode(mySelection);
    myRenderer.Init(Context());
    myAtlas.Init(Context(), "Arial", 12, 1);
    myLines.CreateBuffer(*myDevice);
    myRenderingEnabled = myReady = true;
    return true;
}

bool HwDevice::Enumerate(const DeviceSettings&, const WindowHandle window) { return Open(window); }

// Checks and selects the new mode first, while the old one can still be put back, then releases
// video resources and resets the device. A refusal before the reset restores the old selection and
// readiness; a failed reset releases everything, and later calls are refused for want of a device.
bool HwDevice::ChangeMode(const bool fullscreen, const int32_t width, const int32_t height, const int32_t colourType,
                          const int32_t depthMode, const bool lastDevice)
{
    if (myChangingMode)
        return true;
    myChangingMode = true;
    const bool wasReady = myReady;
    myReady = false;
    const auto refuse = [&](const bool ready) {
        myChangingMode = false;
        myReady = ready;
        return false;
    };
    if (!myDevice)
        return refuse(false);
    // What a refused mode must leave as it was.
    const bool oldFullscreen = myFullscreen;
    const ModeChoice oldSelection = mySelection;
    // myFullscreen goes back before SelectMode, which rebuilds the texture formats from it.
    const auto restore = [&] {
        myFullscreen = oldFullscreen;
        SelectMode(oldSelection);
        return refuse(wasReady);
    };
    if (!CheckMode(fullscreen, width, height, colourType, depthMode, lastDevice) ||
        !FindMode(fullscreen, width, height, colourType, lastDevice))
        return restore();
    // Coming from full screen the window covers the display, so the rectangles remembered from its
    // time as a window are kept and PlaceWindow puts it back there.
    if (!oldFullscreen && !fullscreen)
        ReadWindowRects();
    const ModeRecord& mode = *CurrentMode();
    // In a window the back buffer follows the client area; the width and height passed in serve
    // just for the checks.
    const uint32_t newWidth = fullscreen ? mode.myWidth : static_cast<uint32_t>(myClientRect.myRight);
    const uint32_t newHeight = fullscreen ? mode.myHeight : static_cast<uint32_t>(myClientRect.myBottom);
    const uint32_t interval =
        fullscreen && CurrentDevice()->myCaps.myPresentationIntervals != 0 ? D3D8::PRESENT_INTERVAL_IMMEDIATE : 0;
    const D3D8::Format display = DisplayFormat();
    const D3D8::Format backBuffer = BackBufferFormatOf(colourType);
    D3D8::Format depthFormat = D3D8::FMT_UNKNOWN;
    // A depthMode of 1 means no depth buffer. Otherwise the depth format is searched anew, because
    // enumeration tested it against a back buffer of the display's own format, and this one may
    // have alpha.
    const bool depthWanted = depthMode != 1;
    D3D8::Format preferred = D3D8::FMT_D16;
    if (depthWanted &&
        !FindDepthFormat(mySelection.myAdapter, CurrentDevice()->myType, display, backBuffer, preferred, depthFormat))
        return restore();
    myLastDevice = lastDevice;
    SetWindowStyle(fullscreen);
    myDepthWanted = depthWanted;
    FillParameters(newWidth, newHeight, backBuffer, depthFormat, interval);
    // Reset fails while resources in the default pool are alive, so they must go first;
    // RestoreVideo follows once the device, size and capabilities are current again.
    ReleaseVideo();
    if (D3D8::Failed(myDevice->Reset(myParameters))) {
        ReleaseEverything();
        return refuse(false);
    }
    myWidth = static_cast<int32_t>(newWidth);
    myHeight = static_cast<int32_t>(newHeight);
    myHasDepthBuffer = myDepthWanted;
    if (!fullscreen)
        PlaceWindow();
    ReadBackBuffer();
    myResources.SetDevice(myDevice.get(), CurrentDevice()->myCaps);
    myRenderer.SetSize(myWidth, myHeight);
    RestoreVideo();
    myChangingMode = false;
    myReady = true;
    return true;
}

// Also runs when opening fails before a device exists, so these steps must cope with having
// nothing to release.
void HwDevice::ReleaseEverything()
{
    myReady = false;
    myAdapters.clear();
    myUsableAdapters = 0;
    myHasSelection = false;
    // Whatever holds the platform device or a buffer of it lets go before the device goes.
    myRenderer.ForgetDevice();
    myAtlas.ReleaseVideo();
    myAtlas.ReleaseTexture();
    myLines.ReleaseBuffer();
    myResources.SetDevice(nullptr, D3D8::Caps{});
    myDevice.reset();
    myDirect3D.reset();
}

// Falls back to adapter 0 before a mode is selected, and is null with an empty list. The pointer
// leads into myAdapters and dies when that is cleared or rebuilt.
const HwDevice::AdapterRecord* HwDevice::CurrentAdapter() const
{
    if (myAdapters.empty())
        return nullptr;
    return &myAdapters[myHasSelection ? mySelection.myAdapter : 0];
}

const HwDevice::DeviceRecord* HwDevice::CurrentDevice() const
{
    return myHasSelection ? &myAdapters[mySelection.myAdapter].myDevices[mySelection.myDevice] : nullptr;
}

const HwDevice::ModeRecord* HwDevice::CurrentMode() const
{
    const DeviceRecord* const device = CurrentDevice();
    return device ? &device->myModes[mySelection.myMode] : nullptr;
}

D3D8::Format HwDevice::DisplayFormat() const
{
    if (myFullscreen && CurrentMode())
        return CurrentMode()->myFormat;
    const AdapterRecord* const adapter = CurrentAdapter();
    return adapter ? adapter->myDesktop.myFormat : D3D8::FMT_UNKNOWN;
}

// Reports the display's format, not the back buffer's: after a change to PIXEL_A8R8G8B8 it answers
// PIXEL_X8R8G8B8.
int32_t HwDevice::GetColourFormat()
{
    switch (DisplayFormat()) {
    case D3D8::FMT_A8R8G8B8:
        return PIXEL_A8R8G8B8;
    case D3D8::FMT_X8R8G8B8:
        return PIXEL_X8R8G8B8;
    case D3D8::FMT_R5G6B5:
        return PIXEL_R5G6B5;
    case D3D8::FMT_X1R5G5B5:
        return PIXEL_X1R5G5B5;
    case D3D8::FMT_A1R5G5B5:
        return PIXEL_A1R5G5B5;
    case D3D8::FMT_A4R4G4B4:
        return PIXEL_A4R4G4B4;
    case D3D8::FMT_X4R4G4B4:
        return PIXEL_X4R4G4B4;
    default:
        return PIXEL_OTHER;
    }
}

ChannelMasks HwDevice::GetPixelFormat(ChannelMasks& out)
{
    out = ChannelMasksForFormat(GetColourFormat());
    return out;
}

// Goes by the desktop of adapter 0, whatever mode is selected, and gives 0 for an unopened device
// or an unlisted format.
int32_t HwDevice::GetBitsPerPixel()
{
    if (myAdapters.empty())
        return 0;
    const D3D8::Format desktop = myAdapters[0].myDesktop.myFormat;
    return Is32Bit(desktop) ? 32 : Is16Bit(desktop) ? 16 : 0;
}

bool HwDevice::IsTextureFormatSupported(const int32_t format)
{
    return myResources.GetTextureFormats().IsTextureFormatSupported(format);
}

int32_t HwDevice::GetMaxTextureWidth()
{
    const DeviceRecord* const device = CurrentDevice();
    return device ? static_cast<int32_t>(device->myCaps.myMaxTextureWidth) : 0;
}

int32_t HwDevice::GetMaxTextureHeight()
{
    const DeviceRecord* const device = CurrentDevice();
    return device ? static_cast<int32_t>(device->myCaps.myMaxTextureHeight) : 0;
}

} // namespace Vandrel
