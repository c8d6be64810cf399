// The hardware device's frames on the recording graphics layer: clears, views, presentation
// and lost-device recovery, the loading image and gamma.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "Platform/D3D8/DeviceLoss.h"
#include "Platform/D3D8/RecordingD3D8.h"
#include "Platform/DDraw7/RecordingDDraw7.h"
#include "Technology/Code/Base/ImageHandler/Image.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"

namespace {

namespace D3D8 = Platform::D3D8;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Vandrel::HwDevice;

// Drives a HwDevice against recording graphics layers that log each call as a line of text, then
// compares those lines with the expected ones. The fixture brings the device up fullscreen and
// empties the log, so a test sees only the calls it causes itself. Tests empty it again partway
// through to isolate one step of a frame. Loss of the device is staged by queueing results for the
// recorder to return, or by a loss switch placed over the recorders.
class HwDeviceFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vandrel::DeviceSettings settings;
        settings.myFullscreen = true;
        ASSERT_TRUE(myDevice.Initialise(settings, nullptr));
        Tables().myCalls.clear();
    }
    D3D8::RecordingTables& Tables() { return myD3D8.Tables(); }
    std::vector<std::string> Calls(const std::string& name) { return Tables().CallsNamed(name); }
    // The calls whose name is one of names, in order.
    std::vector<std::string> CallsAmong(const std::vector<std::string>& names)
    {
        std::vector<std::string> found;
        // The outer loop walks the log, so the calls come back in the order they were made,
        // whatever the order of names. A name must match the whole entry or be followed by a
        // space, so a call whose name merely begins with it is not picked up. A name listed twice
        // would return its calls twice.
        for (const std::string& call : Tables().myCalls)
            for (const std::string& name : names)
                if (call == name || call.rfind(name + " ", 0) == 0)
                    found.push_back(call);
        return found;
    }

    // Members are destroyed in reverse order of declaration, so both recorders exist before the
    // device and outlive it. Moving myDevice above them would make it shut down with its recorders
    // already gone.
    D3D8::RecordingScope myD3D8;
    Platform::DDraw7::RecordingScope myDDraw;
    HwDevice myDevice;
};

TEST_F(HwDeviceFrameTest, BeginFrameClearsTheWholeBackBufferInClearMode1)
{
    myDevice.BeginFrame();
    // 0.3 x 255 = 76.5, truncated to 0x4C in every channel.
    EXPECT_THAT(
        CallsAmong({"SetViewport", "Clear", "BeginScene"}),
        ElementsAre("SetViewport 0 0 640 480 0.000000 1.000000", "Clear 1 1280068684 1.000000 0", "BeginScene"));
    // Emptied so that the second frame is judged alone: in mode 0 no Clear is recorded, even
    // though a new clear colour was just set.
    Tables().myCalls.clear();
    myDevice.SetClearMode(0);
    myDevice.SetClearColour(Vandrel::Colour{1.0f, 0.0f, 0.0f, 1.0f});
    myDevice.BeginFrame();
    EXPECT_THAT(CallsAmong({"Clear", "BeginScene"}), ElementsAre("BeginScene"));
}

TEST_F(HwDeviceFrameTest, WhileSuspendedFramesDoNothing)
{
    myDevice.SuspendRendering();
    myDevice.BeginFrame();
    myDevice.RenderView(true, true);
    EXPECT_TRUE(myDevice.EndFrame());
    EXPECT_TRUE(myDevice.EndFrameNoPresent());
    // Checked before resuming: even the EndFrame that returned true recorded no call. The log is
    // therefore still empty here, and the single Present counted below belongs to the resumed
    // frame.
    EXPECT_TRUE(Tables().myCalls.empty());
    myDevice.ResumeRendering();
    myDevice.BeginFrame();
    EXPECT_TRUE(myDevice.EndFrame());
    EXPECT_EQ(Calls("Present").size(), 1u);
}

TEST_F(HwDeviceFrameTest, RenderViewAppliesTheViewportAndClearsWhatIsAsked)
{
    // The edges are fractions of the back buffer: 0.25 and 0.75 of 640 give 160 and 480, and of
    // 480 give 120 and 360. SetViewport records a position and size (160 120 320 240), whereas
    // Clear records the edges (160 120 480 360).
    myDevice.SetViewport(Vandrel::ViewportRect{0.25f, 0.75f, 0.75f, 0.25f, 0.0f, 1.0f});
    myDevice.BeginFrame();
    // Drops the full-size viewport and clear that BeginFrame issues itself.
    Tables().myCalls.clear();
    myDevice.RenderView(true, true);
    // D24S8 has stencil bits: depth (2) and stencil (4) in the viewport's rectangle.
    EXPECT_THAT(CallsAmong({"SetViewport", "Clear"}), ElementsAre("SetViewport 160 120 320 240 0.000000 1.000000",
                                                                  "Clear 6 1280068684 1.000000 0 160 120 480 360"));

    ASSERT_TRUE(myDevice.ChangeMode(true, 640, 480, Vandrel::PIXEL_R5G6B5, 0, false)); // D16: no stencil
    // Direct3D 8 fails a Clear that asks for stencil on a format without it, so the request has to
    // be dropped. Stencil alone then leaves no call at all, and depth with stencil leaves flag 2
    // instead of 6. The viewport fractions set earlier still apply after the mode change.
    struct Case {
        bool depth, stencil;
        std::vector<std::string> clears;
    } const cases[] = {
        {false, true, {}},
        {true, true, {"Clear 2 1280068684 1.000000 0 160 120 480 360"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        Tables().myCalls.clear();
        myDevice.RenderView(c.depth, c.stencil);
        EXPECT_EQ(Calls("Clear"), c.clears) << c.depth << c.stencil;
    }
}

TEST_F(HwDeviceFrameTest, EndFrameDrawsTheTextEndsTheSceneAndPresents)
{
    myDevice.BeginFrame();
    myDevice.QueueText(10.0f, 20.0f, "ab");
    myDevice.RenderView(false, false);
    // The log is emptied after RenderView, so the glyphs' DrawPrimitive found below must come from
    // EndFrame.
    Tables().myCalls.clear();
    EXPECT_TRUE(myDevice.EndFrame());
    const std::vector<std::string> order = CallsAmong({"DrawPrimitive", "EndScene", "Present"});
    // Stops the test here on a wrong count, since the lines below index the list.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_THAT(order[0], HasSubstr("DrawPrimitive 4 0 4")); // two glyphs, four triangles
    EXPECT_EQ(order[1], "EndScene");
    EXPECT_EQ(order[2], "Present");

    Tables().myCalls.clear();
    myDevice.BeginFrame();
    myDevice.QueueText(10.0f, 20.0f, "ab");
    // Without a present the queued text is not drawn either: only the scene is ended.
    EXPECT_TRUE(myDevice.EndFrameNoPresent());
    EXPECT_THAT(CallsAmong({"DrawPrimitive", "EndScene", "Present"}), ElementsAre("EndScene"));
}

TEST_F(HwDeviceFrameTest, ALostDeviceIsResetAndItsVideoResourcesRestored)
{
    const std::vector<uint32_t> pixels(8 * 8, 0xFF00FF00u);
    Vandrel::TextureDesc desc{8, 8};
    desc.myPixels = pixels.data();
    const Vandrel::TextureHandle texture = myDevice.CreateTexture(desc);
    ASSERT_NE(texture, Vandrel::TextureHandle());
    // Lost at the first present and still lost when asked; ready for a reset at the second.
    Tables().myPresentResults = {D3D8::ERR_DEVICELOST, D3D8::ERR_DEVICELOST};
    Tables().myCooperativeResults = {D3D8::ERR_DEVICELOST, D3D8::ERR_DEVICENOTRESET};
    myDevice.BeginFrame();
    EXPECT_FALSE(myDevice.EndFrame());
    // A device that still reports itself lost cannot be reset, so the first frame just fails and
    // recovery waits for ERR_DEVICENOTRESET.
    EXPECT_TRUE(Calls("Reset").empty());
    Tables().myCalls.clear();
    myDevice.BeginFrame();
    // This present is lost too, but the device is now ready for a reset, so EndFrame recovers it
    // and returns true. The list below has no CreateTexture entry, which shows that the texture
    // was not rebuilt.
    EXPECT_TRUE(myDevice.EndFrame());
    // Reset with the current parameters, then the renderer's index and overlay buffers, the
    // text buffer (300 glyph vertices of 28 bytes) and the line buffer (100 of 16 bytes).
    EXPECT_THAT(CallsAmong({"Reset", "CreateIndexBuffer", "CreateVertexBuffer", "CreateTexture"}),
                ElementsAre("Reset 640 480 22 0", "CreateIndexBuffer 60000 520 101 0", HasSubstr("CreateVertexBuffer"),
                            HasSubstr("CreateVertexBuffer 8400 "), HasSubstr("CreateVertexBuffer 1600 ")));
    // Managed textures survive.
    EXPECT_EQ(myDevice.GetTextureWidth(texture), 8);
    EXPECT_TRUE(myDevice.EndFrame());
}

TEST(HwDeviceLoss, TheInjectedLossOfAnyLayerIsRecovered)
{
    D3D8::RecordingScope recording;
    Platform::DDraw7::RecordingScope directDraw;
    // Declared after the recorders and before the device, so the loss switch is in place when
    // Initialise runs.
    D3D8::DeviceLossScope loss;
    HwDevice device;
    Vandrel::DeviceSettings settings;
    settings.myFullscreen = true;
    ASSERT_TRUE(device.Initialise(settings, nullptr));
    loss.Switch().LoseDevices(2);
    for (const bool presented : {false, false, true, true}) {
        device.BeginFrame();
        EXPECT_EQ(device.EndFrame(), presented);
    }
    // Two failed frames cost one reset, not one each.
    EXPECT_EQ(loss.Switch().GetResetCount(), 1);
}

TEST_F(HwDeviceFrameTest, TheFrameCountersFollowPresentedFrames)
{
    myDevice.BeginFrame();
    EXPECT_TRUE(myDevice.EndFrame());
    // Nothing was drawn in this frame, so it counts no triangles.
    EXPECT_EQ(myDevice.GetTriangleCount(), 0);
    EXPECT_EQ(myDevice.GetFrameStatistic2(), 0);
    EXPECT_EQ(myDevice.GetFrameStatistic3(), 0);
    EXPECT_EQ(myDevice.ReservedQuery(), 2);
    EXPECT_EQ(myDevice.GetBatchLimit(), 30000);
    EXPECT_EQ(myDevice.GetIndexBatchLimit(), 30000);
}

Image MakeImage(const uint32_t width, const uint32_t height, const uint32_t bytesPerPixel)
{
    Image image;
    image.myFormat = MakePixelFormat(bytesPerPixel, 0, 8, 8, 8, 8);
    image.myWidth = width;
    image.myHeight = height;
    image.myPixels.resize(image.GetPitch() * height);
    // With a pitch of 400, bytes 0 to 399 hold 0 and bytes 400 to 799 hold 1. The cast wraps, so
    // row 256 holds 0 again. An empty image never enters the loop, so a zero pitch is not divided
    // by.
    for (size_t i = 0; i < image.myPixels.size(); ++i)
        image.myPixels[i] = static_cast<uint8_t>(i / image.GetPitch()); // each row its number
    return image;
}

TEST_F(HwDeviceFrameTest, ShowImageCentredCopiesTheImageToTheMiddleAndPresents)
{
    myDevice.ShowImageCentred(MakeImage(100, 50, 4), "ignored");
    EXPECT_THAT(Calls("CreateImageSurface"), ElementsAre("CreateImageSurface 640 480 22"));
    const std::vector<std::string> copies = Calls("CopyRects");
    ASSERT_EQ(copies.size(), 1u);
    // The whole image goes to ((640 - 100) / 2, (480 - 50) / 2) = (270, 215).
    EXPECT_THAT(copies[0], ::testing::EndsWith(" 0 0 100 50 270 215"));
    EXPECT_EQ(Calls("Present").size(), 1u);
}

TEST_F(HwDeviceFrameTest, ShowImageCentredClipsALargeImageAndRefusesAnotherPixelSize)
{
    myDevice.ShowImageCentred(MakeImage(800, 600, 4), "");
    const std::vector<std::string> copies = Calls("CopyRects");
    ASSERT_EQ(copies.size(), 1u);
    // Centring 800 x 600 would give a negative position, (640 - 800) / 2 = -80. The copy instead
    // takes the image's top left 640 x 480 and puts it at 0 0.
    EXPECT_THAT(copies[0], ::testing::EndsWith(" 0 0 640 480 0 0"));
    Tables().myCalls.clear();
    // An image of two bytes per pixel is turned away before a surface is even created for it.
    myDevice.ShowImageCentred(MakeImage(100, 50, 2), "");
    EXPECT_TRUE(Calls("CopyRects").empty());
    EXPECT_TRUE(Calls("CreateImageSurface").empty());
}

TEST_F(HwDeviceFrameTest, TheGammaRampRoundTripsThroughTheDevice)
{
    Vandrel::GammaRamp ramp;
    // Each channel gets its own curve, so swapped channels would show. The largest values, 255 x
    // 257 = 65535, 255 x 128 = 32640 and 65535, all fit in 16 bits.
    for (int i = 0; i < 256; ++i) {
        ramp.myRed[i] = static_cast<uint16_t>(i * 257);
        ramp.myGreen[i] = static_cast<uint16_t>(i * 128);
        ramp.myBlue[i] = static_cast<uint16_t>(65535 - i);
    }
    myDevice.SetGammaRamp(ramp);
    EXPECT_THAT(Calls("SetGammaRamp"), ElementsAre("SetGammaRamp 0"));
    Vandrel::GammaRamp back;
    myDevice.GetGammaRamp(back);
    EXPECT_TRUE(std::equal(std::begin(back.myRed), std::end(back.myRed), std::begin(ramp.myRed)));
    EXPECT_TRUE(std::equal(std::begin(back.myGreen), std::end(back.myGreen), std::begin(ramp.myGreen)));
    EXPECT_TRUE(std::equal(std::begin(back.myBlue), std::end(back.myBlue), std::begin(ramp.myBlue)));
}

} // namespace
