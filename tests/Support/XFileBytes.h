// Hand-made .x files in the binary and compressed encodings, for tests of the reader.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Support {

// Writes the binary encoding's tokens one by one after a "bin" header.
class XBinaryFile {
public:
    // doubles: the float lists hold 8-byte floats ("0064").
    explicit XBinaryFile(bool doubles = false);

    XBinaryFile& Name(const std::string& name);
    // The string and its closing separator (';' unless comma).
    XBinaryFile& String(const std::string& text, bool comma = false);
    XBinaryFile& Integer(uint32_t value);
    XBinaryFile& Guid(const std::string& text);
    XBinaryFile& Integers(std::initializer_list<uint32_t> values);
    XBinaryFile& Floats(std::initializer_list<double> values);
    // A token without a record: punctuation or a keyword.
    XBinaryFile& Code(uint16_t code);
    XBinaryFile& Open() { return Code(10); }
    XBinaryFile& Close() { return Code(11); }
    XBinaryFile& Raw(const std::string& bytes);

    const std::string& Bytes() const { return myBytes; }

private:
    void Word(uint16_t value);
    void Dword(uint32_t value);

    std::string myBytes;
    bool myDoubles;
};

// The compressed form of a whole text or binary .x file: its body deflated in blocks of at
// most blockSize bytes, each continuing the one before. The size written counts the header.
std::string CompressXFile(const std::string& file, size_t blockSize = 32768);

} // namespace Support
