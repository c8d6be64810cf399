// The reader of RIFF/WAVE headers.
#include "Platform/Miles/WavInfo.h"

#include <algorithm>
#include <cstring>

namespace Platform::Miles {

namespace {

// Walks the chunks of a RIFF/WAVE file until it reaches the sample data. A "fmt " chunk is checked
// and stored by ReadFormat; the "data" chunk then ends the walk, its length cut to whole frames by
// the block size found before. The fields of out count only after a true result, as a refused
// format may leave some filled.
constexpr uint16_t FORMAT_PCM = 1;
constexpr uint32_t MAX_RATE = 384000;
constexpr size_t CHUNK_HEADER = 8;
constexpr size_t FORMAT_SIZE = 16;

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p)
{
    // Widened before shifting: a top byte of 128 or more would not fit a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

// True for a format the players take; fills the format fields of out.
bool ReadFormat(const uint8_t* chunk, WavInfo& out)
{
    const uint16_t tag = Read16(chunk);
    out.myChannels = Read16(chunk + 2);
    out.myRate = Read32(chunk + 4);
    out.myBitsPerSample = Read16(chunk + 14);
    if (tag != FORMAT_PCM || out.myChannels < 1 || out.myChannels > 2 || out.myRate == 0 || out.myRate > MAX_RATE)
        return false;
    if (out.myBitsPerSample != 8 && out.myBitsPerSample != 16)
        return false;
    // 2 channels of 16 bits give 4. The checks above keep this from being 0, which the remainder
    // taken in ReadWavInfo relies on.
    out.myBlockAlign = out.myChannels * out.myBitsPerSample / 8u;
    return true;
}

} // namespace

bool ReadWavInfo(const uint8_t* bytes, size_t available, size_t totalSize, WavInfo& out)
{
    out = WavInfo();
    available = std::min(available, totalSize);
    if (bytes == nullptr || available < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    size_t position = 12;
    while (position + CHUNK_HEADER <= available) {
        const uint8_t* chunk = bytes + position;
        const uint64_t size = Read32(chunk + 4);
        const size_t body = position + CHUNK_HEADER;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < FORMAT_SIZE || body + FORMAT_SIZE > available || !ReadFormat(bytes + body, out))
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return false;
            // Measured against the whole file, since the samples may lie beyond the available
            // bytes. The subtraction cannot wrap, as body is at most available.
            const uint64_t length = std::min<uint64_t>(size, totalSize - body);
            out.myDataOffset = body;
            // 957 bytes of 4-byte frames become 956.
            out.myDataLength = static_cast<uint32_t>(length - length % out.myBlockAlign);
            return true;
        }
        // Chunks are padded to even length: a size of 5 skips 6 bytes. The 64-bit sum cannot wrap
        // on a huge size.
        const uint64_t next = body + size + (size & 1);
        if (next > available)
            return false;
        position = static_cast<size_t>(next);
    }
    return false;
}

} // namespace Platform::Miles
