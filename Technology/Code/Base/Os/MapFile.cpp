// The map file reader.
#include "Technology/Code/Base/Os/MapFile.h"
#include "Platform/Win32/WinCrash.h"

#include <algorithm>
#include <vector>

namespace {

// Sixteen hexadecimal digits fill 64 bits exactly, so the sum in ParseAddress cannot overflow.
constexpr size_t MAX_ADDRESS_DIGITS = 16;

std::vector<std::string> WordsOf(const std::string& line)
{
    std::vector<std::string> words;
    size_t position = 0;
    while (position < line.size()) {
        // The carriage return counts as a blank, so a line ending in "\r\n" does not leave it on
        // the last word.
        const size_t start = line.find_first_not_of(" \t\r\f\v", position);
        if (start == std::string::npos)
            break;
        // For a word that ends the line the search gives npos, the largest size_t; the minimum
        // turns it into the line's length.
        const size_t end = std::min(line.find_first_of(" \t\r\f\v", start), line.size());
        words.push_back(line.substr(start, end - start));
        position = end;
    }
    return words;
}

// False when word is not 1 to 16 hexadecimal digits.
bool ParseAddress(const std::string& word, uint64_t& address)
{
    if (word.empty() || word.size() > MAX_ADDRESS_DIGITS)
        return false;
    uint64_t value = 0;
    for (const char c : word) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // "1A" gives 1, then 1 * 16 + 10 = 26.
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    address = value;
    return true;
}

// Reads up to the public symbols: the "Address" header and the line after it.
bool SkipToSymbols(std::istream& map)
{
    std::string line;
    while (std::getline(map, line)) {
        const std::vector<std::string> words = WordsOf(line);
        if (!words.empty() && words[0] == "Address") {
            std::getline(map, line);
            return true;
        }
    }
    return false;
}

} // namespace

// Scans once, remembering the latest symbol not above address. With symbols at 0x1000, 0x1040 and
// 0x1100, address 0x1050 keeps the second and stops at the third. An address beyond the last
// symbol gets that last one, however far away it is.
bool LookUpMapFile(std::istream& map, const uint64_t address, std::string& object, std::string& function)
{
    if (!SkipToSymbols(map))
        return false;
    bool found = false;
    std::string symbol;
    std::string symbolObject;
    std::string line;
    while (std::getline(map, line)) {
        const std::vector<std::string> words = WordsOf(line);
        if (!words.empty() && words[0] == "FIXUPS:")
            break;
        uint64_t symbolAddress = 0;
        if (words.size() < 3 || !ParseAddress(words[2], symbolAddress))
            continue;
        // Stopping here relies on ascending addresses; in an unsorted map a later match would be
        // missed.
        if (address < symbolAddress)
            break;
        found = true;
        symbol = words[1];
        symbolObject = words.back();
    }
    if (!found)
        return false;
    // The outputs are first touched here, after a symbol was found, which keeps them unchanged on
    // the false returns above.
    if (!Platform::Win32::UnDecorateSymbolName(symbol, function))
        function = symbol;
    object = symbolObject;
    return true;
}
