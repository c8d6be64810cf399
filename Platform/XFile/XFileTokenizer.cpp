// Splitting text .x into names, numbers, strings, GUIDs and punctuation.
#include "Platform/XFile/XFileTokenizer.h"

#include <charconv>

namespace Platform::XFile {

namespace {

// Turns the text of a .x file into tokens on demand, with one token of lookahead. Next and Peek
// share the held token and fall back on Scan, which skips blanks and comments, then goes by the
// first character: punctuation, a quoted string or GUID, or a word. A word is taken whole and only
// then sorted into integer, float or name. Token text is a view into the input, which must outlive
// the tokens. An error moves the reading position to the end, so END follows the ERROR token.
bool IsWordChar(const unsigned char c)
{
    // Signs and dots count, so -1.5, 1e+5 and Box.001 are each one word. The parameter is unsigned
    // because bytes from 0x80 up would be negative in a signed char and miss the last test.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || c == '+'
        || c == '.' || c >= 0x80;
}

// The text must not be empty, as text[0] is read; Word passes at least one character. A lone sign
// is no integer, and the range is not checked here.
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
    // from_chars takes a leading minus but no plus.
    if (text[0] == '+')
        text.remove_prefix(1);
    // "inf" and "nan" are names here, as a frame may be called.
    const size_t first = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (first >= text.size() || !((text[first] >= '0' && text[first] <= '9') || text[first] == '.'))
        return false;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be used up: 1.5 is a float, while 1.5.2 stops at the second dot and
    // becomes a name.
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<Guid> GuidOf(const Token& token)
{
    if (token.myKind != TokenKind::GUID)
        return std::nullopt;
    if (token.myHasValue)
        return token.myGuid;
    // Scan only bounds the length of a text GUID; its spelling is checked here.
    return Guid::Parse(token.myText);
}

std::string TextOf(const Token& token)
{
    if (token.myKind == TokenKind::INTEGER && token.myHasValue)
        return std::to_string(token.myInteger);
    if (token.myKind == TokenKind::FLOAT && token.myHasValue)
        return std::to_string(token.myFloat);
    const std::string text = token.myHasValue ? token.myGuid.ToString() : std::string(token.myText);
    std::string quoted(1, token.myHasValue ? '<' : '\'');
    quoted += text;
    quoted += token.myHasValue ? '>' : '\'';
    return quoted;
}

Token TokenSource::Next()
{
    if (myHasPeeked) {
        myHasPeeked = false;
        return myPeeked;
    }
    return Scan();
}

// The reference is to the held token, which a later Peek may overwrite, so copy what must last.
const Token& TokenSource::Peek()
{
    if (!myHasPeeked) {
        myPeeked = Scan();
        myHasPeeked = true;
    }
    return myPeeked;
}

Token TokenSource::Error(const int64_t where, const std::string& message)
{
    myError = Where(where) + ": " + message;
    Token token;
    token.myKind = TokenKind::ERROR;
    token.myWhere = where;
    return token;
}

Tokenizer::Tokenizer(const std::string_view text) : myText(text) {}

std::string Tokenizer::Where(const int64_t where) const
{
    return "line " + std::to_string(where);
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

Token Tokenizer::Stop(const std::string& message)
{
    myAt = myText.size();
    return Error(myLine, message);
}

Token Tokenizer::Scan()
{
    SkipBlanksAndComments();
    Token token;
    token.myWhere = myLine;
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
    // A dot before a digit starts a number such as .5. Otherwise it stands alone, so [...] gives
    // three dot tokens between the brackets.
    if (c == '.' && (myAt + 1 >= myText.size() || myText[myAt + 1] < '0' || myText[myAt + 1] > '9')) {
        token.myKind = TokenKind::PUNCT;
        token.myPunct = c;
        token.myText = myText.substr(myAt, 1);
        ++myAt;
        return token;
    }
    if (!IsWordChar(static_cast<unsigned char>(c)))
        return Stop("unexpected character " + std::to_string(static_cast<unsigned char>(c)));
    return Word();
}

Token Tokenizer::Word()
{
    const size_t start = myAt;
    while (myAt < myText.size() && IsWordChar(static_cast<unsigned char>(myText[myAt]))) {
        // Checked before the character is taken: 255 pass, the 256th stops the reading.
        if (myAt - start >= MAX_NAME_LENGTH)
            return Stop("a name or number longer than " + std::to_string(MAX_NAME_LENGTH) + " characters");
        ++myAt;
    }
    Token token;
    token.myWhere = myLine;
    token.myText = myText.substr(start, myAt - start);
    // Integers go first, since IsFloatText accepts them as well.
    if (IsIntegerText(token.myText))
        token.myKind = TokenKind::INTEGER;
    else if (IsFloatText(token.myText))
        token.myKind = TokenKind::FLOAT;
    else
        token.myKind = TokenKind::NAME;
    return token;
}

// There are no escapes: the text runs to the first closing character, may span lines and keeps
// backslashes as they stand.
Token Tokenizer::Quoted(const char close, const TokenKind kind, const size_t limit, const char* what)
{
    const int line = myLine;
    const size_t start = ++myAt;
    while (myAt < myText.size() && myText[myAt] != close) {
        if (myText[myAt] == '\n')
            ++myLine;
        if (myAt - start >= limit)
            return Stop("a " + std::string(what) + " longer than " + std::to_string(limit) + " characters");
        ++myAt;
    }
    if (myAt >= myText.size()) {
        // Reports the line the quote opened on, not the last line of the file.
        myLine = line;
        return Stop(std::string("an unterminated ") + what);
    }
    Token token;
    token.myKind = kind;
    token.myWhere = line;
    token.myText = myText.substr(start, myAt - start);
    ++myAt;
    return token;
}

} // namespace Platform::XFile
