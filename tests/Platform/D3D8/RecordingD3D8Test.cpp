// The recording hardware graphics layer: its creator hook, its tables and its resources.
#include "Platform/D3D8/RecordingD3D8.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using namespace Platform::D3D8;

// The result of CreateDevice is not checked here. A caller sees a failure as a null device.
std::unique_ptr<IDirect3DDevice> MakeDevice(IDirect3D& direct3D)
{
    PresentParameters parameters;
    parameters.myBackBufferWidth = 320;
    parameters.myBackBufferHeight = 200;
    parameters.myBackBufferFormat = FMT_R5G6B5;
    std::unique_ptr<IDirect3DDevice> device;
    direct3D.CreateDevice(0, DEVTYPE_HAL, nullptr, CREATE_HARDWARE_VERTEXPROCESSING, parameters, device);
    return device;
}

// The creation function gives null before the scope and after it, so one test's layer cannot leak
// into the next.
TEST(RecordingD3D8Test, TheCreatorIsInstalledForTheScopeOnly)
{
    EXPECT_EQ(Direct3DCreate8(SDK_VERSION), nullptr);
    {
        RecordingScope scope;
        EXPECT_NE(Direct3DCreate8(SDK_VERSION), nullptr);
        // Any version other than the expected one is refused, even while the creator is installed.
        EXPECT_EQ(Direct3DCreate8(SDK_VERSION + 1), nullptr);
        scope.Tables().myFailCreate = true;
        EXPECT_EQ(Direct3DCreate8(SDK_VERSION), nullptr);
    }
    EXPECT_EQ(Direct3DCreate8(SDK_VERSION), nullptr);
}

TEST(RecordingD3D8Test, AnswersAdaptersAndModesFromItsTables)
{
    RecordingScope scope;
    const auto direct3D = Direct3DCreate8(SDK_VERSION);
    ASSERT_EQ(direct3D->GetAdapterCount(), 1u);
    // Valid mode indices are therefore 0 to 11, and 12 is the first one refused below.
    EXPECT_EQ(direct3D->GetAdapterModeCount(0), 12u);
    DisplayMode mode;
    EXPECT_EQ(direct3D->EnumAdapterModes(0, 1, mode), OK);
    EXPECT_EQ(mode.myWidth, 640u);
    EXPECT_EQ(mode.myRefreshRate, 75u);
    EXPECT_EQ(direct3D->EnumAdapterModes(0, 12, mode), ERR_INVALIDCALL);
    EXPECT_EQ(direct3D->CheckDeviceFormat(0, DEVTYPE_HAL, FMT_X8R8G8B8, 0, RTYPE_TEXTURE, FMT_DXT1), ERR_NOTAVAILABLE);
    EXPECT_EQ(direct3D->CheckDeviceFormat(0, DEVTYPE_HAL, FMT_X8R8G8B8, 0, RTYPE_TEXTURE, FMT_P8), OK);
    // The tables are read at the time of the call, so a change made after the object was created
    // still takes effect. Only the reference device is switched off; the hardware device keeps
    // answering.
    scope.Tables().myAdapters[0].myDevices[1].myPresent = false;
    Caps caps;
    EXPECT_EQ(direct3D->GetDeviceCaps(0, DEVTYPE_REF, caps), ERR_NOTAVAILABLE);
    EXPECT_EQ(direct3D->GetDeviceCaps(0, DEVTYPE_HAL, caps), OK);
    EXPECT_EQ(caps.myCaps2, CAPS2_CANRENDERWINDOWED);
}

TEST(RecordingD3D8Test, ResourcesAreMemoryAndFailuresLeaveTheOutArgument)
{
    RecordingScope scope;
    const auto direct3D = Direct3DCreate8(SDK_VERSION);
    const auto device = MakeDevice(*direct3D);
    ASSERT_NE(device, nullptr);

    std::shared_ptr<ITexture> texture;
    ASSERT_EQ(device->CreateTexture(256, 64, 0, 0, FMT_R5G6B5, POOL_MANAGED, texture), OK);
    // The longer side sets the count: 256 halves to 1 in eight steps, which makes nine levels.
    EXPECT_EQ(texture->GetLevelCount(), 9u);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(1, locked, nullptr, 0), OK);
    // Level 1 is 128 x 32 texels of 2 bytes, so a row takes 256 bytes and the level 8192.
    EXPECT_EQ(locked.myPitch, 256);
    static_cast<uint8_t*>(locked.myBits)[locked.myPitch * 32 - 1] = 7; // the last byte of level 1

    // An entry under the name of a call makes that call fail, though the same call has just
    // succeeded.
    scope.Tables().myFailCalls["CreateTexture"] = 1;
    std::shared_ptr<ITexture> failed;
    EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, failed), ERR_INVALIDCALL);
    EXPECT_EQ(failed, nullptr);

    std::shared_ptr<ISurface> backBuffer;
    // The back buffer takes its size and format from the parameters given in MakeDevice.
    device->GetBackBuffer(0, BACKBUFFER_TYPE_MONO, backBuffer);
    SurfaceDesc desc;
    backBuffer->GetDesc(desc);
    EXPECT_EQ(desc.myWidth, 320u);
    EXPECT_EQ(desc.myFormat, FMT_R5G6B5);
}

TEST(RecordingD3D8Test, LogsCallsAndKeepsTheStateSet)
{
    RecordingScope scope;
    const auto direct3D = Direct3DCreate8(SDK_VERSION);
    const auto device = MakeDevice(*direct3D);
    // Emptied after the device is made, so that the exact list at the end starts with the calls
    // below.
    scope.Tables().myCalls.clear();
    // Prepared results are used up in order. The first Present takes the only one and the second
    // falls back to OK.
    scope.Tables().myPresentResults = {ERR_DEVICELOST};
    scope.Tables().myCooperativeResults = {ERR_DEVICENOTRESET};

    device->SetRenderState(RS_CULLMODE, CULL_CCW);
    device->SetTextureStageState(1, TSS_COLOROP, TOP_MODULATE);
    EXPECT_EQ(device->Present(), ERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), ERR_DEVICENOTRESET);
    EXPECT_EQ(device->Present(), OK);

    EXPECT_EQ(scope.Tables().myRenderStates[RS_CULLMODE], CULL_CCW);
    EXPECT_EQ(scope.Tables().myStageStates[1][TSS_COLOROP], TOP_MODULATE);
    // Each entry is the call's name followed by its arguments as numbers, here state 22 with value
    // 3. A call that returns an error is logged too.
    EXPECT_THAT(scope.Tables().myCalls, ElementsAre("SetRenderState 22 3", "SetTextureStageState 1 1 4", "Present",
                                                    "TestCooperativeLevel", "Present"));
}

} // namespace
