// Fuzz target: the link map reader with the symbol undecorator, at addresses from the input.
#include "Platform/Win32/WinCrash.h"
#include "Technology/Code/Base/Os/MapFile.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first eight bytes, when there are so many, give an address; the rest is the map.
    uint64_t address = 0;
    const size_t head = size < sizeof address ? 0 : sizeof address;
    if (head != 0)
        std::memcpy(&address, data, head);
    const std::string text = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data) + head, size - head);
    for (const uint64_t at : { address, uint64_t { 0 }, ~uint64_t { 0 } }) {
        std::istringstream map(text);
        std::string object = "untouched";
        std::string function = "untouched";
        if (!LookUpMapFile(map, at, object, function) && (object != "untouched" || function != "untouched"))
            __builtin_trap();
    }
    // Every line as a symbol of its own, as a damaged map may hold anything in its place.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string readable;
        Platform::Win32::UnDecorateSymbolName(line, readable);
    }
    return 0;
}
