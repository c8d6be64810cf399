// Win32-shaped file handles, attributes, folder searches and the current folder over POSIX.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace Platform::Win32 {

using Handle = intptr_t;
constexpr Handle INVALID_HANDLE_VALUE = -1;

// Desired access.
constexpr uint32_t GENERIC_READ = 0x80000000u;
constexpr uint32_t GENERIC_WRITE = 0x40000000u;
// Creation dispositions.
constexpr uint32_t CREATE_NEW = 1;
constexpr uint32_t CREATE_ALWAYS = 2;
constexpr uint32_t OPEN_EXISTING = 3;
constexpr uint32_t OPEN_ALWAYS = 4;
constexpr uint32_t TRUNCATE_EXISTING = 5;
// Attributes and flags.
constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
// Seek origins and the failed-seek result.
constexpr uint32_t FILE_BEGIN = 0;
constexpr uint32_t FILE_CURRENT = 1;
constexpr uint32_t FILE_END = 2;
constexpr uint32_t INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;

// Every call sets the thread's last error (WinError.h); a failure returns the invalid value.
Handle CreateFile(const std::string& name, uint32_t desiredAccess, uint32_t creationDisposition, uint32_t flags);
bool ReadFile(Handle file, void* buffer, uint32_t count, uint32_t* read);
bool WriteFile(Handle file, const void* buffer, uint32_t count, uint32_t* written);
bool FlushFileBuffers(Handle file);
uint32_t GetFileSize(Handle file);
// The new position (low 32 bits), or INVALID_SET_FILE_POINTER.
uint32_t SetFilePointer(Handle file, int32_t distance, uint32_t method);
bool CloseHandle(Handle file);

// MoveFileEx flags.
constexpr uint32_t MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr uint32_t MOVEFILE_WRITE_THROUGH = 0x8;
// Renames existing to target in one step. Without MOVEFILE_REPLACE_EXISTING an existing target
// fails with 183; with MOVEFILE_WRITE_THROUGH the call returns once the target's folder entry is
// on disk. Both paths on one file system.
bool MoveFileEx(const std::string& existing, const std::string& target, uint32_t flags);

uint32_t GetFileAttributes(const std::string& path);
// The current folder; false with the last error set when it cannot be read.
bool GetCurrentDirectory(std::string& out);

// A running folder search (FindFirstFile/FindNextFile). The names of one folder that match
// the pattern are taken at once, "." and ".." first, the rest in case-insensitive order.
class FindHandle;
struct FindDeleter {
    void operator()(FindHandle* find) const;
};
using FindPtr = std::unique_ptr<FindHandle, FindDeleter>;
// Null when nothing matches (last error 2) or the folder is missing (last error 3).
FindPtr FindFirstFile(const std::string& searchPath, std::string& firstName);
// False when no names are left (last error 18).
bool FindNextFile(FindHandle& find, std::string& name);

// fopen of a path resolved the Windows way; errno as fopen leaves it.
std::FILE* OpenStdioFile(const std::string& path, const char* mode);
// The size of the file behind an open stream.
uint32_t StdioFileSize(std::FILE* stream);

} // namespace Platform::Win32
