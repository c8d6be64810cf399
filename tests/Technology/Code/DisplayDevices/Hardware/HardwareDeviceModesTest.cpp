// The hardware device on the recording graphics layer: enumeration, opening, mode checks and
// mode changes, and the window style.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "Platform/D3D8/RecordingD3D8.h"
#include "Platform/DDraw7/RecordingDDraw7.h"
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"

namespace {

namespace D3D8 = Platform::D3D8;
namespace Win32 = Platform::Win32;
using Vandrel::HwDevice;
using ModeRecord = HwDevice::ModeRecord;

constexpr uint32_t HW_VERTICES = D3D8::CREATE_HARDWARE_VERTEXPROCESSING;
constexpr uint32_t SW_VERTICES = D3D8::CREATE_SOFTWARE_VERTEXPROCESSING;
constexpr uint32_t FULLSCREEN_STYLE = Win32::WS_POPUP | Win32::WS_VISIBLE | Win32::WS_SYSMENU;

Vandrel::DeviceSettings Settings(const bool fullscreen)
{
    Vandrel::DeviceSettings settings;
    settings.myFullscreen = fullscreen;
    return settings;
}

// One adapter with a 640x480 X8R8G8B8 desktop and the given modes; HAL and REF as the default.
D3D8::RecordingTables TablesWithModes(const std::vector<D3D8::DisplayMode>& modes)
{
    // Only the first adapter's desktop and mode list are replaced; its devices and their
    // capabilities stay those of the default tables.
    D3D8::RecordingTables tables = D3D8::RecordingTables::Default();
    tables.myAdapters[0].myDesktop = D3D8::DisplayMode{640, 480, 60, D3D8::FMT_X8R8G8B8};
    tables.myAdapters[0].myModes = modes;
    return tables;
}

// The members' order matters: both recording scopes are in place before the device is constructed,
// and the device is destroyed before they are.
class HwDeviceModesTest : public ::testing::Test {
protected:
    D3D8::RecordingTables& Tables() { return myD3D8.Tables(); }
    // The call must match a whole recorded string, name and arguments. In the mode calls below,
    // the number after the size follows the back buffer format (22 for X8R8G8B8, 23 for R5G6B5, 21
    // for A8R8G8B8), and the last one is 1 for a window and 0 for full screen.
    bool HasCall(const std::string& call) const
    {
        const auto& calls = myD3D8.Tables().myCalls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Whether a frame still reaches Present.
    bool FramePresents()
    {
        // Presents are counted because EndFrame's answer is not enough: it is also true on a
        // device that has lost its platform device and draws nothing. Exactly one more Present
        // must have been recorded.
        const size_t before = Tables().CallsNamed("Present").size();
        myDevice.BeginFrame();
        myDevice.RenderView(true, false);
        const bool ended = myDevice.EndFrame();
        return ended && Tables().CallsNamed("Present").size() == before + 1;
    }

    // Mutable lets the const HasCall use the scope as a non-const object.
    mutable D3D8::RecordingScope myD3D8;
    Platform::DDraw7::RecordingScope myDDraw;
    HwDevice myDevice;
};

TEST(HwDeviceEnumeration, KeepsEachSizeAndFormatOnceFromTheSmallestSize)
{
    using D3D8::DisplayMode;
    constexpr D3D8::Format X8 = D3D8::FMT_X8R8G8B8;
    constexpr D3D8::Format R5 = D3D8::FMT_R5G6B5;
    // The order and the repeats are deliberate. 640 x 480 X8 comes at two refresh rates and must
    // be kept once; 319 x 200 and 320 x 199 each miss the smallest size by one pixel, while 320 x
    // 200 just reaches it. The R5 mode listed first must end up last.
    D3D8::RecordingScope scope(TablesWithModes({{800, 600, 75, R5},
                                                {640, 480, 60, X8},
                                                {640, 480, 75, X8},
                                                {319, 200, 60, X8},
                                                {320, 199, 60, X8},
                                                {320, 200, 60, X8},
                                                {640, 480, 60, R5}}));
    Platform::DDraw7::RecordingScope directDraw;
    HwDevice device;
    ASSERT_TRUE(device.Enumerate(Settings(false), nullptr));
    ASSERT_EQ(device.GetAdapters().size(), 1u);
    // The desktop's format first; each format's modes by width, then height; 32-bit modes
    // take D24S8, 16-bit ones D16.
    const std::vector<ModeRecord> hal = {{320, 200, X8, HW_VERTICES, D3D8::FMT_D24S8},
                                         {640, 480, X8, HW_VERTICES, D3D8::FMT_D24S8},
                                         {640, 480, R5, HW_VERTICES, D3D8::FMT_D16},
                                         {800, 600, R5, HW_VERTICES, D3D8::FMT_D16}};
    const HwDevice::AdapterRecord& adapter = device.GetAdapters()[0];
    EXPECT_EQ(adapter.myDevices[0].myModes, hal);
    EXPECT_EQ(adapter.myDevices[0].myName, "HAL");
    EXPECT_TRUE(adapter.myDevices[0].myCanRenderWindowed);
    // The second device gets the same four modes, but with software vertex processing.
    ASSERT_EQ(adapter.myDevices[1].myModes.size(), 4u);
    EXPECT_EQ(adapter.myDevices[1].myModes[0].myBehaviour, SW_VERTICES);
    EXPECT_EQ(adapter.myDevices[1].myName, "REF");
    EXPECT_EQ(adapter.myDevicesWithModes, 2);
}

TEST(HwDeviceEnumeration, BehaviourAndDepthFormatsFollowTheCapabilities)
{
    D3D8::RecordingTables tables =
        TablesWithModes({{640, 480, 60, D3D8::FMT_X8R8G8B8}, {640, 480, 60, D3D8::FMT_R5G6B5}});
    D3D8::Caps& hal = tables.myAdapters[0].myDevices[0].myCaps;
    // The bit is added to the default capabilities, and must show up as CREATE_PUREDEVICE beside
    // the hardware flag in the mode's behaviour.
    hal.myDevCaps |= D3D8::DEVCAPS_PUREDEVICE;
    hal.myVertexShaderVersion = D3D8::VS_VERSION_1_0;
    // No D24S8: the 32-bit format falls back to D16, which the 16-bit format then keeps.
    tables.myCheckDepthStencilMatch = [](uint32_t, uint32_t, D3D8::Format, D3D8::Format, D3D8::Format depth) {
        // Refuses D24S8 for every target format and accepts any other depth format.
        return depth != D3D8::FMT_D24S8;
    };
    D3D8::RecordingScope scope(tables);
    Platform::DDraw7::RecordingScope directDraw;
    HwDevice device;
    ASSERT_TRUE(device.Enumerate(Settings(false), nullptr));
    const std::vector<ModeRecord>& modes = device.GetAdapters()[0].myDevices[0].myModes;
    // The first record is the 32-bit one, since the desktop's format comes first, and the second
    // is the 16-bit one.
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].myBehaviour, HW_VERTICES | D3D8::CREATE_PUREDEVICE);
    EXPECT_EQ(modes[0].myDepthFormat, D3D8::FMT_D16);
    EXPECT_EQ(modes[1].myDepthFormat, D3D8::FMT_D16);
}

TEST(HwDeviceEnumeration, KeepsAtMost150ModesAndFailsWithoutAny)
{
    std::vector<D3D8::DisplayMode> many;
    // The 200 widths are all different and above the smallest size, so nothing but the limit can
    // shorten the list.
    for (uint32_t width = 400; width < 600; ++width)
        many.push_back(D3D8::DisplayMode{width, 300, 60, D3D8::FMT_X8R8G8B8});
    {
        // This block ends the first pair of scopes before the second pair is installed below.
        D3D8::RecordingScope scope(TablesWithModes(many));
        Platform::DDraw7::RecordingScope directDraw;
        HwDevice device;
        ASSERT_TRUE(device.Enumerate(Settings(false), nullptr));
        EXPECT_EQ(device.GetAdapters()[0].myDevices[0].myModes.size(), HwDevice::MAX_MODES);
    }
    // The only mode is one pixel too narrow, so no device has a mode left; both enumerating and
    // opening must then fail.
    D3D8::RecordingScope scope(TablesWithModes({{319, 480, 60, D3D8::FMT_X8R8G8B8}}));
    Platform::DDraw7::RecordingScope directDraw;
    HwDevice device;
    EXPECT_FALSE(device.Enumerate(Settings(false), nullptr));
    EXPECT_FALSE(device.Initialise(Settings(true), nullptr));
}

TEST_F(HwDeviceModesTest, FullScreenOpensInTheFirstModeRecord)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(true), nullptr));
    EXPECT_TRUE(HasCall("CreateDevice 0 1 64 640 480 22 0"));
    const D3D8::PresentParameters& parameters = myDevice.GetPresentParameters();
    EXPECT_EQ(parameters.myBackBufferCount, 1u);
    EXPECT_EQ(parameters.mySwapEffect, D3D8::SWAPEFFECT_DISCARD);
    EXPECT_TRUE(parameters.myEnableAutoDepthStencil);
    EXPECT_EQ(parameters.myAutoDepthStencilFormat, D3D8::FMT_D24S8);
    // The interval is 0 as the device opens; a later full screen ChangeMode without its last flag
    // sets PRESENT_INTERVAL_IMMEDIATE instead.
    EXPECT_EQ(parameters.myFullScreenPresentationInterval, 0u);
    EXPECT_EQ(myDevice.GetWidth(), 640);
    EXPECT_EQ(myDevice.GetHeight(), 480);
    EXPECT_EQ(myDevice.GetColourFormat(), Vandrel::PIXEL_X8R8G8B8);
    EXPECT_EQ(myDevice.GetBitsPerPixel(), 32);
    EXPECT_EQ(myDevice.GetMaxTextureWidth(), 2048);
    EXPECT_TRUE(myDevice.IsTextureFormatSupported(Vandrel::PIXEL_R5G6B5));
    EXPECT_FALSE(myDevice.IsTextureFormatSupported(Vandrel::PIXEL_DXT1));
    EXPECT_TRUE(myDevice.IsReady());
}

TEST(HwDeviceOpening, AnyFailureWhileOpeningAnswersFalse)
{
    // One failure is injected per round, into otherwise default tables.
    enum Failure { NO_DIRECTDRAW, NO_DIRECT3D, NO_DEVICE, DESKTOP_OF_24_BITS };
    for (const Failure failure : {NO_DIRECTDRAW, NO_DIRECT3D, NO_DEVICE, DESKTOP_OF_24_BITS}) {
        D3D8::RecordingTables tables = D3D8::RecordingTables::Default();
        tables.myFailCreate = failure == NO_DIRECT3D;
        tables.myFailCreateDevice = failure == NO_DEVICE;
        if (failure == DESKTOP_OF_24_BITS)
            tables.myAdapters[0].myDesktop.myFormat = D3D8::FMT_R8G8B8;
        D3D8::RecordingScope scope(tables);
        Platform::DDraw7::RecordingTables directDrawTables = Platform::DDraw7::RecordingTables::Default();
        directDrawTables.myFailCreate = failure == NO_DIRECTDRAW;
        Platform::DDraw7::RecordingScope directDraw(directDrawTables);
        // The pointer starts as some non-null value, never followed here, so the null check below
        // proves that the factory clears it on failure.
        Vandrel::IDevice* device = reinterpret_cast<Vandrel::IDevice*>(&scope);
        // The 24-bit desktop is tried in a window, because a windowed device takes the desktop's
        // format; the other failures are tried full screen.
        EXPECT_FALSE(Vandrel::CreateDisplayDevice(Settings(failure != DESKTOP_OF_24_BITS), nullptr, device)) << failure;
        EXPECT_EQ(device, nullptr);
    }
}

TEST(HwDeviceOpening, TheFactoryMakesTheHardwareDevice)
{
    D3D8::RecordingScope scope;
    Platform::DDraw7::RecordingScope directDraw;
    Vandrel::IDevice* device = nullptr;
    ASSERT_TRUE(Vandrel::CreateDisplayDevice(Settings(true), nullptr, device));
    EXPECT_TRUE(device->IsHardware());
    EXPECT_NE(dynamic_cast<HwDevice*>(device), nullptr);
    // A device made by the factory is given back through DestroyDisplayDevice rather than deleted.
    Vandrel::DestroyDisplayDevice(device);
}

TEST_F(HwDeviceModesTest, AWindowedDeviceTakesTheClientAreaAndTheDesktopsFormat)
{
    // The outer size is the 640 x 480 client area plus 8 for the frame's width and 27 for its
    // height. The window is created without WS_VISIBLE, so it is opening the device that shows it.
    const Win32::HWND window = Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 20, 10, 648, 507);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(myDevice.Initialise(Settings(false), window));
    EXPECT_TRUE(HasCall("CreateDevice 0 1 64 640 480 22 1"));
    EXPECT_EQ(myDevice.GetPresentParameters().myDeviceWindow, window);
    EXPECT_TRUE(Win32::IsWindowVisible(window));
    EXPECT_EQ(myDevice.GetColourFormat(), Vandrel::PIXEL_X8R8G8B8);

    // Full screen the window loses its frame; windowed again it gets its style and place back.
    ASSERT_TRUE(myDevice.ChangeMode(true, 800, 600, Vandrel::PIXEL_R5G6B5, 0, false));
    EXPECT_EQ(Win32::GetWindowLong(window, Win32::GWL_STYLE), FULLSCREEN_STYLE);
    EXPECT_EQ(myDevice.GetColourFormat(), Vandrel::PIXEL_R5G6B5);
    ASSERT_TRUE(myDevice.ChangeMode(false, 640, 480, Vandrel::PIXEL_X8R8G8B8, 0, false));
    EXPECT_TRUE(HasCall("Reset 640 480 22 1"));
    // WS_VISIBLE is added to the style given at creation because the window had been shown by the
    // time it went full screen.
    EXPECT_EQ(Win32::GetWindowLong(window, Win32::GWL_STYLE), Win32::WS_OVERLAPPED | Win32::WS_VISIBLE);
    Win32::Rect outer;
    ASSERT_TRUE(Win32::GetWindowRect(window, outer));
    // The rectangle is the original place plus the outer size: 20 + 648 = 668 and 10 + 507 = 517.
    EXPECT_EQ(outer, (Win32::Rect{20, 10, 668, 517}));
    EXPECT_EQ(myDevice.GetWidth(), 640);
    EXPECT_TRUE(FramePresents());
    Win32::DestroyWindow(window);
}

TEST_F(HwDeviceModesTest, CheckModeFollowsTheDesktopTheFormatsAndTheVideoMemory)
{
    Platform::DDraw7::RecordingTables directDrawTables = Platform::DDraw7::RecordingTables::Default();
    directDrawTables.myVidMemTotal = 8u << 20;
    directDrawTables.myTextureMemTotal = 4u << 20; // below the total: the desktop is not added
    // This scope replaces the fixture's DirectDraw tables and must be installed before Initialise
    // for the estimate checked below to come from it. It ends with the test body, before the
    // fixture's own scope.
    Platform::DDraw7::RecordingScope eightMegabytes(directDrawTables);
    ASSERT_TRUE(myDevice.Initialise(Settings(true), nullptr));
    ASSERT_EQ(myDevice.GetVideoMemoryEstimate(), 8u << 20);
    struct Case {
        bool fullscreen;
        int32_t width, height, colourType;
        bool accepted;
    } const cases[] = {
        {true, 1024, 768, Vandrel::PIXEL_X8R8G8B8, false}, // 1024 x 4 x 768 x 3 >= 8 MB
        {true, 1024, 768, Vandrel::PIXEL_R5G6B5, true},
        {true, 800, 600, Vandrel::PIXEL_A8R8G8B8, true},
        {true, 720, 576, Vandrel::PIXEL_R5G6B5, false}, // no such mode
        {true, 640, 480, 7, false},
        {true, 640, 480, -1, false},
        {false, 800, 600, Vandrel::PIXEL_X8R8G8B8, true}, // the desktop is 1024 x 768 x 32
        {false, 1280, 768, Vandrel::PIXEL_X8R8G8B8, false},
        {false, 640, 480, Vandrel::PIXEL_R5G6B5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(myDevice.CheckMode(c.fullscreen, c.width, c.height, c.colourType, 0, false), c.accepted)
            << c.fullscreen << " " << c.width << "x" << c.height << " type " << c.colourType;
}

TEST_F(HwDeviceModesTest, ChangeModeResetsTheDeviceInTheNewMode)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(true), nullptr));
    ASSERT_TRUE(myDevice.ChangeMode(true, 800, 600, Vandrel::PIXEL_R5G6B5, 0, false));
    EXPECT_TRUE(HasCall("Reset 800 600 23 0"));
    const D3D8::PresentParameters& parameters = myDevice.GetPresentParameters();
    EXPECT_EQ(parameters.myFullScreenPresentationInterval, D3D8::PRESENT_INTERVAL_IMMEDIATE);
    // The depth format follows the new colour depth: the device opened with D24S8, and the 16-bit
    // mode takes D16.
    EXPECT_EQ(parameters.myAutoDepthStencilFormat, D3D8::FMT_D16);
    EXPECT_EQ(myDevice.GetWidth(), 800);
    EXPECT_EQ(myDevice.GetHeight(), 600);
    EXPECT_EQ(myDevice.GetColourFormat(), Vandrel::PIXEL_R5G6B5);
    EXPECT_TRUE(FramePresents());

    // Depth mode 1: no depth buffer, so a depth clear clears nothing.
    ASSERT_TRUE(myDevice.ChangeMode(true, 640, 480, Vandrel::PIXEL_A8R8G8B8, 1, false));
    EXPECT_TRUE(HasCall("Reset 640 480 21 0"));
    EXPECT_FALSE(myDevice.GetPresentParameters().myEnableAutoDepthStencil);
    // Forgets the calls so far, so that the count of clears below covers one frame only.
    Tables().myCalls.clear();
    EXPECT_TRUE(FramePresents());
    EXPECT_TRUE(Tables().CallsNamed("Clear").size() == 1); // the frame's target clear only
}

TEST_F(HwDeviceModesTest, ARefusedModeLeavesTheDeviceDrawingInItsMode)
{
    // The A8R8G8B8 back buffer of colour type 0 finds no depth buffer.
    Tables().myCheckDepthStencilMatch = [](uint32_t, uint32_t, D3D8::Format, D3D8::Format target, D3D8::Format) {
        // Only the A8R8G8B8 target is refused, whatever the depth format, so the device can still
        // open in X8R8G8B8.
        return target != D3D8::FMT_A8R8G8B8;
    };
    ASSERT_TRUE(myDevice.Initialise(Settings(true), nullptr));
    struct Case {
        int32_t width, height, colourType;
    } const cases[] = {{800, 600, 7}, {720, 576, Vandrel::PIXEL_X8R8G8B8}, {800, 600, Vandrel::PIXEL_A8R8G8B8}};
    for (const Case& c : cases) {
        EXPECT_FALSE(myDevice.ChangeMode(true, c.width, c.height, c.colourType, 0, false)) << c.colourType;
        EXPECT_TRUE(myDevice.IsReady());
        EXPECT_EQ(myDevice.GetWidth(), 640);
        EXPECT_EQ(myDevice.GetColourFormat(), Vandrel::PIXEL_X8R8G8B8);
        EXPECT_TRUE(FramePresents());
    }
    // Each refusal is decided before the device is reset, which is why it can go on drawing in its
    // old mode.
    EXPECT_TRUE(Tables().CallsNamed("Reset").empty());
}

TEST_F(HwDeviceModesTest, AFailedResetLeavesADeviceThatDoesNothing)
{
    ASSERT_TRUE(myDevice.Initialise(Settings(true), nullptr));
    // Makes the Reset inside ChangeMode fail. Unlike a refused mode, this happens after the device
    // has been touched, and there is no return to the old mode: the platform device is gone.
    Tables().myFailCalls["Reset"] = 1;
    EXPECT_FALSE(myDevice.ChangeMode(true, 800, 600, Vandrel::PIXEL_X8R8G8B8, 0, false));
    EXPECT_EQ(myDevice.GetPlatformDevice(), nullptr);
    EXPECT_FALSE(myDevice.IsReady());
    // Emptied so that the check below proves the whole frame made no platform call.
    Tables().myCalls.clear();
    myDevice.BeginFrame();
    myDevice.RenderView(true, true);
    // Ending a frame without a platform device still answers true, so a caller must ask IsReady to
    // learn of the failure.
    EXPECT_TRUE(myDevice.EndFrame());
    EXPECT_TRUE(Tables().myCalls.empty());
    const uint32_t pixels[16] = {};
    Vandrel::TextureDesc desc{4, 4};
    desc.myPixels = pixels;
    // Creating a resource now answers the default handle.
    EXPECT_EQ(myDevice.CreateTexture(desc), Vandrel::TextureHandle());
    // A valid mode does not revive the device either: once the reset has failed, ChangeMode keeps
    // answering false.
    EXPECT_FALSE(myDevice.ChangeMode(true, 640, 480, Vandrel::PIXEL_X8R8G8B8, 0, false));
}

} // namespace
