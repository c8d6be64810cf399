// Paragraph editing and the word wrap: words kept whole or broken, spaces kept or dropped at breaks.
#include "Technology/Code/Vandrel/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vandrel;

// Every character advances 10 pixels, but 'W', which advances 60.
AdvanceTable TenEach()
{
    AdvanceTable advances;
    advances.fill(10.0f);
    advances['W'] = 60.0f;
    return advances;
}

// Collects the lines as strings, and the attributes and paragraph indices of what was placed.
class Lines : public IWrapSink {
public:
    void StartLine() override { myLines.emplace_back(); }
    void Place(const TextPair& pair, const size_t source) override
    {
        myLines.back().push_back(static_cast<char>(pair.myCharacter));
        myAttributes.push_back(pair.myAttribute);
        mySources.push_back(source);
    }

    std::vector<std::string> myLines;
    std::vector<int32_t> myAttributes;
    std::vector<size_t> mySources;
};

Paragraph Text(const std::string& text, const int32_t attribute = 0)
{
    Paragraph paragraph;
    paragraph.Append(text, attribute);
    return paragraph;
}

TEST(TextLayoutTest, WordWrap)
{
    struct Case {
        const char* text;
        float width;
        bool keepTrailingSpaces;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // 20 + 10 + 20 = 50 is not above 50.
        { "ab cd", 50, false, { "ab cd" } },
        // The second word goes to a fresh line without the space before it.
        { "ab cd", 45, false, { "ab", "cd" } },
        { "ab   cd", 45, false, { "ab", "cd" } },
        // A word longer than a line starts a fresh line and is broken between characters.
        { "abcdefg", 30, false, { "abc", "def", "g" } },
        { "ab cdefgh", 40, false, { "ab", "cdef", "gh" } },
        // A space that does not fit after a full line breaks it and is dropped.
        { "abcde f", 50, false, { "abcde", "f" } },
        // Leading spaces stay when they fit with the first word; otherwise the word moves on.
        { "  ab", 50, false, { "  ab" } },
        { "   abcd", 50, false, { "", "abcd" } },
        // Trailing spaces are placed only when asked for, and only when they fit.
        { "ab  ", 50, true, { "ab  " } },
        { "ab  ", 50, false, { "ab" } },
        { "abcd  ", 50, true, { "abcd", "" } },
        // A character wider than the line takes a line of its own; so does a lone wide word.
        { "aWb", 50, false, { "a", "W", "b" } },
        { "a W b", 50, false, { "a", "W", "b" } },
        { "", 50, true, { "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in " + std::to_string(c.width));
        Lines sink;
        const int32_t started = WrapPairs(Text(c.text).myPairs, TenEach(), c.width, c.keepTrailingSpaces, sink);
        EXPECT_EQ(sink.myLines, c.lines);
        EXPECT_EQ(started, static_cast<int32_t>(c.lines.size()));
    }
}

TEST(TextLayoutTest, SpacesBetweenWordsTakeAttributeZeroAndKeepTheirIndex)
{
    Paragraph paragraph = Text("ab", 3);
    paragraph.Append("  ", 5);
    paragraph.Append("c", 4);
    Lines sink;
    WrapPairs(paragraph.myPairs, TenEach(), 100, false, sink);
    EXPECT_EQ(sink.myLines, std::vector<std::string> { "ab  c" });
    EXPECT_EQ(sink.myAttributes, (std::vector<int32_t> { 3, 3, 0, 0, 4 }));
    EXPECT_EQ(sink.mySources, (std::vector<size_t> { 0, 1, 2, 3, 4 }));
}

TEST(TextLayoutTest, BrokenLineCounts)
{
    struct Case {
        const char* text;
        float width;
        int32_t lines;
    };
    const Case cases[] = {
        { "", 30, 1 }, { "abc", 30, 1 }, { "abcd", 30, 2 }, { "abcdefg", 30, 3 }, { "W", 30, 1 }, { "aWa", 30, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountBrokenLines(Text(c.text).myPairs, TenEach(), c.width), c.lines);
    }
}

TEST(TextLayoutTest, ParagraphEditing)
{
    struct Case {
        const char* name;
        void (*edit)(Paragraph&);
        const char* text;
    };
    const Case cases[] = {
        { "erase one", [](Paragraph& p) { p.Erase(2, 2); }, "abdef" },
        { "erase a range", [](Paragraph& p) { p.Erase(1, 4); }, "aef" },
        { "erase to the size", [](Paragraph& p) { p.Erase(1, 6); }, "abcdef" },
        { "erase backwards", [](Paragraph& p) { p.Erase(4, 1); }, "abcdef" },
        { "insert inside", [](Paragraph& p) { p.Insert(1, "XY", 9); }, "aXYbcdef" },
        { "insert past the end", [](Paragraph& p) { p.Insert(40, "Z", 9); }, "abcdefZ" },
        { "append a paragraph", [](Paragraph& p) { p.AppendParagraph(Text("gh")); }, "abcdefgh" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paragraph paragraph = Text("abcdef", 1);
        c.edit(paragraph);
        std::string text;
        EXPECT_EQ(paragraph.GetText(text), c.text);
    }
    Paragraph inserted = Text("ab", 1);
    inserted.Insert(1, "X", 9);
    EXPECT_EQ(inserted.myPairs[1], (TextPair { 'X', 9 }));
    EXPECT_EQ(inserted.myPairs[2], (TextPair { 'b', 1 }));
}

TEST(TextLayoutTest, CharactersAboveSevenBitsKeepTheirByteValue)
{
    const Paragraph paragraph = Text(std::string("\xC8\xFF", 2));
    EXPECT_EQ(paragraph.myPairs[0].myCharacter, 200u);
    EXPECT_EQ(paragraph.myPairs[1].myCharacter, 255u);
    Paragraph other;
    other.myAlignment = ALIGN_RIGHT;
    Paragraph joined;
    joined.AppendParagraph(other);
    EXPECT_EQ(joined.myAlignment, ALIGN_LEFT);
}

} // namespace
