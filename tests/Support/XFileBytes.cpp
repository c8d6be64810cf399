// Hand-made binary and compressed .x files.
#include "tests/Support/XFileBytes.h"

#include "Platform/XFile/XFileTypes.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace Support {

// Builds .x files in memory, first as binary tokens, then optionally compressed. A token method
// appends a 16-bit code and its payload, if any, to myBytes and returns the object so that calls
// chain. Token order is not checked, so malformed files can be built too. CompressXFile takes
// finished bytes, keeps the 16-byte header with a new format tag and deflates the rest.
XBinaryFile::XBinaryFile(const bool doubles) : myBytes(doubles ? "xof 0303bin 0064" : "xof 0303bin 0032"), myDoubles(doubles) {}

void XBinaryFile::Word(const uint16_t value)
{
    // Low byte first on any host: 0x1234 becomes 34 12.
    myBytes += static_cast<char>(value & 0xFF);
    myBytes += static_cast<char>(value >> 8);
}

void XBinaryFile::Dword(const uint32_t value)
{
    Word(static_cast<uint16_t>(value & 0xFFFF));
    Word(static_cast<uint16_t>(value >> 16));
}

XBinaryFile& XBinaryFile::Name(const std::string& name)
{
    Word(1);
    Dword(static_cast<uint32_t>(name.size()));
    myBytes += name;
    return *this;
}

XBinaryFile& XBinaryFile::String(const std::string& text, const bool comma)
{
    Word(2);
    Dword(static_cast<uint32_t>(text.size()));
    myBytes += text;
    Word(comma ? 19 : 20);
    return *this;
}

XBinaryFile& XBinaryFile::Integer(const uint32_t value)
{
    Word(3);
    Dword(value);
    return *this;
}

XBinaryFile& XBinaryFile::Guid(const std::string& text)
{
    const auto guid = Platform::XFile::Guid::Parse(text);
    if (!guid)
        throw std::invalid_argument(text);
    Word(5);
    Dword(guid->myData1);
    Word(guid->myData2);
    Word(guid->myData3);
    myBytes.append(reinterpret_cast<const char*>(guid->myData4), 8);
    return *this;
}

XBinaryFile& XBinaryFile::Integers(const std::initializer_list<uint32_t> values)
{
    Word(6);
    Dword(static_cast<uint32_t>(values.size()));
    for (const uint32_t value : values)
        Dword(value);
    return *this;
}

XBinaryFile& XBinaryFile::Floats(const std::initializer_list<double> values)
{
    Word(7);
    Dword(static_cast<uint32_t>(values.size()));
    for (const double value : values) {
        if (myDoubles) {
            // Copied in the host's byte order, unlike the counts written by Dword.
            myBytes.append(reinterpret_cast<const char*>(&value), 8);
        } else {
            const float single = static_cast<float>(value);
            myBytes.append(reinterpret_cast<const char*>(&single), 4);
        }
    }
    return *this;
}

XBinaryFile& XBinaryFile::Code(const uint16_t code)
{
    Word(code);
    return *this;
}

XBinaryFile& XBinaryFile::Raw(const std::string& bytes)
{
    myBytes += bytes;
    return *this;
}

std::string CompressXFile(const std::string& file, const size_t blockSize)
{
    std::string out = file.substr(0, 16);
    // Bytes 8 to 11 name the format: "xof 0303bin 0032" becomes "xof 0303bzip0032".
    out.replace(8, 4, file.substr(8, 4) == "bin " ? "bzip" : "tzip");
    const std::string body = file.substr(16);
    const uint32_t total = static_cast<uint32_t>(file.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((total >> (8 * i)) & 0xFF);
    // blockSize must be above 0 or the loop never advances, and small enough for size and stored
    // to fit in 16 bits.
    for (size_t at = 0; at < body.size(); at += blockSize) {
        const size_t size = std::min(blockSize, body.size() - at);
        z_stream stream;
        std::memset(&stream, 0, sizeof stream);
        // Negative window bits give raw deflate data, without zlib's header and checksum.
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // Primes the block with up to 32768 bytes of body before it, so matches can reach back. At
        // 40000 the window starts at 7232.
        const size_t window = std::min<size_t>(at, 32768);
        if (window > 0)
            deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(body.data() + at - window), static_cast<uInt>(window));
        // Room for the worst case, so a single deflate call can finish the block.
        std::string packed(deflateBound(&stream, static_cast<uLong>(size)) + 16, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + at));
        stream.avail_in = static_cast<uInt>(size);
        stream.next_out = reinterpret_cast<Bytef*>(packed.data());
        stream.avail_out = static_cast<uInt>(packed.size());
        deflate(&stream, Z_FINISH);
        packed.resize(stream.total_out);
        deflateEnd(&stream);
        // The stored size also counts the two bytes of "CK".
        const size_t stored = packed.size() + 2;
        out += static_cast<char>(size & 0xFF);
        out += static_cast<char>(size >> 8);
        out += static_cast<char>(stored & 0xFF);
        out += static_cast<char>(stored >> 8);
        out += "CK";
        out += packed;
    }
    return out;
}

} // namespace Support
