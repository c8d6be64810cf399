// Device loss on demand over the recording graphics layer.
#include "Platform/D3D8/DeviceLoss.h"
#include <gtest/gtest.h>
#include "Platform/D3D8/RecordingD3D8.h"

namespace {

using namespace Platform::D3D8;

// The tests put a switch for losing devices over a recording Direct3D layer and follow a device
// from loss to recovery. Both scopes are set up before Direct3DCreate8, so the created device has
// both in place. The number given to LoseDevices is how many TestCooperativeLevel calls still
// answer ERR_DEVICELOST; Present does not use it up. After that the answer is ERR_DEVICENOTRESET,
// and Reset can succeed.
TEST(DeviceLossTest, ALostDeviceRecoversThroughReset)
{
    RecordingScope recording;
    DeviceLossScope loss;
    const auto direct3D = Direct3DCreate8(SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    PresentParameters parameters;
    parameters.myBackBufferWidth = 640;
    parameters.myBackBufferHeight = 480;
    parameters.myBackBufferFormat = FMT_X8R8G8B8;
    std::unique_ptr<IDirect3DDevice> device;
    ASSERT_EQ(direct3D->CreateDevice(0, DEVTYPE_HAL, nullptr, 0, parameters, device), OK);
    EXPECT_EQ(device->Present(), OK);

    loss.Switch().LoseDevices(1);
    EXPECT_EQ(device->Present(), ERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), ERR_DEVICELOST);
    EXPECT_EQ(device->Present(), ERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), ERR_DEVICENOTRESET);
    EXPECT_EQ(device->Reset(parameters), OK);
    EXPECT_FALSE(loss.Switch().IsLost());
    EXPECT_EQ(loss.Switch().GetResetCount(), 1);
    EXPECT_EQ(device->TestCooperativeLevel(), OK);
    EXPECT_EQ(device->Present(), OK);
    // The lost presents never reached the wrapped device; the reset did.
    EXPECT_EQ(recording.Tables().CallsNamed("Present").size(), 2u);
    EXPECT_EQ(recording.Tables().CallsNamed("Reset").size(), 1u);
}

TEST(DeviceLossTest, AResetWhileStillLostFails)
{
    RecordingScope recording;
    DeviceLossScope loss;
    const auto direct3D = Direct3DCreate8(SDK_VERSION);
    std::unique_ptr<IDirect3DDevice> device;
    PresentParameters parameters;
    parameters.myBackBufferFormat = FMT_X8R8G8B8;
    ASSERT_EQ(direct3D->CreateDevice(0, DEVTYPE_HAL, nullptr, 0, parameters, device), OK);
    // Two polls are outstanding and none is made, so the device is not yet ready for a reset. The
    // refusal comes from the loss layer itself: the recording sees no Reset call, and the device
    // stays lost.
    loss.Switch().LoseDevices(2);
    EXPECT_EQ(device->Reset(parameters), ERR_DEVICELOST);
    EXPECT_TRUE(loss.Switch().IsLost());
    EXPECT_TRUE(recording.Tables().CallsNamed("Reset").empty());
}

} // namespace
