// Fuzz target: case-insensitive path resolution in a scratch folder, and the wildcard matcher.
#include "Platform/Win32/WinPath.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <list>
#include <random>
#include <string>

namespace {
// A folder of a few mixed-case names for the run, removed at exit.
struct Folder {
    Folder()
        : myPath(std::filesystem::temp_directory_path() / ("sorvanto-fuzz-paths-" + std::to_string(std::random_device()())))
    {
        std::filesystem::create_directories(myPath / "Assets" / "Ui");
        std::filesystem::create_directories(myPath / "videos");
        for (const char* name : { "Assets/Ui/Font.TGA", "Assets/ui.txt", "videos/Intro.AVI", "videos/intro.avi", "readme" })
            std::ofstream(myPath / name) << name;
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(myPath, ignored);
    }
    std::filesystem::path myPath;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Folder theFolder;
    const std::string input = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
    // Up to the first line feed a name, after it a pattern; the whole input also as a path.
    const size_t cut = input.find('\n');
    const std::string name = input.substr(0, cut);
    const std::string pattern = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    Platform::Win32::MatchesWildcard(name, pattern);
    Platform::Win32::MatchesWildcard(pattern, name);
    if (!Platform::Win32::MatchesWildcard(name, "*") || !Platform::Win32::MatchesWildcard(name, name.find_first_of("*?") == std::string::npos ? name : "*"))
        __builtin_trap();

    const std::string folder = theFolder.myPath.string();
    Platform::Win32::ResolvePath(folder + "/" + input);
    Platform::Win32::ResolvePath(input.size() > 0 && (input[0] == '/' || input[0] == '\\') ? input.substr(1) : input);
    std::list<std::string> names;
    try {
        FileSystem::ListDirectory(names, folder, pattern);
        FileSystem::ListDirectory(names, folder + "/Assets", name);
    } catch (const Exception&) {
    }
    return 0;
}
