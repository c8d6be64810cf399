// Sliders and scroll bars: direction, the thumb's place from the value, drags that only a pressed
// thumb makes and that stop at the ends, the frame link both ways, and either side outliving the
// other.
#include "Common/UI/PC/Widgets/SliderBar.h"

#include "Common/UI/PC/Frame.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/Widgets/Buttons.h"
#include "tests/Common/UI/PC/Widgets/BarFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The tests place sliders and scroll bars at the centre of the root and move them in two ways: by
// setting the value, or by sending press and drag messages to the thumb. Either way the value and
// the thumb's position must agree, with 0 at the left or bottom and 1 at the right or top. A
// scroll bar adds a link to a frame that works in both directions, and each side must drop the
// link when the other is deleted.
class SliderBarTest : public UiTest::BarFixture {
protected:
    // T must have an Init that takes just a name, a style and a size. A ScrollBar's Init needs its
    // frame as well, so the tests build those by hand.
    template <class T = Ui::SliderBar>
    T* MakeSlider(const std::string& name, float w, float h)
    {
        auto* const slider = new T(myManager.get());
        slider->Init(name, Bar(), w, h, 1.0f);
        slider->SetPosition(Vector::ZERO, true);
        myManager->GetRoot()->AddChild(slider);
        return slider;
    }
    Ui::Frame* MakeFrame(uint32_t flags)
    {
        auto* const frame = new Ui::Frame(myManager.get());
        frame->Init("frame", nullptr, flags, Ui::STATE_ENABLED, 100.0f, 100.0f, 1.0f);
        frame->SetPosition(Vector::ZERO, true);
        myManager->GetRoot()->AddChild(frame);
        return frame;
    }
    // What the pointer sends the thumb: a press, then a drag by (dx, dy).
    static void Drag(Ui::SliderBar* slider, float dx, float dy, bool press)
    {
        // The messages go to the thumb, not to the slider. No release is ever sent, so after one
        // call with press set, later calls without it continue the same drag.
        Ui::PushButton* const thumb = slider->GetThumb();
        if (press)
            thumb->OnMsg(thumb, Ui::MakeMsg(Ui::Press1, thumb));
        thumb->OnMsg(thumb, Ui::MsgRef(new Ui::Msg(Ui::DragMove, thumb, Ui::MsgArg::OfFloat(dx), Ui::MsgArg::OfFloat(dy))));
    }
};

TEST_F(SliderBarTest, ASliderIsHorizontalOnlyWhenWiderThanHigh)
{
    // A square counts as vertical: the width must be strictly greater than the height.
    const struct {
        float myW;
        float myH;
        bool myHorizontal;
    } cases[] = { { 200.0f, 20.0f, true }, { 20.0f, 200.0f, false }, { 30.0f, 30.0f, false } };
    for (const auto& c : cases)
        EXPECT_EQ(MakeSlider("s" + std::to_string(int(c.myW)), c.myW, c.myH)->IsHorizontal(), c.myHorizontal)
            << c.myW << " x " << c.myH;
}

TEST_F(SliderBarTest, TheThumbIsANamedSquareAcrossTheTrackThenTakesItsShare)
{
    Ui::SliderBar* const slider = MakeSlider("s", 300.0f, 20.0f);
    Ui::PushButton* const thumb = slider->GetThumb();
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->GetName(), "s-button");
    EXPECT_FALSE(thumb->HasFlags(Ui::ALLOW_SELECT));
    float w = 0.0f;
    float h = 0.0f;
    thumb->GetSize(w, h);
    // The default share of a tenth of the 300-unit track, as thick as the track.
    EXPECT_FLOAT_EQ(w, 30.0f);
    EXPECT_FLOAT_EQ(h, 20.0f);
}

TEST_F(SliderBarTest, TheValuePlacesTheThumbFromLeftOrBottomToRightOrTop)
{
    Ui::SliderBar* const across = MakeSlider("across", 300.0f, 20.0f);
    across->SetValue(0.5f);
    // At 0.5 the thumb is centred on the track. The ends lie half the free travel away: (300 - 30)
    // / 2 = 135 across, and for the upright slider, whose thumb is 20 long, (200 - 20) / 2 = 90.
    EXPECT_FLOAT_EQ(across->GetThumb()->GetPosition().x, 0.0f);
    across->SetValue(0.0f);
    // Half of the track less the 30-unit thumb.
    EXPECT_FLOAT_EQ(across->GetThumb()->GetPosition().x, -135.0f);
    Ui::SliderBar* const up = MakeSlider("up", 20.0f, 200.0f);
    up->SetValue(1.0f);
    EXPECT_FLOAT_EQ(up->GetThumb()->GetPosition().y, 90.0f);
}

TEST_F(SliderBarTest, DragsPastEitherEndStopAtExactlyZeroAndOne)
{
    Ui::SliderBar* const slider = MakeSlider("s", 300.0f, 20.0f);
    Drag(slider, 1000.0f, 0.0f, true);
    EXPECT_EQ(slider->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetPosition().x, 135.0f);
    Drag(slider, -5000.0f, 0.0f, false);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    // The thumb stands at -135 after the clamped drag, so 135 more brings it to the centre and the
    // value to 0.5. The distance dragged past the end is not remembered; otherwise this move would
    // still leave the value at 0.
    Drag(slider, 135.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
}

TEST_F(SliderBarTest, ADragWithoutAPressMovesNothing)
{
    Ui::SliderBar* const slider = MakeSlider("s", 20.0f, 200.0f);
    slider->SetValue(0.5f);
    Drag(slider, 0.0f, 50.0f, false);
    EXPECT_EQ(slider->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetPosition().y, 0.0f);
}

TEST_F(SliderBarTest, AScrollBarFollowsItsFrameAndScrollsIt)
{
    Ui::Frame* const frame = MakeFrame(Ui::ENABLE_DRAG);
    auto* const bar = new Ui::ScrollBar(myManager.get());
    bar->Init("bar", Bar(), 20.0f, 100.0f, 1.0f, frame);
    myManager->GetRoot()->AddChild(bar);
    EXPECT_FALSE(bar->HasFlags(Ui::ALLOW_SELECT));
    // The view shows the whole 100-unit extent, centred.
    EXPECT_FLOAT_EQ(bar->GetThumbSize(), 0.5f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    // The frame's move reaches the bar without a call to sync. The two scales run in opposite
    // directions: scrolling the frame by 50 takes the bar from 0.5 to 0, and setting the bar to 1
    // puts the frame's scroll fraction at 0.
    frame->ScrollBy(0.0f, 50.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.0f);
    bar->SetValue(1.0f);
    EXPECT_FLOAT_EQ(frame->GetScrollFractionY(), 0.0f);
}

TEST_F(SliderBarTest, AFrameOutlivesItsBarAndABarItsFrame)
{
    Ui::Frame* const frame = MakeFrame(Ui::ENABLE_DRAG);
    auto* const first = new Ui::ScrollBar(myManager.get());
    first->Init("first", Bar(), 20.0f, 100.0f, 1.0f, frame);
    myManager->GetRoot()->AddChild(first);
    // The bar leaves the root before it is deleted, and its destruction must also take it off the
    // frame's list, or the next ScrollBy would call into a deleted bar.
    myManager->GetRoot()->RemoveChild(first);
    delete first;
    // The frame tells only living bars of its moves.
    frame->ScrollBy(0.0f, 10.0f, 0.0f, true);

    auto* const second = new Ui::ScrollBar(myManager.get());
    second->Init("second", Bar(), 20.0f, 100.0f, 1.0f, frame);
    myManager->GetRoot()->AddChild(second);
    myManager->GetRoot()->RemoveChild(frame);
    delete frame;
    // Deleting the frame clears the bar's pointer to it, so the bar goes on working as a plain
    // slider.
    EXPECT_EQ(second->GetFrame(), nullptr);
    second->SetValue(0.25f);
    // The thumb is 50 long on a track of 100, which leaves 50 units of travel. A drag of 30
    // therefore adds 30 / 50 = 0.6 to the 0.25 set before.
    Drag(second, 0.0f, 30.0f, true);
    // The thumb (half the 100-unit track) from -12.5 to 17.5, with nothing left to scroll.
    EXPECT_FLOAT_EQ(second->GetValue(), 0.85f);
    // With no frame to read from, a sync must keep the value and not reset it.
    second->SyncFromFrame();
    EXPECT_FLOAT_EQ(second->GetValue(), 0.85f);
}

TEST_F(SliderBarTest, AScrollBarReadsOnlyAgainstAFrame)
{
    // The bar looks its frame up by name while the page is being read, so the frame stands before
    // it in the description.
    EXPECT_EQ(LoadPage("Frame fs f { Size 100 100 } ScrollBar bar sb 20 100 f f 0 0 sb 60 0"), "");
    auto* const bar = dynamic_cast<Ui::ScrollBar*>(myManager->FindWidget("sb"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetFrame(), myManager->FindWidget("f"));
    EXPECT_THAT(LoadPage("Static t s \"x\" ScrollBar bar sb 20 100 s s 0 0 sb 60 0"),
        testing::HasSubstr("'s' is of incorrect type."));
    EXPECT_THAT(LoadPage("ScrollBar bar sb 20 100 nobody sb 60 0"), testing::HasSubstr("Widget nobody does not exist."));
    // The style 'plain' serves progress bars in this same fixture. It is reported as not known
    // here because styles are looked up by kind as well as by name.
    EXPECT_THAT(LoadPage("SliderBar plain s 20 100 s 0 0"), testing::HasSubstr("Style 'plain' not known."));
}

} // namespace
