// Plain styles and the manager's style map: block items with their paths, the parser's errors,
// unique names, kinds, use counts and style files.
#include "Common/UI/PC/Style.h"

#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Common/UI/PC/UiFixture.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A style that says when it is deleted.
class WatchedStyle : public Ui::Style {
public:
    // The flag is held by reference, so it must outlive the style.
    WatchedStyle(Ui::Manager* manager, const std::string& name, bool& deleted)
        : Style(manager, nullptr, name, ""), myDeleted(deleted)
    {
    }
    ~WatchedStyle() override { myDeleted = true; }
    bool& myDeleted;
};

class StyleTest : public UiTest::StyleFileFixture {
protected:
    // The parser's error text for a detail at any line and column of the style file.
    ::testing::Matcher<std::string> ParserError(const std::string& detail)
    {
        // The fixed start and end are matched separately, which leaves the line and column between
        // them free.
        return ::testing::AllOf(::testing::StartsWith("Error parsing '" + (myFolder / "Styles/styles.ui") + "' (line: "),
            ::testing::EndsWith("): " + detail));
    }
};

TEST_F(StyleTest, AStyleFileGivesStylesWithPathsInItsFolder)
{
    // Keywords are read in any case, and names may be quoted or bare. The second style gives its
    // material twice, and the later one, x, is kept.
    EXPECT_EQ(Load("Style Plain { Material \"pb.material\" Textures \"a.png\" \"b.png\" Sounds \"s.wav\"\n"
                   "  Model \"m.model\" }\n"
                   "style Other { MATERIAL other.material textures Material x }\n"),
        "");
    const std::string folder = myFolder / "Styles";
    const Ui::Style* const plain = myManager->FindStyle("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetName(), "Plain");
    EXPECT_EQ(plain->GetKind(), Ui::STYLE_PLAIN);
    // The name in the file is joined to the folder of the style file, so the style holds a full
    // path.
    EXPECT_EQ(plain->GetMaterial(), folder + "/pb.material");
    ASSERT_EQ(plain->GetTextureCount(), 2);
    EXPECT_EQ(plain->GetTexture(1), folder + "/b.png");
    ASSERT_EQ(plain->GetSoundCount(), 1);
    EXPECT_EQ(plain->GetSound(0), folder + "/s.wav");
    EXPECT_EQ(plain->GetModel(), folder + "/m.model");
    // Textures followed by a word takes none, and the word is the next item.
    const Ui::Style* const other = myManager->FindStyle("Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetTextureCount(), 0);
    EXPECT_EQ(other->GetMaterial(), folder + "/x");
}

TEST_F(StyleTest, StyleFileErrorsAreTheParsers)
{
    // A quoted "Style" is refused because a keyword must be a bare word. The name a%s has to come
    // out unchanged in the message, so a name must not be taken as a format string. Textures
    // without a material are an error.
    const struct {
        const char* text;
        const char* detail;
    } cases[] = {
        { "Frame Menu { }", "Unrecognised token 'Frame'.\n" },
        { "\"Style\" Menu { }", "Unrecognised token 'Style'.\n" },
        { "Style a%s { Textures \"t.png\" }", "Missing material in style a%s." },
        { "Style Menu { Colour 1 }", "Unrecognised token in Style block" },
    };
    for (const auto& c : cases)
        EXPECT_THAT(Load(c.text), ParserError(c.detail)) << c.text;
    // A style with neither material nor textures is valid.
    EXPECT_EQ(Load("Style Bare { }"), "");
}

TEST_F(StyleTest, AMissingStyleFileIsTheFileServicesError)
{
    EXPECT_EQ(Load(""), ""); // an empty style file is valid
    // The message itself is checked, so the exception is caught by hand, and ADD_FAILURE reports
    // the case where nothing is thrown.
    try {
        myManager->LoadStyles(myFolder / "none.ui");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_THAT(e.GetMessage(), ::testing::StartsWith("Could not open file '" + (myFolder / "none.ui") + "'."));
    }
}

TEST_F(StyleTest, ASecondStyleOfANameIsRefusedAndFreed)
{
    bool firstDeleted = false;
    bool secondDeleted = false;
    // AddStyle takes the style over, and each style sets its own flag when deleted, which shows
    // which of the two was freed. The percent sign checks that names pass through messages as they
    // are.
    myManager->AddStyle("Me%nu", std::make_unique<WatchedStyle>(myManager.get(), "Me%nu", firstDeleted));
    Ui::Style* const first = myManager->FindStyle("Me%nu");
    try {
        myManager->AddStyle("Me%nu", std::make_unique<WatchedStyle>(myManager.get(), "Me%nu", secondDeleted));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), "Style 'Me%nu' already exists. Style names must be unique.\n");
    }
    // The refused style was handed over too, so it is already destroyed when the exception
    // arrives, while the first stays in the map untouched.
    EXPECT_TRUE(secondDeleted);
    EXPECT_FALSE(firstDeleted);
    EXPECT_EQ(myManager->FindStyle("Me%nu"), first);
    // The same refusal through a style file carries the manager's text alone, without the parser's
    // prefix of path and line.
    EXPECT_EQ(Load("Style Me%nu { }"), "Style 'Me%nu' already exists. Style names must be unique.\n");

    // Removing hands the style back.
    std::unique_ptr<Ui::Style> removed = myManager->RemoveStyle("Me%nu");
    // Ownership goes back to the caller. The name is then free, and removing it again gives null
    // without throwing.
    EXPECT_EQ(removed.get(), first);
    EXPECT_EQ(myManager->FindStyle("Me%nu"), nullptr);
    EXPECT_EQ(myManager->RemoveStyle("Me%nu"), nullptr);
    // The style is destroyed here, while the flag it writes to is still in scope.
    removed.reset();
    EXPECT_TRUE(firstDeleted);
}

TEST_F(StyleTest, StylesAreFoundByExactNameAndKind)
{
    EXPECT_EQ(Load("Style Plain { }"), "");
    EXPECT_NE(myManager->FindStyleOfKind("Plain", Ui::STYLE_PLAIN), nullptr);
    // Both the name and the kind must match, and the name is compared with its case, so "plain"
    // finds nothing.
    EXPECT_EQ(myManager->FindStyleOfKind("Plain", Ui::STYLE_STATIC), nullptr);
    EXPECT_EQ(myManager->FindStyle("plain"), nullptr);
    EXPECT_EQ(myManager->FindStyleOfKind("Missing", Ui::STYLE_PLAIN), nullptr);
}

TEST_F(StyleTest, OnlyAnUnusedStyleRefreshes)
{
    // This style is not in the manager's map, so its use count changes only through the calls
    // below. Refresh reports true at a count of 0 and false while anyone holds the style.
    Ui::Style style(myManager.get(), nullptr, "s", "");
    EXPECT_TRUE(style.Refresh());
    style.AddRef();
    EXPECT_FALSE(style.Refresh());
    // The count returned is what is left after the release, and at 0 the style can be refreshed
    // again.
    EXPECT_EQ(style.Release(), 0);
    EXPECT_TRUE(style.Refresh());
}

} // namespace
