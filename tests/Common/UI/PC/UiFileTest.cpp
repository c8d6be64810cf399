// The .ui reader: its errors with their places, placements and z, orders, name scoping, frame
// blocks, sizes and texts, links, the pointer line, and widgets an error leaves unplaced.
#include "Common/UI/PC/UiFile.h"

#include "Common/UI/PC/Frame.h"
#include "Common/UI/PC/Widgets/Buttons.h"
#include "Common/UI/PC/Widgets/Static.h"
#include "Technology/Code/Base/Os/FileServices.h"
#include "tests/Common/UI/PC/UiFixture.h"

#include <gtest/gtest.h>

namespace {

// A manager holding a static style ss, a frame style fs and a plain style plain, reading page.ui
// from a fresh folder.
class UiFileTest : public UiTest::UiFixture {
protected:
    // Runs after the base constructor has made myManager, so the three styles are known before a
    // test loads its page. The names ss, fs and plain are then taken, and a page that defines one
    // of them again fails.
    UiFileTest()
    {
        myManager->LoadStyles(myFolder.Write("styles.ui", "StaticStyle ss { }\nFrameStyle fs { }\nStyle plain { }\n"));
    }
    // Loads text as page.ui into the root; the exception's message, or "" when none.
    std::string Load(const std::string& text)
    {
        // Rewrites the same file on each call while the manager stays, so a test that loads twice
        // carries on from what the first load left, styles included.
        const std::string path = myFolder.Write("page.ui", text);
        // Only Exception is turned into text. As success gives "", a test that expects "" prints
        // the reader's message when a load fails.
        try {
            myManager->LoadUi(path, nullptr);
        } catch (const Exception& e) {
            return e.GetMessage();
        }
        return "";
    }
    // Lines and columns count from zero. The column is where the reader stands once it has taken a
    // token and the blank after it, not where the token starts: 'static' fills columns 0 to 5, the
    // blank is 6, so the error says 7.
    std::string ParseError(int32_t line, int32_t column, const std::string& detail) const
    {
        return "Error parsing '" + (myFolder / "page.ui") + "' (line: " + std::to_string(line)
            + " col: " + std::to_string(column) + "): " + detail;
    }
    // Path parts are joined by '%', as in f%a for the child a of f. The tests rely on nullptr for
    // a path that names no widget.
    Ui::Widget* Find(const std::string& path) const { return myManager->FindWidget(path); }

    // Belongs to the derived class, so it is destroyed before the base destructor takes the
    // manager down.
    Support::TempDir myFolder;
};

TEST_F(UiFileTest, ErrorsNameTheirTextLineAndColumn)
{
    // A size is followed by an optional depth or text, so the reader looks one token further
    // before it can judge the widget. That is why the duplicate 'a' is reported at 46, past the x
    // that follows its size at 44, and the zero height at 19, past its x. All cases run on one
    // manager and use the names a and f again and again.
    const struct {
        const char* myText;
        int32_t myLine;
        int32_t myColumn;
        const char* myDetail;
    } cases[] = {
        // Class names are exact: this word names no class and no widget of the block.
        { "static ss a \"t\" a 0 0", 0, 7, "Unrecognised token 'static'." },
        { "42 x", 0, 3, "Unexpected token '42' found." },
        { "PushButton ss a 10 10 PushButton ss a 10 10 x 0 0", 0, 46, "Child named 'a' already exists." },
        { "Link a \"x.ui\"", 0, 7, "Widget a does not exist." },
        { "PushButton ss a 10 10 Link a 5 x", 0, 31, "Invalid token 5" },
        { "PackedImageFile x y", 0, 18, "No start braces after packed image file token." },
        { "Static ss a 10 0 x y", 0, 19, "Invalid widget size." },
        { "Static nope a \"t\"", 0, 12, "Style 'nope' not known." },
        { "Static fs a \"t\"", 0, 10, "Style 'fs' not known." },
        { "Static ss a Wrap \"t\"", 0, 17, "Widget size or text expected." },
        { "Frame fs f { Colour 1 }", 0, 20, "Unrecognised token 'Colour'." },
        { "Frame fs f Size 1", 0, 16, "Expected '{'" },
        { "Static ss a 10 x y", 0, 17, "Expected a uint value" },
        { "Static ss a \"t\" a x 0", 0, 20, "Expected an int value" },
        { "Static ss a\n", 1, 0, "Unexpected end-of-file" },
        { "Frame fs f { Children { Static ss a \"t\" } } f 0 0", 0, 42, "Missing placement command in frame 'f'." },
        // Names of a nested block are not seen from outside it, nor the other way round.
        { "Static ss a \"t\" Frame fs f { Children { Link a \"x.ui\" } } a 0 0 f 0 0", 0, 47,
            "Widget a does not exist." },
        { "Frame fs f { Children { Static ss a \"t\" a 0 0 } } f 0 0 a 1 1", 0, 58, "Unrecognised token 'a'." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Load(c.myText), ParseError(c.myLine, c.myColumn, c.myDetail)) << c.myText;
}

TEST_F(UiFileTest, FailuresOfOthersPassThroughUnchanged)
{
    // Errors raised outside the .ui grammar get no file, line or column put in front. The second
    // one even keeps its own trailing newline; ss is taken because the constructor loaded it.
    EXPECT_EQ(Load("Compound c"), "Compound creation not supported");
    EXPECT_EQ(Load("StaticStyle ss { }"), "Style 'ss' already exists. Style names must be unique.\n");
}

TEST_F(UiFileTest, TwoWidgetsAndOnePlacementMissAPlacementButPlacingTwiceCountsTwice)
{
    EXPECT_EQ(Load("Static ss a \"t\" Static ss b \"u\" a 0 0\n"),
        ParseError(1, 0, "Missing placement command in frame 'root'."));
    // b is never placed, and is deleted with the block.
    EXPECT_EQ(Load("Static ss a \"t\" Static ss b \"u\" a 0 0 a 5 6"), "");
    // Placing a twice makes two placements for two widgets, so the count is satisfied although b
    // has none. The later position wins, and z keeps its 0.01 because neither placement gives one.
    ASSERT_NE(Find("a"), nullptr);
    EXPECT_EQ(Find("b"), nullptr);
    EXPECT_EQ(Find("a")->GetPosition(), Vector(5.0f, 6.0f, 0.01f));
}

TEST_F(UiFileTest, APlacementWithoutZKeepsTheWidgetsZAndPutsTheNextWordBack)
{
    // After 10 20 the reader tries for a z and meets b. That word must go back, or the placement
    // of b would lose its name; -3 4 7 then shows a negative x and a given z.
    ASSERT_EQ(Load("Static ss a \"t\" Static ss b \"u\" a 10 20 b -3 4 7"), "");
    EXPECT_EQ(Find("a")->GetPosition(), Vector(10.0f, 20.0f, 0.01f));
    EXPECT_EQ(Find("b")->GetPosition(), Vector(-3.0f, 4.0f, 7.0f));
    // Children by z, largest first.
    EXPECT_EQ(myManager->GetRoot()->GetDepthList(), (std::vector<Ui::Widget*> { Find("b"), Find("a") }));
}

TEST_F(UiFileTest, OrdersFollowCreationFromOneWhateverThePlacementOrder)
{
    // Created c, a, b but placed b, a, c. The orders 1, 2, 3 follow the first sequence, and the
    // static takes a number just as the buttons do.
    ASSERT_EQ(Load("PushButton ss c \"1\" Static ss a \"2\" PushButton ss b \"3\" b 0 0 a 0 0 c 0 0"), "");
    EXPECT_EQ(Find("c")->GetOrder(), 1);
    EXPECT_EQ(Find("a")->GetOrder(), 2);
    EXPECT_EQ(Find("b")->GetOrder(), 3);
}

TEST_F(UiFileTest, KeywordsMatchInAnyCase)
{
    // Lower case pointer passes and the reader gets as far as FRAME, which fails because class
    // names are matched exactly. With the class name spelled right, the same line loads in the
    // next step.
    EXPECT_EQ(Load("pointer \"p.material\" \"p.png\" 32 32 0 0 FRAME fs f { attr allowselect SIZE 10 10 } f 0 0"),
        ParseError(0, 45, "Unrecognised token 'FRAME'."));
    ASSERT_EQ(Load("POINTER \"p.material\" \"p.png\" 32 32 0 0 Frame fs f { attr allowselect SIZE 10 10 } f 0 0"), "");
    EXPECT_EQ(Find("f")->GetFlags(), Ui::ALLOW_SELECT);
}

TEST_F(UiFileTest, AFrameBlockGivesItsFlagsSizeAndChildren)
{
    ASSERT_EQ(Load("Frame fs f { Attr AllowSelect Wrap Size 200 100 Children { Static ss a \"t\" a 1 2 } } f 0 0"), "");
    auto* const frame = dynamic_cast<Ui::Frame*>(Find("f"));
    ASSERT_NE(frame, nullptr);
    // Both words after Attr are or-ed into one value. Size gives two numbers only, so the depth of
    // the extent is 1.
    EXPECT_EQ(frame->GetFlags(), 0x102u);
    EXPECT_EQ(frame->GetExtent(), Vector(200.0f, 100.0f, 1.0f));
    float w = 0.0f;
    float h = 0.0f;
    frame->GetRequestedSize(w, h);
    EXPECT_EQ(w, 200.0f);
    EXPECT_EQ(h, 100.0f);
    EXPECT_EQ(frame->GetStyle(), myManager->FindStyle("fs"));
    EXPECT_NE(Find("f%a"), nullptr);
    // A frame without Size is 0 by 0.
    ASSERT_EQ(Load("Frame fs g { } g 0 0"), "");
    EXPECT_EQ(dynamic_cast<Ui::Frame*>(Find("g"))->GetExtent(), Vector(0.0f, 0.0f, 1.0f));
}

TEST_F(UiFileTest, ATextAloneKeepsTheSizeAtZeroAndASizeMayCarryADepthAndAText)
{
    // A text alone leaves even the depth at 0, whereas two numbers without a third give a depth of
    // 1. For c the 5 is taken as depth since it comes before the end of the widget, with no text
    // needed.
    ASSERT_EQ(Load("Static ss a \"only\" Static ss b 30 40 \"both\" Static ss c 30 40 5 a 0 0 b 0 0 c 0 0"), "");
    const struct {
        const char* myName;
        Vector mySize;
    } cases[] = {
        { "a", Vector(0.0f, 0.0f, 0.0f) },
        { "b", Vector(30.0f, 40.0f, 1.0f) },
        { "c", Vector(30.0f, 40.0f, 5.0f) },
    };
    for (const auto& c : cases) {
        float w = 0.0f;
        float h = 0.0f;
        float d = 0.0f;
        Find(c.myName)->GetRequestedSize(w, h, d);
        EXPECT_EQ(Vector(w, h, d), c.mySize) << c.myName;
    }
}

TEST_F(UiFileTest, ALinkTakesAnOptionalTargetPathAndItsFile)
{
    // The token after the widget's name decides: a quoted string is the file and leaves the target
    // empty, an unquoted path is the target and the file must follow. The linked widget has to
    // exist by then, but it need not be placed yet.
    ASSERT_EQ(Load("PushButton ss a \"A\" PushButton ss b \"B\" Link a \"one.ui\" Link b pf_ROOT%menu \"two.ui\""
                   " a 0 0 b 0 0"),
        "");
    const struct {
        const char* myName;
        const char* myTarget;
        const char* myFile;
    } cases[] = { { "a", "", "one.ui" }, { "b", "pf_ROOT%menu", "two.ui" } };
    for (const auto& c : cases) {
        std::string target;
        std::string file;
        Find(c.myName)->GetLink(target, file);
        EXPECT_EQ(target, c.myTarget) << c.myName;
        EXPECT_EQ(file, c.myFile) << c.myName;
    }
}

TEST_F(UiFileTest, APointerLineWhoseThirdTokenIsANumberHasNoThirdFile)
{
    // The 32 is the first number, so four numbers end the line and a is the next item.
    EXPECT_EQ(Load("Pointer \"p.material\" \"p.png\" 32 32 0 0 Static ss a \"t\" a 0 0"), "");
    // A quoted third token is taken as a third file, after which four numbers are still due. Only
    // three follow, so the reader runs into the end of the file.
    EXPECT_EQ(Load("Pointer \"p.material\" \"p.png\" \"p.x\" 32 32 0\n"), ParseError(1, 0, "Unexpected end-of-file"));
}

TEST_F(UiFileTest, WhatAFailedLoadCompletedStaysAndWhatItLeftUnplacedGoes)
{
    // Three fates in one failed page: a was placed before the error and stays, b was still waiting
    // for its placement and is deleted, and the style stays because styles belong to the manager,
    // not to the block.
    EXPECT_EQ(Load("Static ss a \"t\" a 0 0 Static ss b \"u\" StaticStyle later { } zz 1 1"),
        ParseError(0, 63, "Unrecognised token 'zz'."));
    EXPECT_NE(Find("a"), nullptr);
    EXPECT_EQ(Find("b"), nullptr);
    EXPECT_NE(myManager->FindStyle("later"), nullptr);
}

TEST_F(UiFileTest, NestingIsBoundedBeforeItRecurses)
{
    std::string text;
    // The blocks are never closed, so without the limit the text would simply run out and give an
    // end-of-file error instead. Exactly MAX_NESTING open frames are already too many.
    for (int32_t i = 0; i < Ui::UiFile::MAX_NESTING; ++i)
        text += "Frame fs f { Children { ";
    EXPECT_NE(Load(text).find("nested deeper than"), std::string::npos);
}

// "$UI\" names the test's folder while a test activates links.
class UiLinkTest : public UiFileTest {
protected:
    // The alias lives in the FileServices instance, which outlasts the test, so the destructor has
    // to set it again. Its body runs before myFolder is destroyed.
    UiLinkTest() { FileServices::Instance().SetAlias("UI", myFolder.Path().string()); }
    ~UiLinkTest() override { FileServices::Instance().SetAlias("UI", ""); }
    // Press and release of the widget at path, then the update that serves the link.
    void Activate(const std::string& path)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The link is
        // served in Update rather than during the release, which lets a button be deleted by its
        // own link; widget may dangle after that call.
        Ui::Widget* const widget = Find(path);
        ASSERT_NE(widget, nullptr) << path;
        widget->OnMsg(widget, Ui::MakeMsg(Ui::Press1, widget));
        widget->OnMsg(widget, Ui::MakeMsg(Ui::Release1, widget));
        myManager->Update(0, 0);
    }
};

TEST_F(UiLinkTest, ALinkFillsItsTargetOrTheRootAndMayReplaceItsOwnButton)
{
    myFolder.Write("inner.ui", "Static ss note \"n\" note 0 0");
    myFolder.Write("whole.ui", "Static ss only \"o\" only 0 0");
    // The link inside f names f as its target, although f is not a name of the inner block: the
    // target is kept as a path and looked up when the link is served.
    ASSERT_EQ(Load("Frame fs f { Children { PushButton ss go \"g\" Link go f \"inner.ui\" go 0 0 } } f 0 0"
                   " PushButton ss all \"a\" Link all \"whole.ui\" all 0 0"),
        "");
    // The button fills its own frame, which deletes it.
    Activate("f%go");
    EXPECT_EQ(Find("f%go"), nullptr);
    EXPECT_NE(Find("f%note"), nullptr);
    // Without a target the root is filled, so f goes together with everything in it.
    Activate("all");
    EXPECT_NE(Find("only"), nullptr);
    EXPECT_EQ(Find("f"), nullptr);
}

TEST_F(UiLinkTest, ALinkedFilesErrorComesAfterTheTargetWasCleared)
{
    myFolder.Write("broken.ui", "Static ss kept \"k\" kept 0 0 nothing");
    ASSERT_EQ(Load("Frame fs f { Children { Static ss old \"o\" old 0 0 } } f 0 0"
                   " PushButton ss go \"g\" Link go f \"broken.ui\" go 0 0"),
        "");
    Ui::Widget* const button = Find("go");
    // Activate is not used here because the exception leaves Update and has to be caught around
    // that call.
    button->OnMsg(button, Ui::MakeMsg(Ui::Press1, button));
    button->OnMsg(button, Ui::MakeMsg(Ui::Release1, button));
    try {
        myManager->Update(0, 0);
        // Reached only when Update returns normally, which would mean the error was swallowed.
        ADD_FAILURE() << "the linked file's error did not pass";
    } catch (const Exception& e) {
        EXPECT_NE(e.GetMessage().find("Unrecognised token 'nothing'."), std::string::npos) << e.GetMessage();
    }
    // The target is emptied before the file is read, so old is gone despite the error, while kept
    // was placed before the bad word and remains.
    EXPECT_EQ(Find("f%old"), nullptr);
    EXPECT_NE(Find("f%kept"), nullptr);
}

TEST_F(UiFileTest, FileNamesJoinTheNamingFilesFolder)
{
    // Nothing is loaded from x.ui; its path alone supplies the folder sub.
    const Ui::UiFile reader(myManager.get(), myFolder.Write("sub/x.ui", ""));
    EXPECT_EQ(reader.Join("a.png"), myFolder / "sub/a.png");
}

} // namespace
