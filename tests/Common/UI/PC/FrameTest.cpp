// Frames: the extent, clamped scrolling, the seven-tick glide, drags, fractions, the selection
// highlight against the focus, the focus material and the style sound's pan.
#include "Common/UI/PC/Frame.h"

#include "tests/Common/UI/PC/UiFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds frames under the manager's root and checks how their extent, child origin, selection and
// style behave. A test makes its frame with AddFrame, changes it by direct calls, messages or
// manager updates, then reads the result back. Child origins run opposite to what is shown:
// bringing a point on the right into view moves the origin left. Glides advance only through the
// manager's Update, so a test that starts one must run the ticks itself.
class FrameTest : public UiTest::StyleFileFixture {
protected:
    // A frame of w x h under the root with style (may be null).
    Ui::Frame* AddFrame(uint32_t flags, float w, float h, Ui::FrameStyle* style = nullptr)
    {
        auto* const frame = new Ui::Frame(myManager.get());
        frame->Init("frame", style, flags, Ui::STATE_ENABLED, w, h, 1.0f);
        frame->SetPosition(Vector::ZERO, true);
        myManager->GetRoot()->AddChild(frame);
        return frame;
    }
    // Loads a style with focus and selection materials and a single sound. A load error is only a
    // non-fatal failure here, and the cast gives null if the style found is not a FrameStyle.
    Ui::FrameStyle* MenuStyle()
    {
        EXPECT_EQ(Load("FrameStyle Menu { Focus \"focus.material\" \"\" Selection \"sel.material\" \"\" "
                       "Sounds \"move.wav\" }"),
            "");
        return dynamic_cast<Ui::FrameStyle*>(myManager->FindStyleOfKind("Menu", Ui::STYLE_FRAME));
    }
};

TEST_F(FrameTest, WithoutAScrollFlagTheExtentIsTheSize)
{
    Ui::Frame* const frame = AddFrame(0, 200.0f, 100.0f);
    EXPECT_EQ(frame->GetExtent(), Vector(200.0f, 100.0f, 1.0f));
    EXPECT_EQ(frame->GetShape().myMin.z, -100.0f);
    frame->SetSize(50.0f, 40.0f, 1.0f);
    EXPECT_EQ(frame->GetExtent(), Vector(50.0f, 40.0f, 1.0f));
    EXPECT_EQ(frame->GetDynamic(), 0);
}

TEST_F(FrameTest, WithAScrollFlagTheExtentOnlyGrowsOnUnlockedAxes)
{
    // X is locked, so its extent follows the size down from 640 to 320. Y is free and keeps its
    // largest value: 480 survives a height of 200, then 600 replaces it.
    Ui::Frame* const frame = AddFrame(Ui::ENABLE_DRAG | Ui::LOCK_SCROLL_X, 640.0f, 480.0f);
    frame->SetSize(320.0f, 200.0f, 1.0f);
    EXPECT_EQ(frame->GetExtent(), Vector(320.0f, 480.0f, 1.0f));
    frame->SetSize(320.0f, 600.0f, 1.0f);
    EXPECT_EQ(frame->GetExtent(), Vector(320.0f, 600.0f, 1.0f));
}

TEST_F(FrameTest, TheExtentGrowsToHoldTheChildrenOnBothAxes)
{
    Ui::Frame* const frame = AddFrame(Ui::ENABLE_DRAG, 100.0f, 100.0f);
    UiTest::LogWidget* const child = AddWidget("far", 0, frame, 10.0f, 10.0f);
    child->SetPosition(Vector(300.0f, 200.0f, 0.0f), true);
    // The union of the origin and the child's bounds: 305 wide and 205 high.
    EXPECT_EQ(frame->GetExtent(), Vector(305.0f, 205.0f, 1.0f));
}

TEST_F(FrameTest, ScrollingStopsAtHalfTheExtent)
{
    Ui::Frame* const frame = AddFrame(0, 640.0f, 480.0f);
    // Half of 640 is 320, so a request for -400 stops at -320.
    frame->ScrollBy(-400.0f, 0.0f, 0.0f, true);
    EXPECT_EQ(frame->GetChildOrigin(), Vector(-320.0f, 0.0f, 0.0f));
    frame->ScrollBy(-1.0f, 0.0f, 0.0f, true);
    EXPECT_EQ(frame->GetChildOrigin(), Vector(-320.0f, 0.0f, 0.0f));
    // From -320 the sum would be 680, which stops at 320; y stops at 240, half of 480.
    frame->ScrollBy(1000.0f, 250.0f, 0.0f, true);
    EXPECT_EQ(frame->GetChildOrigin(), Vector(320.0f, 240.0f, 0.0f));
    // The fraction runs from 0 to 1 across the range: 320 / 640 + 0.5 is 1.
    EXPECT_EQ(frame->GetScrollFractionX(), 1.0f);
    EXPECT_EQ(frame->GetScrollFractionY(), 1.0f);
    EXPECT_EQ(frame->GetViewFractionX(), 0.5f);

    // This frame has no parent; scrolling needs only its own extent. The locked y drops its 10
    // units while x takes them.
    Ui::Frame locked(myManager.get());
    locked.Init("locked", nullptr, Ui::LOCK_SCROLL_Y, Ui::STATE_ENABLED, 640.0f, 480.0f, 1.0f);
    locked.ScrollBy(10.0f, 10.0f, 0.0f, true);
    EXPECT_EQ(locked.GetChildOrigin(), Vector(10.0f, 0.0f, 0.0f));
}

TEST_F(FrameTest, AFrameWithoutExtentAnswersFractionsWithoutDividingByIt)
{
    Ui::Frame* const frame = AddFrame(0, 0.0f, 0.0f);
    EXPECT_EQ(frame->GetScrollFractionX(), 0.0f);
    EXPECT_EQ(frame->GetScrollFractionY(), 0.0f);
    EXPECT_EQ(frame->GetViewFractionX(), 0.5f);
    EXPECT_EQ(frame->GetViewFractionY(), 0.5f);
    frame->SetScrollFractionX(0.5f);
    EXPECT_EQ(frame->GetChildOrigin(), Vector::ZERO);
}

TEST_F(FrameTest, TheGlideTakesSevenTicksAndEndsOnItsTarget)
{
    Ui::Frame* const frame = AddFrame(0, 640.0f, 480.0f);
    // With no distance to cover no glide starts, and the frame asks for no ticks: its period stays
    // 0.
    frame->ScrollToShow(Vector::ZERO); // already in the middle
    uint16_t period = 0;
    uint16_t phase = 0;
    frame->GetTick(period, phase);
    EXPECT_EQ(period, 0);

    // The target is the negated point, (-180, 72), and the z of 5 is dropped.
    frame->ScrollToShow(Vector(180.0f, -72.0f, 5.0f));
    // In 72nds the steps reach 4, 15, 36, 57, 68 and 72, slow at both ends. For x that gives -10,
    // -37.5, -90, -142.5, -170 and -180.
    const float progress[] = { 1.0f / 18, 1.0f / 18 + 11.0f / 72, 0.5f, 1.0f - 1.0f / 18 - 11.0f / 72,
        1.0f - 1.0f / 18, 1.0f };
    for (const float p : progress) {
        myManager->Update(0, 0);
        EXPECT_NEAR(frame->GetChildOrigin().x, -180.0f * p, 1e-3f);
        EXPECT_NEAR(frame->GetChildOrigin().y, 72.0f * p, 1e-3f);
    }
    // The sixth tick already reaches the target within the tolerance, yet the frame still ticks.
    // The seventh sets the exact target and ends the ticking.
    frame->GetTick(period, phase);
    EXPECT_EQ(period, 1);
    myManager->Update(0, 0); // the seventh tick
    EXPECT_EQ(frame->GetChildOrigin(), Vector(-180.0f, 72.0f, 0.0f));
    frame->GetTick(period, phase);
    EXPECT_EQ(period, 0);
}

TEST_F(FrameTest, DragsScrollOnlyWithEnableDrag)
{
    const auto drag = [](Ui::Frame* frame, float dx, float dy) {
        return frame->SendMsg(Ui::MsgRef(new Ui::Msg(Ui::DragMove, nullptr, Ui::MsgArg::OfFloat(dx), Ui::MsgArg::OfFloat(dy))));
    };
    Ui::Frame* const frame = AddFrame(Ui::ENABLE_DRAG | Ui::SCROLL_TO_NEAREST, 640.0f, 480.0f);
    EXPECT_TRUE(drag(frame, -10.0f, 5.0f));
    EXPECT_EQ(frame->GetChildOrigin(), Vector(-10.0f, 5.0f, 0.0f));
    // The drag's end glides to the child nearest the middle.
    UiTest::LogWidget* const child = AddWidget("near", 0, frame, 10.0f, 10.0f);
    // The drag left the origin at (-10, 5). Centring this child needs (-40, 0), so the glide also
    // takes back the 5 units of y.
    child->SetPosition(Vector(40.0f, 0.0f, 0.0f), true);
    EXPECT_TRUE(frame->SendMsg(Ui::MakeMsg(Ui::DragEnd)));
    // One update for each of the glide's seven ticks.
    for (int i = 0; i < 7; ++i)
        myManager->Update(0, 0);
    EXPECT_EQ(frame->GetChildOrigin(), Vector(-40.0f, 0.0f, 0.0f));

    myManager->GetRoot()->RemoveChild(frame);
    delete frame;
    Ui::Frame* const still = AddFrame(0, 640.0f, 480.0f);
    EXPECT_FALSE(drag(still, -10.0f, 5.0f));
    EXPECT_EQ(still->GetChildOrigin(), Vector::ZERO);
}

TEST_F(FrameTest, TheSelectionHighlightHidesWhileTheSelectedChildHasTheFocus)
{
    Ui::Frame* const frame = AddFrame(0, 640.0f, 480.0f, MenuStyle());
    Ui::Highlight* const highlight = frame->GetSelectionHighlight();
    ASSERT_NE(highlight, nullptr);
    UiTest::LogWidget* const first = AddWidget("first", Ui::ALLOW_SELECT, frame);
    UiTest::LogWidget* const second = AddWidget("second", Ui::ALLOW_SELECT, frame);
    // The first selectable child becomes the selection on being added, without any call to Select.
    EXPECT_EQ(highlight->GetTarget(), first);
    Vandrel::RefPtr<Vandrel::Material> selection;
    frame->GetStyle()->GetSelectionMaterial(selection);
    Vandrel::RefPtr<Vandrel::Material> shown;
    highlight->GetMaterial(shown);
    EXPECT_EQ(shown, selection);

    // Focus on the selected child empties the selection highlight's material, leaving only the
    // manager's highlight to mark it.
    myManager->SetFocus(first);
    highlight->GetMaterial(shown);
    EXPECT_FALSE(shown);
    // The manager's highlight takes the frame style's focus material.
    Vandrel::RefPtr<Vandrel::Material> focus;
    frame->GetStyle()->GetFocusMaterial(focus);
    // Without this check two empty references would compare equal below and prove nothing.
    ASSERT_TRUE(focus);
    myManager->GetHighlight()->GetMaterial(shown);
    EXPECT_EQ(shown, focus);

    myManager->SetFocus(second); // the selected child loses the focus
    highlight->GetMaterial(shown);
    EXPECT_EQ(shown, selection);
    // The frame is the style's one user; fetching materials for the highlights adds no use.
    EXPECT_EQ(frame->GetStyle()->GetUseCount(), 1);
}

TEST_F(FrameTest, TheStyleSoundIsPannedByTheWorldX)
{
    Ui::Frame* const frame = AddFrame(0, 10.0f, 10.0f, MenuStyle());
    const struct {
        // The pan is x / 320 held within -1 and 1: 160 gives 0.5, while -400 would give -1.25 and
        // stops at -1.
        float x;
        float pan;
    } cases[] = { { -400.0f, -1.0f }, { 160.0f, 0.5f }, { 0.0f, 0.0f }, { 1000.0f, 1.0f } };
    for (const auto& c : cases) {
        frame->SetPosition(Vector(c.x, 0.0f, 0.0f), true);
        EXPECT_EQ(frame->GetStyleSoundPan(), c.pan) << c.x;
    }
    EXPECT_NO_THROW(frame->PlayStyleSound(0, 0.33f));
    // The style lists one sound, so index 1 is past its end and must be harmless.
    EXPECT_NO_THROW(frame->PlayStyleSound(1, 0.33f));
}

TEST_F(FrameTest, ChildrenAreReachedThroughTheScrolledView)
{
    Ui::Frame* const frame = AddFrame(0, 200.0f, 200.0f);
    UiTest::LogWidget* const child = AddWidget("c", 0, frame, 10.0f, 10.0f, 50.0f, 0.0f);
    // Unscrolled, the child covers x from 45 to 55 and a hit at 0 would miss it. The scroll of -50
    // brings its centre to the world's origin.
    frame->ScrollBy(-50.0f, 0.0f, 0.0f, true);
    Ui::Widget* out = nullptr;
    myManager->HitTest(0.0f, 0.0f, out);
    EXPECT_EQ(out, child);
    Vector world;
    child->GetWorldPosition(world, Vector::ZERO);
    EXPECT_EQ(world, Vector::ZERO);
}

} // namespace

namespace {

TEST_F(FrameTest, EverySelectionPlaysTheStyleSoundAtAThirdPannedByTheFrame)
{
    Ui::Frame* const frame = AddFrame(0, 10.0f, 10.0f, MenuStyle());
    frame->SetPosition(Vector(-400.0f, 0.0f, 0.0f), true);
    // Empties the sound log so that the final comparison sees only what the selections below play.
    mySound.Take();
    UiTest::LogWidget* const first = AddWidget("a", Ui::ALLOW_SELECT, frame);
    // Adding a second child leaves the selection alone and so plays nothing.
    UiTest::LogWidget* const second = AddWidget("b", Ui::ALLOW_SELECT, frame);
    EXPECT_EQ(frame->GetSelected(), first);
    // The pan is taken when a sound plays: the first was at -400, hence -1, and the later ones are
    // at 160 / 320 = 0.5.
    frame->SetPosition(Vector(160.0f, 0.0f, 0.0f), true);
    frame->Select(second);
    frame->Select(second);
    frame->Select(nullptr);
    const std::string at160 = "move.wav 0.33 0.5";
    // The first child added is selected as it arrives; a repeated or empty selection sounds too.
    EXPECT_EQ(mySound.Take(), (std::vector<std::string> { "move.wav 0.33 -1", at160, at160, at160 }));
}

} // namespace
