// The UI on the display: the scene adapters, the background capture's bookkeeping and what the
// manager's draw and update ask of the device in both modes.
#include "Common/UI/PC/BackgroundCapture.h"
#include "Common/UI/PC/IElement.h"
#include "tests/Common/UI/PC/UiFixture.h"

#include <tuple>

namespace {

using Rects = std::vector<std::tuple<int32_t, int32_t>>; // left, frames left, newest first

// Reduces each node to its left edge and frame count. The tests give their rectangles different
// left edges, so that number tells them apart, and the capture's own order is kept.
Rects RectsOf(const Ui::BackgroundCapture& capture)
{
    Rects out;
    for (const Ui::BackgroundCapture::RectNode& node : capture.GetRects())
        out.emplace_back(node.myLeft, node.myFrames);
    return out;
}

// On the fixture's default device the manager's own capture is off, so tests here that need the
// mode build a BackgroundCapture and switch it on themselves.
class CaptureTest : public UiTest::UiFixture { };

// With the mode off everything draws. With it on, an element draws when its dynamic flag equals
// the captured state: static ones before the capture, so that they get into it, and dynamic ones
// afterwards, on top of it.
TEST_F(CaptureTest, ShouldDrawByModeCaptureAndFlag)
{
    // mode, captured, dynamic flag, draws
    const std::tuple<bool, bool, uint8_t, bool> cases[] = {
        { false, false, 0, true },
        { false, false, 1, true },
        { false, true, 0, true },
        { false, true, 1, true },
        { true, false, 0, true },
        { true, false, 1, false },
        { true, true, 0, false },
        { true, true, 1, true },
    };
    for (const auto& [mode, captured, dynamic, draws] : cases) {
        Ui::BackgroundCapture capture;
        capture.SetMode(mode);
        if (captured)
            capture.Capture(myDisplay);
        EXPECT_EQ(capture.ShouldDraw(dynamic), draws) << mode << captured << int(dynamic);
    }
}

// While whole restores are owed, a draw uses up one of them and leaves the rectangle counts alone.
// From the third draw on the counts fall: 2 and 3 go from 1 to 0 and leave, 1 goes from 2 to 1 and
// leaves a draw later.
TEST_F(CaptureTest, TwoWholeRestoresThenRectanglesNewestFirstUntilTheirCountEnds)
{
    Ui::BackgroundCapture capture;
    capture.SetMode(true);
    capture.Capture(myDisplay);
    capture.SetFullRedraws(Ui::BackgroundCapture::RESTORES_AFTER_CAPTURE);
    // The arguments are left, top, right, bottom and the number of frames, and a new rectangle
    // goes to the front of the list.
    capture.AddRect(1, 0, 10, 10, 2);
    capture.AddRect(2, 0, 10, 10, 1);
    capture.AddRect(3, 0, 3, 10, 1); // empty: copies nothing, still counted down
    // After each draw: whole restores owed, the rectangles left.
    const std::tuple<int32_t, Rects> afterDraw[] = {
        { 1, Rects { { 3, 1 }, { 2, 1 }, { 1, 2 } } },
        { 0, Rects { { 3, 1 }, { 2, 1 }, { 1, 2 } } },
        { 0, Rects { { 1, 1 } } },
        { 0, Rects {} },
        { 0, Rects {} },
    };
    for (const auto& [restores, rects] : afterDraw) {
        capture.Restore(myDisplay);
        EXPECT_EQ(capture.GetFullRedraws(), restores);
        EXPECT_EQ(RectsOf(capture), rects);
    }
}

TEST_F(CaptureTest, ResetKeepsTheRectanglesAndOrdersTwoWholeRestores)
{
    Ui::BackgroundCapture capture;
    capture.SetMode(true);
    capture.Capture(myDisplay);
    capture.AddRect(4, 0, 8, 8, 2);
    // Reset gives up the captured picture and the captured state, but the queued rectangle keeps
    // its full count of 2 for the draws after the next capture.
    capture.Reset();
    EXPECT_FALSE(capture.IsCaptured());
    EXPECT_EQ(capture.GetFullRedraws(), 2);
    EXPECT_EQ(RectsOf(capture), (Rects { { 4, 2 } }));
    EXPECT_FALSE(capture.GetBackground());
}

TEST_F(CaptureTest, TheHardwareDeviceDrawsClearingDepthAndStencilAndNeverRestores)
{
    EXPECT_TRUE(myManager->GetCapture().IsOff());
    myManager->Update(0, 0);
    // The log is emptied after the update, so the expectations below see what Draw alone asked of
    // the device.
    Device().myCalls.clear();
    myManager->Draw(0);
    EXPECT_EQ(Device().CallsNamed("SetViewport"), (std::vector<std::string> { "SetViewport 0 1 1 0 0 1" }));
    EXPECT_EQ(Device().CallsNamed("RenderView"), (std::vector<std::string> { "RenderView 1 1" }));
    EXPECT_TRUE(Device().CallsNamed("GetBackBufferTexture").empty());
    EXPECT_TRUE(Device().CallsNamed("CopyBackBuffer").empty());
}

TEST_F(CaptureTest, NothingIsDrawnWhileInactive)
{
    myManager->SetActive(false);
    Device().myCalls.clear();
    myManager->Draw(0);
    // Both Draw and CaptureBackground have to return before their first device call; the log was
    // emptied after SetActive so that its calls cannot count.
    myManager->CaptureBackground();
    EXPECT_TRUE(Device().myCalls.empty());
}

// The same fixture on a 640 by 480 software device, for which the manager switches its capture on.
class SoftwareCaptureTest : public UiTest::UiFixture {
protected:
    SoftwareCaptureTest() : UiFixture(640, 480, Vandrel::DEVICE_KIND_SOFTWARE) { }
};

TEST_F(SoftwareCaptureTest, TheFirstUpdateCapturesAndEveryUpdateQueuesTheStatisticsCorner)
{
    Ui::BackgroundCapture& capture = myManager->GetCapture();
    EXPECT_FALSE(capture.IsOff());
    Device().myCalls.clear();
    myManager->Update(0, 0);
    EXPECT_TRUE(capture.IsCaptured());
    EXPECT_EQ(capture.GetFullRedraws(), 2);
    // The picture must be copied after the view is rendered and before the frame ends, and the
    // frame is ended without being presented.
    const std::vector<std::string> captured { "SetClearMode 1", "BeginFrame", "RenderView 1 1", "CopyBackBuffer",
        "EndFrameNoPresent" };
    std::vector<std::string> seen;
    // Other device calls may come in between and are filtered out; the order and the number of the
    // listed ones still count.
    for (const std::string& call : Device().myCalls)
        if (std::find(captured.begin(), captured.end(), call) != captured.end())
            seen.push_back(call);
    EXPECT_EQ(seen, captured);
    myManager->Update(0, 0);
    EXPECT_EQ(Device().CallsNamed("CopyBackBuffer").size(), 1u);
    // Both updates queued a rectangle, and no draw came between them to count one down. The second
    // update did not copy the back buffer again.
    ASSERT_EQ(capture.GetRects().size(), 2u);
    const Ui::BackgroundCapture::RectNode& corner = capture.GetRects().front();
    EXPECT_EQ(std::tie(corner.myLeft, corner.myTop, corner.myRight, corner.myBottom, corner.myFrames),
        std::make_tuple(0, 0, 200, 50, 1));
}

// The update has just captured and left two whole restores owed, so this draw must restore. Done
// after the render, the restore would paint over what was just drawn.
TEST_F(SoftwareCaptureTest, TheDrawRestoresFirstAndClearsNothing)
{
    myManager->Update(0, 0);
    Device().myCalls.clear();
    myManager->Draw(0);
    const std::vector<std::string>& calls = Device().myCalls;
    const auto restore = std::find(calls.begin(), calls.end(), "GetBackBufferTexture");
    const auto render = std::find(calls.begin(), calls.end(), "RenderView 0 0");
    // A call that was not found gives end(), which lies behind all positions, so without these two
    // checks a missing render would still pass the comparison.
    EXPECT_NE(restore, calls.end());
    EXPECT_NE(render, calls.end());
    EXPECT_LT(restore, render);
}

// While inactive, invalidating is ignored and the old capture stays. While active it drops the
// captured state at once, but the new capture waits for the next Update.
TEST_F(SoftwareCaptureTest, InvalidatingCapturesAgainAtTheNextUpdateOnlyWhileActive)
{
    myManager->Update(0, 0);
    myManager->SetActive(false);
    myManager->InvalidateCapture();
    EXPECT_TRUE(myManager->GetCapture().IsCaptured());
    myManager->SetActive(true);
    myManager->InvalidateCapture();
    EXPECT_FALSE(myManager->GetCapture().IsCaptured());
    myManager->Update(0, 0);
    EXPECT_TRUE(myManager->GetCapture().IsCaptured());
}

class ElementTest : public UiTest::UiFixture { };

// An element stores no position of its own but works it out from its owner when asked. FRONT_DEPTH
// takes z from 10 to 10.005, and the offset of 5 takes x from 100 to 105.
TEST_F(ElementTest, ThePositionIsTheOwnersPushedByTheDepthOffsetAndShiftedByTheOffset)
{
    UiTest::LogWidget* const widget = AddWidget("w", 0, nullptr, 10.0f, 10.0f, 100.0f, 0.0f);
    widget->SetPosition(Vector(100.0f, 0.0f, 10.0f), true);
    Ui::IElement text(widget, Ui::IElement::FRONT_DEPTH);
    Vector at;
    text.GetPosition(at, 0);
    EXPECT_FLOAT_EQ(at.z, 10.005f);
    Ui::IElement image(widget, 0.0f);
    image.SetOffset(Vector(5.0f, 0.0f, 0.0f));
    image.GetPosition(at, 0);
    EXPECT_FLOAT_EQ(at.x, 105.0f);
    EXPECT_FLOAT_EQ(at.z, 10.0f);
}

TEST_F(ElementTest, TheEnvironsAnswersWhetherTheListHoldsAnyElement)
{
    Vandrel::ElementList list;
    // Collect does not fill the list here. Its answer depends on whether the caller's list already
    // holds something.
    EXPECT_FALSE(myManager->GetEnvirons()->Collect(Vandrel::COMPONENT_VISUAL, list));
    UiTest::LogWidget* const widget = AddWidget("w");
    Ui::IElement element(widget, 0.0f);
    list.push_back(&element);
    EXPECT_TRUE(myManager->GetEnvirons()->Collect(Vandrel::COMPONENT_VISUAL, list));
}

} // namespace
