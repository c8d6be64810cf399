// Reading and writing template identities in their text form.
#include "Platform/XFile/XFileTypes.h"

#include <cstdio>

namespace Platform::XFile {

namespace {

int HexDigit(const char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads digits hex digits at text[at]; false when one is not a hex digit.
bool ReadHex(const std::string_view text, const size_t at, const int digits, uint32_t& out)
{
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = HexDigit(text[at + i]);
        if (digit < 0)
            return false;
        // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 16 + 15 = 31.
        // Eight digits just fill the 32 bits.
        out = (out << 4) | static_cast<uint32_t>(digit);
    }
    return true;
}

} // namespace

std::optional<Guid> Guid::Parse(const std::string_view text)
{
    // 32 digits and 4 hyphens. The length is tested first because the indices after it, and those
    // in ReadHex, are not checked again.
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    Guid guid;
    uint32_t part = 0;
    if (!ReadHex(text, 0, 8, guid.myData1))
        return std::nullopt;
    if (!ReadHex(text, 9, 4, part))
        return std::nullopt;
    guid.myData2 = static_cast<uint16_t>(part);
    if (!ReadHex(text, 14, 4, part))
        return std::nullopt;
    guid.myData3 = static_cast<uint16_t>(part);
    // Where each byte's two digits start; the step from 21 to 24 passes over the hyphen at 23.
    static constexpr size_t BYTE_AT[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, BYTE_AT[i], 2, part))
            return std::nullopt;
        guid.myData4[i] = static_cast<uint8_t>(part);
    }
    return guid;
}

std::string Guid::ToString() const
{
    char text[40];
    // Fixed widths and capitals give equal GUIDs equal text, whatever case Parse read.
    // DataParser::Resolve relies on this when it uses the text as a key.
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", myData1, myData2, myData3,
        myData4[0], myData4[1], myData4[2], myData4[3], myData4[4], myData4[5], myData4[6], myData4[7]);
    return text;
}

} // namespace Platform::XFile
