// The byte stream every reader and writer of the system works on.
#pragma once
#include <cstdint>

namespace Os {

// Sizes and positions are unsigned 32-bit: files are small.
class IFile {
public:
    virtual ~IFile() = default;
    // True when every byte was read; on a short read false, or an exception when required.
    virtual bool Read(void* buffer, uint32_t count, bool required = true) = 0;
    // The number of bytes read; fewer at the end of the stream.
    virtual uint32_t ReadSome(void* buffer, uint32_t count) = 0;
    // Writes every byte or throws.
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    virtual int Flush() = 0;
    virtual uint32_t GetSize() = 0;
    virtual uint32_t Tell() = 0;
    // The results of the seeks differ by implementation; see each.
    virtual uint32_t SeekStart() = 0;
    virtual uint32_t SeekEnd() = 0;
    virtual uint32_t Skip(int32_t distance) = 0;
    virtual uint32_t Seek(uint32_t position) = 0;
};

} // namespace Os
