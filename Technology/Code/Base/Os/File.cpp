// The stream over a system file handle.
#include "Technology/Code/Base/Os/File.h"
#include "Platform/Win32/WinError.h"

#include <cstdarg>

namespace Os {

namespace W = Platform::Win32;

// Wraps one system handle as a stream and turns failed opens, reads, writes and seeks into
// File::Exception through ThrowSystemError, while Close and Flush report failure by their return
// value. INVALID_HANDLE_VALUE marks a closed stream, and IsOpen, Close and the destructor rely on
// it. Callers fetch the system error right after the failing call and pass it in as a format
// argument, because later system calls could replace it.
void ThrowSystemError(const char* file, int line, const char* format, ...)
{
    File::Exception error;
    error.SetFile(file);
    error.SetLine(line);
    va_list arguments;
    va_start(arguments, format);
    error.FormatMessageV(format, &arguments);
    va_end(arguments);
    throw error;
}

File::File(const std::string& name, uint32_t desiredAccess, uint32_t creationDisposition, uint32_t flags)
{
    // If this throws, the destructor does not run, but then the handle is invalid and there is
    // nothing to close.
    Open(name, desiredAccess, creationDisposition, flags);
}

File::~File()
{
    if (IsOpen())
        W::CloseHandle(myHandle);
}

void File::Open(const std::string& name, uint32_t desiredAccess, uint32_t creationDisposition, uint32_t flags)
{
    // The old handle goes first, so after a failed reopen the stream is closed and no longer
    // refers to the earlier file.
    if (IsOpen())
        Close();
    myHandle = W::CreateFile(name, desiredAccess, creationDisposition, flags | W::FILE_ATTRIBUTE_NORMAL);
    if (myHandle == W::INVALID_HANDLE_VALUE) {
        const uint32_t code = W::GetLastError();
        ThrowSystemError(__FILE__, __LINE__, "Could not open file '%s'. [err 0x%x, %d]\n", name.c_str(), code, code);
    }
}

bool File::IsOpen() const
{
    return myHandle != W::INVALID_HANDLE_VALUE;
}

int File::Close()
{
    if (!IsOpen())
        return 1;
    const bool closed = W::CloseHandle(myHandle);
    // The handle is forgotten even when closing failed, so neither a second Close nor the
    // destructor passes it to the system again.
    myHandle = W::INVALID_HANDLE_VALUE;
    return closed ? 1 : 0;
}

W::Handle File::GetHandle() const
{
    return myHandle;
}

bool File::Read(void* buffer, uint32_t count, bool required)
{
    uint32_t read = 0;
    if (!W::ReadFile(myHandle, buffer, count, &read)) {
        const uint32_t code = W::GetLastError();
        ThrowSystemError(__FILE__, __LINE__, "Could not read from file. [err 0x%x, %d]\n", code, code);
    }
    // Reaching the end of the file counts as a successful system read with a smaller count. With
    // 10 bytes left and 16 asked for, read is 10: a required read throws, an optional one returns
    // false with those 10 bytes already in the buffer.
    if (read == count)
        return true;
    if (required) {
        const uint32_t code = W::GetLastError();
        ThrowSystemError(__FILE__, __LINE__, "Insufficient data read (eof). [err 0x%x, %d]\n", code, code);
    }
    return false;
}

uint32_t File::ReadSome(void* buffer, uint32_t count)
{
    uint32_t read = 0;
    if (!W::ReadFile(myHandle, buffer, count, &read)) {
        const uint32_t code = W::GetLastError();
        ThrowSystemError(__FILE__, __LINE__, "Could not read from file. [err 0x%x, %d]\n", code, code);
    }
    return read;
}

uint32_t File::Write(const void* buffer, uint32_t count)
{
    uint32_t written = 0;
    if (!W::WriteFile(myHandle, buffer, count, &written)) {
        const uint32_t code = W::GetLastError();
        ThrowSystemError(__FILE__, __LINE__, "Could not write to file. [err 0x%x, %d]\n", code, code);
    }
    if (written != count) {
        const uint32_t code = W::GetLastError();
        ThrowSystemError(__FILE__, __LINE__, "Truncated write. [err 0x%x, %d]\n", code, code);
    }
    // The result is a success flag, not the number of bytes written.
    return 1;
}

int File::Flush()
{
    return W::FlushFileBuffers(myHandle) ? 1 : 0;
}

uint32_t File::GetSize()
{
    return W::GetFileSize(myHandle);
}

uint32_t File::Tell()
{
    // Moving by zero from the current position changes nothing and yields the position.
    return W::SetFilePointer(myHandle, 0, W::FILE_CURRENT);
}

uint32_t File::SeekOrThrow(int32_t distance, uint32_t method, const char* failure, int line)
{
    const uint32_t position = W::SetFilePointer(myHandle, distance, method);
    if (position == W::INVALID_SET_FILE_POINTER) {
        const uint32_t code = W::GetLastError();
        // The line comes from the calling seek method, so the exception points there and not at
        // this shared helper.
        ThrowSystemError(__FILE__, line, "%s [err 0x%x, %d]\n", failure, code, code);
    }
    return position;
}

uint32_t File::SeekStart()
{
    return SeekOrThrow(0, W::FILE_BEGIN, "Could not seek to beginning.", __LINE__);
}

uint32_t File::SeekEnd()
{
    return SeekOrThrow(0, W::FILE_END, "Could not seek to end.", __LINE__);
}

uint32_t File::Skip(int32_t distance)
{
    return SeekOrThrow(distance, W::FILE_CURRENT, "Could not seek to position.", __LINE__);
}

uint32_t File::Seek(uint32_t position)
{
    return SeekOrThrow(static_cast<int32_t>(position), W::FILE_BEGIN, "Could not seek to position.", __LINE__);
}

} // namespace Os
