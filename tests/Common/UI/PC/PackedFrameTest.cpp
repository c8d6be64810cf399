// Packed frames: children packed left with and without an expanding one, a padded child
// anchored west at the top, a child too large for the cavity, shrink-wrapping to the children,
// and an explicit size ending the wrap.
#include "Common/UI/PC/PackedFrame.h"

#include "tests/Common/UI/PC/UiFixture.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

#include <gtest/gtest.h>

namespace {

// Each test puts a frame at the origin under the root, packs children into it and compares the
// sizes and positions that result. Positions are centres measured from the frame's centre with y
// upwards, so a 400 x 300 frame spans -200..200 by -150..150. Each child takes a strip, its
// parcel, from one side of the space still free, the cavity, and later children share what
// remains. The last test reaches the same packing through a styles file and a page file.
class PackedFrameTest : public UiTest::UiFixture {
protected:
    // The size given is fixed unless flags holds SHRINK_WRAP, in which case the packed children
    // decide it. The frame is handed to the root before it is returned.
    Ui::PackedFrame* MakeFrame(float w, float h, uint32_t flags = 0)
    {
        auto* const frame = new Ui::PackedFrame(myManager.get());
        frame->Init("packed", nullptr, flags, Ui::STATE_ENABLED, w, h, 1.0f);
        frame->SetPosition(Vector::ZERO, true);
        myManager->GetRoot()->AddChild(frame);
        return frame;
    }
    // The child has no parent yet; it joins the tree when the test packs it into a frame.
    UiTest::LogWidget* MakeChild(const std::string& name, float w, float h)
    {
        auto* const widget = new UiTest::LogWidget(myManager.get(), myLog);
        widget->Init(name, 0, Ui::STATE_ENABLED, w, h, 1.0f);
        return widget;
    }
};

TEST_F(PackedFrameTest, ChildrenPackedLeftShareTheLeftoverOnlyWhenTheyExpand)
{
    const struct {
        bool myExpandMiddle;
        // The children use 300 of the 400 units. Without expansion they sit side by side from -200
        // and the last 100 stay empty. When the middle one expands, its parcel grows to 200, from
        // -100 to 100, so its centre is 0 and the third child moves to 150.
        float myCentres[3];
    } cases[] = { { false, { -150.0f, -50.0f, 50.0f } }, { true, { -150.0f, 0.0f, 150.0f } } };
    for (const auto& c : cases) {
        Ui::PackedFrame* const frame = MakeFrame(400.0f, 300.0f);
        std::vector<Ui::Widget*> children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(MakeChild("c" + std::to_string(i), 100.0f, 50.0f));
            frame->Pack(children.back(), Ui::PACK_LEFT, 0, 0, 0.0f, 0.0f, c.myExpandMiddle && i == 1);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(children[size_t(i)]->GetPosition().x, c.myCentres[i]) << c.myExpandMiddle << " " << i;
            float w = 0.0f;
            float h = 0.0f;
            children[size_t(i)]->GetSize(w, h);
            // With no fill asked for, an expanding child gets a larger parcel but keeps its own
            // width.
            EXPECT_FLOAT_EQ(w, 100.0f);
        }
        // The frame leaves the root before it is deleted, so the root keeps no pointer to it when
        // the next case adds another frame of the same name.
        myManager->GetRoot()->RemoveChild(frame);
        delete frame;
    }
}

TEST_F(PackedFrameTest, APaddedChildAtTheTopAnchoredWestSitsInTheCorner)
{
    Ui::PackedFrame* const frame = MakeFrame(400.0f, 300.0f);
    Ui::Widget* const child = MakeChild("c", 60.0f, 40.0f);
    frame->Pack(child, Ui::PACK_TOP, Ui::ANCHOR_WEST, 0, 5.0f, 5.0f, false);
    // Padding counts on both sides, so the parcel is 40 + 2 * 5 = 50 high and spans y 150..100,
    // with the child's centre at 125. West puts the child's left edge 5 in from -200, and half its
    // width more gives x = -165.
    EXPECT_FLOAT_EQ(child->GetPosition().x, -200.0f + 30.0f + 5.0f);
    EXPECT_FLOAT_EQ(child->GetPosition().y, 150.0f - 50.0f / 2.0f);
}

TEST_F(PackedFrameTest, AChildLargerThanAFixedFrameShrinksToTheCavity)
{
    Ui::PackedFrame* const frame = MakeFrame(100.0f, 80.0f);
    Ui::Widget* const child = MakeChild("c", 300.0f, 200.0f);
    frame->Pack(child, Ui::PACK_LEFT, 0, 0, 2.0f, 3.0f, false);
    float w = 0.0f;
    float h = 0.0f;
    child->GetSize(w, h);
    // The cavity less the padding on both sides: 100 - 2 * 2 = 96 wide and 80 - 2 * 3 = 74 high.
    EXPECT_FLOAT_EQ(w, 96.0f);
    EXPECT_FLOAT_EQ(h, 74.0f);
}

TEST_F(PackedFrameTest, AShrinkWrappingFrameGrowsToItsChildrenUntilGivenASize)
{
    Ui::PackedFrame* const frame = MakeFrame(10.0f, 10.0f, Ui::SHRINK_WRAP);
    frame->Pack(MakeChild("a", 50.0f, 40.0f), Ui::PACK_TOP, 0, 0, 0.0f, 0.0f, false);
    frame->Pack(MakeChild("b", 50.0f, 60.0f), Ui::PACK_TOP, 0, 0, 0.0f, 0.0f, false);
    float w = 0.0f;
    float h = 0.0f;
    frame->GetSize(w, h);
    // Children stacked from the top give the widest width and the sum of the heights: 50 and 40 +
    // 60 = 100. The top edge is then at 50, so a is centred at 50 - 20 = 30 and b at 10 - 30 =
    // -20.
    EXPECT_FLOAT_EQ(w, 50.0f);
    EXPECT_FLOAT_EQ(h, 100.0f);
    EXPECT_FLOAT_EQ(myManager->FindWidget("packed%a")->GetPosition().y, 30.0f);
    EXPECT_FLOAT_EQ(myManager->FindWidget("packed%b")->GetPosition().y, -20.0f);
    frame->SetRequestedSize(200.0f, 200.0f, 1.0f);
    EXPECT_FALSE(frame->HasFlags(Ui::SHRINK_WRAP));
}

TEST_F(PackedFrameTest, APackedFrameBlockReadsItsBorderAndPackCommands)
{
    Support::TempDir folder;
    myManager->LoadStyles(folder.Write("styles.ui", "FrameStyle fs { }\n"));
    // Gives the message of an Exception or "" on success, so one helper serves both the good page
    // and the refused one.
    const auto load = [&](const std::string& text) -> std::string {
        try {
            myManager->LoadUi(folder.Write("page.ui", text), nullptr);
        } catch (const Exception& e) {
            return e.GetMessage();
        }
        return "";
    };
    // A pack command reads child, side, anchor, fill, two paddings and expand. The two commands
    // differ on purpose: expand is written once as a word and once as a number.
    ASSERT_EQ(load("PackedFrame fs pf { Attr ShrinkWrap Border 1 2 3 4 Children { "
                   "Frame fs a { Size 50 40 } Frame fs b { Size 50 60 } "
                   "a Top CENTRE NONE 0 0 false b Top N X 0 0 1 } } pf 0 0"),
        "");
    auto* const frame = dynamic_cast<Ui::PackedFrame*>(myManager->FindWidget("pf"));
    ASSERT_NE(frame, nullptr);
    float border[4] = {};
    frame->GetBorder(border[0], border[1], border[2], border[3]);
    EXPECT_EQ(std::vector<float>(border, border + 4), std::vector<float>({ 1.0f, 2.0f, 3.0f, 4.0f }));
    ASSERT_EQ(frame->GetPackList().size(), 2u);
    const Ui::PackEntry& second = *frame->GetPackList()[1];
    EXPECT_EQ(second.mySide, Ui::PACK_TOP);
    EXPECT_EQ(second.myAnchor, Ui::ANCHOR_NORTH);
    EXPECT_EQ(second.myFill, Ui::FILL_X);
    EXPECT_EQ(second.myExpand, 1);
    // Shrink-wrapped to both children and the border.
    float w = 0.0f;
    float h = 0.0f;
    frame->GetSize(w, h);
    // The border adds its first and third values to the width and its second and fourth to the
    // height: 50 + 1 + 3 = 54 and 100 + 2 + 4 = 106.
    EXPECT_FLOAT_EQ(w, 54.0f);
    EXPECT_FLOAT_EQ(h, 106.0f);
    EXPECT_THAT(load("PackedFrame fs q { Children { Frame fs c { Size 5 5 } c Middle N X 0 0 1 } } q 0 0"),
        testing::HasSubstr("Middle"));
}

} // namespace
