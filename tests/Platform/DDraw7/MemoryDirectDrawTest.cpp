// The real surface manager on the offscreen video driver: modes, the screen, surfaces of
// every kind and presentation into the window.
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include <gtest/gtest.h>
#include <cstring>
#include <tuple>
#include <vector>
#include "Platform/DDraw7/MemorySurface.h"
#include "Platform/Win32/WinWindow.h"

namespace {

using namespace Platform::DDraw7;

class MemoryDirectDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The window was created by its member initialiser, before this runs. It is checked here
        // because the ASSERT macros cannot be used in a constructor.
        ASSERT_NE(myWindow, nullptr);
        myDirectDraw = MakeMemoryDirectDraw();
        ASSERT_NE(myDirectDraw, nullptr);
    }

    // Fills a 32-bit surface with one colour through a lock.
    static void Paint(ISurface& surface, const uint32_t colour)
    {
        // A failed assertion leaves only this helper and not the test that called it.
        SurfaceDesc locked;
        ASSERT_EQ(surface.Lock(nullptr, locked, LOCK_WAIT), OK);
        // Rows lie myPitch bytes apart, which may be more than the width times 4. The surface must
        // have 32 bits per pixel, as four bytes are written for each.
        for (uint32_t y = 0; y < locked.myHeight; ++y)
            for (uint32_t x = 0; x < locked.myWidth; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.mySurface) + y * locked.myPitch + x * 4, &colour, 4);
        surface.Unlock(nullptr);
    }

    // A failure is recorded here, but the test goes on with a null pointer, so callers that use
    // the surface assert on it first.
    std::shared_ptr<ISurface> Create(const SurfaceDesc& desc)
    {
        std::shared_ptr<ISurface> surface;
        EXPECT_EQ(myDirectDraw->CreateSurface(desc, surface), OK);
        return surface;
    }

    ~MemoryDirectDrawTest() override
    {
        // Members are destroyed only after this body has run. Without the explicit reset the
        // surface manager would outlive the window it presents into.
        myDirectDraw.reset();
        Platform::Win32::DestroyWindow(myWindow);
    }

    // A borderless window of a 64 x 48 client area.
    WindowHandle myWindow = Platform::Win32::CreateWindow("test", Platform::Win32::WS_POPUP, 0, 0, 64, 48);
    std::unique_ptr<IDirectDraw> myDirectDraw;
};

TEST_F(MemoryDirectDrawTest, TheWindowLayersModesAreListedAtBothDepths)
{
    SurfaceDesc desktop;
    ASSERT_EQ(myDirectDraw->GetDisplayMode(desktop), OK);
    EXPECT_EQ(desktop.myPixelFormat.myBitCount, 32u);
    EXPECT_EQ(desktop.myPixelFormat.myRedMask, 0xFF0000u);
    // The offscreen driver's desktop and the sizes the window layer adds to it.
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> modes;
    // Returning true asks for the next mode.
    myDirectDraw->EnumDisplayModes(0, [&](const SurfaceDesc& mode) {
        modes.emplace_back(mode.myWidth, mode.myHeight, mode.myPixelFormat.myBitCount);
        return true;
    });
    // The whole list is compared, so the order counts as well: by size, with 16 bits before 32,
    // and no mode twice.
    EXPECT_EQ(modes, (std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>{{640, 480, 16},
                                                                             {640, 480, 32},
                                                                             {800, 600, 16},
                                                                             {800, 600, 32},
                                                                             {desktop.myWidth, desktop.myHeight, 16},
                                                                             {desktop.myWidth, desktop.myHeight, 32}}));
    // Starts at 1 so that the 0 expected below proves the call wrote it.
    uint32_t total = 1;
    uint32_t free = 1;
    EXPECT_EQ(myDirectDraw->GetAvailableVidMem(SCAPS_VIDEOMEMORY, total, free), OK);
    EXPECT_EQ(total, 0u);
}

TEST_F(MemoryDirectDrawTest, AWindowedPrimaryShowsWhatIsBlittedOntoIt)
{
    SurfaceDesc primaryDesc;
    // Only the capabilities are marked as valid. A primary surface is given no size, since it
    // stands for the screen.
    primaryDesc.myFlags = SD_CAPS;
    primaryDesc.myCaps = SCAPS_PRIMARYSURFACE;
    std::shared_ptr<ISurface> primary;
    EXPECT_EQ(myDirectDraw->CreateSurface(primaryDesc, primary), FAIL); // no cooperative level yet
    // The level has to be set before a primary can be made. The same description that has just
    // failed works after this call.
    ASSERT_EQ(myDirectDraw->SetCooperativeLevel(myWindow, SCL_NORMAL | SCL_FPUPRESERVE), OK);
    primary = Create(primaryDesc);
    ASSERT_NE(primary, nullptr);
    std::shared_ptr<IClipper> clipper;
    ASSERT_EQ(myDirectDraw->CreateClipper(0, clipper), OK);
    // The clipper ties the primary to the window, which is where the blitted pixels are read back
    // from.
    clipper->SetHWnd(0, myWindow);
    ASSERT_EQ(primary->SetClipper(clipper), OK);

    SurfaceDesc backDesc;
    // No pixel format is given, so the surface gets the default one. Paint needs that to be 32
    // bits, like the desktop.
    backDesc.myFlags = SD_CAPS | SD_WIDTH | SD_HEIGHT;
    backDesc.myCaps = SCAPS_OFFSCREENPLAIN | SCAPS_SYSTEMMEMORY | SCAPS_3DDEVICE;
    backDesc.myWidth = 64;
    backDesc.myHeight = 48;
    const auto back = Create(backDesc);
    ASSERT_NE(back, nullptr);
    Paint(*back, 0x00336699);
    Platform::Win32::Rect client;
    ASSERT_TRUE(Platform::Win32::GetClientRect(myWindow, client));
    // The client rectangle is relative to the window, but a blit onto the primary takes screen
    // coordinates. Both corners are converted, so the size stays 64 x 48 wherever the window
    // stands.
    Platform::Win32::ClientToScreen(myWindow, client.myLeft, client.myTop);
    Platform::Win32::ClientToScreen(myWindow, client.myRight, client.myBottom);
    const Rect screen{client.myLeft, client.myTop, client.myRight, client.myBottom};
    // A null source rectangle takes the whole back surface, which has the same size as the client
    // area, so nothing is stretched.
    ASSERT_EQ(primary->Blt(&screen, back.get(), nullptr, BLT_WAIT, nullptr), OK);

    std::vector<uint32_t> shown;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(ReadPresentedPixels(myWindow, shown, width, height));
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 48);
    EXPECT_EQ(shown[0] & 0xFFFFFF, 0x336699u);
    // The last pixel of the last row, index 47 x 64 + 63 = 3071. Together with the first it shows
    // that the whole area was covered.
    EXPECT_EQ(shown[47 * 64 + 63] & 0xFFFFFF, 0x336699u);
    SurfaceDesc unused;
    // In a window the primary can be blitted to but not locked.
    EXPECT_EQ(primary->Lock(nullptr, unused, LOCK_WAIT), ERR_UNSUPPORTED);
}

TEST_F(MemoryDirectDrawTest, AFullScreenChainFlipsItsBackBufferToTheFront)
{
    SurfaceDesc desktop;
    ASSERT_EQ(myDirectDraw->GetDisplayMode(desktop), OK);
    EXPECT_EQ(myDirectDraw->SetDisplayMode(desktop.myWidth, desktop.myHeight, 16, 0, 0), FAIL); // not exclusive
    // The focus window is given in a call of its own, before the one that asks for exclusive full
    // screen.
    ASSERT_EQ(myDirectDraw->SetCooperativeLevel(myWindow, SCL_SETFOCUSWINDOW), OK);
    ASSERT_EQ(myDirectDraw->SetCooperativeLevel(myWindow, SCL_FULLSCREEN | SCL_ALLOWREBOOT | SCL_EXCLUSIVE |
                                                                        SCL_SETDEVICEWINDOW | SCL_FPUPRESERVE),
              OK);
    // With exclusive access the call gets as far as checking the depth. 24 bits is not among the
    // listed modes, and the error differs from the plain failure above.
    EXPECT_EQ(myDirectDraw->SetDisplayMode(desktop.myWidth, desktop.myHeight, 24, 0, 0), ERR_INVALIDPARAMS);
    ASSERT_EQ(myDirectDraw->SetDisplayMode(desktop.myWidth, desktop.myHeight, 32, 0, 0), OK);
    SurfaceDesc desc;
    // No size is given here either. The chain takes that of the display mode, as the width of the
    // back buffer shows below.
    desc.myFlags = SD_CAPS | SD_BACKBUFFERCOUNT;
    desc.myCaps = SCAPS_PRIMARYSURFACE | SCAPS_FLIP | SCAPS_COMPLEX | SCAPS_3DDEVICE;
    desc.myBackBufferCount = 1;
    const auto primary = Create(desc);
    ASSERT_NE(primary, nullptr);
    std::shared_ptr<ISurface> back;
    ASSERT_EQ(primary->GetAttachedSurface(SCAPS_BACKBUFFER, back), OK);
    SurfaceDesc backDesc;
    back->GetSurfaceDesc(backDesc);
    EXPECT_EQ(backDesc.myWidth, desktop.myWidth);
    // Two different colours, blue in front and red behind, so that both directions of the exchange
    // can be seen.
    Paint(*primary, 0x000000FF);
    Paint(*back, 0x00FF0000);
    ASSERT_EQ(primary->Flip(nullptr, FLIP_WAIT), OK);

    SurfaceDesc locked;
    // The surface object stays the back buffer across the flip while the contents change places,
    // so the pointer taken before is still the right one to read.
    ASSERT_EQ(back->Lock(nullptr, locked, LOCK_WAIT), OK);
    uint32_t pixel = 0;
    std::memcpy(&pixel, locked.mySurface, 4);
    back->Unlock(nullptr);
    EXPECT_EQ(pixel, 0x000000FFu); // the old front
    std::vector<uint32_t> shown;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(ReadPresentedPixels(myWindow, shown, width, height));
    EXPECT_EQ(shown[0] & 0xFFFFFF, 0xFF0000u);
    // Exclusive mode is given up before the fixture destroys the window.
    ASSERT_EQ(myDirectDraw->SetCooperativeLevel(myWindow, SCL_NORMAL), OK);
}

TEST_F(MemoryDirectDrawTest, SurfacesAreMadeOnlyOfUsableDescriptions)
{
    // Tries one description and returns only the result; a surface that was made is dropped at
    // once. A null format or a mip count of 0 leaves the matching flag out, so the field counts as
    // not given.
    const auto make = [this](const uint32_t caps, const uint32_t width, const uint32_t height,
                             const PixelFormat* format, const uint32_t mipLevels = 0) {
        SurfaceDesc desc;
        desc.myFlags = SD_CAPS | SD_WIDTH | SD_HEIGHT | (format ? SD_PIXELFORMAT : 0) | (mipLevels ? SD_MIPMAPCOUNT : 0);
        desc.myCaps = caps;
        desc.myWidth = width;
        desc.myHeight = height;
        if (format)
            desc.myPixelFormat = *format;
        desc.myMipMapCount = mipLevels;
        std::shared_ptr<ISurface> surface;
        return myDirectDraw->CreateSurface(desc, surface);
    };
    PixelFormat depth;
    depth.myFlags = PF_ZBUFFER;
    depth.myBitCount = 16;
    PixelFormat fourCC;
    fourCC.myFlags = PF_FOURCC;
    fourCC.myBitCount = 16;
    PixelFormat tooWide;
    tooWide.myFlags = PF_RGB;
    tooWide.myBitCount = 16;
    // Eight bits for each colour need 24 bits, which do not fit the 16 declared above.
    tooWide.myRedMask = 0xFF0000;
    tooWide.myGreenMask = 0xFF00;
    tooWide.myBlueMask = 0xFF;
    // The depth format is accepted for a depth buffer and refused for a plain surface on the next
    // line, so the capabilities and the format have to agree.
    EXPECT_EQ(make(SCAPS_ZBUFFER | SCAPS_SYSTEMMEMORY, 8, 8, &depth), OK);
    EXPECT_EQ(make(SCAPS_OFFSCREENPLAIN, 8, 8, &depth), ERR_INVALIDPARAMS);
    EXPECT_EQ(make(SCAPS_TEXTURE, 8, 8, &fourCC), ERR_INVALIDPARAMS);
    EXPECT_EQ(make(SCAPS_TEXTURE, 8, 8, &tooWide), ERR_INVALIDPARAMS);
    EXPECT_EQ(make(SCAPS_OFFSCREENPLAIN, 0, 8, nullptr), ERR_INVALIDPARAMS);
    // One more than the largest side allowed. The zero width above tests the lower end.
    EXPECT_EQ(make(SCAPS_OFFSCREENPLAIN, MemorySurface::MAX_SIZE + 1, 8, nullptr), ERR_INVALIDPARAMS);
    // An 8 x 2 texture has four levels at most, 8, 4, 2 and 1 wide, so asking for five is refused.
    EXPECT_EQ(make(SCAPS_TEXTURE | SCAPS_MIPMAP | SCAPS_COMPLEX, 8, 2, nullptr, 5), ERR_INVALIDPARAMS);
}

TEST_F(MemoryDirectDrawTest, AMipMappedTextureChainsItsHalvedLevels)
{
    SurfaceDesc desc;
    // Without SD_MIPMAPCOUNT the chain goes all the way down to 1 x 1.
    desc.myFlags = SD_CAPS | SD_WIDTH | SD_HEIGHT;
    desc.myCaps = SCAPS_TEXTURE | SCAPS_MIPMAP | SCAPS_COMPLEX;
    desc.myWidth = 8;
    desc.myHeight = 2;
    std::shared_ptr<ISurface> level = Create(desc);
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    // Each level has the next smaller one attached. Asking the last level for another fails, which
    // sets the pointer to null and ends the loop.
    while (level) {
        SurfaceDesc made;
        level->GetSurfaceDesc(made);
        sizes.emplace_back(made.myWidth, made.myHeight);
        std::shared_ptr<ISurface> next;
        level = level->GetAttachedSurface(SCAPS_TEXTURE | SCAPS_MIPMAP, next) == OK ? next : nullptr;
    }
    // Each side halves on its own and stops at 1: the height is 1 from the second level on, while
    // the width goes on to 2 and 1.
    EXPECT_EQ(sizes, (std::vector<std::pair<uint32_t, uint32_t>>{{8, 2}, {4, 1}, {2, 1}, {1, 1}}));
}

TEST_F(MemoryDirectDrawTest, TheRasteriserObjectOffersOneRgbDeviceAndASixteenBitDepthFormat)
{
    std::unique_ptr<IDirect3D> direct3D;
    ASSERT_EQ(myDirectDraw->GetDirect3D(direct3D), OK);
    std::vector<DeviceDesc> devices;
    direct3D->EnumDevices([&](const DeviceDesc& device) {
        devices.push_back(device);
        return true;
    });
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].myId, DEVICE_RGB);
    // The device draws to both colour depths, but the only depth buffer format it offers below has
    // 16 bits.
    EXPECT_EQ(devices[0].myRenderBitDepths, DEPTH_16 | DEPTH_32);
    std::vector<uint32_t> depthBits;
    direct3D->EnumZBufferFormats(DEVICE_RGB, [&](const PixelFormat& format) {
        depthBits.push_back(format.myBitCount);
        return true;
    });
    EXPECT_EQ(depthBits, std::vector<uint32_t>{16});
    SurfaceDesc plain;
    plain.myFlags = SD_CAPS | SD_WIDTH | SD_HEIGHT;
    plain.myCaps = SCAPS_OFFSCREENPLAIN;
    plain.myWidth = 4;
    plain.myHeight = 4;
    std::unique_ptr<IDirect3DDevice> device;
    // A surface must be made with SCAPS_3DDEVICE to be drawn to by a device. The same description
    // with that capability added is accepted next.
    EXPECT_EQ(direct3D->CreateDevice(DEVICE_RGB, Create(plain), device), ERR_INVALIDPARAMS); // not for 3D
    plain.myCaps |= SCAPS_3DDEVICE;
    EXPECT_EQ(direct3D->CreateDevice(DEVICE_RGB, Create(plain), device), OK);
}

} // namespace
