// The display facade's frame of a lit mesh, an icon, a text and a console on the software
// device over the real software layer, as the hardware device's facade test draws it: read back
// from the back buffer, written to HwFrames/ and checked at the same places.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"
#include "tests/Technology/Code/DisplayDevices/FacadeFrame.h"
#include "tests/Technology/Code/DisplayDevices/Software/SwReadBack.h"

namespace {

namespace Win32 = Platform::Win32;
using namespace Vandrel;
using namespace HwFrames;

class SwDeviceFacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        myWindow =
            Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0, 640 + Win32::FRAME_LEFT + Win32::FRAME_RIGHT,
                                480 + Win32::FRAME_TOP + Win32::FRAME_BOTTOM);
        ASSERT_NE(myWindow, nullptr);
        ASSERT_TRUE(myDisplay.Open(myWindow, DEVICE_KIND_SOFTWARE, false));
        ASSERT_FALSE(myDisplay.GetDevice()->IsHardware());
    }
    void TearDown() override
    {
        myDisplay.Close();
        Win32::DestroyWindow(myWindow);
    }

    GlLayers myLayers;
    Display myDisplay;
    WindowHandle myWindow = nullptr;
};

TEST_F(SwDeviceFacadeTest, AFrameWithAMeshAnIconATextAndAConsole)
{
    FacadeFrame::DrawAndCheck(myDisplay, [](IDevice& device) { return ReadSoftwareBack(device); });
}

} // namespace
