// Progress bars: full at first, wrapping steps both ways, the bar's width and left edge, its own
// tick, and the file form.
#include "Common/UI/PC/Widgets/Progress.h"

#include "Common/UI/PC/BackgroundCapture.h"
#include "Common/UI/PC/BaseVisual.h"
#include "tests/Common/UI/PC/Widgets/BarFixture.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

// The tests build a progress bar from two plain styles, change its value directly, by steps or by
// its tick, and read back the value and the bar's geometry. MakeProgress centres a bar 200 wide by
// default on the root, so offsets can be read as distances from the middle. The value runs from 0
// to 1 and sets both the width and the offset of the bar element, which keeps its left edge in
// place. The last two tests cover the form read from a page description and the area repaired over
// a captured background.
class ProgressTest : public UiTest::BarFixture {
protected:
    Ui::Progress* MakeProgress(float w = 200.0f)
    {
        auto* const progress = new Ui::Progress(myManager.get());
        progress->Init("p", Plain(), Plain(), w, 20.0f, 1.0f);
        progress->SetPosition(Vector::ZERO, true);
        myManager->GetRoot()->AddChild(progress);
        return progress;
    }
};

TEST_F(ProgressTest, ANewBarIsFullAndNeverSelectable)
{
    Ui::Progress* const progress = MakeProgress();
    EXPECT_EQ(progress->GetValue(), 1.0f);
    EXPECT_FALSE(progress->HasFlags(Ui::ALLOW_SELECT));
    EXPECT_FLOAT_EQ(progress->GetBarVisual()->GetWidth(), 200.0f);
    EXPECT_FLOAT_EQ(progress->GetBarElement()->GetOffset().x, 0.0f);
}

TEST_F(ProgressTest, StepsWrapPastEitherEnd)
{
    Ui::Progress* const progress = MakeProgress();
    progress->SetStep(0.25f);
    progress->SetValue(0.75f);
    // From 0.75 a step of 0.25 lands on exactly 1, which is still in range and does not wrap. The
    // next step passes the end and goes to 0, not to the remainder 0.25, and a step down from 0
    // goes to 1.
    progress->StepUp();
    EXPECT_EQ(progress->GetValue(), 1.0f);
    progress->StepUp();
    EXPECT_EQ(progress->GetValue(), 0.0f);
    progress->StepDown();
    EXPECT_EQ(progress->GetValue(), 1.0f);
}

TEST_F(ProgressTest, TheBarStartsAtTheLeftEdge)
{
    Ui::Progress* const progress = MakeProgress();
    // An element's offset is that of its centre, so a narrower bar has to move left by half of
    // what it lost: x = (value - 1) * 100. At 0.25 the bar is 50 wide and centred on -75, so it
    // spans -100 to -50.
    const struct {
        float myValue;
        float myWidth;
        float myX;
    } cases[] = { { 0.0f, 0.0f, -100.0f }, { 0.25f, 50.0f, -75.0f }, { 1.0f, 200.0f, 0.0f } };
    for (const auto& c : cases) {
        progress->SetValue(c.myValue);
        EXPECT_FLOAT_EQ(progress->GetBarVisual()->GetWidth(), c.myWidth) << c.myValue;
        EXPECT_FLOAT_EQ(progress->GetBarElement()->GetOffset().x, c.myX) << c.myValue;
    }
    EXPECT_FLOAT_EQ(progress->GetBarElement()->GetOffset().z - progress->GetBackgroundElement()->GetOffset().z, 0.0f);
}

TEST_F(ProgressTest, EachTickStepsUpOnce)
{
    Ui::Progress* const progress = MakeProgress();
    progress->SetStep(0.5f);
    progress->SetValue(0.0f);
    progress->SetTick(1, 0);
    myManager->Update(0, 0);
    EXPECT_FLOAT_EQ(progress->GetValue(), 0.5f);
    // With a step of 0.5 the second update reaches 1 and the third wraps to 0, so the tick follows
    // the same rule at the end as StepUp.
    myManager->Update(0, 0);
    myManager->Update(0, 0);
    EXPECT_EQ(progress->GetValue(), 0.0f);
}

TEST_F(ProgressTest, AProgressReadsTwoPlainStylesANameAndASize)
{
    EXPECT_EQ(LoadPage("Progress plain plain p 100 10 p 0 0"), "");
    auto* const progress = dynamic_cast<Ui::Progress*>(myManager->FindWidget("p"));
    ASSERT_NE(progress, nullptr);
    float w = 0.0f;
    float h = 0.0f;
    progress->GetSize(w, h);
    EXPECT_FLOAT_EQ(w, 100.0f);
    EXPECT_FLOAT_EQ(h, 10.0f);
    EXPECT_NE(LoadPage("Progress plain nostyle p 100 10 p 0 0").find("Style 'nostyle' not known."), std::string::npos);
}

} // namespace

namespace {

TEST_F(ProgressTest, UnderTheCaptureTheWholeBarIsRepairedForTwoFrames)
{
    Ui::Progress* const progress = MakeProgress();
    progress->SetInsideParent(true);
    // Drawn every frame over the captured background.
    ASSERT_NE(progress->GetDynamic(), 0);
    // The capture is switched on and taken before the elements are collected, because collecting
    // is what records the rectangle to repair.
    myManager->GetCapture().SetMode(true);
    myManager->GetCapture().Capture(*myManager->GetDisplay());
    Vandrel::ElementList list;
    // The two elements are the background and the bar. They add one rectangle between them,
    // covering the whole widget and not just the filled part.
    EXPECT_EQ(progress->CollectElements(progress->GetBackgroundElement()->GetComponentType(), list), 2);
    // 200 x 20 at the centre of 640 x 480, with the 16-unit margin: 216 x 36 from (212, 222).
    const std::list<Ui::BackgroundCapture::RectNode>& rects = myManager->GetCapture().GetRects();
    ASSERT_EQ(rects.size(), 1u);
    const Ui::BackgroundCapture::RectNode& rect = rects.front();
    // The right and bottom edges are 212 + 216 = 428 and 222 + 36 = 258, and the last number is
    // the count of frames. Comparing as vectors shows all five values when one differs.
    EXPECT_EQ(std::vector<int32_t>({ rect.myLeft, rect.myTop, rect.myRight, rect.myBottom, rect.myFrames }),
        std::vector<int32_t>({ 212, 222, 428, 258, 2 }));
}

} // namespace
