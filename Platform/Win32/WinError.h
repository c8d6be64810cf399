// The thread's last system error code, kept in the Windows numbering that messages carry.
#pragma once
#include <cstdint>

namespace Platform::Win32 {

constexpr uint32_t ERROR_SUCCESS = 0;
constexpr uint32_t ERROR_INVALID_FUNCTION = 1;
constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
constexpr uint32_t ERROR_PATH_NOT_FOUND = 3;
constexpr uint32_t ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr uint32_t ERROR_ACCESS_DENIED = 5;
constexpr uint32_t ERROR_INVALID_HANDLE = 6;
constexpr uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr uint32_t ERROR_NO_MORE_FILES = 18;
constexpr uint32_t ERROR_WRITE_PROTECT = 19;
constexpr uint32_t ERROR_SHARING_VIOLATION = 32;
constexpr uint32_t ERROR_HANDLE_EOF = 38;
constexpr uint32_t ERROR_FILE_EXISTS = 80;
constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
constexpr uint32_t ERROR_DISK_FULL = 112;
constexpr uint32_t ERROR_NEGATIVE_SEEK = 131;
constexpr uint32_t ERROR_DIR_NOT_EMPTY = 145;
constexpr uint32_t ERROR_ALREADY_EXISTS = 183;
constexpr uint32_t ERROR_FILENAME_EXCED_RANGE = 206;

// The calling thread's last error, as every call of this layer leaves it.
uint32_t GetLastError();
void SetLastError(uint32_t code);

// The Windows code for a C errno value; pathExists tells ENOENT's two meanings apart
// (a missing file is 2, a missing parent folder is 3).
uint32_t ErrorFromErrno(int error, bool parentExists = true);

// Sets the last error from errno and returns it.
uint32_t SetLastErrorFromErrno(const char* pathOrNull = nullptr);

} // namespace Platform::Win32
