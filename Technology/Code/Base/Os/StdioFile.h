// A stream over a C stdio stream: what the file services hand to readers of data files.
#pragma once
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/IFile.h"

#include <cstdio>
#include <string>

namespace Os {

class StdioFile : public IFile {
public:
    // Failures of stdio streams: no source position, and a message taken as plain text.
    class StdioException : public ::Exception {
    public:
        explicit StdioException(const std::string& text);
    };

    // fopen; throws StdioException "Couldn't open ..." on failure.
    StdioFile(const std::string& path, const char* mode);
    // Wraps a stream that the caller keeps and closes.
    explicit StdioFile(std::FILE* stream);
    ~StdioFile() override;
    StdioFile(const StdioFile&) = delete;
    StdioFile& operator=(const StdioFile&) = delete;

    bool Read(void* buffer, uint32_t count, bool required = true) override;
    uint32_t ReadSome(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    int Flush() override;
    uint32_t GetSize() override;
    uint32_t Tell() override;
    // The seeks return fseek's result, 0 on success, and never throw.
    uint32_t SeekStart() override;
    uint32_t SeekEnd() override;
    uint32_t Skip(int32_t distance) override;
    uint32_t Seek(uint32_t position) override;

private:
    std::FILE* myStream = nullptr;
    bool myOwnsStream = false;
};

} // namespace Os
