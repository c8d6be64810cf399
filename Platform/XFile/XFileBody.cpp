// The header of a .x file and the tokens of its body: text or binary, either of them possibly
// compressed in deflate blocks that each continue the one before.
#include "Platform/XFile/XFileTemplate.h"
#include "Platform/XFile/XFileTokenizer.h"

#include <zlib.h>

#include <cstring>

namespace Platform::XFile {

namespace {

// The window a block's compression may reach back into.
constexpr size_t DICTIONARY_SIZE = 32768;

struct Header {
    bool myBinary = false;
    bool myCompressed = false;
    bool myDoubles = false;
};

Result ReadHeader(const std::string_view file, Header& header)
{
    if (file.size() < HEADER_SIZE || file.substr(0, 4) != "xof ")
        return BAD_FILE_TYPE;
    const std::string_view version = file.substr(4, 4);
    const std::string_view format = file.substr(8, 4);
    const std::string_view floatSize = file.substr(12, 4);
    if (version.substr(0, 2) != "03" || version[2] < '0' || version[2] > '9' || version[3] < '0' || version[3] > '9')
        return BAD_FILE_TYPE;
    if (floatSize != "0032" && floatSize != "0064")
        return BAD_FILE_TYPE;
    header.myDoubles = floatSize == "0064";
    if (format == "txt " || format == "tzip")
        header.myBinary = false;
    else if (format == "bin " || format == "bzip")
        header.myBinary = true;
    else
        return BAD_FILE_TYPE;
    header.myCompressed = format == "tzip" || format == "bzip";
    return OK;
}

uint32_t Little(const std::string_view bytes, const size_t at, const size_t size)
{
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// One block: size bytes of deflate data inflating to exactly expected bytes, appended to out;
// what out held before is the block's dictionary.
bool InflateBlock(const std::string_view data, const size_t expected, std::string& out)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    const size_t window = out.size() < DICTIONARY_SIZE ? out.size() : DICTIONARY_SIZE;
    bool good = window == 0
        || inflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(out.data() + out.size() - window), static_cast<uInt>(window)) == Z_OK;
    const size_t start = out.size();
    out.resize(start + expected);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + start);
    stream.avail_out = static_cast<uInt>(expected);
    if (good) {
        const int result = inflate(&stream, Z_FINISH);
        good = (result == Z_STREAM_END || (result == Z_BUF_ERROR && stream.avail_out == 0)) && stream.avail_out == 0;
    }
    inflateEnd(&stream);
    return good;
}

// The body of a compressed file: its inflated size, then blocks of (inflated size, stored
// size, "CK", deflate data), each of 16-bit sizes.
bool Inflate(const std::string_view body, std::string& out, std::string& error)
{
    out.clear();
    if (body.size() < 4) {
        error = "a compressed file without its size";
        return false;
    }
    const uint32_t declared = Little(body, 0, 4);
    if (declared > MAX_INFLATED_SIZE) {
        error = "a compressed file of " + std::to_string(declared) + " bytes, more than this reader takes";
        return false;
    }
    // Refused before anything is allocated for it.
    if (declared > static_cast<uint64_t>(body.size()) * MAX_INFLATE_RATIO) {
        error = "a compressed file of " + std::to_string(declared) + " bytes, more than its " + std::to_string(body.size())
            + " stored bytes hold";
        return false;
    }
    size_t at = 4;
    while (at < body.size()) {
        if (body.size() - at < 4) {
            error = "a compressed block cut short at byte " + std::to_string(at + HEADER_SIZE);
            return false;
        }
        const size_t inflated = Little(body, at, 2);
        const size_t stored = Little(body, at + 2, 2);
        const size_t block = at;
        at += 4;
        if (stored < 2 || stored > body.size() - at || body.substr(at, 2) != "CK") {
            error = "a compressed block cut short or unmarked at byte " + std::to_string(block + HEADER_SIZE);
            return false;
        }
        if (out.size() + inflated > declared) {
            error = "compressed blocks inflate past the file's size " + std::to_string(declared);
            return false;
        }
        if (!InflateBlock(body.substr(at + 2, stored - 2), inflated, out)) {
            error = "a compressed block that does not inflate at byte " + std::to_string(block + HEADER_SIZE);
            return false;
        }
        at += stored;
    }
    // The size may count the header as well as the body.
    if (out.size() != declared && out.size() + HEADER_SIZE != declared) {
        error = "compressed blocks inflate to " + std::to_string(out.size()) + " bytes, not " + std::to_string(declared);
        return false;
    }
    return true;
}

} // namespace

Result CheckHeader(const std::string_view file)
{
    Header header;
    return ReadHeader(file, header);
}

Result OpenBody(const std::string_view file, std::string& inflated, std::unique_ptr<TokenSource>& tokens, std::string& error)
{
    Header header;
    if (ReadHeader(file, header) != OK) {
        error = "not a .x file";
        return BAD_FILE_TYPE;
    }
    std::string_view body = file.substr(HEADER_SIZE);
    if (header.myCompressed) {
        if (!Inflate(body, inflated, error))
            return PARSE_ERROR;
        body = inflated;
    }
    if (header.myBinary)
        tokens = std::make_unique<BinaryTokenizer>(body, header.myDoubles);
    else
        tokens = std::make_unique<Tokenizer>(body);
    return OK;
}

} // namespace Platform::XFile
