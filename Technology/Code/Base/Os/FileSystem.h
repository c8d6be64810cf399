// Existence, size and listing of files and folders, and the current folder.
#pragma once
#include "Platform/Win32/WinFile.h"

#include <cstdint>
#include <list>
#include <string>

class FileSystem {
public:
    struct FileInfo {
        FileInfo() = default;
        uint32_t mySize = 0;
        bool myIsDirectory = false;
    };

    // A search of one folder: Next hands out the matching names one by one.
    class Finder {
    public:
        // Throws Os::File::Exception when nothing matches.
        Finder(const std::string& directory, const std::string& pattern);
        ~Finder();
        Finder(const Finder&) = delete;
        Finder& operator=(const Finder&) = delete;
        // False once every name was handed out.
        bool Next(std::string& name);

    private:
        Platform::Win32::FindPtr myFind;
        std::string myNextName;
    };

    // True for files and folders; throws for failures other than "not found".
    static bool Exists(const std::string& path);
    // Opens the path as a file (so a folder throws the open error) and returns true.
    static bool GetFileInfo(const std::string& path, FileInfo& info);
    // Appends the names in the folder that match, "." and ".." included; true when any.
    static bool ListDirectory(std::list<std::string>& names, const std::string& directory, const std::string& pattern);
    static void GetCurrentDirectory(std::string& out);
};
