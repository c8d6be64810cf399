// The software device's modes, surfaces and frames: on the recording software layer for its
// calls and choices, and on the real layer in an offscreen window for what reaches the screen.
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include "Platform/DDraw7/MemoryDirectDraw.h"
#include "Platform/DDraw7/RecordingDDraw7.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"

namespace {

using namespace Vandrel;
namespace DDraw7 = Platform::DDraw7;
namespace Win32 = Platform::Win32;

// Sets only the kind and the screen flag. Every other setting keeps its default, so the start mode
// comes from what each test puts in the mode list, or from the window it passes in.
DeviceSettings Settings(const bool fullscreen)
{
    DeviceSettings settings;
    settings.myKind = DEVICE_KIND_SOFTWARE;
    settings.myFullscreen = fullscreen;
    return settings;
}

// A window with a framed client area of 320 x 240 at (100, 50).
class Window {
public:
    // The outer rectangle is worked back from the client area: a 4-pixel border and a 23-pixel top
    // put the client at 96 + 4 = 100 and 27 + 23 = 50, with 328 - 8 = 320 columns and 267 - 27 =
    // 240 rows. The presenting test relies on these numbers.
    Window() : myHandle(Win32::CreateWindow("test", Win32::WS_OVERLAPPED, 96, 27, 328, 267)) {}
    ~Window() { Win32::DestroyWindow(myHandle); }
    // The destructor destroys the handle, so a copy would destroy the same window twice.
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    WindowHandle Handle() const { return myHandle; }

private:
    WindowHandle myHandle;
};

// Leaves the channel masks at their defaults. The bit count is what tells modes apart here: a
// 16-bit entry is expected to come out as PIXEL_R5G6B5.
DDraw7::SurfaceDesc Mode(const uint32_t width, const uint32_t height, const uint32_t bits)
{
    DDraw7::SurfaceDesc mode;
    mode.myWidth = width;
    mode.myHeight = height;
    mode.myPixelFormat.myFlags = DDraw7::PF_RGB;
    mode.myPixelFormat.myBitCount = bits;
    return mode;
}

class SoftwareDeviceTest : public testing::Test {
protected:
    DDraw7::RecordingTables& Tables() { return myScope.Tables(); }
    // Compares the whole recorded text, name and arguments together, so one changed argument makes
    // the expectation fail.
    bool Has(const std::string& call)
    {
        const auto& calls = Tables().myCalls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Callers pass a bare name, or a name with its leading arguments such as "CreateSurface 4103",
    // to count only the calls that begin that way.
    size_t Count(const std::string& name) { return Tables().CallsNamed(name).size(); }

    // The order of these members matters: the device is built last and destroyed first, so its
    // window and the recording tables still exist during its whole life.
    DDraw7::RecordingScope myScope;
    Window myWindow;
    SwDevice myDevice;
};

TEST_F(SoftwareDeviceTest, FullScreenStartsInTheFirstListedMode)
{
    // The first mode is both smaller and shallower than the second, so a device that picked the
    // largest or deepest mode would fail here.
    Tables().myModes = {Mode(640, 480, 16), Mode(800, 600, 32)};
    ASSERT_TRUE(myDevice.Initialise(Settings(true), myWindow.Handle()));
    EXPECT_EQ(myDevice.GetWidth(), 640);
    EXPECT_EQ(myDevice.GetHeight(), 480);
    EXPECT_EQ(myDevice.GetColourFormat(), PIXEL_R5G6B5);
    EXPECT_TRUE(Has("SetCooperativeLevel 128"));
    EXPECT_TRUE(Has("SetCooperativeLevel 4371")); // FULLSCREEN | ALLOWREBOOT | EXCLUSIVE | SETDEVICEWINDOW | FPUPRESERVE
    // The two zeros are the refresh rate and the flags of DirectDraw 7's SetDisplayMode.
    EXPECT_TRUE(Has("SetDisplayMode 640 480 16 0 0"));
    // The window was created as WS_OVERLAPPED, so this shows that starting in full screen replaces
    // its style with a frameless one.
    EXPECT_EQ(Win32::GetWindowLong(myWindow.Handle(), Win32::GWL_STYLE),
              Win32::WS_POPUP | Win32::WS_VISIBLE | Win32::WS_SYSMENU);
    myDevice.BeginFrame();
    EXPECT_TRUE(myDevice.EndFrame());
    // Full screen presents by flipping; the windowed tests count Surface.Blt instead.
    EXPECT_EQ(Count("Surface.Flip"), 1u);
}

TEST_F(SoftwareDeviceTest, AWindowedStartMakesAClippedPrimaryAndASystemMemoryBackBufferWithDepth)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(false), myWindow.Handle()));
    EXPECT_EQ(myDevice.GetWidth(), 320);
    EXPECT_EQ(myDevice.GetHeight(), 240);
    // No colour type was asked for: a windowed device takes the format of the desktop, which is 32
    // bits deep here.
    EXPECT_EQ(myDevice.GetColourFormat(), PIXEL_X8R8G8B8);
    EXPECT_EQ(myDevice.GetBitsPerPixel(), 32);
    EXPECT_TRUE(Has("SetCooperativeLevel 4104")); // NORMAL | FPUPRESERVE
    EXPECT_EQ(Count("Clipper.SetHWnd"), 1u);
    EXPECT_EQ(Count("Surface.SetClipper"), 1u);
    // The back buffer (OFFSCREENPLAIN | SYSTEMMEMORY | 3DDEVICE) and the depth buffer.
    EXPECT_TRUE(Has("CreateSurface 7 10304 320 240 0"));
    // 4103 is CAPS | HEIGHT | WIDTH | PIXELFORMAT (1 + 2 + 4 + 4096) and 133120 is ZBUFFER |
    // SYSTEMMEMORY (131072 + 2048), with 16 bits of depth. The back buffer's 7 lacks PIXELFORMAT,
    // hence its bit count of 0: it takes the primary's format.
    EXPECT_TRUE(Has("CreateSurface 4103 133120 320 240 16"));
    // Direct3D 7 finds the depth buffer as a surface attached to the render target, so without
    // this call depth testing would have nothing to work on.
    EXPECT_EQ(Count("Surface.AddAttachedSurface"), 1u);
    EXPECT_EQ(Count("SetRenderTarget"), 1u);
    EXPECT_TRUE(myDevice.HasRangeFog());
    // The render-state defaults went to the device: depth on, texture perspective off.
    EXPECT_EQ(Tables().myRenderStates[DDraw7::RS_ZENABLE], 1u);
    EXPECT_TRUE(Has("SetRenderState 4 0"));
    // Presenting blits the back buffer onto the client area's place on the screen.
    myDevice.BeginFrame();
    ASSERT_TRUE(myDevice.EndFrame());
    const auto blits = Tables().CallsNamed("Surface.Blt");
    ASSERT_EQ(blits.size(), 1u);
    // 16777216 is DDraw's blit-wait flag. The rectangle is in screen coordinates because the
    // primary covers the whole screen: 100 + 320 = 420 and 50 + 240 = 290.
    EXPECT_NE(blits[0].find(" 16777216 0 100 50 420 290"), std::string::npos) << blits[0];
}

TEST_F(SoftwareDeviceTest, ATwentyFourBitDesktopRefusesEveryWindowedMode)
{
    // Has to come before Enumerate, so that the device meets the 24-bit desktop when it gathers
    // its modes.
    Tables().myDesktop.myPixelFormat.myBitCount = 24;
    // Enumeration itself still succeeds; the refusal comes from CheckMode, one mode at a time.
    ASSERT_TRUE(myDevice.Enumerate(Settings(false), myWindow.Handle()));
    for (int32_t colourType = 0; colourType <= 6; ++colourType)
        EXPECT_FALSE(myDevice.CheckMode(false, 640, 480, colourType, 0, false)) << colourType;
    // A fresh device, since the first one has already enumerated. Its windowed start fails
    // outright because no windowed mode is acceptable.
    SwDevice other;
    EXPECT_FALSE(other.Initialise(Settings(false), myWindow.Handle()));
}

TEST_F(SoftwareDeviceTest, ModesAreCheckedAgainstTheListAtTheColourTypesDepth)
{
    // CheckMode needs only the enumeration; the device is not initialised in this test.
    ASSERT_TRUE(myDevice.Enumerate(Settings(false), myWindow.Handle()));
    EXPECT_TRUE(myDevice.CheckMode(true, 800, 600, PIXEL_R5G6B5, 0, false));
    EXPECT_TRUE(myDevice.CheckMode(true, 800, 600, PIXEL_A8R8G8B8, 0, false));
    // Sizes in the list must match exactly: one row more than a listed mode is refused.
    EXPECT_FALSE(myDevice.CheckMode(true, 800, 601, PIXEL_R5G6B5, 0, false));
    EXPECT_FALSE(myDevice.CheckMode(true, 800, 600, PIXEL_DXT1, 0, false));
    // Windowed: the desktop (1024 x 768 x 32) must hold the size and have the type's depth.
    EXPECT_TRUE(myDevice.CheckMode(false, 640, 480, PIXEL_X8R8G8B8, 0, false));
    // The size fits the desktop, but 16 bits differ from its 32. The next line has the right depth
    // and fails on width, 1280 against 1024.
    EXPECT_FALSE(myDevice.CheckMode(false, 640, 480, PIXEL_R5G6B5, 0, false));
    EXPECT_FALSE(myDevice.CheckMode(false, 1280, 480, PIXEL_X8R8G8B8, 0, false));
    // Makes creation of the layer fail, which Enumerate has to report by returning false.
    Tables().myFailCreate = true;
    SwDevice other;
    EXPECT_FALSE(other.Enumerate(Settings(false), myWindow.Handle()));
}

TEST_F(SoftwareDeviceTest, ModeChangesRemakeTheSurfacesAndRefuseTheLastDevicePreference)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(false), myWindow.Handle()));
    // The last argument is the preference that is refused. The refusal comes before the working
    // surfaces are touched, so the device stays ready in its window.
    EXPECT_FALSE(myDevice.ChangeMode(true, 800, 600, PIXEL_X8R8G8B8, 0, true));
    EXPECT_TRUE(myDevice.IsReady());
    myDevice.BeginFrame();
    EXPECT_TRUE(myDevice.EndFrame());
    EXPECT_EQ(Count("Surface.Blt"), 1u); // still drawing in its window

    // The windowed start has already made a depth buffer, so the count is taken now and compared
    // after the change rather than with zero.
    const size_t depthBuffers = Count("CreateSurface 4103");
    ASSERT_TRUE(myDevice.ChangeMode(true, 800, 600, PIXEL_R5G6B5, 1, false));
    EXPECT_TRUE(Has("SetDisplayMode 800 600 16 0 0"));
    EXPECT_EQ(myDevice.GetWidth(), 800);
    EXPECT_EQ(myDevice.GetColourFormat(), PIXEL_R5G6B5);
    EXPECT_EQ(Count("CreateSurface 4103"), depthBuffers); // depth mode 1: none
    // The windowed start had set this state to 1. The change must switch it off, as there is no
    // depth buffer left to test against.
    EXPECT_EQ(Tables().myRenderStates[DDraw7::RS_ZENABLE], 0u);
    ChannelMasks masks;
    // GetColourFormat follows the mode asked for, while GetPixelFormat reports what the layer
    // says, so the two can differ here.
    EXPECT_EQ(myDevice.GetPixelFormat(masks).myBitsPerPixel, 32u); // the recording layer's screen format
}

TEST_F(SoftwareDeviceTest, AFailedRemakeLeavesTheDeviceBrokenUntilAChangeSucceeds)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(false), myWindow.Handle()));
    // Only one CreateDevice call fails, so the second ChangeMode below, with the same arguments,
    // can succeed.
    Tables().myFailCalls["CreateDevice"] = 1;
    // Unlike a refused mode, a failure part-way does not bring the old window mode back.
    EXPECT_FALSE(myDevice.ChangeMode(true, 640, 480, PIXEL_X8R8G8B8, 0, false));
    EXPECT_FALSE(myDevice.IsReady());
    myDevice.BeginFrame();
    // True does not mean that a picture was shown, so callers must use IsReady to tell a skipped
    // frame from a presented one.
    EXPECT_TRUE(myDevice.EndFrame()); // frames are skipped
    EXPECT_EQ(Count("Surface.Flip"), 0u);
    ASSERT_TRUE(myDevice.ChangeMode(true, 640, 480, PIXEL_X8R8G8B8, 0, false));
    EXPECT_TRUE(myDevice.IsReady());
}

TEST_F(SoftwareDeviceTest, ALostPrimaryIsRestoredAtTheNextFrame)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(false), myWindow.Handle()));
    Tables().myPrimaryLost = true;
    // With restoring failing as well, BeginFrame finds the loss but cannot mend it, and the device
    // stops being ready.
    Tables().myFailRestore = true;
    myDevice.BeginFrame();
    EXPECT_FALSE(myDevice.IsReady());
    EXPECT_TRUE(myDevice.EndFrame());
    EXPECT_EQ(Count("Surface.Blt"), 0u);
    Tables().myFailRestore = false;
    // Each BeginFrame tries the restore again, so the device recovers without a mode change once
    // the surface can be restored.
    myDevice.BeginFrame();
    EXPECT_TRUE(myDevice.IsReady());
    EXPECT_TRUE(myDevice.EndFrame());
    // One blit in all: the skipped frame presented nothing and the restored one did.
    EXPECT_EQ(Count("Surface.Blt"), 1u);
}

TEST_F(SoftwareDeviceTest, TheLoadingImageShowsOnABackBufferOfAnySize)
{
    // The first mode is larger than the image and the second exactly its size, so both the centred
    // and the exact fit are covered.
    Tables().myModes = {Mode(800, 600, 32), Mode(640, 480, 32)};
    ASSERT_TRUE(myDevice.Initialise(Settings(true), myWindow.Handle()));
    Image image;
    // Has to equal the back buffer's 4 bytes a pixel, or the image is not shown.
    image.myFormat.myBytesPerPixel = 4;
    image.myWidth = 640;
    image.myHeight = 480;
    image.myPixels.assign(640 * 480 * 4, 0xAB);
    // The surface is the back buffer's size: the image goes in its middle.
    myDevice.ShowImageCentred(image, "ignored");
    EXPECT_EQ(Count("CreateSurface 4103 2112 800 600 32"), 1u); // OFFSCREENPLAIN | SYSTEMMEMORY
    // The image is presented with a flip of its own, without BeginFrame or EndFrame around it.
    EXPECT_EQ(Count("Surface.Flip"), 1u);
    ASSERT_TRUE(myDevice.ChangeMode(true, 640, 480, PIXEL_X8R8G8B8, 0, false));
    myDevice.ShowImageCentred(image, "ignored");
    EXPECT_EQ(Count("CreateSurface 4103 2112 640 480 32"), 1u);
    EXPECT_EQ(Count("Surface.Flip"), 2u);
    image.myFormat.myBytesPerPixel = 2; // not the back buffer's pixels
    // A mismatched image is dropped without a return value to tell of it, so the unchanged flip
    // count is the only sign.
    myDevice.ShowImageCentred(image, "ignored");
    EXPECT_EQ(Count("Surface.Flip"), 2u);
}

TEST_F(SoftwareDeviceTest, TexturesKeepTheirKeysAndTheLimitsAndOptionsAreTheSoftwareOnes)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(false), myWindow.Handle()));
    const uint32_t pixels[4] = {};
    TextureDesc desc;
    desc.myWidth = 2;
    desc.myHeight = 2;
    desc.myFormat = PIXEL_X8R8G8B8;
    desc.myPixels = pixels;
    TextureHandle texture = myDevice.CreateTexture(desc);
    ASSERT_TRUE(texture);
    const uint32_t key = 0x00FF00FF;
    // The key is passed by pointer so that a null pointer can stand for no key.
    myDevice.SetTextureColourKey(texture, &key);
    EXPECT_EQ(myDevice.GetTextureColourKey(texture), 0x00FF00FF);
    myDevice.ReleaseTexture(texture);
    EXPECT_EQ(myDevice.GetBatchLimit(), 16000);
    EXPECT_EQ(myDevice.GetIndexBatchLimit(), 16000);
    EXPECT_EQ(myDevice.GetMaxTextureWidth(), 256);
    // This option is not kept: setting it leaves it reading false, while the untextured option
    // below holds its value.
    myDevice.SetRenderOption(RENDER_OPTION_OVERDRAW, true);
    EXPECT_FALSE(myDevice.GetRenderOption(RENDER_OPTION_OVERDRAW));
    myDevice.SetRenderOption(RENDER_OPTION_UNTEXTURED, true);
    EXPECT_TRUE(myDevice.GetRenderOption(RENDER_OPTION_UNTEXTURED));
    EXPECT_FALSE(myDevice.IsHardware());
    EXPECT_EQ(myDevice.ReservedQuery(), 2);
    int32_t x = 0;
    int32_t y = 0;
    // Normalised (0, 0) is the middle of the 320 x 240 client area, hence 160 and 120.
    myDevice.NormalisedToPixel(0, 0, x, y);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 120);
}

TEST_F(SoftwareDeviceTest, WhileSuspendedTheFrameOperationsDoNothing)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(false), myWindow.Handle()));
    myDevice.SuspendRendering();
    myDevice.BeginFrame();
    myDevice.RenderView(true, false);
    // Ending a suspended frame reports success, so a caller's loop can run on unchanged while
    // rendering is suspended.
    EXPECT_TRUE(myDevice.EndFrame());
    EXPECT_TRUE(myDevice.EndFrameNoPresent());
    EXPECT_EQ(Count("BeginScene"), 0u);
    EXPECT_EQ(Count("Surface.Blt"), 0u);
    myDevice.ResumeRendering();
    myDevice.BeginFrame();
    myDevice.RenderView(true, true);
    EXPECT_TRUE(myDevice.EndFrameNoPresent());
    // The count covers the suspended frame as well, so one scene in all belongs to the resumed
    // frame.
    EXPECT_EQ(Count("BeginScene"), 1u);
    EXPECT_EQ(Count("EndScene"), 1u);
    EXPECT_EQ(Count("Surface.Blt"), 0u);
    // The frame clear, then the depth-only clear of the view.
    const auto clears = Tables().CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 2u);
    // rfind from position 0 is a test of the beginning. The space after the number keeps "Clear 1
    // " from matching a larger flag value that starts with 1. In Direct3D 7, 1 clears the target
    // and 2 the depth buffer.
    EXPECT_EQ(clears[0].rfind("Clear 1 ", 0), 0u) << clears[0];
    EXPECT_EQ(clears[1].rfind("Clear 2 ", 0), 0u) << clears[1];
}

// Installs the real software layer for its lifetime.
class RealLayer {
public:
    // SetCreator hands back the creator it replaces; it is kept so that the destructor can put it
    // back for the tests that follow.
    RealLayer() : myOld(DDraw7::SetCreator(DDraw7::SoftwareCreator())) {}
    ~RealLayer() { DDraw7::SetCreator(std::move(myOld)); }
    RealLayer(const RealLayer&) = delete;
    RealLayer& operator=(const RealLayer&) = delete;

private:
    DDraw7::Creator myOld;
};

// Draws one frame: a red clear and a 2 x 2 green sprite at (4, 3) of the viewport.
void DrawFrame(IDevice& device, const int32_t format)
{
    // Set before BeginFrame because the frame's clear happens there.
    device.SetClearColour(Colour{1.0f, 0.0f, 0.0f, 1.0f});
    device.BeginFrame();
    const uint32_t texels[4] = {0x0000FF00, 0x0000FF00, 0x0000FF00, 0x0000FF00};
    const uint16_t texels16[4] = {0x07E0, 0x07E0, 0x07E0, 0x07E0};
    TextureDesc desc;
    desc.myWidth = 2;
    desc.myHeight = 2;
    desc.myFormat = format;
    // The cast gives both branches of the conditional a common pointer type. The texels must have
    // the back buffer's pixel size, as the sprite blitter skips a texture of another size.
    desc.myPixels = format == PIXEL_R5G6B5 ? static_cast<const void*>(texels16) : texels;
    TextureHandle texture = device.CreateTexture(desc);
    DrawObjectHandle sprites = device.CreateDrawObject(DRAW_OBJECT_SPRITE_SET);
    device.SetSpriteCount(sprites, 1);
    device.SetSpriteTexture(sprites, texture);
    device.SetSpriteSourceRect(sprites, 0, 0, 0, 2, 2);
    // Right and bottom are exclusive: 4 to 6 and 3 to 5 make two columns and two rows.
    device.SetSpriteDestRect(sprites, 0, 4, 3, 6, 5);
    device.SetQueueMode(QUEUE_MODE_IN_ORDER);
    device.SubmitDrawObject(sprites, RenderInfo());
    device.RenderView(true, false);
    EXPECT_TRUE(device.EndFrame());
    // The sprites and their texture are kept until the frame has ended, since the submitted object
    // is drawn after SubmitDrawObject has returned.
    device.ReleaseDrawObject(sprites);
    device.ReleaseTexture(texture);
}

TEST(SoftwareDeviceOnScreenTest, StartsOnAWindowAndPresentsItsFrames)
{
    // Declared first so that it is destroyed last: the device must be made and destroyed while the
    // real layer is installed.
    const RealLayer layer;
    // A popup has no frame, so the client area is the full 32 x 24 pixels.
    const WindowHandle window = Win32::CreateWindow("test", Win32::WS_POPUP, 0, 0, 32, 24);
    ASSERT_NE(window, nullptr);
    IDevice* device = nullptr;
    ASSERT_TRUE(CreateDisplayDevice(Settings(false), window, device));
    EXPECT_EQ(device->GetWidth(), 32);
    EXPECT_TRUE(device->CheckMode(true, 640, 480, PIXEL_R5G6B5, 0, false));
    EXPECT_TRUE(device->IsTextureFormatSupported(PIXEL_P8));
    EXPECT_FALSE(device->IsTextureFormatSupported(PIXEL_DXT1));

    const auto shows = [&](const int32_t x, const int32_t y, const uint32_t colour) {
        std::vector<uint32_t> shown;
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_TRUE(DDraw7::ReadPresentedPixels(window, shown, width, height));
        // Within the steps of 16-bit channels.
        const auto near = [](const uint32_t a, const uint32_t b, const int shift) {
            // The channels are cast to int because an unsigned difference would wrap round instead
            // of going negative.
            return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) <= 4;
        };
        // A position outside the presented picture counts as black, which matches neither the red
        // nor the green asked for, so the check fails without reading past the vector.
        const uint32_t pixel = width > x && height > y ? shown[y * width + x] : 0;
        return near(pixel, colour, 16) && near(pixel, colour, 8) && near(pixel, colour, 0);
    };
    DrawFrame(*device, PIXEL_X8R8G8B8);
    EXPECT_TRUE(shows(0, 0, 0xFF0000));
    EXPECT_TRUE(shows(4, 3, 0x00FF00));
    EXPECT_TRUE(shows(5, 4, 0x00FF00));
    // Column 6 is the sprite's exclusive right edge, so the clear colour shows again.
    EXPECT_TRUE(shows(6, 4, 0xFF0000));

    // Full screen at 640 x 480 in 16 bits: the flipping chain shows in the window.
    ASSERT_TRUE(device->ChangeMode(true, 640, 480, PIXEL_R5G6B5, 0, false));
    EXPECT_EQ(device->GetWidth(), 640);
    EXPECT_EQ(device->GetColourFormat(), PIXEL_R5G6B5);
    DrawFrame(*device, PIXEL_R5G6B5);
    EXPECT_TRUE(shows(0, 0, 0xFF0000));
    EXPECT_TRUE(shows(5, 4, 0x00FF00));
    // The device goes before the window it presents to.
    DestroyDisplayDevice(device);
    Win32::DestroyWindow(window);
}

} // namespace
