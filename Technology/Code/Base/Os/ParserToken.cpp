// The tokens of the text format and the word hash by which keywords compare.
#include "Technology/Code/Base/Os/Parser.h"
#include "Technology/Code/Base/Os/ParserNumber.h"

#include <cctype>
#include <cstring>

namespace Os {

// A token holds its type and its source text, and a word also gets a hash when it is made. Words
// then compare by that hash, without regard to the case of ASCII letters, while strings compare
// byte for byte. Numbers stay text until AsInt or AsFloat converts them, which equality does
// afresh on both sides.
Parser::Token::Token(int32_t type, std::string text)
    : myText(std::move(text))
    , myType(type)
    , myHash(type == WORD ? HashWord(myText) : 0)
{
}

Parser::Token Parser::Token::MakeKeyword(const std::string& text)
{
    return Token(WORD, text);
}

uint32_t Parser::Token::HashWord(const std::string& text)
{
    uint32_t hash = 0;
    for (const char byte : text) {
        // The signed cast gives bytes above 127 the same negative value whether or not the
        // compiler's char is signed, so hashes agree between builds.
        int32_t value = static_cast<signed char>(byte);
        if (value >= 'A' && value <= 'Z')
            value += 'a' - 'A';
        // Rotates the hash left by one byte and adds the letter: "Ab" gives 0x61, then 0x6100 +
        // 0x62 = 0x6162. From the fifth letter on, the first ones wrap round and mix in, so
        // different long words can share a hash.
        hash = static_cast<uint32_t>(value) + ((hash << 8) | (hash >> 24));
    }
    return hash;
}

bool Parser::Token::operator==(const Token& other) const
{
    // The types must agree first: the integer 1 and the float 1.0 are not equal.
    if (myType != other.myType)
        return false;
    switch (myType) {
    case STRING:
        return myText == other.myText;
    case INTEGER:
        // Compares values and not spelling, so "0x10" equals "16".
        return AsInt() == other.AsInt();
    case FLOAT:
        return AsFloat() == other.AsFloat();
    case WORD:
        return myHash == other.myHash;
    default:
        // A token of another type equals nothing, not even itself.
        return false;
    }
}

bool Parser::Token::Matches(const std::string& text) const
{
    if (myType == STRING)
        return myText == text;
    if (myType == WORD)
        return myHash == HashWord(text);
    return false;
}

bool Parser::Token::MatchesText(const char* text) const
{
    return Matches(std::string(text));
}

int32_t Parser::Token::AsInt() const
{
    if (myText.size() > 2 && myText.compare(0, 2, "0x") == 0) {
        uint32_t value = 0;
        for (size_t i = 2; i < myText.size(); ++i) {
            const unsigned char digit = static_cast<unsigned char>(myText[i]);
            if (!std::isxdigit(digit))
                break;
            const uint32_t nibble = std::isdigit(digit) ? digit - '0' : std::tolower(digit) - 'a' + 10;
            // Each digit pushes the earlier ones up four bits, so beyond eight digits only the
            // last eight count; "0xFFFFFFFF" comes out as -1.
            value = (value << 4) | nibble;
        }
        return static_cast<int32_t>(value);
    }
    return DecimalInt(myText.c_str());
}

float Parser::Token::AsFloat() const
{
    // Goes through AsInt so that a hexadecimal or wrapped integer has the same value in both
    // readings.
    if (myType == INTEGER)
        return static_cast<float>(AsInt());
    return DecimalFloat(myText.c_str());
}

std::string Parser::Token::Text() const
{
    return myText;
}

} // namespace Os
