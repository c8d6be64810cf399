// Text visuals on the recording device: line capacity, paragraph filling, the character locator,
// the sprite layout with its colour table, and the cursor's colours and blink.
#include "Technology/Code/Vandrel/TextVisual.h"

#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/ResourceManager.h"
#include "tests/Support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vandrel;

class PlacedElement : public BaseElement {
public:
    Vector& GetPosition(Vector& out, uint32_t) override { return out = myPosition; }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = Quaternion(); }
    bool Query(uint32_t) override { return true; }

    Vector myPosition;
};

Paragraph Text(const std::string& text, const int32_t attribute = 0, const int32_t alignment = ALIGN_LEFT)
{
    Paragraph paragraph;
    paragraph.Append(text, attribute);
    paragraph.myAlignment = alignment;
    return paragraph;
}

std::string Rect(const int32_t x0, const int32_t y0, const int32_t x1, const int32_t y1)
{
    return std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " + std::to_string(y1);
}

class TextVisualTest : public ::testing::Test {
protected:
    // The text sprites' set and the cursor's, as Init makes them.
    static constexpr const char* TEXT_SET = "1";
    static constexpr const char* CURSOR_SET = "2";

    TextVisualTest()
    {
        myText = new TextVisual;
        myText->Init(&myDevice, &myElement);
        // A 64 x 64 glyph grid with dark top rows: every glyph is its whole 4 x 4 cell, width 1.0,
        // so every character advances 10 pixels.
        myFont = MakeFont(FontMetrics { 10.0f, 16.0f, 0.5f, 0.3f });
        myText->SetFont(myFont);
        myText->SetWidth(100);
        myText->SetHeight(100);
    }
    ~TextVisualTest() override { myText->Release(); }

    RefPtr<Font> MakeFont(const FontMetrics& metrics)
    {
        RefPtr<Font> font(new Font(&myManager, &myDevice, metrics));
        TextureDesc desc;
        desc.myWidth = 64;
        desc.myHeight = 64;
        desc.myPixels = myPixels.data();
        font->BuildFromImage(desc, "font");
        return font;
    }
    RefPtr<Material> MakeMaterial(const bool blended)
    {
        const RefPtr<Material> material = myManager.GetMaterial(&myDevice, MaterialDesc {}, "");
        PassDesc pass;
        pass.myAlphaTestEnabled = blended;
        material->AddPass(pass);
        return material;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < myText->GetFilledLineCount(); ++i) {
            std::string line;
            for (const TextPair& pair : myText->GetLine(i).myPairs)
                line.push_back(static_cast<char>(pair.myCharacter));
            lines.push_back(line);
        }
        return lines;
    }
    // The values of the sprite calls named name on the sprite set, after the set.
    std::vector<std::string> SpriteCalls(const std::string& name, const std::string& set) const
    {
        std::vector<std::string> values;
        const std::string prefix = name + " " + set + " ";
        for (const std::string& call : myDevice.myCalls)
            if (call.compare(0, prefix.size(), prefix) == 0)
                values.push_back(call.substr(prefix.size()));
        return values;
    }
    size_t Submissions(const std::string& set) const { return SpriteCalls("SubmitDrawObject", set).size(); }
    void RenderAt(const uint32_t time)
    {
        myDevice.myCalls.clear();
        RenderInfo info;
        info.myTime = time;
        myText->Render(info);
    }

    Support::RecordingDevice myDevice; // 640 x 480
    ResourceManager myManager;
    std::vector<uint32_t> myPixels = std::vector<uint32_t>(64 * 64, 0);
    PlacedElement myElement;
    RefPtr<Font> myFont;
    TextVisual* myText = nullptr;
};

TEST_F(TextVisualTest, LineCapacity)
{
    struct Case {
        const char* name;
        FontMetrics metrics;
        float width, height;
        int32_t capacity;
    };
    const Case cases[] = {
        // floor((100 - 16) / (16 + 16 x 0.3)) + 1 = floor(84 / 20.8) + 1.
        { "five lines", { 10, 16, 0.5f, 0.3f }, 100, 100, 5 },
        { "exactly one", { 10, 16, 0.5f, 0.3f }, 100, 16, 1 },
        { "taller than the box", { 10, 16, 0.5f, 0.3f }, 100, 15, 0 },
        { "wider than the box", { 10, 16, 0.5f, 0.3f }, 9, 100, 0 },
        { "no line pitch", { 10, 0, 0.5f, 0.3f }, 100, 100, 0 },
        { "a very tall box", { 10, 1, 0.5f, 0 }, 100, 1e9f, TextVisual::MAX_LINE_CAPACITY },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        myText->SetFont(MakeFont(c.metrics));
        myText->SetWidth(c.width);
        myText->SetHeight(c.height);
        EXPECT_EQ(myText->GetLineCapacity(), c.capacity);
    }
    // SetFont alone does not look at the width.
    myText->SetFont(myFont);
    myText->SetHeight(100);
    myText->SetWidth(5);
    EXPECT_EQ(myText->GetLineCapacity(), 0);
    myText->SetFont(myFont);
    EXPECT_EQ(myText->GetLineCapacity(), 5);
    // Columns: trunc(5 / (1.0 x 10)).
    EXPECT_EQ(myText->GetColumns(), 0);
}

TEST_F(TextVisualTest, ParagraphsFillLineRecordsFromFirstToLast)
{
    myText->SetWidth(45);
    struct Case {
        const char* name;
        std::vector<const char*> paragraphs;
        int32_t first, last;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { "all lines", { "abc def ghi" }, 0, 99, { "abc", "def", "ghi" } },
        { "only the first", { "abc def ghi" }, 0, 0, { "abc" } },
        { "the last two", { "abc def ghi" }, 1, 2, { "def", "ghi" } },
        { "past a one-line paragraph", { "abc" }, 1, 5, {} },
        { "after the lines filled", { "abc", "de fg" }, 0, 9, { "abc", "de", "fg" } },
        { "an empty paragraph", { "" }, 0, 9, { "" } },
        { "an empty paragraph from line 1", { "" }, 1, 9, {} },
        { "up to the capacity", { "a b c d e f g" }, 0, 99, { "a b", "c d", "e f", "g" } },
        { "then nothing more", { "a b c d e f g h i j k", "x" }, 0, 99, { "a b", "c d", "e f", "g h", "i j" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        myText->ClearText();
        for (const char* text : c.paragraphs)
            myText->AddParagraph(Text(text, 0, ALIGN_RIGHT), c.first, c.last);
        EXPECT_EQ(Lines(), c.lines);
        for (int32_t i = 0; i < myText->GetFilledLineCount(); ++i) {
            EXPECT_EQ(myText->GetLine(i).myAlignment, ALIGN_RIGHT);
            EXPECT_EQ(myText->GetLine(i).myWidth, 10.0f * static_cast<float>(Lines()[i].size()));
        }
    }
    // Nothing goes past the last line record.
    myText->AppendPair(TextPair { 'z', 0 });
    EXPECT_EQ(Lines().back(), "i j");
}

TEST_F(TextVisualTest, LineCountsAndMeasures)
{
    myText->SetWidth(45);
    EXPECT_EQ(myText->CountLines(Text("ab cd")), 2);
    EXPECT_EQ(myText->CountLines(Text("")), 1);
    EXPECT_EQ(myText->CountWordLines(Text("abcdefghij").myPairs), 3);
    EXPECT_EQ(myText->MeasurePairs(Text("abc").myPairs), 30.0f);
    myText->SetHeight(15);
    EXPECT_EQ(myText->CountLines(Text("ab cd")), 0);
    myText->SetHeight(100);
    myText->SetWidth(9);
    EXPECT_EQ(myText->CountLines(Text("ab cd")), 0);

    TextVisual bare;
    EXPECT_EQ(bare.MeasurePairsChecked(Text("abc").myPairs), 0.0f);
    EXPECT_EQ(bare.CountLines(Text("abc")), 0);
}

TEST_F(TextVisualTest, LocateCharacterAgreesWithTheLayout)
{
    myText->SetWidth(45);
    struct Case {
        const char* text;
        size_t index;
        int32_t line, column;
    };
    const Case cases[] = {
        { "ab cd", 0, 0, 0 }, { "ab cd", 1, 0, 1 },
        // The space dropped at the break is placed where the next character goes.
        { "ab cd", 2, 1, 0 }, { "ab cd", 3, 1, 0 }, { "ab cd", 4, 1, 1 },
        // At or past the end: after the last character.
        { "ab cd", 5, 1, 2 }, { "ab cd", 50, 1, 2 },
        { "ab ", 3, 0, 3 },
        // The space that broke the full line goes where the next one is drawn, on the new line.
        { "abcd  ", 4, 1, 0 }, { "abcd  ", 6, 1, 1 },
        { "", 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.index));
        int32_t line = -1;
        int32_t column = -1;
        myText->LocateCharacter(Text(c.text), c.index, line, column);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(column, c.column);
    }
    myText->SetHeight(10);
    int32_t line = -1;
    int32_t column = -1;
    myText->LocateCharacter(Text("ab cd"), 4, line, column);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 0);
}

TEST_F(TextVisualTest, SpritesAreLaidOutFromTheTopOfTheBoxWithEachLinesAlignment)
{
    myText->AddStyle(TextStyle { 1.0f, 0.5f, 0.25f, {} });
    myText->AddStyle(TextStyle { 0.0f, 2.0f, -1.0f, {} });
    myText->AddParagraph(Text("ab", 1, ALIGN_LEFT), 0, 9);
    myText->AddParagraph(Text("c", 0, ALIGN_RIGHT), 0, 9);
    myText->AddParagraph(Text("de", 0, ALIGN_CENTRE), 0, 9);
    RenderAt(0);
    EXPECT_EQ(SpriteCalls("SetSpriteCount", TEXT_SET), std::vector<std::string> { "5" });
    // The box's top is 240 - 50 = 190; lines are 16 high, 0.3 x 16 apart: 190, 210.8, 231.6.
    // Left: 320 - 50; right: 320 + 50 - 10; centred: 320 - 20 / 2.
    const std::vector<std::string> screen = {
        "0 " + Rect(270, 190, 280, 206), "1 " + Rect(280, 190, 290, 206),
        "2 " + Rect(360, 210, 370, 226),
        "3 " + Rect(310, 231, 320, 247), "4 " + Rect(320, 231, 330, 247),
    };
    EXPECT_EQ(SpriteCalls("SetSpriteDestRect", TEXT_SET), screen);
    // 'a' (97) is in column 1, row 6 of the grid: texels 4 to 8 across, 24 to 28 down.
    EXPECT_EQ(SpriteCalls("SetSpriteSourceRect", TEXT_SET).front(), "0 " + Rect(4, 24, 8, 28));
    EXPECT_EQ(SpriteCalls("SetSpriteColourIndex", TEXT_SET),
        (std::vector<std::string> { "0 1", "1 1", "2 0", "3 0", "4 0" }));
    EXPECT_EQ(SpriteCalls("SetSpriteTexture", TEXT_SET),
        std::vector<std::string> { std::to_string(myFont->GetTexture()->GetHandle().Id()) });
    EXPECT_EQ(Submissions(TEXT_SET), 1u);
    // One colour table entry per style, alpha first, channels truncated and held within 0..255.
    ASSERT_EQ(myDevice.myColourTables.size(), 1u);
    const std::vector<ColourEntry> expected = { { 255, 255, 127, 63 }, { 255, 0, 255, 0 } };
    EXPECT_EQ(myDevice.myColourTables.begin()->second, expected);
    const ColourTableHandle table(myDevice.myColourTables.begin()->first);
    EXPECT_EQ(myDevice.myDrawObjects.at(1).myColourTable, table);
    EXPECT_EQ(myDevice.myDrawObjects.at(2).myColourTable, table);

    // A moved element moves the text: (30, -20) from the centre, y up.
    myElement.myPosition.Set(30, -20, 0);
    RenderAt(0);
    EXPECT_EQ(SpriteCalls("SetSpriteDestRect", TEXT_SET).front(), "0 " + Rect(300, 210, 310, 226));
    EXPECT_EQ(myDevice.CallsNamed("CreateColourTable").size(), 0u);
}

TEST_F(TextVisualTest, MoreTextAfterClearingGetsMoreSprites)
{
    myText->AddParagraph(Text("ab"), 0, 9);
    RenderAt(0);
    myText->ClearText();
    myText->AddParagraph(Text("abcde"), 0, 9);
    RenderAt(0);
    EXPECT_EQ(SpriteCalls("SetSpriteCount", TEXT_SET), std::vector<std::string> { "5" });
    EXPECT_EQ(SpriteCalls("SetSpriteDestRect", TEXT_SET).size(), 5u);
}

TEST_F(TextVisualTest, CharactersAboveSevenBitsUseTheirOwnGlyphs)
{
    myText->AddParagraph(Text(std::string("\xC8", 1)), 0, 9);
    RenderAt(0);
    // Glyph 200: column 8, row 12.
    EXPECT_EQ(SpriteCalls("SetSpriteSourceRect", TEXT_SET), std::vector<std::string> { "0 " + Rect(32, 48, 36, 52) });
}

TEST_F(TextVisualTest, TheCursorSitsBeforeItsColumnOrAfterTheLastCharacter)
{
    myText->AddParagraph(Text("ab"), 0, 9);
    myText->AddParagraph(Text("c"), 0, 9);
    myText->SetCursorVisible(true);
    struct Case {
        int32_t line, column;
        std::string rect;
    };
    const Case cases[] = {
        { 0, 0, Rect(270, 190, 280, 206) },
        { 0, 1, Rect(280, 190, 290, 206) },
        { 0, 2, Rect(290, 190, 300, 206) },
        { 1, 1, Rect(280, 210, 290, 226) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect);
        myText->SetCursorPosition(c.line, c.column);
        RenderAt(0);
        EXPECT_EQ(SpriteCalls("SetSpriteDestRect", CURSOR_SET), std::vector<std::string> { "0 " + c.rect });
        // The cursor glyph 1 is in column 1 of row 0; it takes colour 0 and the font texture.
        EXPECT_EQ(SpriteCalls("SetSpriteSourceRect", CURSOR_SET), std::vector<std::string> { "0 " + Rect(4, 0, 8, 4) });
        EXPECT_EQ(SpriteCalls("SetSpriteColourIndex", CURSOR_SET), std::vector<std::string> { "0 0" });
    }
}

TEST_F(TextVisualTest, CursorColoursDrawTheCursorInItsTopLeftColourFromAnEntryAfterTheStyles)
{
    myText->AddStyle(TextStyle { 1.0f, 1.0f, 1.0f, {} });
    myText->AddParagraph(Text("ab"), 0, 9);
    myText->SetCursorVisible(true);
    const std::array<Colour, 4> corners { Colour { 1.0f, 0.5f, 0.0f, 1.0f }, Colour { 1.0f, 0.5f, 0.0f, 1.0f },
        Colour { 0.0f, 0.0f, 1.0f, 1.0f }, Colour { 0.0f, 0.0f, 1.0f, 1.0f } };
    myText->SetCursorColours(corners);
    EXPECT_EQ(myText->GetCursorColours(), corners);
    RenderAt(0);
    ASSERT_EQ(myDevice.myColourTables.size(), 1u);
    const std::vector<ColourEntry> expected = { { 255, 255, 255, 255 }, { 255, 255, 127, 0 } };
    EXPECT_EQ(myDevice.myColourTables.begin()->second, expected);
    EXPECT_EQ(SpriteCalls("SetSpriteColourIndex", CURSOR_SET), std::vector<std::string> { "0 1" });
}

TEST_F(TextVisualTest, CursorBlink)
{
    myText->AddParagraph(Text("ab"), 0, 9);
    struct Case {
        uint32_t period;
        uint32_t time;
        bool shown;
    };
    const Case cases[] = {
        { 1000, 0, true }, { 1000, 500, true }, { 1000, 1000, true }, { 1000, 1001, false }, { 1000, 1999, false },
        { 1000, 2000, true }, { 1000, 3001, false }, { 1000, 0xFFFFFFFFu, false },
        { 1193180, 5000000, true },
        { 0, 0, false }, { 0, 1500, false },
    };
    myText->SetCursorVisible(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + " at " + std::to_string(c.time));
        myText->SetBlinkPeriod(c.period);
        RenderAt(c.time);
        EXPECT_EQ(Submissions(CURSOR_SET), c.shown ? 1u : 0u);
        EXPECT_EQ(Submissions(TEXT_SET), 1u);
    }
    myText->SetBlinkPeriod(1000);
    myText->SetCursorVisible(false);
    RenderAt(0);
    EXPECT_EQ(Submissions(CURSOR_SET), 0u);
}

TEST_F(TextVisualTest, TheFontTextureIsAlphaTestedWhenTheMaterialBlends)
{
    const std::string texture = std::to_string(myFont->GetTexture()->GetHandle().Id());
    EXPECT_EQ(myDevice.CallsNamed("SetTextureColourKey").back(), "SetTextureColourKey " + texture + " 0 0");
    myText->AddParagraph(Text("a"), 0, 9);
    for (const bool blended : { true, false }) {
        SCOPED_TRACE(blended);
        myText->SetMaterial(MakeMaterial(blended));
        RenderAt(0);
        EXPECT_EQ(myDevice.CallsNamed("SetTextureColourKey"),
            std::vector<std::string> { "SetTextureColourKey " + texture + (blended ? " 1 1" : " 0 0") });
    }
}

TEST_F(TextVisualTest, WithoutAFontNothingIsDrawnAndInitNeedsADevice)
{
    TextVisual* const bare = new TextVisual;
    EXPECT_FALSE(bare->Init(nullptr, &myElement));
    delete bare;
    TextVisual* const fontless = new TextVisual;
    ASSERT_TRUE(fontless->Init(&myDevice, &myElement));
    myDevice.myCalls.clear();
    fontless->Render(RenderInfo {});
    EXPECT_TRUE(myDevice.myCalls.empty());
    fontless->Release();
    EXPECT_EQ(myText->GetShadowMeshCount(), 0);
}

} // namespace

namespace {

TEST_F(TextVisualTest, AStylesOpacityIsItsColourEntrysAlpha)
{
    TextStyle half { 1.0f, 1.0f, 1.0f, {} };
    half.myAlpha = 0.5f;
    myText->AddStyle(half);
    myText->AddStyle(TextStyle { 0.0f, 0.0f, 0.0f, {} });
    myText->AddParagraph(Text("ab"), 0, 9);
    RenderAt(0);
    ASSERT_EQ(myDevice.myColourTables.size(), 1u);
    // 0.5 x 255 truncated; a style that says nothing is opaque.
    const std::vector<ColourEntry> expected = { { 127, 255, 255, 255 }, { 255, 0, 0, 0 } };
    EXPECT_EQ(myDevice.myColourTables.begin()->second, expected);
}

} // namespace
