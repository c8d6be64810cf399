// The in-memory test stream.
#include "tests/Support/MemoryFile.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <algorithm>
#include <cstring>

namespace Support {

// Keeps a byte vector and one position that reads, writes and seeks share. The position may lie
// past the end: reads then get nothing, and a write fills the gap.
MemoryFile::MemoryFile(std::vector<uint8_t> bytes)
    : myBytes(std::move(bytes))
{
}

MemoryFile::MemoryFile(const std::string& text)
    : myBytes(text.begin(), text.end())
{
}

bool MemoryFile::Read(void* buffer, uint32_t count, bool required)
{
    const uint32_t got = ReadSome(buffer, count);
    if (got == count)
        return true;
    if (required)
        THROW_EXCEPTION("Insufficient data read (eof).");
    return false;
}

uint32_t MemoryFile::ReadSome(void* buffer, uint32_t count)
{
    // The comparison keeps the unsigned subtraction from wrapping when the position is past the
    // end.
    const uint32_t left = myPosition < myBytes.size() ? static_cast<uint32_t>(myBytes.size()) - myPosition : 0;
    const uint32_t got = std::min(left, count);
    if (got > 0)
        std::memcpy(buffer, myBytes.data() + myPosition, got);
    myPosition += got;
    return got;
}

uint32_t MemoryFile::Write(const void* buffer, uint32_t count)
{
    // With 4 bytes stored and the position at 6, writing 2 bytes grows the vector to 8 and leaves
    // bytes 4 and 5 zero.
    if (myPosition + static_cast<size_t>(count) > myBytes.size())
        myBytes.resize(myPosition + static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(myBytes.data() + myPosition, buffer, count);
    myPosition += count;
    return count;
}

uint32_t MemoryFile::Skip(int32_t distance)
{
    // Widened to 64 bits so that a negative result can be detected.
    const int64_t target = static_cast<int64_t>(myPosition) + distance;
    if (target < 0)
        THROW_EXCEPTION("Could not seek to position.");
    return myPosition = static_cast<uint32_t>(target);
}

uint32_t MemoryFile::Seek(uint32_t position)
{
    return myPosition = position;
}

} // namespace Support
