// The tokens of the text .x encoding, read one at a time with their line numbers.
#pragma once
#include "Platform/XFile/XFileTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::XFile {

enum class TokenKind {
    END,      // no more text
    ERROR,    // the tokenizer's error says what
    NAME,     // identifier or keyword
    INTEGER,  // digits with an optional sign
    FLOAT,    // any other number
    STRING,   // text between double quotes, without them
    GUID,     // text between angle brackets, without them
    PUNCT,    // one of { } [ ] , ; ( ) .
};

struct Token {
    TokenKind myKind = TokenKind::END;
    std::string_view myText;
    int myLine = 0;
    char myPunct = 0;
};

class Tokenizer {
public:
    // text: the file after its 16-byte header; firstLine: the line that text starts on.
    Tokenizer(std::string_view text, int firstLine);

    // The next token, consumed.
    Token Next();
    // The next token, left in place.
    const Token& Peek();
    // Why the last ERROR token came; empty before any.
    const std::string& GetError() const { return myError; }
    // Bytes not yet tokenized (a peeked token counts as read): bounds every count read.
    size_t Remaining() const { return myText.size() - myAt; }
    int GetLine() const { return myLine; }

private:
    Token Scan();
    void SkipBlanksAndComments();
    Token Error(std::string message);
    Token Word();
    Token Quoted(char close, TokenKind kind, size_t limit, const char* what);

    std::string_view myText;
    size_t myAt = 0;
    int myLine = 1;
    bool myHasPeeked = false;
    Token myPeeked;
    std::string myError;
};

} // namespace Platform::XFile
