// The check that the preference table ships one line for every registration of the registry.
//
// A test executable that links code with preference blocks runs it over the process-wide
// registry: EXPECT_EQ(InstallGen::PreferenceTableMismatches(Preferences::Instance()), "");
#pragma once
#include "Code/Preferences/Preferences.h"
#include "tools/InstallGen/PreferenceTable.h"

#include <string>
#include <vector>

namespace InstallGen {

// The option types a table line binds, in order.
inline std::vector<int> RegisteredTypes(const PreferenceLine& line)
{
    if (line.myType == "Vector")
        return { Option::FLOAT, Option::FLOAT, Option::FLOAT };
    if (line.myType == "bool")
        return { Option::BOOL };
    if (line.myType == "int")
        return { Option::INT };
    if (line.myType == "float")
        return { Option::FLOAT };
    if (line.myType == "std::string")
        return { Option::STRING };
    return {};
}

// One line per difference between the registry's blocks and the table; empty when they agree.
// Blocks of the table that this registry lacks are not differences: they belong to code that
// the caller did not link.
inline std::string PreferenceTableMismatches(const Preferences& registry)
{
    std::string mismatches;
    const std::vector<Preferences::Block>& blocks = registry.GetBlocks();
    for (size_t b = 0; b < blocks.size(); ++b) {
        const int end = b + 1 < blocks.size() ? blocks[b + 1].myFirstOption : registry.GetOptionCount();
        std::vector<int> registered;
        for (int i = blocks[b].myFirstOption; i < end; ++i)
            registered.push_back(registry.Get(i)->GetType());

        const PreferenceBlock* shipped = nullptr;
        for (const PreferenceBlock& block : PreferenceBlocks()) {
            if (block.myName == blocks[b].myName) {
                shipped = &block;
                break;
            }
        }
        if (shipped == nullptr) {
            mismatches += "block \"" + blocks[b].myName + "\" (" + blocks[b].mySourceFile + ") has no entry in the table\n";
            continue;
        }
        std::vector<int> lines;
        for (const PreferenceLine& line : shipped->myLines)
            for (const int type : RegisteredTypes(line))
                lines.push_back(type);
        if (lines != registered) {
            mismatches += "block \"" + blocks[b].myName + "\": " + std::to_string(registered.size())
                + " registrations, " + std::to_string(lines.size()) + " from the table, or their types differ\n";
        }
    }
    return mismatches;
}

} // namespace InstallGen
