// The generator's driver: runs every registered step into the folder named on the command line.
#include "tools/InstallGen/InstallGen.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

namespace InstallGen {

namespace {
// Collects the generator's steps and runs them in a fixed order into one folder. Steps register
// themselves through RegisterStep during static initialisation; main then sorts them and calls
// each with the root folder. The steps write through WriteFile, and the first Exception ends the
// run, leaving earlier output in place.
struct Entry {
    int myOrder;
    std::string myName;
    Step myStep;
};

std::vector<Entry>& Steps()
{
    // Created on first use, so registration works whichever source file is initialised first.
    static std::vector<Entry> steps;
    return steps;
}
} // namespace

bool RegisterStep(int order, const char* name, Step step)
{
    Steps().push_back(Entry { order, name, step });
    return true;
}

void WriteFile(const std::string& root, const std::string& relativePath, const std::string& bytes)
{
    const std::filesystem::path path = std::filesystem::path(root) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also fails the write, so this check covers both.
    if (!out)
        THROW_EXCEPTION("Could not write '%s'.", path.string().c_str());
}

bool Exists(const std::string& root, const std::string& relativePath)
{
    std::error_code error;
    // Does not follow links. A status that cannot be read is not not_found, so it counts as
    // existing.
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(std::filesystem::path(root) / relativePath, error);
    return status.type() != std::filesystem::file_type::not_found;
}

} // namespace InstallGen

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: InstallGen <installation folder>\n");
        return 2;
    }
    auto steps = InstallGen::Steps();
    std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
        // The name breaks ties, since registration order across files is not fixed.
        return std::tie(a.myOrder, a.myName) < std::tie(b.myOrder, b.myName);
    });
    try {
        std::filesystem::create_directories(argv[1]);
        for (const auto& step : steps)
            step.myStep(argv[1]);
    } catch (const Exception& error) {
        std::fprintf(stderr, "InstallGen: %s: %d: %s\n", error.GetFile().c_str(), error.GetLine(), error.GetMessage().c_str());
        return 1;
    }
    return 0;
}
