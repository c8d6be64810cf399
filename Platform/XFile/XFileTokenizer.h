// The tokens of .x files, read one at a time with their places: the text encoding's, and the
// binary encoding's (whose numbers come in lists and are handed out one by one).
#pragma once
#include "Platform/XFile/XFileTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::XFile {

enum class TokenKind {
    END,      // no more input
    ERROR,    // the source's error says what
    NAME,     // identifier or keyword
    INTEGER,  // a whole number
    FLOAT,    // any other number
    STRING,   // text between double quotes, without them
    GUID,     // a template or object identity
    PUNCT,    // one of { } [ ] , ; ( ) .
};

struct Token {
    TokenKind myKind = TokenKind::END;
    // Names and strings; in the text encoding also numbers and GUIDs as written.
    std::string_view myText;
    // The line (text) or byte offset (binary) the token starts at.
    int64_t myWhere = 0;
    char myPunct = 0;
    // Numbers and GUIDs of the binary encoding, which have no text.
    bool myHasValue = false;
    int64_t myInteger = 0;
    double myFloat = 0.0;
    Guid myGuid;
};

// The GUID a GUID token stands for; nothing when its text does not spell one.
std::optional<Guid> GuidOf(const Token& token);
// The token as a message quotes it.
std::string TextOf(const Token& token);

class TokenSource {
public:
    virtual ~TokenSource() = default;

    // The next token, consumed.
    Token Next();
    // The next token, left in place.
    const Token& Peek();
    // Why the last ERROR token came; empty before any.
    const std::string& GetError() const { return myError; }
    // Bytes not yet read (a peeked token counts as read): each value takes at least one, so
    // this bounds every count.
    virtual size_t Remaining() const = 0;
    // "line 12" or "byte 340": where a token is, for messages.
    virtual std::string Where(int64_t where) const = 0;

protected:
    virtual Token Scan() = 0;
    // An ERROR token at where, the source's error set; the source ends there.
    Token Error(int64_t where, const std::string& message);

private:
    bool myHasPeeked = false;
    Token myPeeked;
    std::string myError;
};

// The text encoding.
class Tokenizer : public TokenSource {
public:
    // text: the file after its 16-byte header, which starts on line 1.
    explicit Tokenizer(std::string_view text);

    size_t Remaining() const override { return myText.size() - myAt; }
    std::string Where(int64_t where) const override;

private:
    Token Scan() override;
    void SkipBlanksAndComments();
    Token Word();
    Token Quoted(char close, TokenKind kind, size_t limit, const char* what);
    // An error at the current line; nothing is read after it.
    Token Stop(const std::string& message);

    std::string_view myText;
    size_t myAt = 0;
    int myLine = 1;
};

// The binary encoding: 16-bit token codes with their records, little-endian.
class BinaryTokenizer : public TokenSource {
public:
    // bytes: the file after its 16-byte header; doubles: floats are 8 bytes ("0064").
    BinaryTokenizer(std::string_view bytes, bool doubles);

    size_t Remaining() const override { return myBytes.size() - myAt; }
    std::string Where(int64_t where) const override;

private:
    Token Scan() override;
    bool Read(void* out, size_t size);
    uint32_t ReadDword(bool& good);
    Token NextOfList();

    std::string_view myBytes;
    size_t myAt = 0;
    bool myDoubles = false;
    // The list being handed out: its kind, where its next value is and how many are left.
    TokenKind myListKind = TokenKind::END;
    uint32_t myListLeft = 0;
};

} // namespace Platform::XFile
