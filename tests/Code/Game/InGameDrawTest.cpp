// The in-game texts of states 9, 10, 12 and 14 and four score panels drawn by their overlay
// visuals with the installation's score fonts at 640 x 480 on both devices: glyph pixels in each
// laid-out box, icons and the lead indicator at their corners, and nothing elsewhere; with the
// options off nothing is drawn.
#include "Code/Game/Game.h"
#include "Code/Game/InGameDisplay.h"
#include "Code/Game/InGameSlots.h"
#include "Code/Game/Score.h"
#include "Code/Game/ScorePanel.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Technology/Code/Base/ImageHandler/PNGFormat.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "tests/Code/Game/OverlayOptions.h"
#include "tests/Support/SceneFixtures.h"
#include "tests/Support/TestSupport.h"
#include "tests/Technology/Code/Vandrel/DeviceFrameTest.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vandrel;

const std::string INSTALL = SORVANTO_INSTALL;
constexpr int32_t W = 640;
constexpr int32_t H = 480;

struct Box {
    int32_t myLeft;
    int32_t myTop;
    int32_t myRight;
    int32_t myBottom;
    // What the pixels inside must show; anything lit when empty.
    std::function<bool(uint32_t)> myCheck;
};

uint32_t Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
uint32_t Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
uint32_t Blue(uint32_t pixel) { return pixel & 0xFF; }

bool IsLit(uint32_t pixel) { return Red(pixel) > 0x40 || Green(pixel) > 0x40 || Blue(pixel) > 0x40; }

bool GreenMost(uint32_t pixel) { return Green(pixel) > Red(pixel) && Green(pixel) > Blue(pixel); }


class RecordingRects : public IDirtyRects {
public:
    int32_t AddRect(const DirtyRect& rect, int32_t frames) override
    {
        myRects.push_back(rect);
        myFrames.push_back(frames);
        return static_cast<int32_t>(myRects.size());
    }
    std::vector<DirtyRect> myRects;
    std::vector<int32_t> myFrames;
};

class NoSounds : public IRoundSounds {
public:
    void StopMusic() override {}
    void PlayJingle(const std::string&) override {}
};

class FourPlayers : public IRoundResults {
public:
    int32_t GetRoundsWon(int32_t) const override { return 0; }
    int32_t GetFinishPlace(int32_t player) const override { return player + 1; }
    bool IsServerHere() const override { return true; }
    int32_t GetPlayerCount() const override { return 4; }
};

// The boxes of the shown texts of a row, each box as its entity and visual place it.
void AddShownBoxes(const OverlayTexts& texts, int32_t count, std::vector<Box>& boxes,
    const std::function<bool(uint32_t)>& check)
{
    for (int32_t i = 0; i < count; ++i) {
        if (!texts.IsShown(i))
            continue;
        const DirtyRect area = texts.Area(i, W, H);
        boxes.push_back({ area.myLeft, area.myTop, area.myRight, area.myBottom, check });
    }
}

void SaveFrame(const HwFrames::Frame& frame, const std::filesystem::path& folder, const std::string& name)
{
    Image image;
    image.myFormat = MakePixelFormat(3, PixelFormat::RED_LOW, 8, 8, 8, 0);
    image.myWidth = frame.myWidth;
    image.myHeight = frame.myHeight;
    for (const uint32_t pixel : frame.myPixels)
        for (const int shift : { 16, 8, 0 })
            image.myPixels.push_back(static_cast<uint8_t>(pixel >> shift));
    std::filesystem::create_directories(folder);
    PNGFormat().Save(image, (folder / (name + ".png")).string());
}

// A round state's texts and four story panels over one overlay list.
struct Overlay {
    Overlay(Display& display, Utility::Factory& factory, bool software, IDirtyRects* dirtyRects = nullptr)
    {
        auto slots = std::make_unique<InGameSlots>(display, factory, myEnv, dirtyRects, software, W, H);
        mySlots = slots.get();
        myDisplay = std::make_unique<InGameDisplay>(std::move(slots), std::make_unique<NoSounds>(), myPlayers);
        for (int32_t player = 1; player <= 4; ++player) {
            auto panel = std::make_unique<ScorePanel>(display, factory, myEnv, dirtyRects, software, W, H);
            myPanels.push_back(panel.get());
            myScores.push_back(std::make_unique<Score>(player, std::move(panel)));
            myScores.back()->BuildVisuals(software, player == 3 ? "CPU" : "Gubbo", W, H);
        }
    }

    // Declared first: it outlives the entities the rest take out of it.
    Env myEnv;
    FourPlayers myPlayers;
    InGameSlots* mySlots = nullptr;
    std::unique_ptr<InGameDisplay> myDisplay;
    std::vector<ScorePanel*> myPanels;
    std::vector<std::unique_ptr<Score>> myScores;
};

class InGameDrawTest : public EngineFrames::DeviceFrameTest {
protected:
    using DeviceFrameTest::DeviceFrameTest;
    void SetUp() override
    {
        DeviceFrameTest::SetUp();
        // The frames go beside the other tests' frames, not into the installation.
        myFrames = std::filesystem::current_path() / "HwFrames";
        myCurrent = std::make_unique<Support::CurrentDir>(INSTALL);
        myFactory = std::make_unique<Utility::Factory>(myDisplay);
    }
    void TearDown() override
    {
        myFactory.reset();
        myCurrent.reset();
        DeviceFrameTest::TearDown();
    }
    bool Software() const { return myKind == DEVICE_KIND_SOFTWARE; }

public:
    RefPtr<Material> Emissive(const Colour& colour, const std::string& name) { return EmissiveMaterial(colour, name); }
    // The state laid out on the third world's first level, with the panels of a story game of
    // four players and the first player's lead indicator shown.
    void LayOut(Overlay& overlay, int16_t state, bool software) const;
    using DeviceFrameTest::Draw;

protected:
    void LayOut(Overlay& overlay, int16_t state) const { LayOut(overlay, state, Software()); }
    void DrawStates(const std::string& device);

    std::filesystem::path myFrames;
    std::unique_ptr<Support::CurrentDir> myCurrent;
    std::unique_ptr<Utility::Factory> myFactory;
};

void InGameDrawTest::LayOut(Overlay& overlay, const int16_t state, const bool software) const
{
    RoundFacts facts;
    facts.myLevel = 8;
    facts.myLevelType = state == ROUND_OVER ? 0 : 4;
    facts.myHasTimeLimit = true;
    facts.mySoftware = software;
    for (int32_t k = 0; k < 4; ++k)
        facts.myFinishOrder[k] = k;
    overlay.myDisplay->Init(software, facts.myLevel);
    overlay.myDisplay->myTime = 42;
    overlay.myDisplay->myChanged = 1;
    overlay.myDisplay->SetState(state, facts, static_cast<float>(W), static_cast<float>(H));
    ScoreFacts story;
    story.myJoinedPlayers = 4;
    story.mySoftware = software;
    for (int32_t player = 1; player <= 4; ++player) {
        Score& score = *overlay.myScores[static_cast<size_t>(player - 1)];
        score.myScore = 120 * player;
        score.UpdatePanel(3, story);
    }
    overlay.myScores[0]->ShowLead(true);
}

void InGameDrawTest::DrawStates(const std::string& device)
{
    const OverlayOptions drawn(true);
    for (const int16_t state : { ROUND_LEVEL_INTRO, ROUND_PLAYING, ROUND_OVER, ROUND_CONTINUE_OFFER }) {
        Overlay overlay(myDisplay, *myFactory, Software());
        LayOut(overlay, state);

        // Software rendering tints the third world's texts green; the panels' lines are untinted.
        std::vector<Box> boxes;
        AddShownBoxes(overlay.mySlots->GetTexts(), InGameDisplay::SLOTS, boxes,
            Software() ? std::function<bool(uint32_t)>(GreenMost) : nullptr);
        for (size_t p = 0; p < 4; ++p)
            AddShownBoxes(overlay.myPanels[p]->GetLines(), ScorePanel::LINES, boxes, nullptr);
        const size_t texts = boxes.size();
        // The icons at their corners, and the lead indicator 16 pixels further out around the first.
        for (const auto& corner : { std::pair { 10, 10 }, { W - 42, 10 }, { W - 42, H - 42 }, { 10, H - 42 } })
            boxes.push_back({ corner.first, corner.second, corner.first + 32, corner.second + 32, nullptr });
        boxes.push_back({ -6, -6, 58, 58, nullptr });

        const HwFrames::Frame frame = Draw(overlay.myEnv);
        ASSERT_EQ(frame.myWidth, static_cast<uint32_t>(W));
        ASSERT_EQ(frame.myHeight, static_cast<uint32_t>(H));
        SaveFrame(frame, myFrames, "InGame-" + std::to_string(state) + "-" + device);

        std::vector<int32_t> litIn(boxes.size(), 0);
        int32_t litOutside = 0;
        int32_t wrongColour = 0;
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                const uint32_t pixel = frame.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                if (!IsLit(pixel))
                    continue;
                bool inside = false;
                for (size_t k = 0; k < boxes.size(); ++k) {
                    const Box& b = boxes[k];
                    // Filtered glyph edges may spill a pixel.
                    if (x >= b.myLeft - 1 && x <= b.myRight && y >= b.myTop - 1 && y <= b.myBottom) {
                        ++litIn[k];
                        inside = true;
                        wrongColour += b.myCheck && !b.myCheck(pixel) ? 1 : 0;
                    }
                }
                litOutside += inside ? 0 : 1;
            }
        }
        EXPECT_EQ(litOutside, 0) << "state " << state;
        EXPECT_EQ(wrongColour, 0) << "state " << state;
        for (size_t k = 0; k < boxes.size(); ++k)
            EXPECT_GT(litIn[k], 0) << "state " << state << " box " << k << " at " << boxes[k].myLeft << ","
                                   << boxes[k].myTop;
        // The intro's three lines, or the goal's two, or the round's two, or the offer's four, and
        // three lines for each panel.
        const size_t expected = state == ROUND_LEVEL_INTRO ? 3 : state == ROUND_CONTINUE_OFFER ? 4 : 2;
        EXPECT_EQ(texts, expected + 12) << "state " << state;
    }
}

void ExpectNothingDrawn(const HwFrames::Frame& frame)
{
    int32_t lit = 0;
    for (const uint32_t pixel : frame.myPixels)
        lit += IsLit(pixel) ? 1 : 0;
    EXPECT_EQ(lit, 0);
}

class HwInGameDrawTest : public InGameDrawTest {
protected:
    HwInGameDrawTest() : InGameDrawTest(DEVICE_KIND_HARDWARE) {}
};

class SwInGameDrawTest : public InGameDrawTest {
protected:
    SwInGameDrawTest() : InGameDrawTest(DEVICE_KIND_SOFTWARE) {}
};

TEST_F(HwInGameDrawTest, TextsOfTheRoundStatesAndPanelsLandInTheirBoxes) { DrawStates("hw"); }

TEST_F(SwInGameDrawTest, TextsOfTheRoundStatesAndPanelsLandInTheirBoxes) { DrawStates("sw"); }

// The frame as the game draws a render pass: the world through its camera, then the overlay
// through the overlay's camera without clearing anything between them.
HwFrames::Frame DrawWorldThenOverlay(Display& display, IEnvirons& world, IEnvirons& overlay)
{
    display.SetClearMode(CLEAR_MODE_CLEAR);
    EXPECT_TRUE(display.BeginFrame());
    display.RenderScene(0, &world, QUEUE_MODE_IN_ORDER, VIEW_CLEAR_DEPTH_AND_STENCIL);
    ViewDesc view;
    view.myPosition = Vector { 0.0f, 0.0f, 2.0f };
    view.myOrientation.FromAxisAngle(Vector { 0.0f, 1.0f, 0.0f }, 3.14159265f);
    view.myFovX = 1.0f;
    view.myFovY = 0.75f;
    view.myNearDistance = 1.0f;
    view.myFarDistance = 200.0f;
    display.SetView(nullptr, view);
    display.RenderScene(0, &overlay, QUEUE_MODE_IN_ORDER, VIEW_CLEAR_NONE);
    EXPECT_TRUE(display.EndFrame());
    IDevice& device = *display.GetDevice();
    return device.IsHardware() ? HwFrames::ReadBack(device) : HwFrames::ReadSoftwareBack(device);
}

// The round's texts lie over whatever the world drew, however near the world's camera it stood.
void ExpectTextsOverTheWorld(InGameDrawTest& test, Display& display, Utility::Factory& factory, const bool software)
{
    const OverlayOptions drawn(true);
    Overlay overlay(display, factory, software);
    RoundFacts facts;
    facts.myLevelType = 0;
    facts.mySoftware = software;
    overlay.myDisplay->Init(software, 4);
    overlay.myDisplay->SetState(ROUND_LEVEL_INTRO, facts, static_cast<float>(W), static_cast<float>(H));
    // A dark red ball filling the middle of the screen, just past the world camera's near plane.
    Support::PosedElement element(Vector { 0.0f, 0.0f, 0.5f });
    Model ball;
    ball.MakeSphere(0.4f, 2, 4);
    const RefPtr<Mesh> mesh = display.GetMeshFromModel(ball, MESH_USAGE_STATIC, MESH_USAGE_STATIC, "near ball", false);
    Visual* const visual = dynamic_cast<Visual*>(display.CreateVisual(&element, VISUAL_MESH));
    ASSERT_NE(visual, nullptr);
    visual->SetMaterial(visual->AddMesh(mesh, 0, 0), test.Emissive(Colour(0.5f, 0.0f, 0.0f, 1.0f), "near ball"));
    Support::ListEnvirons world;
    world.myVisuals.push_back(&element);
    const HwFrames::Frame frame = DrawWorldThenOverlay(display, world, overlay.myEnv);
    visual->Release();
    ASSERT_EQ(frame.myWidth, static_cast<uint32_t>(W));
    // Slot 6, the intro's rule, lies across the middle; its glyphs are white over the red.
    const DirtyRect area = overlay.mySlots->GetTexts().Area(6, W, H);
    int32_t white = 0;
    int32_t red = 0;
    for (int32_t y = area.myTop; y < area.myBottom; ++y)
        for (int32_t x = std::max(area.myLeft, W / 4); x < std::min(area.myRight, 3 * W / 4); ++x) {
            const uint32_t pixel = frame.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            white += Red(pixel) > 0xC0 && Green(pixel) > 0xC0 && Blue(pixel) > 0xC0 ? 1 : 0;
            red += Red(pixel) > 0x40 && Green(pixel) < 0x20 ? 1 : 0;
        }
    EXPECT_GT(red, 0) << "the ball lies under the text";
    EXPECT_GT(white, 50) << "the text shows over the ball";
}

TEST_F(HwInGameDrawTest, TheTextsShowOverTheWorld) { ExpectTextsOverTheWorld(*this, myDisplay, *myFactory, false); }

TEST_F(SwInGameDrawTest, TheTextsShowOverTheWorld) { ExpectTextsOverTheWorld(*this, myDisplay, *myFactory, true); }

// The lead indicator around a leader's icon leaves every pixel of that panel's lines as it was.
void ExpectTheLeadClearOfTheLines(InGameDrawTest& test, Display& display, Utility::Factory& factory, const bool software)
{
    const OverlayOptions drawn(true);
    for (const size_t leader : { size_t { 0 }, size_t { 1 } }) {
        Overlay overlay(display, factory, software);
        test.LayOut(overlay, ROUND_PLAYING, software);
        for (const auto& score : overlay.myScores)
            score->ShowLead(false);
        const HwFrames::Frame without = test.Draw(overlay.myEnv);
        overlay.myScores[leader]->ShowLead(true);
        const HwFrames::Frame with = test.Draw(overlay.myEnv);
        int32_t changed = 0;
        int32_t lit = 0;
        for (int32_t line = 0; line < ScorePanel::LINES; ++line) {
            const DirtyRect area = overlay.myPanels[leader]->GetLines().Area(line, W, H);
            for (int32_t y = std::max(area.myTop, 0); y < std::min(area.myBottom, H); ++y)
                for (int32_t x = std::max(area.myLeft, 0); x < std::min(area.myRight, W); ++x) {
                    const uint32_t before = without.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                    lit += IsLit(before) ? 1 : 0;
                    changed += before == with.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) ? 0 : 1;
                }
        }
        EXPECT_GT(lit, 100) << "player " << leader + 1;
        EXPECT_EQ(changed, 0) << "player " << leader + 1;
    }
}

TEST_F(HwInGameDrawTest, TheLeadRingLeavesTheLeadersLinesAsTheyWere)
{
    ExpectTheLeadClearOfTheLines(*this, myDisplay, *myFactory, false);
}

TEST_F(SwInGameDrawTest, TheLeadRingLeavesTheLeadersLinesAsTheyWere)
{
    ExpectTheLeadClearOfTheLines(*this, myDisplay, *myFactory, true);
}

// One device's display and factory outside a test of its own, so that one test draws the same
// overlay on both devices.
class DeviceRig : public InGameDrawTest {
public:
    explicit DeviceRig(const int32_t kind) : InGameDrawTest(kind) { SetUp(); }
    ~DeviceRig() override { TearDown(); }
    void TestBody() override {}

    // The four story panels of the playing state, the first player leading.
    HwFrames::Frame DrawPanels()
    {
        const OverlayOptions drawn(true);
        Overlay overlay(myDisplay, *myFactory, Software());
        LayOut(overlay, ROUND_PLAYING, Software());
        for (size_t slot = InGameDisplay::SLOTS; slot-- > 0;)
            overlay.mySlots->Hide(static_cast<int32_t>(slot));
        myAreas.clear();
        for (const ScorePanel* panel : overlay.myPanels)
            for (int32_t line = 0; line < ScorePanel::LINES; ++line)
                myAreas.push_back(panel->GetLines().Area(line, W, H));
        return Draw(overlay.myEnv);
    }

    std::vector<DirtyRect> myAreas;
};

bool Close(const uint32_t a, const uint32_t b, const uint32_t tolerance)
{
    const auto near = [tolerance](const uint32_t x, const uint32_t y) { return (x > y ? x - y : y - x) <= tolerance; };
    return near(Red(a), Red(b)) && near(Green(a), Green(b)) && near(Blue(a), Blue(b));
}

// The panels look the same on both devices: their icons, lead ring and lines in the same colours
// at the same places (the software device's 16-bit pixels and its unfiltered glyphs aside).
TEST(InGameDevices, ThePanelsLookTheSameOnBothDevices)
{
    HwFrames::Frame hardware;
    HwFrames::Frame software;
    std::vector<DirtyRect> areas;
    {
        DeviceRig rig(DEVICE_KIND_HARDWARE);
        hardware = rig.DrawPanels();
        areas = rig.myAreas;
    }
    {
        DeviceRig rig(DEVICE_KIND_SOFTWARE);
        software = rig.DrawPanels();
    }
    ASSERT_EQ(hardware.myWidth, static_cast<uint32_t>(W));
    ASSERT_EQ(software.myWidth, static_cast<uint32_t>(W));
    const std::filesystem::path frames = std::filesystem::current_path() / "HwFrames";
    SaveFrame(hardware, frames, "Panels-hw");
    SaveFrame(software, frames, "Panels-sw");
    const auto inALine = [&areas](const int32_t x, const int32_t y) {
        return std::any_of(areas.begin(), areas.end(), [x, y](const DirtyRect& a) {
            return x >= a.myLeft && x < a.myRight && y >= a.myTop && y < a.myBottom;
        });
    };
    // The icons and the lead ring, where no line reaches: pixel by pixel.
    int32_t pictureDifferences = 0;
    for (const auto& [left, top] : { std::pair { -6, -6 }, { W - 58, -6 }, { W - 58, H - 58 }, { -6, H - 58 } })
        for (int32_t y = std::max(top, 0); y < std::min(top + 64, H); ++y)
            for (int32_t x = std::max(left, 0); x < std::min(left + 64, W); ++x)
                pictureDifferences += inALine(x, y) || Close(hardware.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)),
                                          software.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), 12)
                    ? 0
                    : 1;
    EXPECT_LT(pictureDifferences, 40);
    // Each line: as many lit pixels, as bright, in the same box.
    for (size_t k = 0; k < areas.size(); ++k) {
        int32_t litHardware = 0, litSoftware = 0;
        uint32_t brightestHardware = 0, brightestSoftware = 0;
        const DirtyRect& area = areas[k];
        for (int32_t y = std::max(area.myTop, 0); y < std::min(area.myBottom, H); ++y)
            for (int32_t x = std::max(area.myLeft, 0); x < std::min(area.myRight, W); ++x) {
                const uint32_t h = hardware.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                const uint32_t s = software.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                litHardware += IsLit(h) ? 1 : 0;
                litSoftware += IsLit(s) ? 1 : 0;
                brightestHardware = std::max(brightestHardware, Green(h));
                brightestSoftware = std::max(brightestSoftware, Green(s));
                EXPECT_TRUE(!IsLit(h) || (Red(h) + 24 >= Green(h) && Blue(h) + 24 >= Green(h))) << "grey text";
                EXPECT_TRUE(!IsLit(s) || (Red(s) + 24 >= Green(s) && Blue(s) + 24 >= Green(s))) << "grey text";
            }
        if (litHardware == 0 && litSoftware == 0)
            continue;
        EXPECT_GT(litSoftware, litHardware / 2) << "line " << k;
        EXPECT_LT(litSoftware, litHardware * 2) << "line " << k;
        EXPECT_TRUE(brightestHardware + 16 >= brightestSoftware && brightestSoftware + 16 >= brightestHardware)
            << "line " << k << ": " << brightestHardware << " against " << brightestSoftware;
    }
}

TEST_F(HwInGameDrawTest, WithTheOptionsOffTheTextsAreLaidOutButNothingIsDrawn)
{
    const OverlayOptions drawn(false);
    Overlay overlay(myDisplay, *myFactory, false);
    LayOut(overlay, ROUND_CONTINUE_OFFER);
    EXPECT_EQ(overlay.myEnv.GetCount(), 0u);
    EXPECT_TRUE(overlay.mySlots->GetTexts().IsShown(5));
    EXPECT_TRUE(overlay.myPanels[0]->GetLines().IsShown(0));
    ExpectNothingDrawn(Draw(overlay.myEnv));
}

TEST_F(HwInGameDrawTest, ReleasedTextsLeaveTheOverlayAndInitBuildsThemAgain)
{
    const OverlayOptions drawn(true);
    Overlay overlay(myDisplay, *myFactory, false);
    LayOut(overlay, ROUND_LEVEL_INTRO);
    // Ten slots, and per panel three lines, the icon and the lead indicator.
    EXPECT_EQ(overlay.myEnv.GetCount(), 10u + 4u * 5u);
    for (int32_t slot = 0; slot < InGameDisplay::SLOTS; ++slot)
        EXPECT_EQ(overlay.mySlots->GetTexts().GetEntity(slot)->GetName(), "ingamedisplay");
    EXPECT_EQ(overlay.myPanels[0]->GetLines().GetEntity(0)->GetName(), "score");
    overlay.myDisplay->ReleaseTexts();
    EXPECT_EQ(overlay.myEnv.GetCount(), 4u * 5u);
    EXPECT_FALSE(overlay.mySlots->GetTexts().HasVisual(0));
    overlay.myScores.clear();
    EXPECT_EQ(overlay.myEnv.GetCount(), 0u);
    ExpectNothingDrawn(Draw(overlay.myEnv));
    overlay.myDisplay->Init(false, 8);
    EXPECT_EQ(overlay.myEnv.GetCount(), 10u);
    EXPECT_TRUE(overlay.mySlots->GetTexts().HasVisual(9));
}

// A hidden panel whose points change keeps its lines hidden until it is shown again.
TEST_F(HwInGameDrawTest, AHiddenPanelStaysHiddenWhenItsLinesAreWrittenAgain)
{
    const OverlayOptions drawn(true);
    Overlay overlay(myDisplay, *myFactory, false);
    LayOut(overlay, ROUND_PLAYING);
    ScoreFacts story;
    story.myJoinedPlayers = 4;
    Score& first = *overlay.myScores[0];
    const OverlayTexts& lines = overlay.myPanels[0]->GetLines();
    first.SetVisible(false, story);
    first.myTotal = 12500;
    first.myDirty = 1;
    first.UpdatePanel(3, story);
    for (int32_t line = 0; line < ScorePanel::LINES; ++line)
        EXPECT_FALSE(lines.IsShown(line)) << line;
    first.SetVisible(true, story);
    for (int32_t line = 0; line < ScorePanel::LINES; ++line)
        EXPECT_TRUE(lines.IsShown(line)) << line;
}

TEST_F(HwInGameDrawTest, SoftwareRenderingHandsTheAreasOfHiddenTextsAndShownLinesOn)
{
    const OverlayOptions drawn(true);
    RecordingRects rects;
    Overlay overlay(myDisplay, *myFactory, true, &rects);
    LayOut(overlay, ROUND_CONTINUE_OFFER, true);
    EXPECT_TRUE(rects.myRects.empty());
    RoundFacts facts;
    facts.mySoftware = true;
    overlay.myDisplay->SetState(ROUND_GAME_OVER, facts, static_cast<float>(W), static_cast<float>(H));
    // Slots 5 to 8 hidden before the game-over lines: each box len x 16 wide and 16 high,
    // centred at (320, 240 - (y - 8)) for the line at y.
    const std::vector<DirtyRect> hidden = { { 80, 210, 560, 226 }, { 168, 240, 472, 256 }, { 264, 270, 376, 286 },
        { 304, 300, 336, 316 } };
    EXPECT_EQ(rects.myRects, hidden);
    EXPECT_EQ(rects.myFrames, std::vector<int32_t>(4, 1));

    // Player 1's score line, 224 x 16 at (-158, 223): centred on pixel (162, 17).
    rects.myRects.clear();
    ScoreFacts story;
    story.mySoftware = true;
    overlay.myScores[0]->AddDirtyRects(story);
    ASSERT_EQ(rects.myRects.size(), 3u);
    EXPECT_EQ(rects.myRects[0], (DirtyRect { 50, 9, 274, 25 }));
}

} // namespace
