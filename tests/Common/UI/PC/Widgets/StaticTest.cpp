// Static texts: paragraphs, the size of a text, whole lines in a low box, scrolling and its
// bounds, the text round trip, margins, sounds' pan, no font, and what is collected for drawing.
#include "Common/UI/PC/Widgets/Static.h"

#include "Common/UI/PC/AnimTextVisual.h"
#include "tests/Common/UI/PC/Widgets/WidgetFixture.h"

#include <gtest/gtest.h>

namespace {

class StaticTest : public UiTest::WidgetFixture { };

TEST_F(StaticTest, AnEmptyTextAddsNothingAndALineFeedAddsAParagraph)
{
    // The text starts with one empty paragraph, so n line feeds give n + 1 paragraphs. "a\n\nb\n"
    // has three and gives four, two of them empty, and reading the text back must return each line
    // feed.
    const struct {
        const char* myAppended;
        size_t myParagraphs;
        const char* myText;
    } cases[] = {
        { "", 1, "" },
        { "\n", 2, "\n" },
        { "a\nb", 2, "a\nb" },
        { "a\n\nb\n", 4, "a\n\nb\n" },
    };
    for (const auto& c : cases) {
        Ui::Static* const text = Make("s", "t", 200.0f, 100.0f, "");
        text->AppendText(c.myAppended, 0);
        EXPECT_EQ(text->GetParagraphs().size(), c.myParagraphs) << c.myAppended;
        std::string out;
        text->GetText(out);
        EXPECT_EQ(out, c.myText);
        delete text;
    }
}

TEST_F(StaticTest, ATextAloneIsSizedToItsWidestParagraphAndItsLines)
{
    const struct {
        const char* myText;
        float myWidth;
        float myHeight;
    } cases[] = {
        // Widest 3 x 8 plus half a character; 10 per line, 0.3 x 10 between lines, 0.05 x 10 below.
        { "abc\nab", 28.0f, 23.5f },
        { "abcd", 36.0f, 10.5f },
        { "a\nb\nc", 12.0f, 36.5f },
        // An empty text is one line at least one unit wide... plus half a character.
        { "", 4.0f, 10.5f },
    };
    for (const auto& c : cases) {
        // A width and height of 0 ask the Static to size itself. For "a\nb\nc" that gives 8 + 4 =
        // 12 across and 3 x 10 + 2 x 3 + 0.5 = 36.5 down.
        Ui::Static* const text = Make("s", "t", 0.0f, 0.0f, c.myText);
        float w = 0.0f;
        float h = 0.0f;
        float d = 0.0f;
        text->GetRequestedSize(w, h, d);
        EXPECT_EQ(w, c.myWidth) << c.myText;
        EXPECT_FLOAT_EQ(h, c.myHeight) << c.myText;
        // Make passes a depth of 1, but a Static with a font asks for 100.
        EXPECT_EQ(d, 100.0f) << c.myText;
        delete text;
    }
}

TEST_F(StaticTest, ABoxLowerThanTheTextShowsOnlyTheWholeLinesThatFit)
{
    // At 22 the quotient is below 1 and just the first line fits, while 36 is an exact fit: 26 /
    // 13 = 2 and the first line make 3. At 100 there would be room for 7, so the count stops at
    // the 6 lines there are.
    const struct {
        float myHeight;
        uint32_t myShown;
    } cases[] = {
        // (H - 10) / 13 whole gaps and lines after the first.
        { 100.0f, 6 },
        { 30.0f, 2 },
        { 22.0f, 1 },
        { 36.0f, 3 },
    };
    for (const auto& c : cases) {
        Ui::Static* const text = Make("s", "t", 40.0f, c.myHeight, "a");
        text->AppendText("\nb\nc\nd\ne\nf", 0);
        EXPECT_EQ(text->GetTotalLines(), 6u) << c.myHeight;
        EXPECT_EQ(text->GetVisibleLines(), c.myShown) << c.myHeight;
        // The visual is filled with the shown lines alone, so it must agree with the visible count
        // and not with the total.
        EXPECT_EQ(uint32_t(text->GetTextVisual()->GetFilledLineCount()), c.myShown) << c.myHeight;
        delete text;
    }
}

TEST_F(StaticTest, ScrollingStaysWithinTheLinesAndTheFractionsFollow)
{
    Ui::Static* const text = Make("s", "t", 40.0f, 30.0f, "a\nb\nc\nd\ne\nf");
    ASSERT_EQ(text->GetVisibleLines(), 2u);
    EXPECT_EQ(text->GetScrollFraction(), 0.0f);
    EXPECT_FLOAT_EQ(text->GetVisibleFraction(), 2.0f / 6.0f);
    // Ten steps are more than the four available. ScrollDown returns the number of visible lines,
    // so it keeps answering 2 even when it can go no further.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(text->ScrollDown(), 2u);
    // The furthest first line is total less visible, 6 - 2 = 4, which leaves the last two lines,
    // 'e' and 'f', in the box.
    EXPECT_EQ(text->GetFirstVisibleLine(), 4u);
    EXPECT_EQ(text->GetScrollFraction(), 1.0f);
    EXPECT_EQ(text->GetTextVisual()->GetLine(0).myPairs.at(0).myCharacter, uint32_t('e'));
    for (int i = 0; i < 10; ++i)
        text->ScrollUp();
    EXPECT_EQ(text->GetFirstVisibleLine(), 0u);
    text->SetScrollFraction(1.0f);
    EXPECT_EQ(text->GetFirstVisibleLine(), 4u);
    EXPECT_EQ(text->GetTextVisual()->GetLine(1).myPairs.at(0).myCharacter, uint32_t('f'));
    // The fraction is taken of those four possible steps, not of the six lines: 0.5 x 4 = 2.
    text->SetScrollFraction(0.5f);
    EXPECT_EQ(text->GetFirstVisibleLine(), 2u);
    // Paragraphs know their place against the first line shown.
    EXPECT_EQ(text->GetParagraphs()[0]->myLineOffset, -2);
    // The offset is signed, so paragraphs above the box count below zero: 0 - 2 = -2 for the first
    // and 5 - 2 = 3 for the last.
    EXPECT_EQ(text->GetParagraphs()[5]->myLineOffset, 3);
}

TEST_F(StaticTest, WithEveryLineShownScrollingMovesNothing)
{
    Ui::Static* const text = Make("s", "t", 40.0f, 100.0f, "a\nb");
    // With total and visible lines equal there are no steps to divide by. The scroll fraction must
    // then settle at 0 and the visible fraction at 1.
    EXPECT_EQ(text->ScrollDown(), 2u);
    EXPECT_EQ(text->GetFirstVisibleLine(), 0u);
    text->ScrollUp();
    EXPECT_EQ(text->GetFirstVisibleLine(), 0u);
    EXPECT_EQ(text->GetScrollFraction(), 0.0f);
    EXPECT_EQ(text->GetVisibleFraction(), 1.0f);
    EXPECT_EQ(text->GetTextVisual()->GetFilledLineCount(), 2);
}

TEST_F(StaticTest, ASecondInitStartsTheTextAndPicturesOver)
{
    Ui::Static* const text = Make("s", "img", 40.0f, 30.0f, "a\nb");
    text->StartVisualAnim(1, 2);
    // The first Init left two paragraphs, a picture and a running animation. The new style has no
    // picture, so all three must be gone: the text is "c" alone and there is no animation to step.
    text->Init("s", StyleOf("t"), 0, 40.0f, 30.0f, 1.0f, "c");
    std::string out;
    text->GetText(out);
    EXPECT_EQ(out, "c");
    EXPECT_EQ(text->GetImageVisual(), nullptr);
    EXPECT_FALSE(text->StepVisualAnim());
}

TEST_F(StaticTest, MarginsWidenANarrowBoxAndShiftTheText)
{
    Ui::Static* const text = Make("s", "m", 5.0f, 20.0f, "x");
    float w = 0.0f;
    float h = 0.0f;
    text->GetRequestedSize(w, h);
    // The margins of 4 and 6 need 10 units by themselves, more than the 5 asked for, so the width
    // is raised to their sum. The text moves by half their difference, (4 - 6) / 2 = -1.
    EXPECT_EQ(w, 10.0f);
    EXPECT_EQ(text->GetTextElement()->GetOffset(), Vector(-1.0f, 0.0f, 0.0f));
}

TEST_F(StaticTest, AttributesKeepTheirColoursAndSlant)
{
    Ui::Static* const text = Make("s", "t", 40.0f, 20.0f, "x");
    const Ui::TextStyle red({ 1, 0, 0, 1 }, { 0, 0, 1, 1 }, 1);
    text->SetTextAttribute(red, 2);
    Ui::TextStyle out("out");
    text->GetTextAttribute(out, 2);
    EXPECT_EQ(out.GetTop(), red.GetTop());
    EXPECT_EQ(out.GetBottom(), red.GetBottom());
    EXPECT_EQ(out.GetItalic(), 1);
    // Attribute 0 is the style's text style: the defaults here, kept to a byte a channel.
    text->GetTextAttribute(out, 0);
    // A channel stored in a byte can differ from the float it came from, so the colour is compared
    // to within 1/255.
    EXPECT_NEAR(out.GetTop().r, Ui::TextStyle::DEFAULT_TOP.r, 1.0f / 255.0f);
    EXPECT_NEAR(out.GetBottom().b, Ui::TextStyle::DEFAULT_BOTTOM.b, 1.0f / 255.0f);
    EXPECT_EQ(out.GetItalic(), 0);
}

TEST_F(StaticTest, WithoutAFontThereIsNoTextAndTheSizeStaysAsGiven)
{
    auto* const text = new Ui::Static(myManager.get());
    // This text is built without Make so that it can pass a depth of its own. The depth of 5
    // coming back shows that a Static without a font leaves all three sizes alone.
    text->Init("s", StyleOf("none"), 0, 30.0f, 20.0f, 5.0f, "hello");
    myManager->GetRoot()->AddChild(text);
    EXPECT_EQ(text->GetTextVisual(), nullptr);
    EXPECT_TRUE(text->GetParagraphs().empty());
    // Appending must be harmless when there is no text visual: the text is dropped and reads back
    // empty.
    text->AppendText("more", 0);
    std::string out;
    text->GetText(out);
    EXPECT_EQ(out, "");
    float w = 0.0f;
    float h = 0.0f;
    float d = 0.0f;
    text->GetRequestedSize(w, h, d);
    EXPECT_EQ(Vector(w, h, d), Vector(30.0f, 20.0f, 5.0f));
}

TEST_F(StaticTest, SoundsPanByTheWorldXAndAStyleWithoutThemPlaysNothing)
{
    // The pan is the world x divided by 320 and held between -1 and 1. So 160 gives 0.5, while 400
    // would give 1.25 and is cut to 1.
    const struct {
        float myX;
        float myPan;
    } cases[] = { { 400.0f, 1.0f }, { -400.0f, -1.0f }, { 160.0f, 0.5f }, { 0.0f, 0.0f } };
    Ui::Static* const text = Make("s", "snd", 10.0f, 10.0f, "");
    for (const auto& c : cases) {
        text->SetPosition(Vector(c.myX, 0.0f, 0.0f), true);
        EXPECT_EQ(text->GetStyleSoundPan(), c.myPan) << c.myX;
    }
    EXPECT_NO_THROW(text->PlayStyleSound(0, 0.5f));
    EXPECT_NO_THROW(Make("u", "t", 10.0f, 10.0f, "")->PlayStyleSound(0, 0.5f));
}

TEST_F(StaticTest, OnlyAShownStaticOfSomeSizeInsideItsParentIsCollected)
{
    Ui::Static* const text = Make("s", "img", 40.0f, 20.0f, "x");
    // One component type collects both elements of this style, the picture and the text, which is
    // why a shown Static counts 2.
    const int32_t visual = text->GetTextElement()->GetComponentType();
    const struct {
        const char* myCase;
        int32_t myState;
        bool myInside;
        float myWidth;
        int32_t myCollected;
    } cases[] = {
        { "shown", Ui::STATE_ENABLED, true, 40.0f, 2 },
        { "disabled", Ui::STATE_DISABLED, true, 40.0f, 2 },
        { "hidden", Ui::STATE_HIDDEN, true, 40.0f, 0 },
        { "outside", Ui::STATE_ENABLED, false, 40.0f, 0 },
        { "no width", Ui::STATE_ENABLED, true, 0.0f, 0 },
    };
    // Every case sets state, inside flag and width afresh, so nothing carries over from the case
    // before. Disabled still draws; hidden, outside the parent and zero width each suffice to
    // collect nothing.
    for (const auto& c : cases) {
        text->SetState(c.myState);
        text->SetInsideParent(c.myInside);
        text->SetSize(c.myWidth, 20.0f, 100.0f);
        Vandrel::ElementList list;
        EXPECT_EQ(text->CollectElements(visual, list), c.myCollected) << c.myCase;
        EXPECT_EQ(int32_t(list.size()), c.myCollected) << c.myCase;
    }
}

} // namespace

namespace {

TEST_F(StaticTest, AStyleSoundPlaysItsFileAtItsPanAndNothingPastTheList)
{
    Ui::Static* const text = Make("s", "snd", 10.0f, 10.0f, "");
    text->SetPosition(Vector(400.0f, 0.0f, 0.0f), true);
    // The style lists one sound, so index 0 alone is heard. Index 1, index -1 and a style with no
    // sounds are passed over in silence. The expected string holds file, volume and pan, the pan
    // cut to 1 at x = 400.
    text->PlayStyleSound(0, 0.5f);
    text->PlayStyleSound(1, 0.5f);
    text->PlayStyleSound(-1, 0.5f);
    Make("u", "t", 10.0f, 10.0f, "")->PlayStyleSound(0, 0.5f);
    EXPECT_EQ(mySound.Take(), std::vector<std::string> { "s.wav 0.5 1" });
    // A UI without a sound installed is silent.
    myManager->SetSound(nullptr);
    text->PlayStyleSound(0, 0.5f);
    EXPECT_TRUE(mySound.Take().empty());
}

} // namespace

namespace {

TEST_F(StaticTest, ADisabledTextIsDrawnAtHalfItsOpacityAndAnEnabledOneWhole)
{
    Ui::Static* const text = Make("s", "t", 40.0f, 20.0f, "abc");
    // The opacity is read before the state changes, as the reference for both checks.
    // GetDrawnStyle gives what is drawn after the state is applied, and several updates run before
    // each reading.
    const float opaque = text->GetTextVisual()->GetStyle(0)->myAlpha;
    text->SetState(Ui::STATE_DISABLED);
    for (int32_t update = 0; update < 5; ++update)
        myManager->Update(0, 0);
    EXPECT_FLOAT_EQ(text->GetTextVisual()->GetDrawnStyle(0).myAlpha, opaque * 0.5f);
    text->SetState(Ui::STATE_ENABLED);
    for (int32_t update = 0; update < 5; ++update)
        myManager->Update(0, 0);
    EXPECT_FLOAT_EQ(text->GetTextVisual()->GetDrawnStyle(0).myAlpha, opaque);
}

} // namespace
