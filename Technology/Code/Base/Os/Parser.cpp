// The reader (lexer and typed reads) and the writer of the text format.
#include "Technology/Code/Base/Os/Parser.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileServices.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace Os {

namespace {
// The fixed texts of the format.
constexpr const char* COMMENT_PREFIX = "//";
constexpr const char* INDENT_UNIT = "\t";
constexpr const char* LINE_END = "\r\n";
// Used by WriteBool and by the keywords TokenToBool compares with, so a written boolean reads
// back.
constexpr const char* TRUE_TEXT = "true";
constexpr const char* FALSE_TEXT = "false";

bool IsSpace(char byte)
{
    // The cast is needed because isspace is undefined for negative values other than EOF, and a
    // signed char is negative for bytes above 127.
    return std::isspace(static_cast<unsigned char>(byte)) != 0;
}

bool IsDigit(char byte)
{
    return std::isdigit(static_cast<unsigned char>(byte)) != 0;
}

const Parser::Token& TrueWord()
{
    static const Parser::Token word = Parser::Token::MakeKeyword(TRUE_TEXT);
    return word;
}

const Parser::Token& FalseWord()
{
    static const Parser::Token word = Parser::Token::MakeKeyword(FALSE_TEXT);
    return word;
}

// Made before main so that no reader pays for them later.
[[maybe_unused]] const bool theKeywordsMade = (Parser::OpenBrace(), Parser::CloseBrace(), TrueWord(), FalseWord(), true);
} // namespace

// A static local is built on the first call, so the token is ready even for initialisers in other
// source files that run before this one's.
const Parser::Token& Parser::OpenBrace()
{
    static const Token brace = Token::MakeKeyword("{");
    return brace;
}

const Parser::Token& Parser::CloseBrace()
{
    static const Token brace = Token::MakeKeyword("}");
    return brace;
}

// Keeps a pointer to the stream, which must therefore outlive the parser.
Parser::Parser(IFile& stream, std::string name, int32_t line, int32_t column)
    : myStream(&stream)
    , myName(std::move(name))
    , myLine(line)
    , myColumn(column)
{
}

Parser::Parser(const std::string& path)
    : myOwnedStream(FileServices::Instance().OpenFile(path))
    , myName(path)
    , myLine(0)
    , myColumn(0)
{
    myStream = myOwnedStream.get();
}

Parser::~Parser() = default;

// Formats the detail first, cutting it at the buffer's size, then wraps it with name and position.
// The position is that of the last byte taken, so for a token already read it lies at or after the
// token's end, not at its start.
void Parser::Error(const char* format, ...) const
{
    char detail[Exception::MAX_MESSAGE + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(detail, sizeof detail, format, arguments);
    va_end(arguments);
    throw Exception("", 0, "Error parsing '%s' (line: %d col: %d): %s", myName.c_str(), myLine, myColumn, detail);
}

// ---- Reading -------------------------------------------------------------------------------

bool Parser::GetToken(Token& token, bool required)
{
    // Pushed-back tokens come out in reverse: to replay A and then B, push back B first and A
    // second. Their return does not move the line and column.
    if (!myPushedBack.empty()) {
        token = myPushedBack.back();
        myPushedBack.pop_back();
        return true;
    }
    if (Lex(token))
        return true;
    if (required)
        Error("Unexpected end-of-file");
    return false;
}

int Parser::PushBack(const Token& token)
{
    myPushedBack.push_back(token);
    return static_cast<int>(myPushedBack.size());
}

bool Parser::Expect(const Token& expected, bool required)
{
    Token token;
    if (!GetToken(token, required))
        return false;
    // A token that does not match has been consumed by now and is not pushed back before the
    // throw.
    if (!(token == expected))
        Error("Expected '%s'", expected.Text().c_str());
    return true;
}

bool Parser::ExpectType(Token& token, int32_t type, bool required)
{
    if (!GetToken(token, required))
        return false;
    if (token.GetType() != type)
        Error("Unexpected token '%s' found.", token.Text().c_str());
    return true;
}

bool Parser::GetChoice(int& index, const char* const* table, bool required)
{
    Token token;
    if (!GetToken(token, required))
        return false;
    // The first matching entry wins. index is set on a match and otherwise keeps its value.
    for (int i = 0; table[i][0] != '\0'; ++i) {
        if (token.MatchesText(table[i])) {
            index = i;
            return true;
        }
    }
    // Error does not return, which is why no return statement follows.
    Error("Unexpected token '%s'", token.Text().c_str());
}

bool Parser::GetString(std::string& text, bool required)
{
    if (!GetToken(myScratch, required))
        return false;
    text = TokenText(myScratch);
    return true;
}

bool Parser::GetBool(bool& value, bool required)
{
    if (!GetToken(myScratch, required))
        return false;
    // A conversion that throws does so before the assignment, so value keeps its old content then
    // too.
    value = TokenToBool(myScratch);
    return true;
}

bool Parser::GetFloat(float& value, bool required)
{
    if (!GetToken(myScratch, required))
        return false;
    value = TokenToFloat(myScratch);
    return true;
}

bool Parser::GetUInt(uint32_t& value, bool required)
{
    if (!GetToken(myScratch, required))
        return false;
    value = TokenToUInt(myScratch);
    return true;
}

bool Parser::GetInt(int32_t& value, bool required)
{
    if (!GetToken(myScratch, required))
        return false;
    value = TokenToInt(myScratch);
    return true;
}

int32_t Parser::TokenToInt(const Token& token) const
{
    if (token.GetType() != Token::INTEGER)
        Error("Expected an int value");
    return token.AsInt();
}

uint32_t Parser::TokenToUInt(const Token& token) const
{
    if (token.GetType() != Token::INTEGER)
        Error("Expected a uint value");
    // The cast keeps the 32 bits: an AsInt result of -1 becomes 4294967295.
    return static_cast<uint32_t>(token.AsInt());
}

float Parser::TokenToFloat(const Token& token) const
{
    // Integers are accepted too, so a file may write 3 where a float is read.
    if (token.GetType() != Token::INTEGER && token.GetType() != Token::FLOAT)
        Error("Expected a floating-point value");
    return token.AsFloat();
}

bool Parser::TokenToBool(const Token& token) const
{
    // Accepts the two keywords and integers, where anything but 0 is true. A quoted "true" is a
    // STRING and ends in the default case.
    switch (token.GetType()) {
    case Token::WORD:
        if (token == TrueWord())
            return true;
        if (token == FalseWord())
            return false;
        Error("Unexpected token '%s'.", token.Text().c_str());
    case Token::INTEGER:
        return token.AsInt() != 0;
    default:
        Error("Expected a boolean value");
    }
}

std::string Parser::TokenText(const Token& token) const
{
    return token.Text();
}

// ---- The lexer -----------------------------------------------------------------------------

bool Parser::TakeByte(char& byte)
{
    // Refills the buffer once it is used up. Up to BUFFER_SIZE bytes are read ahead, so the
    // stream's own position may lie well past the current token.
    if (myCurrent == myEnd) {
        if (myAtEnd)
            return false;
        myCurrent = 0;
        myEnd = myStream->ReadSome(myBuffer, BUFFER_SIZE);
        if (myEnd == 0) {
            // Remembered, so that the stream is not asked again after its end.
            myAtEnd = true;
            return false;
        }
    }
    byte = myBuffer[myCurrent++];
    CountPosition(byte);
    return true;
}

// Lines and columns advance as bytes are taken. Tabs, carriage returns and other unprintable bytes
// add no column: after "ab", a tab and "c" the column has grown by 3.
void Parser::CountPosition(char byte)
{
    if (byte == '\n') {
        ++myLine;
        myColumn = 0;
    } else if (std::isprint(static_cast<unsigned char>(byte))) {
        ++myColumn;
    }
}

// Skips white space and comments, then lets the first byte choose the kind of token. There is no
// way to give a byte back, so each Lex function continues from the text gathered in myText.
bool Parser::Lex(Token& token)
{
    for (;;) {
        char byte;
        do {
            if (!TakeByte(byte))
                return false;
        } while (IsSpace(byte));

        myText.assign(1, byte);
        if (byte == '/') {
            char next;
            if (!TakeByte(next))
                Error("Unexpected EOF");
            // A single slash begins a word, so a text such as /data is one WORD token.
            if (next != '/') {
                myText += next;
                return LexWord(token);
            }
            do {
                // A comment cut off by the end of the input counts as a normal end, not as an
                // error.
                if (!TakeByte(next))
                    return false;
            } while (next != '\n');
            continue;
        }
        if (byte == '+' || byte == '-' || IsDigit(byte))
            return LexNumber(token);
        if (byte == '.')
            return LexFloat(token);
        if (byte == '"') {
            // The opening quote is dropped, so that the token holds the bare text.
            myText.clear();
            return LexString(token);
        }
        return LexWord(token);
    }
}

bool Parser::Finish(Token& token, int32_t type)
{
    token = Token(type, myText);
    return true;
}

// Starts as an integer and hands over when a byte shows otherwise: "12.5" goes to LexFloat at the
// dot with "12." gathered. The blank that ends a number is consumed. Any other byte is an error,
// so "12}" fails and a brace after a number needs white space before it.
bool Parser::LexNumber(Token& token)
{
    char byte;
    while (TakeByte(byte)) {
        if (IsDigit(byte)) {
            myText += byte;
        } else if (byte == 'x' && myText == "0") {
            myText += byte;
            return LexHexadecimal(token);
        } else if (byte == '.' || byte == 'e' || byte == 'E' || byte == '+' || byte == '-') {
            myText += byte;
            return LexFloat(token);
        } else if (IsSpace(byte)) {
            break;
        } else {
            Error("Syntax error");
        }
    }
    return Finish(token, Token::INTEGER);
}

bool Parser::LexHexadecimal(Token& token)
{
    char byte;
    while (TakeByte(byte) && !IsSpace(byte)) {
        if (!std::isxdigit(static_cast<unsigned char>(byte)))
            Error("Syntax error");
        myText += byte;
    }
    return Finish(token, Token::INTEGER);
}

// Continues a number whose beginning is already in myText: "." from Lex, or for instance "12." or
// "3e" from LexNumber.
bool Parser::LexFloat(Token& token)
{
    char byte;
    while (TakeByte(byte) && !IsSpace(byte)) {
        if (!IsDigit(byte) && byte != '.' && byte != 'e' && byte != '+' && byte != '-')
            Error("Invalid char");
        myText += byte;
    }
    return Finish(token, Token::FLOAT);
}

bool Parser::LexString(Token& token)
{
    for (;;) {
        char byte;
        // TakeByte is tested first because byte has no value when it fails.
        if (!TakeByte(byte) || byte == '\r' || byte == '\n')
            Error("String not closed");
        // The closing quote ends the token at once, without white space: "a"b gives the string a
        // and then the word b.
        if (byte == '"')
            return Finish(token, Token::STRING);
        if (byte == '\\')
            TakeEscape();
        else
            myText += byte;
    }
}

void Parser::TakeEscape()
{
    char byte;
    if (!TakeByte(byte))
        Error("Expected control character");
    switch (byte) {
    case '"':
    case '\\':
        myText += byte;
        return;
    case 'n':
        myText += '\n';
        return;
    case 'r':
        myText += '\r';
        return;
    case 't':
        myText += '\t';
        return;
    case '\n':
        // The string goes on on the next line.
        return;
    case '\r':
        // A backslash before "\r\n" also continues the string, so the line feed is taken here as
        // well. A carriage return without it is an error.
        if (!TakeByte(byte))
            Error("Expected control character");
        if (byte == '\n')
            return;
        break;
    default:
        break;
    }
    Error("Unrecognised control character");
}

// A word ends at white space or the end of the input and at nothing else. So "{a}" is one word,
// and braces must stand apart to be recognised as block keywords.
bool Parser::LexWord(Token& token)
{
    char byte;
    while (TakeByte(byte) && !IsSpace(byte))
        myText += byte;
    return Finish(token, Token::WORD);
}

// ---- The writer ----------------------------------------------------------------------------

void Parser::WriteText(const std::string& text)
{
    myStream->Write(text.data(), static_cast<uint32_t>(text.size()));
}

void Parser::WriteValue(const std::string& text)
{
    // At a line's start the first call writes tabs and the second nothing; elsewhere it is the
    // reverse. Both look at myAtLineStart, so it is cleared after them.
    WriteIndent();
    WriteSeparator();
    WriteText(text);
    myAtLineStart = false;
}

void Parser::WriteToken(const Token& token)
{
    // The quotes make the text read back as a STRING; without them it would be lexed as a word or
    // number.
    if (token.GetType() == Token::STRING) {
        std::string quoted(1, '"');
        quoted += token.Text();
        quoted += '"';
        WriteValue(quoted);
    } else
        WriteValue(token.Text());
}

void Parser::WriteChoice(int index, const Token* table)
{
    // index is used unchecked and must lie within the table.
    WriteToken(table[index]);
}

void Parser::WriteString(const std::string& text)
{
    WriteValue("\"" + text + "\"");
}

void Parser::WriteBool(bool value)
{
    WriteValue(value ? TRUE_TEXT : FALSE_TEXT);
}

void Parser::WriteFloat(float value)
{
    char text[64];
    // Rounds to three decimals, so 0.0004 becomes "0.000". The largest float has 39 digits before
    // the point, which with sign, point, decimals and terminator makes 45 bytes and fits in text.
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    WriteValue(text);
}

void Parser::WriteUInt(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    WriteValue(text);
}

void Parser::WriteInt(int32_t value)
{
    char text[16];
    // The longest value, -2147483648, takes 11 characters and a terminator.
    std::snprintf(text, sizeof text, "%i", value);
    WriteValue(text);
}

void Parser::WriteComment(const std::string& text)
{
    WriteValue(COMMENT_PREFIX + text);
    // The line end is required: the lexer drops everything up to the next line feed, so a value on
    // the same line would be lost on reading.
    NewLine();
}

void Parser::NewLine()
{
    WriteText(LINE_END);
    // Makes the next value begin with the indentation instead of a blank.
    myAtLineStart = true;
}

void Parser::Indent()
{
    ++myIndentLevel;
}

int Parser::Unindent()
{
    // Surplus calls leave the level at 0, and a later Indent then starts from there.
    if (myIndentLevel > 0)
        --myIndentLevel;
    return myIndentLevel;
}

void Parser::WriteSeparator()
{
    if (!myAtLineStart)
        WriteText(" ");
}

void Parser::WriteIndent()
{
    if (!myAtLineStart)
        return;
    for (int32_t i = 0; i < myIndentLevel; ++i)
        WriteText(INDENT_UNIT);
}

} // namespace Os
