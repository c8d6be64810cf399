// Edit boxes: the page and the 18-unit slider side by side, a narrow box, typing that the slider
// follows, and a slider drag that scrolls the page.
#include "Common/UI/PC/Widgets/Edit.h"

#include "Common/UI/PC/Frame.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/Widgets/Buttons.h"
#include "Common/UI/PC/Widgets/Page.h"
#include "Common/UI/PC/Widgets/SliderBar.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "tests/Common/UI/PC/Widgets/BarFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace {

// Builds an edit box from a text style and a bar style and checks how it lays out and connects its
// two parts, the page that holds the text and the slider that scrolls it. Typing goes to the page
// and shows in the slider's value; dragging goes to the slider's thumb and shows in the page's
// first visible line. The later tests protect that pairing: loading a file or following a link may
// not replace the parts, and once code removes and deletes one, its accessor returns null and
// calls that need it still return.
class EditTest : public UiTest::BarFixture {
protected:
    // The bar style is for the slider and ENABLE_EDIT is meant for the page. Each edit goes under
    // the root with the same name, so a test makes only one.
    Ui::Edit* MakeEdit(float w, float h, const std::string& text = "")
    {
        auto* const edit = new Ui::Edit(myManager.get());
        edit->Init("edit", StyleOf("t"), Bar(), Ui::ENABLE_EDIT, w, h, 1.0f, text);
        myManager->GetRoot()->AddChild(edit);
        return edit;
    }
};

TEST_F(EditTest, ThePageAndAnEighteenUnitSliderSitSideBySide)
{
    Ui::Edit* const edit = MakeEdit(118.0f, 50.0f);
    EXPECT_EQ(edit->GetPage()->GetName(), "edit-page");
    EXPECT_EQ(edit->GetSlider()->GetName(), "edit-slider");
    // The flag ends up on the page alone, since that is the part which takes the typing.
    EXPECT_FALSE(edit->HasFlags(Ui::ENABLE_EDIT));
    EXPECT_TRUE(edit->GetPage()->HasFlags(Ui::ENABLE_EDIT));
    EXPECT_FALSE(edit->GetSlider()->IsHorizontal());
    float w = 0.0f;
    float h = 0.0f;
    edit->GetSlider()->GetSize(w, h);
    EXPECT_EQ(w, 18.0f);
    // The box runs from -59 to 59. The slider takes the last 18, from 41 to 59, with its centre at
    // 50; the page takes the other 100, from -59 to 41, with its centre at -9.
    EXPECT_FLOAT_EQ(edit->GetSlider()->GetPosition().x, 50.0f);
    edit->GetPage()->GetSize(w, h);
    EXPECT_EQ(w, 100.0f);
    EXPECT_FLOAT_EQ(edit->GetPage()->GetPosition().x, -9.0f);
}

TEST_F(EditTest, ANarrowBoxGivesItsPageNoWidthOfItsOwn)
{
    // 10 less the slider's 18 would be -8, so the page's width is held at 0. The slider keeps its
    // 18 even though it is then wider than the box.
    Ui::Edit* const edit = MakeEdit(10.0f, 50.0f);
    // The page is given width 0 and sizes itself as any page of width 0 does.
    auto* const alone = new Ui::Page(myManager.get());
    alone->Init("alone", StyleOf("t"), Ui::ENABLE_EDIT, 0.0f, 50.0f, 1.0f, "", nullptr);
    myManager->GetRoot()->AddChild(alone);
    float w = 0.0f;
    float h = 0.0f;
    float expected = 0.0f;
    alone->GetSize(expected, h);
    edit->GetPage()->GetSize(w, h);
    EXPECT_EQ(w, expected);
    edit->GetSlider()->GetSize(w, h);
    EXPECT_EQ(w, 18.0f);
}

TEST_F(EditTest, TypingFillsThePageAndTheSliderFollows)
{
    Ui::Edit* const edit = MakeEdit(118.0f, 24.0f, "a");
    Ui::Page* const page = edit->GetPage();
    // A value of 1 is the top of the text and 0 the bottom.
    EXPECT_EQ(edit->GetSlider()->GetValue(), 1.0f);
    // Typing goes on after the "a" given at the start, and each carriage return is stored as a
    // newline. The new lines no longer fit in a height of 24, so the page scrolls down and takes
    // the slider with it.
    for (const char c : { 'b', '\r', 'c', '\r', 'd', '\r' })
        page->OnMsg(page, Ui::MakeMsg(Ui::Char, page, uint8_t(c), 1));
    std::string text;
    page->GetText(text);
    EXPECT_EQ(text, "ab\nc\nd\n");
    EXPECT_EQ(edit->GetSlider()->GetValue(), 0.0f);
    // Dragging the thumb to the top shows the first line again.
    Ui::PushButton* const thumb = edit->GetSlider()->GetThumb();
    thumb->OnMsg(thumb, Ui::MakeMsg(Ui::Press1, thumb));
    // A drag carries its offsets as floats, so the message is built by hand. Moving up by 500 is
    // far more than the track is long, and the value stops at 1.
    thumb->OnMsg(thumb, Ui::MsgRef(new Ui::Msg(Ui::DragMove, thumb, Ui::MsgArg::OfFloat(0.0f), Ui::MsgArg::OfFloat(500.0f))));
    EXPECT_EQ(edit->GetSlider()->GetValue(), 1.0f);
    EXPECT_EQ(page->GetFirstVisibleLine(), 0u);
}

} // namespace

namespace {

// "$UI\" names the test's folder, as it names the installation's UI folder in the game.
class EditPartsTest : public EditTest {
protected:
    EditPartsTest() { FileServices::Instance().SetAlias("UI", myFolder.Path().string()); }
    // The file services are one shared instance, so the alias would otherwise outlive this test
    // and its folder.
    ~EditPartsTest() override { FileServices::Instance().SetAlias("UI", ""); }
    // The message of what a call threw, or "" when it threw nothing.
    static std::string Thrown(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const Exception& e) {
            return e.GetMessage();
        }
        return "";
    }
};

TEST_F(EditPartsTest, NoFileOrLinkReplacesThePartsOfAnEditASliderOrAScrollBar)
{
    // The file holds a single widget named x, so looking for x later tells whether any of it was
    // loaded.
    const std::string other = myFolder.Write("other.ui", "Static t x \"x\" x 0 0");
    Ui::Edit* const edit = MakeEdit(118.0f, 50.0f);
    auto* const slider = new Ui::SliderBar(myManager.get());
    slider->Init("slider", Bar(), 100.0f, 18.0f, 1.0f);
    myManager->GetRoot()->AddChild(slider);
    auto* const frame = new Ui::Frame(myManager.get());
    frame->Init("frame", nullptr, 0, Ui::STATE_ENABLED, 100.0f, 100.0f, 1.0f);
    myManager->GetRoot()->AddChild(frame);
    auto* const scroll = new Ui::ScrollBar(myManager.get());
    scroll->Init("scroll", Bar(), 18.0f, 100.0f, 1.0f, frame);
    myManager->GetRoot()->AddChild(scroll);
    // The three pointers have different types, so the list must name their common base to compile.
    for (Ui::Compound* const target : std::initializer_list<Ui::Compound*> { edit, slider, scroll }) {
        const std::string refused = "'" + target->GetName() + "' is of incorrect type.";
        EXPECT_EQ(Thrown([&] { myManager->LoadUi(other, target); }), refused);
        UiTest::LogWidget linked(myManager.get(), myLog);
        // The link takes the other road to the same loader and must meet the same refusal. The
        // file name is looked up through the alias set in the constructor.
        linked.SetLink(target->GetName(), "other.ui");
        EXPECT_EQ(Thrown([&] { linked.ActivateLink(); }), refused);
        EXPECT_EQ(target->FindChild("x"), nullptr) << target->GetName();
    }
    EXPECT_NE(edit->GetPage(), nullptr);
    EXPECT_EQ(edit->GetSlider()->GetName(), "edit-slider");
    EXPECT_EQ(slider->GetThumb()->GetName(), "slider-button");
    EXPECT_EQ(scroll->GetThumb()->GetName(), "scroll-button");
    // A plain compound still takes a file.
    EXPECT_EQ(Thrown([&] { myManager->LoadUi(other, frame); }), "");
    EXPECT_NE(frame->FindChild("x"), nullptr);
}

TEST_F(EditTest, PartsThatCodeTookAwayAreGoneFromTheEditAndTheSlider)
{
    Ui::Edit* const edit = MakeEdit(118.0f, 50.0f, "a");
    Ui::Page* const page = edit->GetPage();
    // RemoveChild takes the page out of the edit before it is deleted, so the edit must notice the
    // loss and not keep a pointer to freed memory.
    edit->RemoveChild(page);
    delete page;
    EXPECT_EQ(edit->GetPage(), nullptr);
    // These calls normally reach the page. Without one they must simply return, and the scroll
    // fraction reads 0.
    edit->AppendText("b", 0);
    edit->SetSize(80.0f, 40.0f, 1.0f);
    edit->FadeTo(0.5f, 1);
    EXPECT_EQ(edit->GetScrollFraction(), 0.0f);

    Ui::SliderBar* const slider = edit->GetSlider();
    Ui::PushButton* const thumb = slider->GetThumb();
    slider->RemoveChild(thumb);
    delete thumb;
    // Another child is not taken for the thumb.
    Make("label", "t", 10.0f, 10.0f, "l", slider);
    EXPECT_EQ(slider->GetThumb(), nullptr);
    // Each of these would move or resize the thumb; the test passes if they return without one.
    slider->SetValue(0.5f);
    slider->OnDrag(0.0f, 5.0f);
    slider->SetThumbSize(0.2f);
}

} // namespace
