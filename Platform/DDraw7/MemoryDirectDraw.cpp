// The real surface manager: display modes from the video driver, the window as the screen,
// and memory surfaces of every kind the software display device asks for.
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include <SDL.h>
#include <algorithm>
#include <bit>
#include <utility>
#include "Platform/DDraw7/MemoryDirect3D.h"
#include "Platform/DDraw7/MemorySurface.h"
#include "Platform/DDraw7/SdlPresenter.h"
#include "Platform/Win32/WinDisplayModes.h"

namespace Platform::DDraw7 {

namespace {

// Runs the surface manager on SDL: it lists and sets display modes, creates memory surfaces and
// ties primary surfaces to the window. One Screen record carries the window, the exclusive flag,
// the mode and the presenter from call to call, so order matters. SetCooperativeLevel supplies
// window and flag, SetDisplayMode works only in exclusive mode, and a flipping primary needs the
// mode it set. CreateSurface passes primaries to CreatePrimary and other surfaces to CreateLevels;
// both build their chains with AddAttachedSurface.
SDL_Window* Sdl(const WindowHandle window) { return static_cast<SDL_Window*>(window); }

PixelFormat Rgb(const uint32_t bits, const uint32_t red, const uint32_t green, const uint32_t blue)
{
    PixelFormat format;
    format.myFlags = PF_RGB;
    format.myBitCount = bits;
    format.myRedMask = red;
    format.myGreenMask = green;
    format.myBlueMask = blue;
    return format;
}

// The screen formats the layer offers in full screen.
PixelFormat ScreenFormat(const uint32_t bits)
{
    return bits == 16 ? Rgb(16, 0xF800, 0x07E0, 0x001F) : Rgb(32, 0xFF0000, 0xFF00, 0xFF);
}

SurfaceDesc ModeDesc(const uint32_t width, const uint32_t height, const PixelFormat& format)
{
    SurfaceDesc desc;
    desc.myFlags = SD_WIDTH | SD_HEIGHT | SD_PIXELFORMAT;
    desc.myWidth = width;
    desc.myHeight = height;
    desc.myPixelFormat = format;
    return desc;
}

// Masks inside the bit count, a bit count of whole bytes up to 32.
bool IsUsableFormat(const PixelFormat& format, const uint32_t caps)
{
    if (format.myBitCount == 0 || format.myBitCount > 32 || format.myBitCount % 8 != 0)
        return false;
    // Depth surfaces are settled here, before the colour checks, and only at 16 bits, the one
    // depth format the rasteriser object enumerates.
    if (caps & SCAPS_ZBUFFER)
        return (format.myFlags & PF_ZBUFFER) && format.myBitCount == 16;
    if (format.myFlags & (PF_FOURCC | PF_ZBUFFER | PF_LUMINANCE | PF_BUMPLUMINANCE | PF_BUMPDUDV))
        return false;
    if (format.myFlags & PF_PALETTEINDEXED8)
        return format.myBitCount == 8;
    if (!(format.myFlags & PF_RGB))
        return false;
    // Worked out in 64 bits because shifting a 32-bit 1 by 32 is undefined. At 16 bits the limit
    // is 0xFFFF, so a red mask of 0xFF0000 is refused.
    const uint64_t limit = (uint64_t{1} << format.myBitCount) - 1;
    // An alpha mask counts only when its flag is set; otherwise whatever it holds is ignored.
    const uint32_t alpha = (format.myFlags & PF_ALPHAPIXELS) ? format.myAlphaMask : 0;
    return format.myRedMask && format.myGreenMask && format.myBlueMask &&
           (uint64_t{format.myRedMask} | format.myGreenMask | format.myBlueMask | alpha) <= limit;
}

uint32_t FullChainLength(const uint32_t width, const uint32_t height)
{
    // The longer side decides: 256 x 64 gives bit_width(256) = 9 levels, from 256 down to 1.
    return static_cast<uint32_t>(std::bit_width(std::max(width, height)));
}

// What the surface manager and its surfaces share: the window, the exclusive mode and its
// display mode, and the presenter that shows primary surfaces.
struct Screen {
    WindowHandle myWindow = nullptr;
    bool myExclusive = false;
    // myMode means something only while this is true.
    bool myModeSet = false;
    SurfaceDesc myMode;
    // Made on first use for the current window and dropped when the window changes.
    std::shared_ptr<SdlPresenter> myPresenter;
};

class MemoryDirectDraw : public IDirectDraw {
public:
    MemoryDirectDraw() : myVideoStarted(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~MemoryDirectDraw() override
    {
        // Members are destroyed only after this body, so without the reset the manager would still
        // hold its presenter while SDL's video subsystem shuts down.
        myScreen.myPresenter.reset();
        if (myVideoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Started() const { return myVideoStarted; }

    // The layer has no video memory of its own.
    Result GetAvailableVidMem(uint32_t, uint32_t& total, uint32_t& free) override
    {
        total = free = 0;
        return OK;
    }
    Result GetCaps(Caps& driver, Caps& emulation) override
    {
        driver = Caps();
        emulation = Caps();
        return OK;
    }
    // The display mode set in exclusive mode, else the desktop's.
    Result GetDisplayMode(SurfaceDesc& out) override
    {
        if (myScreen.myModeSet) {
            out = myScreen.myMode;
            return OK;
        }
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(DisplayIndex(), &desktop) != 0)
            return FAIL;
        int bits = 0;
        uint32_t red = 0;
        uint32_t green = 0;
        uint32_t blue = 0;
        uint32_t alpha = 0;
        SDL_PixelFormatEnumToMasks(desktop.format, &bits, &red, &green, &blue, &alpha);
        // The depth is counted in whole bytes, not taken from the bits SDL reports: a 15-bit
        // desktop format becomes 16, as IsUsableFormat takes only multiples of 8.
        out = ModeDesc(static_cast<uint32_t>(desktop.w), static_cast<uint32_t>(desktop.h),
                       Rgb(SDL_BYTESPERPIXEL(desktop.format) * 8u, red, green, blue));
        return OK;
    }
    // Every size the window layer lists for the display, smallest first, each at 16 and then 32 bits.
    Result EnumDisplayModes(uint32_t, const std::function<bool(const SurfaceDesc&)>& callback) override
    {
        std::vector<std::pair<uint32_t, uint32_t>> sizes;
        for (const Win32::DisplaySettings& mode : Win32::ListDisplayModes(DisplayIndex()))
            sizes.emplace_back(static_cast<uint32_t>(mode.myWidth), static_cast<uint32_t>(mode.myHeight));
        // Pairs sort by width, then height, which also puts equal sizes side by side as
        // std::unique needs. A size listed twice is then reported once per depth.
        std::sort(sizes.begin(), sizes.end());
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
        for (const auto& [width, height] : sizes)
            for (const uint32_t bits : {16u, 32u})
                if (!callback(ModeDesc(width, height, ScreenFormat(bits))))
                    return OK;
        return OK;
    }
    Result SetCooperativeLevel(const WindowHandle window, const uint32_t flags) override
    {
        const bool exclusive = (flags & SCL_FULLSCREEN) && (flags & SCL_EXCLUSIVE);
        // A null window is accepted for a plain return to normal mode; the window recorded earlier
        // then stays in use.
        if (!window && (exclusive || (flags & SCL_SETFOCUSWINDOW)))
            return ERR_INVALIDPARAMS;
        if (window && window != myScreen.myWindow) {
            myScreen.myWindow = window;
            myScreen.myPresenter.reset();
        }
        // A focus-window call ends once the window is recorded, leaving the exclusive state as it
        // was.
        if (flags & SCL_SETFOCUSWINDOW)
            return OK;
        // Clearing myModeSet on the way out makes GetDisplayMode report the desktop again and bars
        // flipping primaries until a new mode is set.
        if (!exclusive && myScreen.myExclusive) {
            if (myScreen.myWindow)
                SDL_SetWindowFullscreen(Sdl(myScreen.myWindow), 0);
            myScreen.myModeSet = false;
        }
        myScreen.myExclusive = exclusive;
        return OK;
    }
    // Exclusive mode only, and only a listed mode.
    Result SetDisplayMode(const uint32_t width, const uint32_t height, const uint32_t bitsPerPixel, uint32_t,
                          uint32_t) override
    {
        if (!myScreen.myExclusive || !myScreen.myWindow)
            return FAIL;
        bool listed = false;
        EnumDisplayModes(0, [&](const SurfaceDesc& mode) {
            // This assigns rather than accumulates, so the enumeration has to stop at the first
            // match; the next mode would set it back to false.
            listed = mode.myWidth == width && mode.myHeight == height && mode.myPixelFormat.myBitCount == bitsPerPixel;
            return !listed;
        });
        if (!listed)
            return ERR_INVALIDPARAMS;
        SDL_Window* const window = Sdl(myScreen.myWindow);
        // Only the size reaches SDL; format and refresh rate stay 0. The requested depth shapes
        // just the format kept in myMode.
        SDL_DisplayMode mode{};
        mode.w = static_cast<int>(width);
        mode.h = static_cast<int>(height);
        SDL_SetWindowDisplayMode(window, &mode);
        SDL_SetWindowSize(window, mode.w, mode.h);
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
            return FAIL;
        // Recorded only after the switch succeeded, so a failure leaves the earlier mode record in
        // place.
        myScreen.myMode = ModeDesc(width, height, ScreenFormat(bitsPerPixel));
        myScreen.myModeSet = true;
        return OK;
    }
    Result CreateSurface(const SurfaceDesc& desc, std::shared_ptr<ISurface>& out) override
    {
        // Primaries branch off before the size checks because their size comes from the display,
        // not from the description.
        if (desc.myCaps & SCAPS_PRIMARYSURFACE)
            return CreatePrimary(desc, out);
        if ((desc.myFlags & (SD_WIDTH | SD_HEIGHT)) != (SD_WIDTH | SD_HEIGHT) || desc.myWidth == 0 ||
            desc.myHeight == 0 || desc.myWidth > MemorySurface::MAX_SIZE || desc.myHeight > MemorySurface::MAX_SIZE)
            return ERR_INVALIDPARAMS;
        SurfaceDesc made = desc;
        // A depth surface must bring its own format: the display format filled in here is an RGB
        // one, which the check below refuses for SCAPS_ZBUFFER.
        if (!(desc.myFlags & SD_PIXELFORMAT))
            made.myPixelFormat = DisplayFormat();
        if (!IsUsableFormat(made.myPixelFormat, desc.myCaps))
            return ERR_INVALIDPARAMS;
        if (!(made.myCaps & SCAPS_VIDEOMEMORY))
            made.myCaps |= SCAPS_SYSTEMMEMORY;
        uint32_t levels = 1;
        if ((desc.myCaps & SCAPS_TEXTURE) && (desc.myCaps & SCAPS_MIPMAP)) {
            const uint32_t full = FullChainLength(desc.myWidth, desc.myHeight);
            // A missing or zero count means the full chain. For 256 x 64 that is 9 levels; asking
            // for 4 gives 4, and asking for 10 fails.
            levels = (desc.myFlags & SD_MIPMAPCOUNT) && desc.myMipMapCount ? desc.myMipMapCount : full;
            if (levels > full)
                return ERR_INVALIDPARAMS;
        }
        out = CreateLevels(made, levels);
        return OK;
    }
    Result CreateClipper(uint32_t, std::shared_ptr<IClipper>& out) override
    {
        out = std::make_shared<WindowClipper>();
        return OK;
    }
    Result CreatePalette(const uint32_t flags, const PaletteEntry* const entries,
                         std::shared_ptr<IPalette>& out) override
    {
        if (!(flags & PCAPS_8BIT))
            return ERR_UNSUPPORTED;
        out = std::make_shared<MemoryPalette>(flags, entries);
        return OK;
    }
    Result GetDirect3D(std::unique_ptr<IDirect3D>& out) override
    {
        out = MakeMemoryDirect3D();
        return OK;
    }

private:
    int DisplayIndex() const
    {
        // Without a window, or when SDL cannot tell the display, the first display is used.
        const int index = myScreen.myWindow ? SDL_GetWindowDisplayIndex(Sdl(myScreen.myWindow)) : 0;
        return index < 0 ? 0 : index;
    }

    PixelFormat DisplayFormat()
    {
        SurfaceDesc mode;
        if (GetDisplayMode(mode) != OK)
            return ScreenFormat(32);
        return mode.myPixelFormat;
    }

    std::shared_ptr<SdlPresenter> Presenter()
    {
        if (!myScreen.myPresenter)
            myScreen.myPresenter = std::make_shared<SdlPresenter>(myScreen.myWindow);
        return myScreen.myPresenter;
    }

    // A flipping chain in exclusive mode (pixels of the display mode, its back buffers
    // attached one behind the other), or a windowed primary without pixels of the desktop's size.
    Result CreatePrimary(const SurfaceDesc& desc, std::shared_ptr<ISurface>& out)
    {
        if (!myScreen.myWindow)
            return FAIL;
        const bool flipping = (desc.myCaps & SCAPS_FLIP) != 0;
        // The two must agree: a flipping chain is refused in windowed mode, and a plain primary in
        // exclusive mode.
        if (flipping != myScreen.myExclusive)
            return FAIL;
        if (!flipping) {
            SurfaceDesc desktop;
            if (GetDisplayMode(desktop) != OK)
                return FAIL;
            SurfaceDesc made = ModeDesc(desktop.myWidth, desktop.myHeight, desktop.myPixelFormat);
            made.myCaps = desc.myCaps;
            auto primary = std::make_shared<MemorySurface>(made, false);
            primary->SetPresenter(Presenter());
            out = std::move(primary);
            return OK;
        }
        const uint32_t backBuffers = (desc.myFlags & SD_BACKBUFFERCOUNT) ? desc.myBackBufferCount : 0;
        if (!myScreen.myModeSet || backBuffers == 0 || backBuffers > MemorySurface::MAX_BACK_BUFFERS)
            return ERR_INVALIDPARAMS;
        SurfaceDesc made = myScreen.myMode;
        made.myCaps = desc.myCaps | SCAPS_SYSTEMMEMORY;
        made.myFlags |= SD_BACKBUFFERCOUNT;
        made.myBackBufferCount = backBuffers;
        auto primary = std::make_shared<MemorySurface>(made, true);
        primary->SetPresenter(Presenter());
        std::shared_ptr<MemorySurface> front = primary;
        for (uint32_t i = 0; i < backBuffers; ++i) {
            SurfaceDesc back = made;
            back.myCaps = (made.myCaps & ~SCAPS_PRIMARYSURFACE) | SCAPS_BACKBUFFER;
            back.myBackBufferCount = 0;
            auto surface = std::make_shared<MemorySurface>(back, true);
            // Since front moves on each turn, two back buffers make a line: the primary holds the
            // first and the first holds the second.
            front->AddAttachedSurface(surface);
            front = std::move(surface);
        }
        out = std::move(primary);
        return OK;
    }

    // A surface with levels - 1 smaller levels attached one behind the other.
    static std::shared_ptr<ISurface> CreateLevels(SurfaceDesc desc, const uint32_t levels)
    {
        if (levels > 1) {
            desc.myFlags |= SD_MIPMAPCOUNT;
            desc.myMipMapCount = levels;
        }
        auto top = std::make_shared<MemorySurface>(desc, true);
        std::shared_ptr<MemorySurface> level = top;
        for (uint32_t i = 1; i < levels; ++i) {
            // Each side halves, rounding down, but never below 1: 8 x 2 goes to 4 x 1, 2 x 1 and 1
            // x 1.
            desc.myWidth = std::max(1u, desc.myWidth / 2);
            desc.myHeight = std::max(1u, desc.myHeight / 2);
            // Each level counts itself and those below it, so a chain of 4 reads 4, 3, 2, 1 from
            // the top.
            desc.myMipMapCount = levels - i;
            desc.myCaps &= ~SCAPS_COMPLEX;
            auto next = std::make_shared<MemorySurface>(desc, true);
            level->AddAttachedSurface(next);
            level = std::move(next);
        }
        return top;
    }

    bool myVideoStarted;
    Screen myScreen;
};

} // namespace

std::unique_ptr<IDirectDraw> MakeMemoryDirectDraw()
{
    auto directDraw = std::make_unique<MemoryDirectDraw>();
    // A manager that failed to start is destroyed here, and its destructor then skips
    // SDL_QuitSubSystem, keeping SDL's start and quit calls paired.
    if (!directDraw->Started())
        return nullptr;
    return directDraw;
}

Creator SoftwareCreator()
{
    // Every call of the creator makes a separate manager with its own Screen.
    return [] { return MakeMemoryDirectDraw(); };
}

} // namespace Platform::DDraw7
