// The OpenGL graphics object: SDL's displays as adapters, each of their sizes
// (Win32::ListDisplayModes) offered in a 32-bit and a 16-bit format (the back buffer is the
// layer's own, whatever the display), one hardware device type, and the formats its devices
// can make.
#include "Platform/D3D8/GlDirect3D.h"
#include <vector>
#include "Platform/D3D8/GlContext.h"
#include "Platform/D3D8/GlDevice.h"
#include "Platform/Win32/WinDisplayModes.h"

namespace Platform::D3D8 {

namespace {

namespace Win32 = Platform::Win32;

// Answers which displays, modes and formats the OpenGL layer offers, and makes its devices.
// GlCreator hands out a function that starts SDL's video through MakeGlDirect3D, and the object it
// returns takes an adapter number as an SDL display index. Nothing is cached: the display count
// and the size lists are read again on each call, and the public methods that take an adapter
// check it before using it. Modes are numbered by size first and by the order of this array
// second, so reordering the array renumbers them.
constexpr Format MODE_FORMATS[] = {FMT_X8R8G8B8, FMT_R5G6B5};

// Any depth other than 15 or 16 bits, 24 included, is reported as the 32-bit mode format.
Format FormatOf(uint32_t sdlFormat)
{
    if (SDL_BITSPERPIXEL(sdlFormat) == 16)
        return FMT_R5G6B5;
    if (SDL_BITSPERPIXEL(sdlFormat) == 15)
        return FMT_X1R5G5B5;
    return FMT_X8R8G8B8;
}

// Zero means the format cannot be a colour buffer here. P8 and the depth formats fall there, and
// the checks below treat 0 as a refusal.
uint32_t BitsOf(Format format)
{
    switch (format) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
        return 32;
    case FMT_R5G6B5:
    case FMT_X1R5G5B5:
    case FMT_A1R5G5B5:
    case FMT_A4R4G4B4:
    case FMT_X4R4G4B4:
        return 16;
    default:
        return 0;
    }
}

// P8 has no depth in BitsOf, so it is let in by name: a texture may hold palette indices, a
// surface may not.
bool IsTextureFormat(Format format)
{
    return BitsOf(format) != 0 || format == FMT_P8;
}

bool IsDepthStencilFormat(Format format)
{
    return format == FMT_D16 || format == FMT_D24S8;
}

class GlDirect3D : public IDirect3D {
public:
    // SDL answers a negative number on failure; without the clamp the cast would turn it into
    // billions of adapters.
    uint32_t GetAdapterCount() override { return static_cast<uint32_t>(std::max(SDL_GetNumVideoDisplays(), 0)); }

    Result GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier& out) override
    {
        if (!Exists(adapter))
            return ERR_INVALIDCALL;
        const char* const name = SDL_GetDisplayName(static_cast<int>(adapter));
        out = AdapterIdentifier{};
        out.myDriver = "OpenGL";
        // SDL may have no name for a display and then returns null, which must not reach the
        // description.
        out.myDescription = name ? name : "Display";
        return OK;
    }

    uint32_t GetAdapterModeCount(uint32_t adapter) override
    {
        // Three sizes in two formats give 6 modes, numbered 0 to 5 for EnumAdapterModes.
        return Exists(adapter) ? SizeCount(adapter) * static_cast<uint32_t>(std::size(MODE_FORMATS)) : 0;
    }

    Result EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& out) override
    {
        constexpr uint32_t FORMATS = static_cast<uint32_t>(std::size(MODE_FORMATS));
        if (!Exists(adapter))
            return ERR_INVALIDCALL;
        const std::vector<Win32::DisplaySettings> sizes = Win32::ListDisplayModes(static_cast<int32_t>(adapter));
        // The list is read afresh and may be shorter than when the caller counted it, so the index
        // is checked against this copy.
        if (mode >= sizes.size() * FORMATS)
            return ERR_INVALIDCALL;
        // Both formats of a size are neighbours: with two formats, mode 3 is size 3 / 2 = 1 in
        // format 3 % 2 = 1, R5G6B5.
        const Win32::DisplaySettings& size = sizes[mode / FORMATS];
        out = DisplayMode{static_cast<uint32_t>(size.myWidth), static_cast<uint32_t>(size.myHeight),
                          static_cast<uint32_t>(size.myRefreshRate), MODE_FORMATS[mode % FORMATS]};
        return OK;
    }

    Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) override
    {
        SDL_DisplayMode sdl{};
        // Exists runs first, so an adapter number too large for an int never reaches the SDL call.
        if (!Exists(adapter) || SDL_GetDesktopDisplayMode(static_cast<int>(adapter), &sdl) != 0)
            return ERR_INVALIDCALL;
        out = DisplayMode{static_cast<uint32_t>(sdl.w), static_cast<uint32_t>(sdl.h),
                          static_cast<uint32_t>(std::max(sdl.refresh_rate, 0)), FormatOf(sdl.format)};
        return OK;
    }

    // A display format of a mode with a back buffer of the same depth.
    Result CheckDeviceType(uint32_t adapter, uint32_t type, Format display, Format backBuffer, bool) override
    {
        const bool displayKnown = display == FMT_X8R8G8B8 || display == FMT_R5G6B5;
        // A known display format has 32 or 16 bits, so a back buffer that BitsOf rates 0 can never
        // match. X8R8G8B8 with A8R8G8B8 passes at 32 and 32; R5G6B5 with A8R8G8B8 fails at 16 and
        // 32.
        return IsHal(adapter, type) && displayKnown && BitsOf(backBuffer) == BitsOf(display) ? OK : ERR_NOTAVAILABLE;
    }

    // Textures in the uncompressed formats and palette indices; D16 and D24S8 depth buffers;
    // no texture can be a render target.
    Result CheckDeviceFormat(uint32_t adapter, uint32_t type, Format, uint32_t usage, uint32_t resourceType,
                             Format format) override
    {
        if (!IsHal(adapter, type))
            return ERR_NOTAVAILABLE;
        // Depth usage is decided first, so a request that carries both usage bits is judged as a
        // depth buffer only.
        if (usage & USAGE_DEPTHSTENCIL)
            return resourceType == RTYPE_SURFACE && IsDepthStencilFormat(format) ? OK : ERR_NOTAVAILABLE;
        if (usage & USAGE_RENDERTARGET)
            return resourceType == RTYPE_SURFACE && BitsOf(format) != 0 ? OK : ERR_NOTAVAILABLE;
        if (resourceType == RTYPE_TEXTURE)
            return IsTextureFormat(format) ? OK : ERR_NOTAVAILABLE;
        // Other resources without a usage bit take colour formats only; P8, D16 and D24S8 are
        // refused here.
        return BitsOf(format) != 0 ? OK : ERR_NOTAVAILABLE;
    }

    Result CheckDepthStencilMatch(uint32_t adapter, uint32_t type, Format, Format target, Format depth) override
    {
        // The depths need not agree: a 16-bit target with D24S8 passes.
        return IsHal(adapter, type) && BitsOf(target) != 0 && IsDepthStencilFormat(depth) ? OK : ERR_NOTAVAILABLE;
    }

    Result GetDeviceCaps(uint32_t adapter, uint32_t type, Caps& out) override
    {
        if (!IsHal(adapter, type))
            return ERR_NOTAVAILABLE;
        // Starting from a fresh value leaves each capability not set below at its default,
        // whatever the caller passed in.
        out = Caps{};
        out.myDeviceType = DEVTYPE_HAL;
        out.myAdapterOrdinal = adapter;
        out.myCaps2 = CAPS2_CANRENDERWINDOWED;
        out.myPresentationIntervals = PRESENT_INTERVAL_IMMEDIATE | 1;
        out.myDevCaps = DEVCAPS_HWTRANSFORMANDLIGHT;
        out.myRasterCaps = PRASTERCAPS_FOGRANGE;
        out.myAlphaCmpCaps = 0xFF; // every comparison
        out.myMaxTextureWidth = GlDevice::MAX_TEXTURE_SIZE;
        out.myMaxTextureHeight = GlDevice::MAX_TEXTURE_SIZE;
        out.myMaxTextureBlendStages = GlProgramKey::STAGES;
        out.myVertexShaderVersion = 0;
        return OK;
    }

    Result CreateDevice(uint32_t adapter, uint32_t type, WindowHandle focusWindow, uint32_t,
                        const PresentParameters& parameters, std::unique_ptr<IDirect3DDevice>& out) override
    {
        if (!IsHal(adapter, type))
            return ERR_NOTAVAILABLE;
        // The device window wins over the focus window. When both are null, null goes on to
        // Create, which then draws on a hidden window of its own.
        WindowHandle const window = parameters.myDeviceWindow ? parameters.myDeviceWindow : focusWindow;
        std::unique_ptr<GlDevice> device = GlDevice::Create(window, parameters);
        // On failure the caller's pointer is left as it was; it takes ownership only of a finished
        // device.
        if (!device)
            return ERR_NOTAVAILABLE;
        out = std::move(device);
        return OK;
    }

private:
    // Valid numbers run from 0 to the count less one, so with no display or a failed count every
    // adapter is refused.
    bool Exists(uint32_t adapter) const { return adapter < static_cast<uint32_t>(std::max(SDL_GetNumVideoDisplays(), 0)); }
    bool IsHal(uint32_t adapter, uint32_t type) const { return Exists(adapter) && type == DEVTYPE_HAL; }
    // The display's sizes (Win32::ListDisplayModes), each offered in every mode format.
    static uint32_t SizeCount(uint32_t adapter)
    {
        return static_cast<uint32_t>(Win32::ListDisplayModes(static_cast<int32_t>(adapter)).size());
    }
};

} // namespace

std::unique_ptr<IDirect3D> MakeGlDirect3D()
{
    // Video has to be started before the displays are counted, because SDL cannot list them until
    // then.
    if (!StartGlVideo() || SDL_GetNumVideoDisplays() < 1)
        return nullptr;
    return std::make_unique<GlDirect3D>();
}

Creator GlCreator()
{
    // The version is compared first, so a wrong one returns null without starting video.
    return [](uint32_t sdkVersion) -> std::unique_ptr<IDirect3D> {
        return sdkVersion == SDK_VERSION ? MakeGlDirect3D() : nullptr;
    };
}

} // namespace Platform::D3D8
