// An in-memory stream for tests of readers and writers.
#pragma once
#include "Technology/Code/Base/Os/IFile.h"

#include <string>
#include <vector>

namespace Support {

// Reads and writes a byte vector; seeks behave as Os::File's (they return the position).
class MemoryFile : public Os::IFile {
public:
    MemoryFile() = default;
    explicit MemoryFile(std::vector<uint8_t> bytes);
    explicit MemoryFile(const std::string& text);

    bool Read(void* buffer, uint32_t count, bool required = true) override;
    uint32_t ReadSome(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    int Flush() override { return 0; }
    uint32_t GetSize() override { return static_cast<uint32_t>(myBytes.size()); }
    uint32_t Tell() override { return myPosition; }
    uint32_t SeekStart() override { return myPosition = 0; }
    uint32_t SeekEnd() override { return myPosition = GetSize(); }
    uint32_t Skip(int32_t distance) override;
    uint32_t Seek(uint32_t position) override;

    const std::vector<uint8_t>& Bytes() const { return myBytes; }
    std::string Text() const { return std::string(myBytes.begin(), myBytes.end()); }

private:
    std::vector<uint8_t> myBytes;
    uint32_t myPosition = 0;
};

} // namespace Support
