// Frame, static and bar styles: their items from a style file, text styles, kinds, built
// materials with the UI's projection, and refreshing and counting.
#include "Common/UI/PC/StyleKinds.h"

#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Common/UI/PC/UiFixture.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class StyleKindsTest : public UiTest::StyleFileFixture {
protected:
    // Relative names in a style file are resolved against the Styles folder that holds it.
    std::string In(const std::string& name) const { return myFolder / ("Styles/" + name); }
    template <typename T>
    T* Find(const std::string& name, const int32_t kind)
    {
        // Null means that no style has this name and kind, or that the style found is not a T.
        return dynamic_cast<T*>(myManager->FindStyleOfKind(name, kind));
    }
};

// Text sets nearly every item of a static style and Plain almost none, so the two show what is
// read and what is default. Bar holds a static style without a name.
const char* const STYLES
    = "FrameStyle Menu { Material \"frame.material\" Textures \"frame.png\" Focus \"focus.material\" \"focus.png\"\n"
      "  Selection \"sel.material\" \"sel.png\" Sounds \"move.wav\" }\n"
      "StaticStyle Text { Material \"btn.material\" Textures \"rest.png\" \"press.png\" Font \"font.material\"\n"
      "  \"font.png\" 16 12 Justify centre TextStyle { Top 1 1 1 1 Bottom 0.8 0.8 0.2 1 } LMargin 4 RMargin 6\n"
      "  DynamicUpdate 1 Sounds \"press.wav\" }\n"
      "BarStyle Bar { Material \"bar.material\" Textures \"bar.png\" StaticStyle { Material \"thumb.material\"\n"
      "  Justify \"Right\" } }\n"
      "StaticStyle Plain { TextStyle { Italic } }\n";

TEST_F(StyleKindsTest, AStyleFileGivesEachKindItsItems)
{
    ASSERT_EQ(Load(STYLES), "");
    Ui::FrameStyle* const menu = Find<Ui::FrameStyle>("Menu", Ui::STYLE_FRAME);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMaterial(), In("frame.material"));
    EXPECT_EQ(menu->GetSound(0), In("move.wav"));
    // The name exists, but as a frame style, so asking for another kind finds nothing.
    EXPECT_EQ(myManager->FindStyleOfKind("Menu", Ui::STYLE_STATIC), nullptr);

    Ui::StaticStyle* const text = Find<Ui::StaticStyle>("Text", Ui::STYLE_STATIC);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->HasFont());
    EXPECT_EQ(text->GetFontWidth(), 16.0f);
    EXPECT_EQ(text->GetFontHeight(), 12.0f);
    EXPECT_EQ(text->GetJustify(), Ui::StaticStyle::JUSTIFY_CENTRE);
    float left = 0.0f, right = 0.0f;
    text->GetMargins(left, right);
    EXPECT_EQ(left, 4.0f);
    EXPECT_EQ(right, 6.0f);
    EXPECT_TRUE(text->GetDynamicUpdate());
    // Only the names after Textures count; the font's own "font.png" is not among them.
    EXPECT_EQ(text->GetTextureCount(), 2);
    const Ui::TextStyle* const colours = text->GetTextStyle();
    EXPECT_EQ(colours->GetTop().r, 1.0f);
    EXPECT_EQ(colours->GetBottom().b, 0.2f);
    EXPECT_EQ(colours->GetItalic(), 0);

    Ui::BarStyle* const bar = Find<Ui::BarStyle>("Bar", Ui::STYLE_BAR);
    ASSERT_NE(bar, nullptr);
    // A nested static style has no name in the file and is called "unnamed", which is also the
    // name its error messages show. Its paths are resolved like those of its bar.
    EXPECT_EQ(bar->GetStaticStyle()->GetName(), "unnamed");
    EXPECT_EQ(bar->GetStaticStyle()->GetMaterial(), In("thumb.material"));
    EXPECT_EQ(bar->GetStaticStyle()->GetJustify(), Ui::StaticStyle::JUSTIFY_RIGHT);

    // Italic alone keeps the default colours.
    Ui::StaticStyle* const plain = Find<Ui::StaticStyle>("Plain", Ui::STYLE_STATIC);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->HasFont());
    EXPECT_EQ(plain->GetTextStyle()->GetItalic(), 1);
    EXPECT_EQ(plain->GetTextStyle()->GetTop().r, 0.25f);
    EXPECT_EQ(plain->GetTextStyle()->GetBottom().g, 0.75f);
    EXPECT_EQ(plain->GetJustify(), Ui::StaticStyle::JUSTIFY_LEFT);
}

TEST_F(StyleKindsTest, ErrorsInsideTheKindsBlocksAreTheParsers)
{
    // A quoted justification must match in case: "centre" fails here, though STYLES uses the bare
    // word and "Centre" in quotes loads below. Focus needs two names, so with one given the parser
    // reads on past the brace to the end of the text.
    const struct {
        const char* text;
        const char* detail;
    } cases[] = {
        { "StaticStyle S { Justify \"centre\" }", "Unexpected token 'centre'" },
        { "StaticStyle S { TextStyle { Colour 1 } }", "Unrecognised token in TextStyle block" },
        { "BarStyle B { StaticStyle { Textures \"t.png\" } }", "Missing material in style unnamed." },
        { "FrameStyle F { Focus \"f.material\" }", "Unexpected end-of-file" },
        { "StaticStyle S { LMargin x }", "Expected a uint value" },
    };
    for (const auto& c : cases) {
        // Only the end of the message is compared, which leaves out the file's path, line and
        // column.
        EXPECT_THAT(Load(c.text), ::testing::EndsWith("): " + std::string(c.detail))) << c.text;
        // Each case starts from a manager that has been reset after the failed load.
        myManager->Reset();
    }
    EXPECT_EQ(Load("StaticStyle Ok { Justify \"Centre\" }"), "");
}

TEST_F(StyleKindsTest, BuiltMaterialsAreProjectedForTheUiAndKeptWhileUsed)
{
    ASSERT_EQ(Load(STYLES), "");
    Ui::FrameStyle* const menu = Find<Ui::FrameStyle>("Menu", Ui::STYLE_FRAME);
    Vandrel::RefPtr<Vandrel::Material> focus;
    menu->GetFocusMaterial(focus);
    ASSERT_TRUE(focus);
    const Vandrel::OrthographicBlock& projection = focus->GetProperties().myOrthographic;
    EXPECT_TRUE(projection.myEnabled);
    EXPECT_EQ(projection.myWidth, 1.0f);
    // The projection is 1 wide and 0.75 high, the 4:3 shape of a 640 by 480 screen.
    EXPECT_EQ(projection.myHeight, 0.75f);
    EXPECT_EQ(projection.myNear, 1.0f);
    EXPECT_EQ(projection.myFar, 100.0f);
    Vandrel::RefPtr<Vandrel::Material> again;
    menu->GetFocusMaterial(again);
    // The material is built once and then shared: a second request gives the same object.
    EXPECT_EQ(again, focus);

    // While the style is in use, Reset must leave its built material alone. The style itself
    // outlives both resets, so menu stays valid throughout.
    menu->AddRef();
    myManager->Reset();
    menu->GetFocusMaterial(again);
    EXPECT_EQ(again, focus);
    menu->Release();
    // With the use count back at 0, Reset lets the material go and the next request builds
    // another. focus still holds the old one, so the new one cannot have the same address and the
    // comparison means something.
    myManager->Reset();
    menu->GetFocusMaterial(again);
    EXPECT_NE(again, focus);

    Vandrel::RefPtr<Vandrel::Material> selection;
    menu->GetSelectionMaterial(selection);
    EXPECT_TRUE(selection);
}

TEST_F(StyleKindsTest, WithoutTheirFilesNothingIsBuilt)
{
    // Neither style names a focus, selection or font file, so the getters must return with the
    // references empty and must not throw.
    ASSERT_EQ(Load("FrameStyle Bare { } StaticStyle Text { }"), "");
    Vandrel::RefPtr<Vandrel::Material> material;
    Find<Ui::FrameStyle>("Bare", Ui::STYLE_FRAME)->GetFocusMaterial(material);
    EXPECT_FALSE(material);
    Find<Ui::FrameStyle>("Bare", Ui::STYLE_FRAME)->GetSelectionMaterial(material);
    EXPECT_FALSE(material);
    Vandrel::RefPtr<Vandrel::Font> font;
    Find<Ui::StaticStyle>("Text", Ui::STYLE_STATIC)->GetFont(material, font);
    EXPECT_FALSE(material);
    EXPECT_FALSE(font);
}

TEST_F(StyleKindsTest, ABarCountsAndRefreshesItsStaticStyleToo)
{
    Ui::BarStyle bar(myManager.get(), myFactory.get(), "bar", "");
    // One AddRef on the bar also counts on its static style, and Release takes both back to 0.
    // Were they to drift apart, one could be refreshed while the other was still in use.
    bar.AddRef();
    EXPECT_EQ(bar.GetUseCount(), 1);
    EXPECT_EQ(bar.GetStaticStyle()->GetUseCount(), 1);
    EXPECT_FALSE(bar.Refresh());
    // Release returns the count that remains.
    EXPECT_EQ(bar.Release(), 0);
    EXPECT_EQ(bar.GetStaticStyle()->GetUseCount(), 0);
    EXPECT_TRUE(bar.Refresh());
}

} // namespace
