// The software support's rectangles, restores, projections and capture on a software display.
#include "Code/Shell/SoftwareSupport.h"

#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "tests/Technology/Code/Vandrel/DeviceFrameTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using EngineFrames::DeviceFrameTest;

// Runs SoftwareSupport on a software display, with a host that logs what the support asks of it.
// Frames are one flat colour, red with the actors and blue without, so a single back buffer pixel
// tells whether the captured background was copied there. A recapture renders through the host and
// keeps the frame without actors. Later the tests paint everything red, and Update puts the blue
// back, over the whole screen or inside the rectangles added before.
const Vandrel::Colour BACKGROUND{0.0f, 0.0f, 1.0f, 1.0f};
const Vandrel::Colour ACTORS{1.0f, 0.0f, 0.0f, 1.0f};
// The two colours above as Pixel returns them, with the top byte masked off.
constexpr uint32_t BACKGROUND_PIXEL = 0x0000FF;
constexpr uint32_t ACTORS_PIXEL = 0xFF0000;

// Records what the capture asks, in order; each frame it renders is the clear colour alone.
class RecordingHost : public ICaptureHost {
public:
    explicit RecordingHost(Vandrel::Display& display) : myDisplay(display) {}
    bool IsFullscreen() const override { return myFullscreen; }
    void SetRenderMode(const int32_t mode) override { myCalls.push_back("mode " + std::to_string(mode)); }
    // Logs render option 1 as it stands during the capture, so a test can see that it was switched
    // off for the render and put back later. The frame ends without a present, which leaves it in
    // the back buffer to be copied.
    void RenderForCapture(double) override
    {
        myCalls.push_back("render option " + std::to_string(myDisplay.GetRenderOption(1)));
        myDisplay.SetClearColour(myHidden ? BACKGROUND : ACTORS);
        myDisplay.BeginFrame();
        myDisplay.EndFrameNoPresent();
    }
    // Sets the flag that turns the next rendered frame blue. ShowActors and TakeActorsBack only
    // log and leave it set, so after one recapture this host renders blue for good.
    void HideActors() override
    {
        myHidden = true;
        myCalls.push_back("hide");
    }
    void ShowActors(const bool withPlayers) override { myCalls.push_back(withPlayers ? "show players" : "show"); }
    void LeaveActorsOut() override
    {
        myHidden = true;
        myCalls.push_back("leave out");
    }
    void TakeActorsBack() override { myCalls.push_back("take back"); }
    bool GetRecapture() const override { return myRecapture; }
    void SetRecapture(const bool value) override
    {
        myRecapture = value;
        myCalls.push_back(value ? "recapture on" : "recapture off");
    }

    Vandrel::Display& myDisplay;
    bool myFullscreen = false;
    bool myHidden = false;
    bool myRecapture = false;
    std::vector<std::string> myCalls;
};

class SoftwareSupportTest : public DeviceFrameTest {
protected:
    // The software kind is needed because Pixel reads the back buffer through ReadSoftwareBack.
    SoftwareSupportTest() : DeviceFrameTest(Vandrel::DEVICE_KIND_SOFTWARE) {}

    // A frame of the actors' colour over the whole back buffer, as the world draws it.
    void DrawActorsEverywhere()
    {
        // Sets the clear mode itself, so the frame is wholly red whatever mode was in force
        // before.
        myDisplay.SetClearMode(1);
        myDisplay.SetClearColour(ACTORS);
        myDisplay.BeginFrame();
        myDisplay.EndFrameNoPresent();
    }
    // Reads the back buffer anew on each call, so it shows the state after the latest draw or
    // Update. Pixels lie row by row: in a frame 640 wide, (320, 240) is index 240 * 640 + 320 =
    // 153920. An index past the end throws, but an x past the width reads from a later row.
    uint32_t Pixel(const int32_t x, const int32_t y)
    {
        const HwFrames::Frame frame = HwFrames::ReadSoftwareBack(*myDisplay.GetDevice());
        return frame.myPixels.at(static_cast<size_t>(y) * frame.myWidth + static_cast<size_t>(x)) & 0xFFFFFF;
    }
};

TEST_F(SoftwareSupportTest, AFullscreenRectangleLastsTwiceItsFrames)
{
    struct Case {
        bool myFullscreen;
        int32_t myFrames;
        int32_t myStored;
    };
    for (const Case& c : {Case{false, 1, 1}, Case{true, 1, 2}, Case{true, 3, 6}}) {
        RecordingHost host(myDisplay);
        host.myFullscreen = c.myFullscreen;
        SoftwareSupport support(myDisplay, host);
        // The rectangle is passed without a frame count; AddRect fills it in from its second
        // argument, doubled in fullscreen, so 3 is stored as 6. It returns the new number of
        // rectangles.
        EXPECT_EQ(support.AddRect(DirtyRect{1, 2, 3, 4}, c.myFrames), 1);
        EXPECT_EQ(support.GetRect(0), (DirtyRect{1, 2, 3, 4, c.myStored}));
    }
}

TEST_F(SoftwareSupportTest, TheArrayGrowsByTenAndNothingIsRestoredBeforeTheFirstCapture)
{
    RecordingHost host(myDisplay);
    SoftwareSupport support(myDisplay, host);
    for (int32_t i = 0; i < 25; ++i) {
        EXPECT_EQ(support.AddRect(DirtyRect{i, i, i + 10, i + 10}, 1), i + 1);
        // Capacity moves in steps: the 10th rectangle (i = 9) still fits in 10, the 11th makes it
        // 20 and the 25th finds 30.
        EXPECT_EQ(support.GetCapacity(), (i / 10 + 1) * 10);
    }
    // Each rectangle has one frame left, so an Update that counted them down would empty the list.
    // All 25 stay because there is no capture to restore from.
    support.Update();
    EXPECT_EQ(support.GetRectCount(), 25);
    EXPECT_EQ(support.GetCapacity(), 30);
    // Clearing also gives up the array, so the capacity falls to 0 and not just the count.
    support.ClearRects();
    EXPECT_EQ(support.GetRectCount(), 0);
    EXPECT_EQ(support.GetCapacity(), 0);
}

TEST_F(SoftwareSupportTest, RecaptureRendersHidesRendersCopiesAndShows)
{
    RecordingHost host(myDisplay);
    // Fullscreen makes the recapture ask for two full redraws; the windowed host further down gets
    // none.
    host.myFullscreen = true;
    // Starts switched on, so that the zeros in the log and the final check prove both the
    // switching off and the putting back.
    myDisplay.SetRenderOption(1, true);
    SoftwareSupport support(myDisplay, host);
    support.Recapture();
    const std::vector<std::string> expected{"mode 0", "render option 0", "hide", "render option 0", "show",
        "recapture on", "mode 3"};
    EXPECT_EQ(host.myCalls, expected);
    EXPECT_TRUE(myDisplay.GetRenderOption(1));
    EXPECT_TRUE(support.IsCaptured());
    EXPECT_EQ(support.GetFullRedraws(), 2u);
    // The copy is the second frame's: the background without the actors.
    DrawActorsEverywhere();
    // No rectangle was added, so the blue at the centre can only come from a full redraw. This
    // Update uses up one of the two.
    support.Update();
    EXPECT_EQ(Pixel(320, 240), BACKGROUND_PIXEL);
    EXPECT_EQ(support.GetFullRedraws(), 1u);
}

TEST_F(SoftwareSupportTest, ARecaptureKeepingTheActorsLeavesThemOutOfItsFrameOnlyAndKeepsTheRecaptureFlag)
{
    RecordingHost host(myDisplay);
    host.myFullscreen = true;
    myDisplay.SetRenderOption(1, true);
    SoftwareSupport support(myDisplay, host);
    // Follows the same order as Recapture, but with "leave out" and "take back" around the second
    // render and no call that sets the recapture flag.
    support.RecaptureKeepingActors();
    const std::vector<std::string> expected{"mode 0", "render option 0", "leave out", "render option 0", "take back",
        "mode 3"};
    EXPECT_EQ(host.myCalls, expected);
    EXPECT_FALSE(host.myRecapture);
    EXPECT_TRUE(myDisplay.GetRenderOption(1));
    EXPECT_EQ(support.GetFullRedraws(), 2u);
    DrawActorsEverywhere();
    support.Update();
    EXPECT_EQ(Pixel(320, 240), BACKGROUND_PIXEL);
}

TEST_F(SoftwareSupportTest, UpdateRestoresEachRectangleUntilItsFramesRunOut)
{
    RecordingHost host(myDisplay);
    SoftwareSupport support(myDisplay, host);
    support.Recapture();
    // With no full redraws pending, the blue found below can only come from the rectangles.
    EXPECT_EQ(support.GetFullRedraws(), 0u);
    support.AddRect(DirtyRect{10, 10, 20, 20}, 1);
    support.AddRect(DirtyRect{30, 30, 40, 40}, 3);
    support.AddRect(DirtyRect{50, 50, 60, 60}, 2);
    // The frames left start as 1, 3 and 2. The first Update leaves 2 and 1, the second leaves 1,
    // and the third empties the list.
    const std::vector<int32_t> counts{2, 1, 0};
    for (const int32_t count : counts) {
        DrawActorsEverywhere();
        support.Update();
        // This pixel is in the three-frame rectangle and is blue on all three passes, so a
        // rectangle is still restored in the Update that drops it.
        EXPECT_EQ(support.GetRectCount(), count);
        // Right and bottom edges are outside.
        EXPECT_EQ(Pixel(35, 35), BACKGROUND_PIXEL);
        EXPECT_EQ(Pixel(40, 40), ACTORS_PIXEL);
        EXPECT_EQ(Pixel(100, 100), ACTORS_PIXEL);
    }
    // The first tick dropped the one-frame rectangle, the last one took its place.
    DrawActorsEverywhere();
    support.Update();
    EXPECT_EQ(Pixel(15, 15), ACTORS_PIXEL);
}

TEST_F(SoftwareSupportTest, ProjectionsGiveTheScreenRectanglesOfSpheresAndBoxes)
{
    // The fixture's camera puts (x, y, z) at pixel (320 - 320 x / z, 240 - 320 y / z): a sphere
    // of radius 1 at depth 10 spans 32 pixels each way (4/3 of its width share upwards).
    RecordingHost host(myDisplay);
    SoftwareSupport support(myDisplay, host);
    // Across, 320 * 1 / 10 = 32 pixels either side of 320 gives 288 and 352. Down, the 4/3 makes
    // up for the lower half height: 240 * 4/3 / 10 = 32 either side of 240, giving 208 and 272.
    const DirtyRect sphere = support.ProjectSphere(Vector(0.0f, 0.0f, 10.0f), 1.0f, true, 4.0f / 3.0f);
    EXPECT_NEAR(sphere.myLeft, 288, 1);
    EXPECT_NEAR(sphere.myTop, 208, 1);
    EXPECT_NEAR(sphere.myRight, 352, 1);
    EXPECT_NEAR(sphere.myBottom, 272, 1);
    // Clamped to the screen however large.
    const DirtyRect huge = support.ProjectSphere(Vector(0.0f, 0.0f, 10.0f), 100.0f, true, 1.0f);
    // Unclamped, the sphere would reach 3200 pixels either side. The clamp leaves nothing to
    // round, so the comparison is exact.
    EXPECT_EQ(huge, (DirtyRect{0, 0, 640, 480}));

    // Flat in depth, so that all its corners project at the same scale.
    const Geometry::AABox box(Vector(-1.0f, -1.0f, 10.0f), Vector(1.0f, 1.0f, 10.0f));
    struct Case {
        float myFactor;
        bool myShrink;
        DirtyRect myRect;
    };
    // Corners at +-32 pixels across and +-32 down; with shrink 8 per cent nearer the centre; the
    // top is one pixel above the topmost corner.
    for (const Case& c : {Case{1.0f, false, {288, 207, 352, 272}}, Case{2.0f, false, {256, 175, 384, 304}},
             Case{1.0f, true, {290, 210, 349, 270}}}) {
        // Factor 2 doubles the 32 pixels to 64: 256 to 384 across, and 240 - 64 - 1 = 175 at the
        // top. Shrinking gives 32 * 0.92 = 29.44, so the left is about 290.6 and the top about
        // 209.6.
        const DirtyRect rect = support.ProjectBox(box, true, c.myFactor, c.myShrink);
        EXPECT_NEAR(rect.myLeft, c.myRect.myLeft, 1);
        EXPECT_NEAR(rect.myTop, c.myRect.myTop, 1);
        EXPECT_NEAR(rect.myRight, c.myRect.myRight, 1);
        EXPECT_NEAR(rect.myBottom, c.myRect.myBottom, 1);
    }
}

TEST_F(SoftwareSupportTest, OutlinesAreDrawnOnlyWhenOnAndOnlyForRectanglesWiderThanTheirInset)
{
    RecordingHost host(myDisplay);
    SoftwareSupport support(myDisplay, host);
    support.AddRect(DirtyRect{100, 100, 200, 200}, 1);
    // Only 7 pixels wide: an inset of 4 from each side would put the left line at 14 and the right
    // one at 13, so no outline is possible.
    support.AddRect(DirtyRect{10, 10, 17, 17}, 1);
    // A ball far from both, so that the frame has a draw whose view the lines follow.
    Support::PosedElement element(Vector(0.0f, 0.0f, 10.0f));
    Vandrel::Model ball;
    // At depth 10 a radius of 0.2 covers about 6 pixels around the screen centre, away from every
    // pixel sampled below.
    ball.MakeSphere(0.2f, 1, 3);
    const Vandrel::RefPtr<Vandrel::Mesh> mesh =
        myDisplay.GetMeshFromModel(ball, Vandrel::MESH_USAGE_STATIC, Vandrel::MESH_USAGE_STATIC, "ball", false);
    Vandrel::Visual* const visual = dynamic_cast<Vandrel::Visual*>(myDisplay.CreateVisual(&element, Vandrel::VISUAL_MESH));
    ASSERT_NE(visual, nullptr);
    visual->SetMaterial(visual->AddMesh(mesh, 0, 0), EmissiveMaterial(Vandrel::Colour{0.0f, 1.0f, 0.0f, 1.0f}, "ball"));
    Support::ListEnvirons scene;
    scene.myVisuals.push_back(&element);
    // The outlines are asked for inside the frame and ahead of RenderScene, whose view they use.
    // Clear mode 1 keeps the lines of one frame from showing in the next.
    const auto drawFrame = [&] {
        myDisplay.SetClearMode(1);
        myDisplay.BeginFrame();
        support.DrawOutlines();
        myDisplay.RenderScene(0, &scene, Vandrel::QUEUE_MODE_IN_ORDER, Vandrel::VIEW_CLEAR_DEPTH_AND_STENCIL);
        myDisplay.EndFrameNoPresent();
    };
    // Outlines start switched off, so the place where the top line will appear is still black.
    drawFrame();
    EXPECT_EQ(Pixel(150, 104), 0u);
    support.ToggleOutlines();
    EXPECT_TRUE(support.IsOutlineOn());
    drawFrame();
    // White lines 4 pixels inside the first rectangle; none inside it, none for the second.
    for (const auto& [x, y] : {std::pair{150, 104}, std::pair{104, 150}, std::pair{150, 195}, std::pair{195, 150}})
        EXPECT_EQ(Pixel(x, y) | Pixel(x, y + 1) | Pixel(x + 1, y) | Pixel(x, y - 1) | Pixel(x - 1, y), 0xFFFFFFu)
            << x << ", " << y;
    // The middle stays black, so the rectangle is outlined and not filled.
    EXPECT_EQ(Pixel(150, 150), 0u);
    EXPECT_EQ(Pixel(13, 13), 0u);
    // The visual is held by a plain pointer, so the test has to give it back itself.
    visual->Release();
}

} // namespace
