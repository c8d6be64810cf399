// POSIX implementation of the Win32-shaped file calls.
#include "Platform/Win32/WinFile.h"
#include "Platform/Win32/WinError.h"
#include "Platform/Win32/WinPath.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform::Win32 {

// Backs a small set of Win32-style file calls with POSIX descriptors, so a handle here is the
// descriptor itself, widened. Paths pass through ResolvePath before they reach the system, and
// outcomes are left in the thread's last error, except in the two stdio helpers at the end. A
// folder search reads the whole folder up front into a FindHandle, and later calls just step
// through that snapshot, so files made or removed meanwhile do not disturb it.
class FindHandle {
public:
    std::vector<std::string> myNames;
    // Index of the name to hand out next; equal to the size once the search is used up.
    size_t myNext = 0;
};

// Defined here because the class is complete only in this source; users of FindPtr see just a
// declaration, which could not be deleted correctly.
void FindDeleter::operator()(FindHandle* find) const
{
    delete find;
}

namespace {
int OpenFlags(uint32_t access, uint32_t disposition)
{
    int flags = O_CLOEXEC;
    const bool reads = (access & GENERIC_READ) != 0;
    const bool writes = (access & GENERIC_WRITE) != 0;
    // With neither access bit set the file is opened read-only, as POSIX has no mode without
    // access.
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    // O_EXCL makes the existence test and the creation one step, so an existing file fails the
    // open.
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    // OPEN_EXISTING and unknown values add nothing: a missing file then fails instead of being
    // created.
    default: break;
    }
    return flags;
}
} // namespace

Handle CreateFile(const std::string& name, uint32_t desiredAccess, uint32_t creationDisposition, uint32_t /*flags*/)
{
    const std::string path = ResolvePath(name);
    // The mode matters only when a file is created, and the process's umask still takes bits away
    // from it.
    const int fd = ::open(path.c_str(), OpenFlags(desiredAccess, creationDisposition), 0666);
    if (fd < 0) {
        SetLastErrorFromErrno(name.c_str());
        return INVALID_HANDLE_VALUE;
    }
    // A folder is no file: Windows refuses to open one this way.
    struct stat info {};
    // Asked of the descriptor, not the path, so the answer is about the very object that was
    // opened. Read-only opens of folders succeed on POSIX and would otherwise slip through.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return fd;
}

// Repeats short reads until count bytes are in or the file ends. Reaching the end is a success:
// with 60 bytes left and count 100, read is 60, the result is true and the last error is
// ERROR_HANDLE_EOF.
bool ReadFile(Handle file, void* buffer, uint32_t count, uint32_t* read)
{
    uint32_t total = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (total < count) {
        const ssize_t got = ::read(static_cast<int>(file), bytes + total, count - total);
        // A signal interrupted the call before any data moved, so the same range is simply asked
        // for again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetLastErrorFromErrno();
            *read = total;
            return false;
        }
        if (got == 0)
            break;
        total += static_cast<uint32_t>(got);
    }
    *read = total;
    SetLastError(total < count ? ERROR_HANDLE_EOF : ERROR_SUCCESS);
    return true;
}

bool WriteFile(Handle file, const void* buffer, uint32_t count, uint32_t* written)
{
    uint32_t total = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (total < count) {
        const ssize_t put = ::write(static_cast<int>(file), bytes + total, count - total);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // Windows refuses a write through a handle opened for reading as access denied.
            if (put < 0 && errno == EBADF)
                SetLastError(ERROR_ACCESS_DENIED);
            else
                SetLastErrorFromErrno();
            *written = total;
            // True when part of the data went out before the failure: 4096 of 10000 bytes gives
            // true with written at 4096. Callers must compare written with count to notice it.
            return total > 0;
        }
        total += static_cast<uint32_t>(put);
    }
    *written = total;
    SetLastError(ERROR_SUCCESS);
    return true;
}

bool FlushFileBuffers(Handle file)
{
    // EINVAL and EROFS mean the descriptor does not support syncing, such as a pipe, and count as
    // success.
    if (::fsync(static_cast<int>(file)) != 0 && errno != EINVAL && errno != EROFS) {
        SetLastErrorFromErrno();
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}

uint32_t GetFileSize(Handle file)
{
    struct stat info {};
    if (::fstat(static_cast<int>(file), &info) != 0) {
        SetLastErrorFromErrno();
        return 0xFFFFFFFFu;
    }
    SetLastError(ERROR_SUCCESS);
    // Only the low 32 bits are kept, so a file of 4 GiB + 10 bytes answers 10.
    return static_cast<uint32_t>(info.st_size);
}

uint32_t SetFilePointer(Handle file, int32_t distance, uint32_t method)
{
    // Any method other than FILE_BEGIN and FILE_CURRENT seeks from the end.
    const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    // From the beginning the distance is an unsigned 32-bit position.
    const off_t offset = method == FILE_BEGIN ? static_cast<off_t>(static_cast<uint32_t>(distance)) : distance;
    const off_t result = ::lseek(static_cast<int>(file), offset, whence);
    if (result < 0) {
        // The origin passed on is valid in every case, so EINVAL here points to a position before
        // the start of the file.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<uint32_t>(result);
}

bool CloseHandle(Handle file)
{
    if (file == INVALID_HANDLE_VALUE || ::close(static_cast<int>(file)) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}

namespace {
// The folder entry of a renamed file reaches the disk with its folder.
bool SyncFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // "data/a.bin" gives "data", "/a.bin" gives "/" and a bare "a.bin" gives ".".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return synced;
}
} // namespace

bool MoveFileEx(const std::string& existing, const std::string& target, uint32_t flags)
{
    const std::string from = ResolvePath(existing);
    const std::string to = ResolvePath(target);
    struct stat info {};
    // rename replaces a target silently, so its presence has to be tested first. lstat also counts
    // a symbolic link that leads nowhere as existing.
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0 && ::lstat(to.c_str(), &info) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        SetLastErrorFromErrno(existing.c_str());
        return false;
    }
    // The rename has already happened by now: false from here means its durability is unconfirmed,
    // not that the old name is still there.
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0 && !SyncFolderOf(to)) {
        SetLastErrorFromErrno();
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}

uint32_t GetFileAttributes(const std::string& path)
{
    struct stat info {};
    if (::stat(ResolvePath(path).c_str(), &info) != 0) {
        SetLastErrorFromErrno(path.c_str());
        return INVALID_FILE_ATTRIBUTES;
    }
    SetLastError(ERROR_SUCCESS);
    uint32_t attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // The attribute belongs to the file, as the system's does: no write bit at all marks it
    // read-only even for a user (root) whom the permissions do not stop.
    const bool noWriteBits = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    // access covers files that have write bits, but not for this user, or that lie on a read-only
    // file system. Other errors leave the attribute off. READONLY is added to the base value, so a
    // plain file gives 0x81.
    if (noWriteBits || (::access(ResolvePath(path).c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

bool GetCurrentDirectory(std::string& out)
{
    std::vector<char> buffer(4096);
    // A path that does not fit in 4096 bytes with its terminator fails, and out keeps its old
    // value.
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        SetLastErrorFromErrno();
        return false;
    }
    out = buffer.data();
    SetLastError(ERROR_SUCCESS);
    return true;
}

FindPtr FindFirstFile(const std::string& searchPath, std::string& firstName)
{
    const std::string path = ResolvePath(searchPath);
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);

    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return nullptr;
    }
    FindPtr find(new FindHandle);
    std::vector<std::string> dots;
    while (const dirent* entry = ::readdir(dir)) {
        // Copied because the next readdir may overwrite the entry.
        const std::string name = entry->d_name;
        if (!MatchesWildcard(name, pattern))
            continue;
        (name == "." || name == ".." ? dots : find->myNames).push_back(name);
    }
    ::closedir(dir);
    std::sort(dots.begin(), dots.end());
    std::sort(find->myNames.begin(), find->myNames.end(), LessIgnoringCase);
    // The dot entries are kept apart until now so that the sort cannot place names such as "!a"
    // before them.
    find->myNames.insert(find->myNames.begin(), dots.begin(), dots.end());
    if (find->myNames.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    firstName = find->myNames[0];
    // The first name is returned by this call, so FindNextFile starts at the second.
    find->myNext = 1;
    SetLastError(ERROR_SUCCESS);
    return find;
}

bool FindNextFile(FindHandle& find, std::string& name)
{
    if (find.myNext >= find.myNames.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return false;
    }
    name = find.myNames[find.myNext++];
    SetLastError(ERROR_SUCCESS);
    return true;
}

std::FILE* OpenStdioFile(const std::string& path, const char* mode)
{
    std::FILE* stream = std::fopen(ResolvePath(path).c_str(), mode);
    if (stream != nullptr) {
        // fopen opens folders for reading; a folder is no stream.
        struct stat info {};
        if (::fstat(::fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
            std::fclose(stream);
            // Set after fclose, which may change errno itself.
            errno = EISDIR;
            return nullptr;
        }
    }
    return stream;
}

// Answers 0 when the size cannot be read, the same as for an empty file. Data still in the
// stream's own buffer is not counted until it is flushed.
uint32_t StdioFileSize(std::FILE* stream)
{
    struct stat info {};
    if (::fstat(::fileno(stream), &info) != 0)
        return 0;
    return static_cast<uint32_t>(info.st_size);
}

} // namespace Platform::Win32
