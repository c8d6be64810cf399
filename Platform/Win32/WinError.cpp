// Mapping of errno values to the Windows error numbering.
#include "Platform/Win32/WinError.h"
#include "Platform/Win32/WinPath.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace Platform::Win32 {

namespace {
// Keeps one error code per thread, so a failure on one thread never overwrites another's.
// SetLastErrorFromErrno translates errno through ErrorFromErrno, looking at the file system first
// when ENOENT leaves open whether the file or its folder is missing.
thread_local uint32_t theLastError = ERROR_SUCCESS;

bool ParentExists(const char* path)
{
    const std::string resolved = ResolvePath(path);
    const auto slash = resolved.find_last_of('/');
    if (slash == std::string::npos)
        return true;
    // "/a/b" gives "/a", while "/b" gives "/" because the text before its slash is empty.
    const std::string parent = slash == 0 ? "/" : resolved.substr(0, slash);
    struct stat info {};
    return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

uint32_t GetLastError()
{
    return theLastError;
}

void SetLastError(uint32_t code)
{
    theLastError = code;
}

uint32_t ErrorFromErrno(int error, bool parentExists)
{
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC: return ERROR_DISK_FULL;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    // An errno without an entry, such as EIO, ends up here, so this code does not identify the
    // cause.
    default: return ERROR_INVALID_FUNCTION;
    }
}

uint32_t SetLastErrorFromErrno(const char* pathOrNull)
{
    // Saved first, because the stat in ParentExists can overwrite errno.
    const int error = errno;
    // The folder is looked up only for ENOENT with a path; without a path, ENOENT reads as a
    // missing file.
    const bool parentExists = error != ENOENT || pathOrNull == nullptr || ParentExists(pathOrNull);
    SetLastError(ErrorFromErrno(error, parentExists));
    return theLastError;
}

} // namespace Platform::Win32
