// The display facade's frame of a lit mesh, an icon, a text and a console on the software
// device over the real software layer, as the hardware device's facade test draws it: read back
// from the back buffer, written to HwFrames/ and checked at the same places.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Platform/Win32/WinWindow.h"
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"
#include "tests/Technology/Code/DisplayDevices/FacadeFrame.h"

namespace {

namespace Win32 = Platform::Win32;
using namespace Vandrel;
using namespace HwFrames;

// The back buffer of a software device in 32 bits (empty for another device or depth).
Frame ReadSoftwareBack(IDevice& display)
{
    Frame frame;
    const auto* const software = dynamic_cast<const SwDevice*>(&display);
    const std::shared_ptr<DDraw7::ISurface> back = software ? software->GetContext().GetBackBuffer() : nullptr;
    DDraw7::SurfaceDesc locked;
    if (!back || DDraw7::Failed(back->Lock(nullptr, locked, DDraw7::LOCK_WAIT)))
        return frame;
    if (locked.myPixelFormat.myBitCount == 32) {
        frame.myWidth = locked.myWidth;
        frame.myHeight = locked.myHeight;
        frame.myPixels.resize(static_cast<size_t>(frame.myWidth) * frame.myHeight);
        for (uint32_t row = 0; row < frame.myHeight; ++row)
            std::memcpy(frame.myPixels.data() + static_cast<size_t>(row) * frame.myWidth,
                        static_cast<const uint8_t*>(locked.mySurface) + static_cast<ptrdiff_t>(row) * locked.myPitch,
                        size_t{frame.myWidth} * 4);
    }
    back->Unlock(nullptr);
    return frame;
}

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
