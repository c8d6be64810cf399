// Editable pages: splitting and joining paragraphs, overwrite, the keys without EnableEdit, the
// cursor at the end of the text and its colours, plain Return handing the focus on, and typing past the last
// line scrolling the page and its slider.
#include "Common/UI/PC/Widgets/Page.h"

#include "Common/UI/PC/AnimTextVisual.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/TextStyle.h"
#include "Common/UI/PC/Widgets/SliderBar.h"
#include "tests/Common/UI/PC/Widgets/BarFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// The tests drive an editable page by handing key and character messages straight to its OnMsg, so
// text, cursor and scroll position can be read back right after each call. The constructor makes
// one 300 x 300 parent compound, and every page and slider here is added under it. MakePage
// finishes Init before adding the page, and the cursor then stands at the end of the given text,
// from which the later moves are counted. Where a scroll bar is linked, the page sets its value,
// and the link has to survive either order of use.
class PageTest : public UiTest::BarFixture {
protected:
    PageTest() { myParent = AddCompound("parent", 0, nullptr, 300.0f, 300.0f); }
    Ui::Page* MakePage(const std::string& text, uint32_t flags = Ui::ENABLE_EDIT, float h = 100.0f,
        Ui::SliderBar* bar = nullptr, const std::string& style = "t")
    {
        auto* const page = new Ui::Page(myManager.get());
        page->Init("page", StyleOf(style), flags, 100.0f, h, 1.0f, text, bar);
        myParent->AddChild(page);
        return page;
    }
    // GetText fills the string it is given. Paragraphs come back joined by a line feed, so an
    // empty last paragraph shows as a trailing "\n" and the comparisons can tell it from no
    // paragraph at all.
    static std::string Text(const Ui::Page& page)
    {
        std::string out;
        page.GetText(out);
        return out;
    }
    static void Key(Ui::Page* page, int32_t key) { page->OnMsg(page, Ui::MakeMsg(Ui::KeyDown, page, key)); }
    // The cast to uint8_t keeps a character above 127 from arriving as a negative number where
    // char is signed. The second argument carries the modifier as 1 or 0, and for '\r' it decides
    // between splitting the paragraph and handing the focus on.
    static void Type(Ui::Page* page, char c, bool modifier = false)
    {
        page->OnMsg(page, Ui::MakeMsg(Ui::Char, page, uint8_t(c), modifier ? 1 : 0));
    }

    UiTest::LogCompound* myParent = nullptr;
};

TEST_F(PageTest, ReturnWithTheModifierSplitsAtTheCursor)
{
    Ui::Page* const page = MakePage("abcd");
    EXPECT_EQ(page->GetCursorIndex(), 4u);
    // Two steps left take the cursor from index 4 to 2, so the split leaves "ab" before it and
    // "cd" after it, with the cursor at the start of the new paragraph.
    page->CursorLeft();
    page->CursorLeft();
    Type(page, '\r', true);
    EXPECT_EQ(Text(*page), "ab\ncd");
    EXPECT_EQ(page->GetCursorParagraph(), 1u);
    EXPECT_EQ(page->GetCursorIndex(), 0u);
    // A split at the end of a paragraph has nothing to carry over. It still adds a third, empty
    // paragraph and moves the cursor into it.
    Key(page, Ui::Page::KEY_END);
    Type(page, '\r', true);
    EXPECT_EQ(Text(*page), "ab\ncd\n");
    EXPECT_EQ(page->GetCursorParagraph(), 2u);
}

TEST_F(PageTest, BackspaceJoinsAtAParagraphsStartAndDoesNothingAtTheFirst)
{
    Ui::Page* const page = MakePage("ab\ncd");
    // The cursor starts in the last paragraph, so Home goes to the start of "cd" and not to the
    // start of the text. The join then leaves the cursor at index 2, the seam between the old
    // paragraphs.
    Key(page, Ui::Page::KEY_HOME);
    Type(page, '\b');
    EXPECT_EQ(Text(*page), "abcd");
    EXPECT_EQ(page->GetCursorParagraph(), 0u);
    EXPECT_EQ(page->GetCursorIndex(), 2u);
    // At index 0 of paragraph 0 there is neither a character nor a paragraph before the cursor, so
    // the backspace must leave the text as it is.
    Key(page, Ui::Page::KEY_HOME);
    Type(page, '\b');
    EXPECT_EQ(Text(*page), "abcd");
    Key(page, Ui::Page::KEY_END);
    Type(page, '\b');
    EXPECT_EQ(Text(*page), "abc");
}

TEST_F(PageTest, OverwriteReplacesButAppendsAtTheEnd)
{
    Ui::Page* const page = MakePage("abcd");
    Key(page, Ui::Page::KEY_INSERT);
    EXPECT_TRUE(page->IsOverwrite());
    // At index 4 of "abcd" there is no character to replace, so even in overwrite mode the text
    // grows to five. After Home the same mode replaces 'a' with 'y' and the length stays five.
    Type(page, 'x');
    EXPECT_EQ(Text(*page), "abcdx");
    Key(page, Ui::Page::KEY_HOME);
    Type(page, 'y');
    EXPECT_EQ(Text(*page), "ybcdx");
}

TEST_F(PageTest, WithoutEditingTypingChangesNothingButTheParagraphKeysMove)
{
    Ui::Page* const page = MakePage("ab\ncd", 0);
    Type(page, 'x');
    EXPECT_EQ(Text(*page), "ab\ncd");
    Key(page, Ui::Page::KEY_HOME);
    EXPECT_EQ(page->GetCursorIndex(), 0u);
    Key(page, Ui::Page::KEY_PAGE_UP);
    EXPECT_EQ(page->GetCursorParagraph(), 0u);
    // Home left the index at 0, yet Page Down lands on index 2: it puts the cursor at the end of
    // "cd" and does not keep the earlier column.
    Key(page, Ui::Page::KEY_PAGE_DOWN);
    EXPECT_EQ(page->GetCursorParagraph(), 1u);
    EXPECT_EQ(page->GetCursorIndex(), 2u);
}

TEST_F(PageTest, CursorRightAtTheEndOfTheTextStays)
{
    Ui::Page* const page = MakePage("ab\ncd");
    page->CursorRight();
    EXPECT_EQ(page->GetCursorParagraph(), 1u);
    EXPECT_EQ(page->GetCursorIndex(), 2u);
}

TEST_F(PageTest, TypingSwitchesTheParentsNavigationOffAndPlainReturnHandsTheFocusOn)
{
    Ui::Page* const page = MakePage("ab");
    // The parent's navigation goes off with the first typed character and stays off until a plain
    // Return switches it on again. That Return adds no paragraph, so the text is still "abc"
    // afterwards.
    Type(page, 'c');
    EXPECT_FALSE(myParent->IsNavigationEnabled());
    Type(page, '\r');
    EXPECT_TRUE(myParent->IsNavigationEnabled());
    EXPECT_EQ(Text(*page), "abc");
    // The NavigateDown is looked for after a manager update, not straight after the key.
    myManager->Update(0, 0);
    EXPECT_EQ(Deliveries(Ui::NavigateDown).size(), 1u);
}

TEST_F(PageTest, TypingPastTheLastLineScrollsThePageAndItsSlider)
{
    auto* const bar = new Ui::SliderBar(myManager.get());
    bar->Init("bar", Bar(), 18.0f, 24.0f, 1.0f);
    myParent->AddChild(bar);
    // Two 10-unit lines 3 apart, and a little room below them.
    Ui::Page* const page = MakePage("a", Ui::ENABLE_EDIT, 24.0f, bar);
    // The slider runs from 1 at the first line down to 0 at the last, and linking it to a page
    // whose text fits puts it at 1.
    EXPECT_EQ(bar->GetValue(), 1.0f);
    Type(page, '\r', true);
    Type(page, '\r', true);
    Type(page, '\r', true);
    EXPECT_EQ(page->GetTotalLines(), 4u);
    EXPECT_EQ(page->GetFirstVisibleLine(), 2u);
    EXPECT_EQ(bar->GetValue(), 0.0f);
}

TEST_F(PageTest, ASliderGoneBeforeItsPageLeavesThePageTypingAlone)
{
    auto* const bar = new Ui::SliderBar(myManager.get());
    bar->Init("bar", Bar(), 18.0f, 24.0f, 1.0f);
    myParent->AddChild(bar);
    Ui::Page* const page = MakePage("a", Ui::ENABLE_EDIT, 24.0f, bar);
    EXPECT_EQ(page->GetScrollBar(), bar);
    // The bar is taken out of its parent before it is deleted. The page must let go of its pointer
    // by then, because the splits below scroll the page and would otherwise write to a deleted
    // slider.
    myParent->RemoveChild(bar);
    delete bar;
    EXPECT_EQ(page->GetScrollBar(), nullptr);
    for (int i = 0; i < 3; ++i)
        Type(page, '\r', true);
    EXPECT_EQ(page->GetTotalLines(), 4u);
}

TEST_F(PageTest, TheCursorTakesTheTopColourAtItsTopCornersAndTheBottomColourBelow)
{
    myManager->LoadStyles(myFolder.Write("coloured.ui",
        "StaticStyle coloured { Font \"font.material\" \"font.png\" 8 10 "
        "TextStyle { Top 1 0.5 0 1 Bottom 0 0.25 1 0.5 } }\n"));
    const Vandrel::Colour gold { 1.0f, 0.5f, 0.0f, 1.0f };
    const Vandrel::Colour blue { 0.0f, 0.25f, 1.0f, 0.5f };
    // The first style names its own two colours. The second has no colours of its own and must
    // fall back to the defaults, so both sources of a cursor's colour are covered.
    const struct {
        const char* myStyle;
        Vandrel::Colour myTop, myBottom;
    } cases[] = {
        { "coloured", gold, blue },
        { "t", Ui::TextStyle::DEFAULT_TOP, Ui::TextStyle::DEFAULT_BOTTOM },
    };
    for (const auto& c : cases) {
        auto* const page = new Ui::Page(myManager.get());
        page->Init(std::string("page-") + c.myStyle, StyleOf(c.myStyle), Ui::ENABLE_EDIT, 100.0f, 40.0f, 1.0f, "ab",
            nullptr);
        myParent->AddChild(page);
        // The four corners are compared in order: the two top ones first, then the two bottom
        // ones. Swapping a top and a bottom entry would tilt the colour ramp.
        const std::array<Vandrel::Colour, 4> expected { c.myTop, c.myTop, c.myBottom, c.myBottom };
        EXPECT_EQ(page->GetTextVisual()->GetCursorColours(), expected) << c.myStyle;
    }
}

TEST_F(PageTest, PagesAndEditBoxesReadWithTheirFlagsAndAnOptionalSlider)
{
    // LoadPage answers with the error text, so an empty string means the whole description was
    // read. In "s s 0 0" the first s links the slider to the page and the second begins the
    // slider's own placement.
    EXPECT_EQ(LoadPage("SliderBar bar s 18 24 Page t p EnableEdit 100 24 \"ab\" s s 0 0 p 0 0 "
                       "Page t q 100 24 s q 0 30 Edit t bar e AllowSelect EnableEdit 118 40 \"hi\" e 0 -60"),
        "");
    auto* const page = dynamic_cast<Ui::Page*>(myManager->FindWidget("p"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->HasFlags(Ui::ENABLE_EDIT));
    EXPECT_EQ(Text(*page), "ab");
    // A word after the size that is a placement, not a slider, is left for the placement.
    EXPECT_NE(dynamic_cast<Ui::Page*>(myManager->FindWidget("q")), nullptr);
    Ui::Widget* const edit = myManager->FindWidget("e");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetType().GetName(), "Edit");
    EXPECT_TRUE(edit->HasFlags(Ui::ALLOW_SELECT));
}

} // namespace

namespace {

TEST_F(PageTest, TypingPlaysTheReleaseSoundAndAPlainReturnThePressSound)
{
    Ui::Page* const page = MakePage("ab", Ui::ENABLE_EDIT, 100.0f, nullptr, "three");
    // An x of 160 gives a pan of 0.5, which is the last number in the expected strings. The number
    // before it is the volume.
    page->SetPosition(Vector(160.0f, 0.0f, 0.0f), true);
    // Take returns what has been heard and clears it, so the first case starts from silence.
    mySound.Take();
    const std::string press = "press.wav 0.5 0.5";
    const std::string release = "release.wav 0.5 0.5";
    // The cases share one page and depend on their order: "ab" becomes "abc", then "abc" with an
    // empty paragraph, which the plain Return leaves alone and the backspace joins again. The
    // backspace at the start changes nothing but is still heard. Delete at the start then removes
    // 'a', which leaves the "bc" checked at the end.
    const struct {
        const char* myCase;
        std::function<void()> myDo;
        std::vector<std::string> myHeard;
    } cases[] = {
        { "a character", [page] { Type(page, 'c'); }, { release } },
        { "return with the modifier", [page] { Type(page, '\r', true); }, { release } },
        { "plain return", [page] { Type(page, '\r'); }, { press } },
        { "backspace joining", [page] { Type(page, '\b'); }, { release } },
        { "backspace at the very start",
            [page] {
                Key(page, Ui::Page::KEY_HOME);
                Type(page, '\b');
            },
            { release } },
        { "keys that only move or delete", [page] {
             Key(page, Ui::Page::KEY_LEFT);
             Key(page, Ui::Page::KEY_DELETE);
         },
            {} },
    };
    for (const auto& c : cases) {
        c.myDo();
        EXPECT_EQ(mySound.Take(), c.myHeard) << c.myCase;
    }
    EXPECT_EQ(Text(*page), "bc");
}

} // namespace
