// Fuzz target: search-path aliases set and expanded from the input, in both alias modes.
#include "Technology/Code/Base/Os/FileServices.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Lines "name=value" set aliases, the others are paths to expand.
void ExpandAll(const std::string& input, bool wholeValues)
{
    FileServices services;
    services.myWholeValueAliases = wholeValues;
    std::istringstream lines(input);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            services.SetAlias(line.substr(0, equals), line.substr(equals + 1));
            continue;
        }
        std::vector<std::string> candidates;
        services.Expand(line, candidates);
        if (candidates.empty())
            __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
    ExpandAll(input, false);
    ExpandAll(input, true);
    return 0;
}
