// Looking up an address in a link map.
#include "Technology/Code/Base/Os/MapFile.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Line ends mix LF and CR LF; among the symbols are a short line and one whose address is
// not hexadecimal, and a symbol after the "FIXUPS:" line that must not be read.
const char* const MAP_TEXT = " Sorvanto\r\n"
                             "\r\n"
                             " Preferred load address is 00400000\r\n"
                             "\r\n"
                             "  Address         Publics by Value              Rva+Base       Lib:Object\r\n"
                             " 0001:00000000       _ZN3Gub5SkippedEv          00400000 f   Skipped.obj\r\n"
                             " 0001:00001000       _ZN5World4LoadEv           00401000 f   World:Load.obj\r\n"
                             "\n"
                             " 0001:00001100       _ZN5World4TickEf           00401100 f   World:Tick.obj\r\n"
                             " 0001:00001200       short\n"
                             " 0001:00001300       _Z3Badv                    0040130g f   Bad.obj\n"
                             " 0001:00001400       main                       00401400 f   Main.obj\n"
                             "FIXUPS: 1400 1500\n"
                             " 0001:00001500       _Z5Afterv                  00401500 f   After.obj\n";

} // namespace

TEST(MapFile, GivesTheLastSymbolAtOrBelowTheAddress)
{
    const struct {
        uint64_t address;
        bool found;
        const char* function;
        const char* object;
    } cases[] = {
        { 0x401000, true, "World::Load()", "World:Load.obj" },
        { 0x4010FF, true, "World::Load()", "World:Load.obj" },
        { 0x401100, true, "World::Tick(float)", "World:Tick.obj" },
        // Past the short line and the line with a bad address, which are skipped.
        { 0x401350, true, "World::Tick(float)", "World:Tick.obj" },
        // Not mangled: the symbol as written.
        { 0x401400, true, "main", "Main.obj" },
        { 0x401600, true, "main", "Main.obj" },
        // The line right after the header is skipped, so nothing lies at 0x400000.
        { 0x400000, false, "untouched", "untouched" },
        { 0, false, "untouched", "untouched" },
    };
    for (const auto& c : cases) {
        std::istringstream map(MAP_TEXT);
        std::string object = "untouched";
        std::string function = "untouched";
        EXPECT_EQ(LookUpMapFile(map, c.address, object, function), c.found) << std::hex << c.address;
        EXPECT_EQ(function, c.function) << std::hex << c.address;
        EXPECT_EQ(object, c.object) << std::hex << c.address;
    }
}

TEST(MapFile, AMapWithoutTheHeaderNamesNothing)
{
    std::istringstream map(" 0001:00001000       _ZN5World4LoadEv           00401000 f   World:Load.obj\n");
    std::string object;
    std::string function;
    EXPECT_FALSE(LookUpMapFile(map, 0x401000, object, function));
    EXPECT_TRUE(object.empty());
    EXPECT_TRUE(function.empty());
}
