// The results, template identities and limits of our .x file reader.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::XFile {

using Result = uint32_t;

constexpr Result OK = 0;
// The enumeration has delivered its last top-level object.
constexpr Result NO_MORE_OBJECTS = 0x88760367u;
// The first 16 bytes are not a .x header.
constexpr Result BAD_FILE_TYPE = 0x88760401u;
// The file does not parse (or inflate), or breaks a template or a limit; the reader's error
// says where.
constexpr Result PARSE_ERROR = 0x88760403u;

// Longest identifier (object, template or member name) and longest quoted string.
constexpr size_t MAX_NAME_LENGTH = 255;
constexpr size_t MAX_STRING_LENGTH = 1023;
// Deepest nesting of data objects, and of templates used inside templates.
constexpr int MAX_OBJECT_DEPTH = 64;
constexpr int MAX_TEMPLATE_DEPTH = 16;
// Largest body a compressed file may inflate to.
constexpr uint32_t MAX_INFLATED_SIZE = 64u << 20;
// Most a compressed body may inflate to for each byte it stores: far more than the text or
// numbers of real files compress by, far less than a crafted run of repeats claims.
constexpr uint32_t MAX_INFLATE_RATIO = 64;
// Fewest bytes of the file as stored that each object or reference of a real file costs: its
// template name and braces at the least, compressed or not.
constexpr size_t MIN_STORED_BYTES_PER_OBJECT = 8;
// Objects and references any file may hold, however small.
constexpr size_t MIN_OBJECT_ALLOWANCE = 64;

// A template's identity, as "<XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX>" writes it.
struct Guid {
    uint32_t myData1 = 0;
    uint16_t myData2 = 0;
    uint16_t myData3 = 0;
    uint8_t myData4[8] = {};

    bool operator==(const Guid& other) const = default;
    // The 36 characters between the angle brackets; nothing when they do not spell a GUID.
    static std::optional<Guid> Parse(std::string_view text);
    std::string ToString() const;
};

} // namespace Platform::XFile
