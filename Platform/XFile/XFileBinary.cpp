// The binary .x encoding: token codes with their records, numbers handed out one at a time
// from their lists, keywords turned into the names the text encoding spells.
#include "Platform/XFile/XFileTokenizer.h"

#include <cstring>

namespace Platform::XFile {

namespace {

// Each code but TOKEN_TEMPLATE is followed by a record that Scan reads in its switch.
// TOKEN_TEMPLATE has no record and is matched through KEYWORDS.
enum : uint16_t {
    TOKEN_NAME = 1,
    TOKEN_STRING = 2,
    TOKEN_INTEGER = 3,
    TOKEN_GUID = 5,
    TOKEN_INTEGER_LIST = 6,
    TOKEN_FLOAT_LIST = 7,
    TOKEN_TEMPLATE = 31,
};

struct Spelling {
    uint16_t myCode;
    const char* myText;
};

// Codes that stand for one punctuation character.
constexpr Spelling PUNCTUATION[] = {
    {10, "{"}, {11, "}"}, {12, "("}, {13, ")"}, {14, "["}, {15, "]"}, {18, "."}, {19, ","}, {20, ";"},
};

// Codes that stand for a keyword.
constexpr Spelling KEYWORDS[] = {
    {TOKEN_TEMPLATE, "template"}, {40, "WORD"}, {41, "DWORD"}, {42, "FLOAT"}, {43, "DOUBLE"}, {44, "CHAR"},
    {45, "UCHAR"}, {46, "SWORD"}, {47, "SDWORD"}, {49, "LPSTR"}, {50, "UNICODE"}, {51, "CSTRING"}, {52, "array"},
};

} // namespace

BinaryTokenizer::BinaryTokenizer(const std::string_view bytes, const bool doubles) : myBytes(bytes), myDoubles(doubles) {}

// OpenBody hands over the inflated body of a compressed file, so there the position counts
// inflated bytes, not stored ones.
std::string BinaryTokenizer::Where(const int64_t where) const
{
    // Offsets count from the start of the file, header included.
    return "byte " + std::to_string(where + 16);
}

bool BinaryTokenizer::Read(void* out, const size_t size)
{
    // All or nothing: a read that does not fit leaves both out and myAt as they were, so callers
    // set out to a default first.
    if (size > Remaining())
        return false;
    std::memcpy(out, myBytes.data() + myAt, size);
    myAt += size;
    return true;
}

uint32_t BinaryTokenizer::ReadDword(bool& good)
{
    // good carries over from earlier reads: once it is false nothing more is read and the answer
    // is 0.
    uint32_t value = 0;
    good = good && Read(&value, sizeof value);
    return value;
}

Token BinaryTokenizer::NextOfList()
{
    // Needs myListLeft above 0. Scan has already checked that the whole list fits, which is why
    // the results of Read are not looked at here.
    Token token;
    token.myKind = myListKind;
    token.myWhere = static_cast<int64_t>(myAt);
    token.myHasValue = true;
    --myListLeft;
    if (myListKind == TokenKind::INTEGER) {
        uint32_t value = 0;
        Read(&value, sizeof value);
        token.myInteger = value;
    } else if (myDoubles) {
        // Doubles fill the token's field directly; singles go through a float below and are
        // widened.
        Read(&token.myFloat, sizeof token.myFloat);
    } else {
        float value = 0.0f;
        Read(&value, sizeof value);
        token.myFloat = value;
    }
    return token;
}

Token BinaryTokenizer::Scan()
{
    // Empty lists hand out nothing: the token after them follows.
    for (;;) {
        // A list under way comes before any new code, because myAt stands on its next number and
        // those bytes must not be read as a token code.
        if (myListLeft > 0)
            return NextOfList();
        Token token;
        token.myWhere = static_cast<int64_t>(myAt);
        // Data that ends exactly between tokens is a normal end. A single byte left over is not,
        // and fails in the read below.
        if (myAt >= myBytes.size())
            return token;
        uint16_t code = 0;
        if (!Read(&code, sizeof code)) {
            // Every error moves to the end of the data, so that a later call finds nothing left
            // instead of reading the middle of a broken record as codes.
            myAt = myBytes.size();
            return Error(token.myWhere, "a token cut short");
        }
        for (const Spelling& punct : PUNCTUATION) {
            if (punct.myCode == code) {
                token.myKind = TokenKind::PUNCT;
                token.myPunct = punct.myText[0];
                token.myText = punct.myText;
                return token;
            }
        }
        for (const Spelling& keyword : KEYWORDS) {
            if (keyword.myCode == code) {
                token.myKind = TokenKind::NAME;
                token.myText = keyword.myText;
                return token;
            }
        }
        bool good = true;
        switch (code) {
        case TOKEN_NAME:
        case TOKEN_STRING: {
            const uint32_t length = ReadDword(good);
            const size_t limit = code == TOKEN_NAME ? MAX_NAME_LENGTH : MAX_STRING_LENGTH;
            // Tested before the bytes left are, so an overlong length is reported as such even
            // when the data is also too short for it.
            if (good && length > limit) {
                myAt = myBytes.size();
                return Error(token.myWhere, std::string(code == TOKEN_NAME ? "a name" : "a string") + " longer than "
                    + std::to_string(limit) + " characters");
            }
            // Leaves only the switch and so reaches the shared error below it: a name of length 10
            // with 6 bytes left is "a token cut short".
            if (!good || length > Remaining())
                break;
            token.myKind = code == TOKEN_NAME ? TokenKind::NAME : TokenKind::STRING;
            token.myText = myBytes.substr(myAt, length);
            myAt += length;
            // A string's closing ';' or ',' is a token of its own, as in the text encoding.
            return token;
        }
        case TOKEN_INTEGER:
            token.myKind = TokenKind::INTEGER;
            token.myHasValue = true;
            token.myInteger = ReadDword(good);
            if (!good)
                break;
            return token;
        case TOKEN_GUID: {
            token.myKind = TokenKind::GUID;
            token.myHasValue = true;
            Guid& guid = token.myGuid;
            // The fields are read one by one, 16 bytes in all, and the chain stops at the first
            // that does not fit.
            good = Read(&guid.myData1, 4) && Read(&guid.myData2, 2) && Read(&guid.myData3, 2) && Read(guid.myData4, 8);
            if (!good)
                break;
            return token;
        }
        case TOKEN_INTEGER_LIST:
        case TOKEN_FLOAT_LIST: {
            const uint32_t count = ReadDword(good);
            const size_t each = code == TOKEN_FLOAT_LIST && myDoubles ? 8 : 4;
            // Dividing the bytes left avoids the overflow that count * each could run into: with
            // 10 bytes left and 4 for each number, a count of 3 is refused since 10 / 4 is 2. A
            // count that is itself cut off also ends here, reported as 0 numbers.
            if (!good || count > Remaining() / each) {
                myAt = myBytes.size();
                return Error(token.myWhere, "the list of " + std::to_string(count) + " numbers runs past the end of the data");
            }
            myListKind = code == TOKEN_INTEGER_LIST ? TokenKind::INTEGER : TokenKind::FLOAT;
            myListLeft = count;
            continue;
        }
        default:
            myAt = myBytes.size();
            return Error(token.myWhere, "unknown token code " + std::to_string(code));
        }
        // Reached only by the breaks above, each taken when a record had fewer bytes than it
        // needs.
        myAt = myBytes.size();
        return Error(token.myWhere, "a token cut short");
    }
}

} // namespace Platform::XFile
