// Search-path aliases and the opening of data files.
#include "Technology/Code/Base/Os/FileServices.h"
#include "Platform/Win32/WinError.h"
#include "Technology/Code/Base/Os/File.h"
#include "Technology/Code/Base/Os/Path.h"

#include <cctype>

namespace {
// Resolves paths that begin with an alias into candidate paths, and opens or queries the first one
// that exists. SetAlias stores an alias's folders under its lower-case name. Expand joins each
// folder with the rest of the path and expands the result again, since a folder may itself start
// with an alias. OpenFile, Exists and GetFileInfo walk that list in order, whereas Directory and
// ListDirectoryTo take their folder as written.
std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

FileServices& FileServices::Instance()
{
    static FileServices services;
    return services;
}

void FileServices::SetAlias(const std::string& name, const std::string& value)
{
    std::vector<std::string> folders;
    // The switch is read here and again during expansion, so it should be set before the aliases
    // are stored; changing it later does not split or rejoin stored folders.
    if (myWholeValueAliases) {
        folders.push_back(value);
    } else {
        size_t start = 0;
        for (;;) {
            // "data; mods" gives "data" and "mods": blanks after a semicolon are skipped, while
            // those before one stay in the name. A trailing semicolon adds an empty folder.
            const size_t semicolon = value.find(';', start);
            folders.push_back(value.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
            if (semicolon == std::string::npos)
                break;
            start = semicolon + 1;
            while (start < value.size() && std::isspace(static_cast<unsigned char>(value[start])))
                ++start;
        }
    }
    myAliases[LowerCase(name)] = std::move(folders);
}

const std::vector<std::string>& FileServices::FoldersOf(const std::string& name) const
{
    // An unknown alias yields one empty folder rather than none, so that the expansion still
    // produces a candidate. It is static because a reference to it is returned.
    static const std::vector<std::string> unset { std::string() };
    const auto found = myAliases.find(LowerCase(name));
    return found == myAliases.end() ? unset : found->second;
}

void FileServices::Expand(const std::string& path, std::vector<std::string>& candidates) const
{
    // A separate list makes the limit count this path's candidates only, not those the caller
    // already holds.
    std::vector<std::string> found;
    ExpandFrom(path, found, 0);
    candidates.insert(candidates.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

void FileServices::ExpandFrom(const std::string& path, std::vector<std::string>& candidates, int depth) const
{
    // Every call adds at least one candidate, so this also bounds the calls.
    if (candidates.size() >= MAX_CANDIDATES)
        return;
    // An alias that leads back to itself stops here at the depth limit, and the path is kept with
    // its "$" unexpanded.
    if (path.find('$') == std::string::npos || depth >= MAX_ALIAS_DEPTH) {
        candidates.push_back(path);
        return;
    }
    const size_t separator = path.find_first_of("; \\/");
    // The "$" is taken to be the first character: "$UI\menu.txt" has its separator at 3, giving
    // the name "UI" and the rest "menu.txt".
    const std::string name = path.substr(1, separator == std::string::npos ? std::string::npos : separator - 1);
    const std::string rest = separator == std::string::npos ? path : path.substr(separator + 1);

    const std::vector<std::string>& folders = FoldersOf(name);
    // An unset alias and one set to an empty value look the same here, and both leave the path as
    // written.
    if (myWholeValueAliases && folders.size() == 1 && folders[0].empty()) {
        candidates.push_back(path);
        return;
    }
    for (const std::string& folder : folders) {
        std::string joined;
        Os::MakePath(folder, rest, "", joined);
        // Going depth first keeps the search order: if A is "$B;c" and B is "a;b", the folders are
        // tried as a, b, c.
        ExpandFrom(joined, candidates, depth + 1);
    }
}

std::unique_ptr<Os::StdioFile> FileServices::OpenFile(const std::string& path) const
{
    std::vector<std::string> candidates;
    Expand(path, candidates);
    for (const std::string& candidate : candidates) {
        if (FileSystem::Exists(candidate))
            return std::make_unique<Os::StdioFile>(candidate, "rb");
    }
    // Every candidate was missing, as other access errors already threw from FileSystem::Exists;
    // the code is the one its last probe left.
    const uint32_t code = Platform::Win32::GetLastError();
    THROW_EXCEPTION("Could not open file '%s'. [err 0x%x, %d]", path.c_str(), code, code);
}

bool FileServices::Exists(const std::string& path) const
{
    std::vector<std::string> candidates;
    Expand(path, candidates);
    for (const std::string& candidate : candidates) {
        if (FileSystem::Exists(candidate))
            return true;
    }
    return false;
}

bool FileServices::GetFileInfo(const std::string& path, FileSystem::FileInfo& info) const
{
    std::vector<std::string> candidates;
    Expand(path, candidates);
    for (const std::string& candidate : candidates) {
        if (FileSystem::Exists(candidate))
            return FileSystem::GetFileInfo(candidate, info);
    }
    return false;
}

bool FileServices::ListDirectoryTo(std::list<std::string>& names, const std::string& folder, const std::string& pattern) const
{
    // Only a throw matters here: an access error ends the call, while a missing folder goes on to
    // ListDirectory, which throws when the search finds nothing.
    FileSystem::Exists(folder);
    return FileSystem::ListDirectory(names, folder, pattern);
}

FileServices::Directory::Directory(const std::string& folder, const std::string& pattern)
{
    if (!FileSystem::Exists(folder))
        THROW_EXCEPTION("Could not open directory '%s'.", folder.c_str());
    myFinder = std::make_unique<FileSystem::Finder>(folder, pattern);
}

bool FileServices::Directory::Next(std::string& name)
{
    return myFinder->Next(name);
}

void FindFileContaining(std::string& path, const std::string& folder, const std::string& word)
{
    path.clear();
    try {
        FileServices::Directory directory(folder, "*" + word + "*.*");
        std::string name;
        while (directory.Next(name))
            path = folder + "/" + name;
    } catch (const Os::File::Exception&) {
        // A search without matches ends here with an empty path. The plain Exception for a missing
        // folder is a base of the caught type, so it passes through to the caller.
        path.clear();
    }
}
