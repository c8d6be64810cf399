// The text format: tokens, the word hash, errors with their positions, typed reads, the writer.
#include "Technology/Code/Base/Os/Parser.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "tests/Support/MemoryFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using Os::Parser;
using Token = Parser::Token;

// Tests the text parser from single tokens up to whole blocks that are written and read back.
// LexAll reads tokens until the end of the text and returns their types and texts, while MessageOf
// and ParseError turn failures into messages with an exact line and column. Typed reads such as
// GetInt take the next token and convert it; their last argument decides whether the end of input
// is an error or a plain false. The same Parser class also writes, keeping track of indentation
// and of separators between values. Sample ties the two halves together as a block with one item
// of each kind.
struct Lexed {
    int32_t myType;
    std::string myText;
};

std::vector<Lexed> LexAll(const std::string& text)
{
    Support::MemoryFile file(text);
    // The name "t" is the one that ParseError expects in the messages.
    Parser parser(file, "t");
    std::vector<Lexed> tokens;
    Token token;
    // With false the end of the text simply ends the loop, but malformed text still throws out of
    // this function.
    while (parser.GetToken(token, false))
        tokens.push_back(Lexed { token.GetType(), token.Text() });
    return tokens;
}

// The message of the Exception that action throws; empty when it throws none.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& error) {
        return error.GetMessage();
    }
    return std::string();
}

std::string ParseError(int line, int column, const std::string& detail)
{
    return "Error parsing 't' (line: " + std::to_string(line) + " col: " + std::to_string(column) + "): " + detail;
}

constexpr int32_t S = Token::STRING;
constexpr int32_t I = Token::INTEGER;
constexpr int32_t F = Token::FLOAT;
constexpr int32_t W = Token::WORD;
} // namespace

TEST(ParserToken, LexesEachKindOfToken)
{
    // A sign without digits is an integer token. Words run on to the next white space, so "a{" is
    // one word and a brace needs space around it to stand alone; quotes and bytes above 0x7F
    // inside a word belong to it. A closing quote ends a string at once, so "next" needs no space
    // before it. A single slash takes the character after it into the word, even a space, which
    // gives "/ y". Inside a string, a backslash at the end of a line joins the two lines.
    const struct {
        std::string myInput;
        std::vector<std::pair<int32_t, std::string>> myTokens;
    } cases[] = {
        { "Depth 16 // c", { { W, "Depth" }, { I, "16" } } },
        { "0x1F", { { I, "0x1F" } } },
        { "- + 42", { { I, "-" }, { I, "+" }, { I, "42" } } },
        { "1.5 .5 1e5 -2.5e-3 1E5", { { F, "1.5" }, { F, ".5" }, { F, "1e5" }, { F, "-2.5e-3" }, { F, "1E5" } } },
        { "\"two words\"next", { { S, "two words" }, { W, "next" } } },
        { "\"a\\\"b\\\\c\\nd\\te\\rf\"", { { S, "a\"b\\c\nd\te\rf" } } },
        { "\"ab\\\ncd\" \"ef\\\r\ngh\"", { { S, "abcd" }, { S, "efgh" } } },
        { "a{ { } /x / y", { { W, "a{" }, { W, "{" }, { W, "}" }, { W, "/x" }, { W, "/ y" } } },
        { "// only\n//two\r\nlast // comment", { { W, "last" } } },
        { "Depth 16\r\nWindowed true\r\n", { { W, "Depth" }, { I, "16" }, { W, "Windowed" }, { W, "true" } } },
        { "\t\v\f \r\n", {} },
        { "w\"q\" \xC3\xA9t\xE9", { { W, "w\"q\"" }, { W, "\xC3\xA9t\xE9" } } },
    };
    for (const auto& c : cases) {
        const std::vector<Lexed> tokens = LexAll(c.myInput);
        // Stops here on a different count, because the loop below indexes both lists by the size
        // of the first.
        ASSERT_EQ(tokens.size(), c.myTokens.size()) << c.myInput;
        for (size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].myType, c.myTokens[i].first) << c.myInput << " #" << i;
            EXPECT_EQ(tokens[i].myText, c.myTokens[i].second) << c.myInput << " #" << i;
        }
    }
}

TEST(ParserToken, ReadsIntegerAndFloatValues)
{
    EXPECT_EQ(Token(I, "0x1F").AsInt(), 31);
    // The 32 bits are taken over as they are, so all ones is -1. A prefix or a sign without digits
    // has the value 0.
    EXPECT_EQ(Token(I, "0xffffffff").AsInt(), -1);
    EXPECT_EQ(Token(I, "0x").AsInt(), 0);
    EXPECT_EQ(Token(I, "-").AsInt(), 0);
    EXPECT_EQ(Token(I, "-17").AsInt(), -17);
    // An integer token can be read as a float too.
    EXPECT_EQ(Token(I, "12").AsFloat(), 12.0f);
    EXPECT_EQ(Token(F, "1.5").AsFloat(), 1.5f);
    EXPECT_EQ(Token(F, ".5").AsFloat(), 0.5f);
    EXPECT_EQ(Token(F, "1e5").AsFloat(), 100000.0f);
    // A value beyond the range of float becomes infinity and doesn't throw.
    EXPECT_EQ(Token(F, "1e999").AsFloat(), std::numeric_limits<float>::infinity());
}

TEST(ParserToken, WordsCompareByHashWithoutCase)
{
    // h = lower(c) + rotl(h, 8) over "Resolution", worked by hand.
    EXPECT_EQ(Token::HashWord("Resolution"), 0xE7D94E48u);
    // Bytes above 0x7F count as negative: 0xFF is -1.
    EXPECT_EQ(Token::HashWord("\xFF"), 0xFFFFFFFFu);
    // 'a' is 0x61, rotated by 8 bits it is 0x6100, and adding -1 gives 0x60FF.
    EXPECT_EQ(Token::HashWord("a\xFF"), 0x60FFu);

    const Token word = Token::MakeKeyword("Resolution");
    EXPECT_TRUE(word == Token::MakeKeyword("RESOLUTION"));
    // The kind counts as well as the text, so a string never equals a word.
    EXPECT_FALSE(Token(S, "Resolution") == word);
    EXPECT_TRUE(word.Matches("resolution"));
    // Strings are matched with regard to case, words without it, and an integer doesn't match even
    // its own text.
    EXPECT_TRUE(Token(S, "Resolution").Matches("Resolution"));
    EXPECT_FALSE(Token(S, "Resolution").Matches("resolution"));
    EXPECT_FALSE(Token(I, "12").Matches("12"));
    // Numbers of the same kind compare by value, not by how they are written; an integer and a
    // float stay different even when both are 1.
    EXPECT_TRUE(Token(I, "0x10") == Token(I, "16"));
    EXPECT_TRUE(Token(F, "0.1") == Token(F, ".10"));
    EXPECT_FALSE(Token(F, "1") == Token(I, "1"));
}

TEST(Parser, PushedBackTokensComeFirstLastInFirstOut)
{
    Support::MemoryFile file(std::string("next"));
    Parser parser(file);
    // The result is the number of tokens now waiting to be read again.
    EXPECT_EQ(parser.PushBack(Token(W, "A")), 1);
    EXPECT_EQ(parser.PushBack(Token(W, "B")), 2);
    std::string text;
    for (const char* expected : { "B", "A", "next" }) {
        ASSERT_TRUE(parser.GetString(text, true));
        EXPECT_EQ(text, expected);
    }
    // At the end a read that isn't required gives false and leaves the output alone, as the next
    // check shows.
    EXPECT_FALSE(parser.GetString(text, false));
    EXPECT_EQ(text, "next");
}

TEST(Parser, ErrorsNameTheFileLineAndColumn)
{
    // The returned action runs later, when the table is worked through, so it keeps its own copy
    // of the input.
    const auto lex = [](const std::string& input) {
        return [input] { LexAll(input); };
    };
    const auto read = [](const std::string& input, std::function<void(Parser&)> reader) {
        return [input, reader] {
            Support::MemoryFile file(input);
            Parser parser(file, "t");
            reader(parser);
        };
    };
    // The empty string marks the end of the list, since GetChoice is given no count.
    const char* const choices[] = { "a", "b", "" };
    const struct {
        std::function<void()> myAction;
        int myLine;
        int myColumn;
        const char* myDetail;
    } cases[] = {
        { lex("0X1F"), 0, 2, "Syntax error" },
        { lex("1.5E3"), 0, 4, "Invalid char" },
        { lex("12a"), 0, 3, "Syntax error" },
        { lex("-abc"), 0, 2, "Syntax error" },
        { lex("0x1G"), 0, 4, "Syntax error" },
        { lex("0x1.5"), 0, 4, "Syntax error" },
        { lex("1.5x"), 0, 4, "Invalid char" },
        { lex("a /"), 0, 3, "Unexpected EOF" },
        { lex("\"abc\ndef\""), 1, 0, "String not closed" },
        { lex("x\n  \"\r\""), 1, 3, "String not closed" },
        { lex("\"abc"), 0, 4, "String not closed" },
        { lex("\"a\\q\""), 0, 4, "Unrecognised control character" },
        { lex("\"a\\\rb\""), 0, 4, "Unrecognised control character" },
        { lex("\"a\\"), 0, 3, "Expected control character" },
        { read("", [](Parser& p) { Token t; p.GetToken(t, true); }), 0, 0, "Unexpected end-of-file" },
        { read("// only\n", [](Parser& p) { Token t; p.GetToken(t, true); }), 1, 0, "Unexpected end-of-file" },
        { read("x ", [](Parser& p) { p.Expect(Parser::OpenBrace(), true); }), 0, 2, "Expected '{'" },
        { read("12 ", [](Parser& p) { Token t; p.ExpectType(t, W, true); }), 0, 3, "Unexpected token '12' found." },
        { read("c", [&](Parser& p) { int i; p.GetChoice(i, choices, true); }), 0, 1, "Unexpected token 'c'" },
        { read("maybe", [](Parser& p) { bool b; p.GetBool(b, true); }), 0, 5, "Unexpected token 'maybe'." },
        { read("\"yes\"", [](Parser& p) { bool b; p.GetBool(b, true); }), 0, 5, "Expected a boolean value" },
        { read("1.0", [](Parser& p) { bool b; p.GetBool(b, true); }), 0, 3, "Expected a boolean value" },
        { read("abc", [](Parser& p) { float f; p.GetFloat(f, true); }), 0, 3, "Expected a floating-point value" },
        { read("1.5", [](Parser& p) { uint32_t u; p.GetUInt(u, true); }), 0, 3, "Expected a uint value" },
        { read("\"1\"", [](Parser& p) { int32_t i; p.GetInt(i, true); }), 0, 3, "Expected an int value" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageOf(c.myAction), ParseError(c.myLine, c.myColumn, c.myDetail));
}

TEST(Parser, CountsFromTheGivenStartPosition)
{
    Support::MemoryFile file(std::string("ab 1x"));
    Parser parser(file, "$UI\\a.ui", 1, 10);
    // The first token is fine and the second fails at its "x". Five characters have been read by
    // then, and 10 + 5 = 15.
    EXPECT_EQ(MessageOf([&] { Token t; parser.GetToken(t, true); parser.GetToken(t, true); }),
        "Error parsing '$UI\\a.ui' (line: 1 col: 15): Syntax error");
}

TEST(Parser, TypedReadsConvertTheirTokens)
{
    Support::MemoryFile file(std::string("true FALSE 0 7 1.5 -1 0x10 \"s\" x"));
    Parser parser(file);
    bool b = false;
    ASSERT_TRUE(parser.GetBool(b, true));
    EXPECT_TRUE(b);
    ASSERT_TRUE(parser.GetBool(b, true));
    EXPECT_FALSE(b);
    // GetBool also takes integers: 0 is false and 7, like other values that aren't 0, is true.
    ASSERT_TRUE(parser.GetBool(b, true));
    EXPECT_FALSE(b);
    ASSERT_TRUE(parser.GetBool(b, true));
    EXPECT_TRUE(b);
    float f = 0;
    ASSERT_TRUE(parser.GetFloat(f, true));
    EXPECT_EQ(f, 1.5f);
    uint32_t u = 0;
    ASSERT_TRUE(parser.GetUInt(u, true));
    // The input is -1, which GetUInt accepts and wraps to the largest value.
    EXPECT_EQ(u, 0xFFFFFFFFu);
    int32_t i = 0;
    ASSERT_TRUE(parser.GetInt(i, true));
    EXPECT_EQ(i, 16);
    std::string s;
    ASSERT_TRUE(parser.GetString(s, true));
    EXPECT_EQ(s, "s");
    const char* const choices[] = { "a", "X", "x", "" };
    int choice = -1;
    ASSERT_TRUE(parser.GetChoice(choice, choices, true));
    // "X" and "x" both match the word, as words ignore case, and the first match wins.
    EXPECT_EQ(choice, 1);
    // At the end, not required: false and the output left as it was.
    EXPECT_FALSE(parser.GetInt(i, false));
    EXPECT_EQ(i, 16);
    EXPECT_FALSE(parser.Expect(Parser::OpenBrace(), false));
}

TEST(ParserWriter, IndentsTheFirstValueAndSeparatesTheRest)
{
    Support::MemoryFile file;
    Parser writer(file);
    // The indent is written along with the first value of a line, and later values on that line
    // get a space before them instead.
    writer.Indent();
    writer.WriteToken(Token::MakeKeyword("Depth"));
    writer.WriteInt(16);
    writer.NewLine();
    EXPECT_EQ(file.Text(), "\tDepth 16\r\n");

    Support::MemoryFile more;
    Parser other(more);
    // Floats are written with three decimals, so 1.5 comes out as 1.500.
    other.WriteFloat(1.5f);
    other.WriteUInt(4000000000u);
    other.WriteInt(-3);
    other.WriteBool(false);
    other.WriteString("a \"b\"");
    other.WriteToken(Token(S, "q"));
    // A comment ends its own line, which is why the next one starts without a space before it.
    other.WriteComment("note");
    // Unindenting at level 0 stays at 0.
    EXPECT_EQ(other.Unindent(), 0);
    other.WriteComment(" x");
    EXPECT_EQ(more.Text(), "1.500 4000000000 -3 false \"a \"b\"\" \"q\" //note\r\n// x\r\n");
}

namespace {
// A block with one item of each kind, for the round trip.
struct Sample : Parser::IBlock {
    Sample()
        : IBlock("Sample")
    {
    }
    // The token is the key, already read; each branch reads the value after it and requires one.
    // Error throws, so an unknown key doesn't reach the return.
    bool ParseItem(Parser& parser, const Token& token) override
    {
        if (token.Matches("Name"))
            parser.GetString(myName, true);
        else if (token.Matches("Count"))
            parser.GetInt(myCount, true);
        else if (token.Matches("Size"))
            parser.GetUInt(mySize, true);
        else if (token.Matches("Scale"))
            parser.GetFloat(myScale, true);
        else if (token.Matches("On"))
            parser.GetBool(myOn, true);
        else if (token.Matches("Kind"))
            parser.GetChoice(myKind, KIND_NAMES, true);
        else
            parser.Error("Unrecognised token in Sample block");
        return true;
    }
    // WriteBlock puts the keyword and the braces around what WriteItems writes.
    void Write(Parser& parser) override { WriteBlock(parser, Token::MakeKeyword("Sample")); }
    void WriteItems(Parser& parser) override
    {
        // Must keep the order of KIND_NAMES, because myKind is an index into both: one when
        // writing, the other when reading.
        static const Token kinds[] = { Token::MakeKeyword("plain"), Token::MakeKeyword("fancy") };
        parser.WriteComment(" a sample");
        Item(parser, "Name").WriteString(myName);
        Item(parser, "Count").WriteInt(myCount);
        Item(parser, "Size").WriteUInt(mySize);
        Item(parser, "Scale").WriteFloat(myScale);
        Item(parser, "On").WriteBool(myOn);
        Item(parser, "Kind").WriteChoice(myKind, kinds);
        // Ends the line of the last item, so that the closing brace starts a line of its own.
        parser.NewLine();
    }
    static Parser& Item(Parser& parser, const char* key)
    {
        // Name comes right after the comment, which has already ended its line; another line break
        // here would leave an empty line. The later keys have to end the line of the item before
        // them.
        if (std::string(key) != "Name")
            parser.NewLine();
        parser.WriteToken(Token::MakeKeyword(key));
        return parser;
    }
    // The empty string at the end is the end mark that GetChoice looks for.
    static constexpr const char* KIND_NAMES[] = { "plain", "fancy", "" };

    std::string myName;
    int32_t myCount = 0;
    uint32_t mySize = 0;
    float myScale = 0;
    bool myOn = false;
    int myKind = 0;
};
} // namespace

TEST(ParserWriter, WritesTheCanonicalFormThatReadsBack)
{
    Sample written;
    // Each value differs from the default of its field, so an item that was lost on the way would
    // be noticed.
    written.myName = "two words";
    written.myCount = -12;
    // Larger than a signed 32-bit integer can hold, so it survives only if it is written and read
    // as unsigned.
    written.mySize = 3000000000u;
    // Three decimals hold 0.25 exactly, so the value read back can be compared without a
    // tolerance.
    written.myScale = 0.25f;
    written.myOn = true;
    written.myKind = 1;
    Support::MemoryFile file;
    Parser writer(file);
    written.Write(writer);
    EXPECT_EQ(file.Text(),
        "Sample\r\n{\r\n\t// a sample\r\n\tName \"two words\"\r\n\tCount -12\r\n\tSize 3000000000\r\n"
        "\tScale 0.250\r\n\tOn true\r\n\tKind fancy\r\n}\r\n");

    Support::MemoryFile input(file.Text());
    Parser reader(input, "round trip");
    // Parse starts at the opening brace, so the caller has to take the keyword first. It is found
    // in capitals because words ignore case.
    ASSERT_TRUE(reader.Expect(Token::MakeKeyword("SAMPLE"), true));
    Sample read;
    read.Parse(reader);
    EXPECT_EQ(read.myName, "two words");
    EXPECT_EQ(read.myCount, -12);
    EXPECT_EQ(read.mySize, 3000000000u);
    EXPECT_EQ(read.myScale, 0.25f);
    EXPECT_TRUE(read.myOn);
    EXPECT_EQ(read.myKind, 1);
    Token token;
    // Parse has taken the closing brace too, and nothing is left behind it.
    EXPECT_FALSE(reader.GetToken(token, false));
}

TEST(ParserBlock, MustOpenAndCloseWithBraces)
{
    const auto parse = [](const std::string& input) {
        return MessageOf([&] {
            Support::MemoryFile file(input);
            Parser parser(file, "t");
            Sample block;
            block.Parse(parser);
        });
    };
    EXPECT_EQ(parse("Name x"), ParseError(0, 5, "Expected '{'"));
    EXPECT_EQ(parse(""), ParseError(0, 0, "Unexpected end-of-file"));
    EXPECT_EQ(parse("{ Count 1\n"), ParseError(1, 0, "Unexpected end-of-file"));
    EXPECT_EQ(parse("{ Speed 1 }"), ParseError(0, 8, "Unrecognised token in Sample block"));
    EXPECT_EQ(parse("{\n\tCount\n}"), ParseError(2, 1, "Expected an int value"));
    EXPECT_EQ(parse("{ Count 1 }"), "");
}

TEST(Parser, TokensRunAcrossBufferRefills)
{
    // The word starts after 1020 spaces and runs for 3000 bytes, and the string for 2000 more, so
    // a token has to be put together from several pieces when the buffer is smaller. The number at
    // the end shows that reading is still in step after them.
    const std::string longWord(3000, 'w');
    const std::vector<Lexed> tokens = LexAll(std::string(1020, ' ') + longWord + " \"" + std::string(2000, 's') + "\" 12");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].myText, longWord);
    EXPECT_EQ(tokens[1].myText.size(), 2000u);
    EXPECT_EQ(tokens[2].myType, I);
}
