// A stream over a system file handle: used where files are written or measured.
#pragma once
#include "Platform/Win32/WinFile.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/IFile.h"

#include <string>

namespace Os {

class File : public IFile {
public:
    // Failures of files and the file system.
    class Exception : public ::Exception {
    public:
        using ::Exception::Exception;
    };

    // Opens at once; throws File::Exception when the file cannot be opened.
    File(const std::string& name, uint32_t desiredAccess, uint32_t creationDisposition, uint32_t flags = 0);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Read(void* buffer, uint32_t count, bool required = true) override;
    uint32_t ReadSome(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    int Flush() override;
    uint32_t GetSize() override;
    uint32_t Tell() override;
    // The seeks return the new position and throw on failure.
    uint32_t SeekStart() override;
    uint32_t SeekEnd() override;
    uint32_t Skip(int32_t distance) override;
    uint32_t Seek(uint32_t position) override;

    void Open(const std::string& name, uint32_t desiredAccess, uint32_t creationDisposition, uint32_t flags);
    bool IsOpen() const;
    // Non-zero on success, and when nothing was open.
    int Close();
    Platform::Win32::Handle GetHandle() const;

private:
    uint32_t SeekOrThrow(int32_t distance, uint32_t method, const char* failure, int line);

    Platform::Win32::Handle myHandle = Platform::Win32::INVALID_HANDLE_VALUE;
};

// Throws File::Exception built from this source position, the format and its arguments,
// followed by the thread's last system error twice, as "[err 0x%x, %d]" wants them.
[[noreturn]] void ThrowSystemError(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace Os
