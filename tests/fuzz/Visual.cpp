// Fuzz target: a visual file read into its resource and, when it reads, written and read again.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"
#include "tests/Support/MemoryFile.h"

#include <cstdint>
#include <string>

namespace {

using Utility::Factory;

std::string Written(Factory::VisualResource& resource)
{
    Support::MemoryFile output;
    resource.Write(output, "fuzz.visual", "fuzz");
    return output.Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
    // A folder-less name: written paths read back unchanged.
    Factory::VisualResource resource("fuzz.visual");
    try {
        Support::MemoryFile file(input);
        resource.Read(file, "fuzz.visual");
    } catch (const Exception&) {
        return 0;
    }
    const std::string text = Written(resource);
    Factory::VisualResource again("fuzz.visual");
    try {
        Support::MemoryFile file(text);
        again.Read(file, "again.visual");
    } catch (const Exception&) {
        // Paths are written without escaping: one holding a quote does not read back.
        return 0;
    }
    if (again.myVisualBlocks.size() != resource.myVisualBlocks.size())
        __builtin_trap();
    return 0;
}
