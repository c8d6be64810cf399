// A frame of the display facade on the hardware device over OpenGL: a lit mesh, an icon, a
// text and a console, presented, read back, written to HwFrames/ and checked where each lands.
#include <gtest/gtest.h>
#include "Platform/Win32/WinWindow.h"
#include "tests/Technology/Code/DisplayDevices/FacadeFrame.h"

namespace {

namespace Win32 = Platform::Win32;
using namespace Vandrel;
using namespace HwFrames;

class HwDeviceFacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        myWindow =
            Win32::CreateWindow("Sorvanto", Win32::WS_OVERLAPPED, 0, 0, 640 + Win32::FRAME_LEFT + Win32::FRAME_RIGHT,
                                480 + Win32::FRAME_TOP + Win32::FRAME_BOTTOM);
        ASSERT_NE(myWindow, nullptr);
        ASSERT_TRUE(myDisplay.Open(myWindow, DEVICE_KIND_HARDWARE, false));
        ASSERT_TRUE(myDisplay.GetDevice()->IsHardware());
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

TEST_F(HwDeviceFacadeTest, AFrameWithAMeshAnIconATextAndAConsole)
{
    FacadeFrame::DrawAndCheck(myDisplay, [](IDevice& device) { return ReadBack(device); });
}

} // namespace
