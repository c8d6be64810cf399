// Splitting text .x into names, numbers, strings, GUIDs and punctuation.
#include "Platform/XFile/XFileTokenizer.h"

#include <charconv>

namespace Platform::XFile {

namespace {

bool IsWordChar(const unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || c == '+'
        || c == '.' || c >= 0x80;
}

bool IsIntegerText(const std::string_view text)
{
    size_t at = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (at == text.size())
        return false;
    for (; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9')
            return false;
    return true;
}

bool IsFloatText(std::string_view text)
{
    if (text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

Tokenizer::Tokenizer(const std::string_view text, const int firstLine) : myText(text), myLine(firstLine) {}

Token Tokenizer::Next()
{
    if (myHasPeeked) {
        myHasPeeked = false;
        return myPeeked;
    }
    return Scan();
}

const Token& Tokenizer::Peek()
{
    if (!myHasPeeked) {
        myPeeked = Scan();
        myHasPeeked = true;
    }
    return myPeeked;
}

void Tokenizer::SkipBlanksAndComments()
{
    while (myAt < myText.size()) {
        const char c = myText[myAt];
        if (c == '\n') {
            ++myLine;
            ++myAt;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\0') {
            ++myAt;
        } else if (c == '#' || (c == '/' && myAt + 1 < myText.size() && myText[myAt + 1] == '/')) {
            while (myAt < myText.size() && myText[myAt] != '\n')
                ++myAt;
        } else {
            return;
        }
    }
}

Token Tokenizer::Error(std::string message)
{
    myError = "line " + std::to_string(myLine) + ": " + std::move(message);
    myAt = myText.size();
    Token token;
    token.myKind = TokenKind::ERROR;
    token.myLine = myLine;
    return token;
}

Token Tokenizer::Scan()
{
    SkipBlanksAndComments();
    Token token;
    token.myLine = myLine;
    if (myAt >= myText.size())
        return token;
    const char c = myText[myAt];
    switch (c) {
    case '{': case '}': case '[': case ']': case ',': case ';': case '(': case ')':
        token.myKind = TokenKind::PUNCT;
        token.myPunct = c;
        token.myText = myText.substr(myAt, 1);
        ++myAt;
        return token;
    case '"':
        return Quoted('"', TokenKind::STRING, MAX_STRING_LENGTH, "string");
    case '<':
        return Quoted('>', TokenKind::GUID, 36, "GUID");
    default:
        break;
    }
    if (c == '.' && (myAt + 1 >= myText.size() || myText[myAt + 1] < '0' || myText[myAt + 1] > '9')) {
        token.myKind = TokenKind::PUNCT;
        token.myPunct = c;
        token.myText = myText.substr(myAt, 1);
        ++myAt;
        return token;
    }
    if (!IsWordChar(static_cast<unsigned char>(c)))
        return Error("unexpected character " + std::to_string(static_cast<unsigned char>(c)));
    return Word();
}

Token Tokenizer::Word()
{
    const size_t start = myAt;
    while (myAt < myText.size() && IsWordChar(static_cast<unsigned char>(myText[myAt]))) {
        if (myAt - start >= MAX_NAME_LENGTH)
            return Error("a name or number longer than " + std::to_string(MAX_NAME_LENGTH) + " characters");
        ++myAt;
    }
    Token token;
    token.myLine = myLine;
    token.myText = myText.substr(start, myAt - start);
    if (IsIntegerText(token.myText))
        token.myKind = TokenKind::INTEGER;
    else if (IsFloatText(token.myText))
        token.myKind = TokenKind::FLOAT;
    else
        token.myKind = TokenKind::NAME;
    return token;
}

Token Tokenizer::Quoted(const char close, const TokenKind kind, const size_t limit, const char* what)
{
    const int line = myLine;
    const size_t start = ++myAt;
    while (myAt < myText.size() && myText[myAt] != close) {
        if (myText[myAt] == '\n')
            ++myLine;
        if (myAt - start >= limit)
            return Error("a " + std::string(what) + " longer than " + std::to_string(limit) + " characters");
        ++myAt;
    }
    if (myAt >= myText.size()) {
        myLine = line;
        return Error(std::string("an unterminated ") + what);
    }
    Token token;
    token.myKind = kind;
    token.myLine = line;
    token.myText = myText.substr(start, myAt - start);
    ++myAt;
    return token;
}

} // namespace Platform::XFile
