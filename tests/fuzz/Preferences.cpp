// Fuzz target: preference lines and tokens, and the loading of one preference file into a
// registry of a few blocks.
#include "Code/Preferences/PreferenceLoader.h"
#include "Technology/Code/Base/Os/File.h"
#include "tests/Support/MemoryFile.h"
#include "tests/Support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
// Runs the same bytes through the preference code twice. The first pass splits them into lines and
// tokens in memory and keeps nothing. The second writes them to a file and loads that into a
// registry whose options must be registered before the loader runs. The folder lasts for the whole
// process, while registry and loader are made anew for each input.
std::string Input(const uint8_t* data, size_t size)
{
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

void Tokenise(const std::string& input)
{
    Support::MemoryFile file(input);
    while (const char* line = ReadPreferenceLine(file)) {
        for (const bool blank : { true, false }) {
            // Each pass starts again from the head of the line, so both flag values see the same
            // text.
            const char* cursor = line;
            std::string token;
            // A "\n" token marks the end of the line and is the only way out of this loop.
            while (NextPreferenceToken(token, cursor, blank) != "\n") {
            }
        }
    }
}

// The registry of one run: the shapes of registration the loader meets.
void Register(Preferences& registry)
{
    registry.RegisterBlock("fuzz.cpp", "Option");
    RegisterFloat(registry, 0.0f);
    registry.RegisterBlock("fuzz.cpp", "Block");
    RegisterBool(registry, false);
    RegisterInt(registry, 0);
    RegisterFloat(registry, 0.0f);
    RegisterString(registry, "");
    RegisterVector(registry);
    registry.RegisterBlock("fuzz.cpp", "Two Words");
    RegisterBool(registry, true);
    RegisterFloat(registry, 1.0f);
}

// The folder of the run's file, removed at exit.
struct Folder {
    // The process id in the name keeps fuzzers running side by side out of each other's files.
    Folder()
        : myPath(std::filesystem::temp_directory_path() / ("sorvanto-fuzz-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(myPath);
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(myPath, ignored);
    }
    std::filesystem::path myPath;
};

void Load(const std::string& input)
{
    static const Folder theFolder;
    const std::filesystem::path& folder = theFolder.myPath;
    {
        // The inner scope closes the stream, so the bytes are on file before the loader opens it.
        std::ofstream out(folder / "Preferences.txt", std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    Preferences registry;
    Register(registry);
    PreferenceLoader loader(registry);
    const Support::BoxCapture boxes;
    loader.LoadFile((folder / "Preferences").string());
    // The second load meets options the first one has already set.
    loader.LoadFile((folder / "Preferences").string());
    registry.Validate();
    for (int i = 0; i < registry.GetOptionCount(); ++i) {
        registry.Get(i)->Increment(true);
        registry.Get(i)->Decrement(false);
    }
    loader.FindInBlock("Block", 3);
    loader.FindOptionByName("SOME_VALUE");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = Input(data, size);
    Tokenise(input);
    Load(input);
    return 0;
}
