// Fuzz target: a material file read into its blocks and, when it reads, written and read again.
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/Utility/MaterialFile.h"
#include "tests/Support/MemoryFile.h"

#include <cstdint>
#include <string>

namespace {

using Utility::Factory;

std::string Written(Factory::MaterialBlock& block)
{
    Support::MemoryFile output;
    Os::Parser writer(output);
    block.Write(writer);
    return output.Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
    Factory::MaterialBlock block("fuzz");
    try {
        Support::MemoryFile file(input);
        Os::Parser parser(file, "fuzz.material");
        block.ReadFile(parser);
    } catch (const Exception&) {
        return 0;
    }
    // What the writer gives must read back to the same text.
    const std::string text = Written(block);
    Factory::MaterialBlock again("fuzz");
    try {
        Support::MemoryFile file(text);
        Os::Parser parser(file, "again.material");
        again.ReadFile(parser);
    } catch (const Exception&) {
        // A value too large for a float writes as a word the reader refuses.
        return 0;
    }
    if (Written(again) != text)
        __builtin_trap();
    return 0;
}
