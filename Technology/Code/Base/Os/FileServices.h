// Opening data files through search-path aliases such as "$UI\".
#pragma once
#include "Technology/Code/Base/Os/FileSystem.h"
#include "Technology/Code/Base/Os/StdioFile.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FileServices {
public:
    // A folder enumeration, without alias expansion.
    class Directory {
    public:
        // Throws Exception when the folder does not exist, Os::File::Exception when nothing matches.
        Directory(const std::string& folder, const std::string& pattern);
        bool Next(std::string& name);

    private:
        std::unique_ptr<FileSystem::Finder> myFinder;
    };

    static FileServices& Instance();

    // An alias of several folders that names itself would multiply its candidates at every
    // level: the expansion keeps the first ones, in search order.
    static constexpr size_t MAX_CANDIDATES = 256;

    // When true an alias value is one folder, and an unknown alias leaves a path as written.
    bool myWholeValueAliases = false;

    // Replaces the alias's folders; the name is matched ignoring case.
    void SetAlias(const std::string& name, const std::string& value);
    // Appends the candidate paths of path, in search order, at most MAX_CANDIDATES of them.
    void Expand(const std::string& path, std::vector<std::string>& candidates) const;
    // Opens the first existing candidate for binary reading; throws when none exists.
    std::unique_ptr<Os::StdioFile> OpenFile(const std::string& path) const;
    bool Exists(const std::string& path) const;
    // False when no candidate exists.
    bool GetFileInfo(const std::string& path, FileSystem::FileInfo& info) const;
    // Appends the folder's matching names; true when any. No alias expansion.
    bool ListDirectoryTo(std::list<std::string>& names, const std::string& folder, const std::string& pattern) const;

private:
    // Aliases nest; a chain this deep is a loop and ends the expansion.
    static constexpr int MAX_ALIAS_DEPTH = 16;

    void ExpandFrom(const std::string& path, std::vector<std::string>& candidates, int depth) const;
    const std::vector<std::string>& FoldersOf(const std::string& name) const;

    std::map<std::string, std::vector<std::string>> myAliases;
};

// The folder, "/" and the last listed name that contains word; empty when none does.
// Throws the Exception of FileServices::Directory when the folder does not exist.
void FindFileContaining(std::string& path, const std::string& folder, const std::string& word);
