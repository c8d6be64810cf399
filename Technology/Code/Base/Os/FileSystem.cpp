// File-system queries over the platform file layer.
#include "Technology/Code/Base/Os/FileSystem.h"
#include "Platform/Win32/WinError.h"
#include "Technology/Code/Base/Os/File.h"
#include "Technology/Code/Base/Os/Path.h"

namespace W = Platform::Win32;

// Answers questions about paths through the platform layer and turns its failures into
// Os::File::Exception; a missing path in Exists is the exception and gives false. Finder and
// ListDirectory share one search scheme, in which FindFirstFile delivers the first name together
// with the search handle. That name has to be used before FindNextFile replaces it.
bool FileSystem::Exists(const std::string& path)
{
    if (W::GetFileAttributes(path) != W::INVALID_FILE_ATTRIBUTES)
        return true;
    const uint32_t code = W::GetLastError();
    // Only these two codes mean that the path is absent; with others, such as denied access, its
    // existence is unknown, so the call throws.
    if (code == W::ERROR_FILE_NOT_FOUND || code == W::ERROR_PATH_NOT_FOUND)
        return false;
    Os::ThrowSystemError(__FILE__, __LINE__, "Could not access file '%s'. [err 0x%x, %d]\n", path.c_str(), code, code);
}

bool FileSystem::GetFileInfo(const std::string& path, FileInfo& info)
{
    // The size is read from an open handle, so a path that exists but cannot be opened for reading
    // throws. The handle closes on leaving the function, also when the attribute query below
    // throws.
    Os::File file(path, W::GENERIC_READ, W::OPEN_EXISTING);
    info.mySize = file.GetSize();
    const uint32_t attributes = W::GetFileAttributes(path);
    if (attributes == W::INVALID_FILE_ATTRIBUTES) {
        const uint32_t code = W::GetLastError();
        Os::ThrowSystemError(__FILE__, __LINE__, "Could not access '%s'. [err 0x%x, %d]\n", path.c_str(), code, code);
    }
    info.myIsDirectory = (attributes & W::FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

FileSystem::Finder::Finder(const std::string& directory, const std::string& pattern)
{
    std::string searchPath;
    Os::MakePath(directory, pattern, "", searchPath);
    myFind = W::FindFirstFile(searchPath, myNextName);
    if (!myFind) {
        const uint32_t code = W::GetLastError();
        Os::ThrowSystemError(__FILE__, __LINE__, "Could not find any files matching '%s'. [err 0x%x, %d]\n", searchPath.c_str(), code, code);
    }
}

FileSystem::Finder::~Finder() = default;

bool FileSystem::Finder::Next(std::string& name)
{
    if (!myFind)
        return false;
    name = myNextName;
    // The finder stays one name ahead. With a single match, the first call returns it and drops
    // the search here, and the second call returns false.
    if (!W::FindNextFile(*myFind, myNextName))
        myFind.reset();
    return true;
}

bool FileSystem::ListDirectory(std::list<std::string>& names, const std::string& directory, const std::string& pattern)
{
    std::string searchPath;
    Os::MakePath(directory, pattern, "", searchPath);
    std::string name;
    W::FindPtr find = W::FindFirstFile(searchPath, name);
    if (!find) {
        const uint32_t code = W::GetLastError();
        Os::ThrowSystemError(__FILE__, __LINE__, "Could not open directory '%s'. [err 0x%x, %d]\n", directory.c_str(), code, code);
    }
    do {
        // The first name is already present from FindFirstFile, so it is stored before the search
        // advances.
        names.push_back(name);
    } while (W::FindNextFile(*find, name));
    // At least one name was added above, so this is true; a search without matches has already
    // thrown.
    return !names.empty();
}

void FileSystem::GetCurrentDirectory(std::string& out)
{
    if (!W::GetCurrentDirectory(out)) {
        const uint32_t code = W::GetLastError();
        Os::ThrowSystemError(__FILE__, __LINE__, "Could not obtain current directory. [err 0x%x, %d]\n", code, code);
    }
}
