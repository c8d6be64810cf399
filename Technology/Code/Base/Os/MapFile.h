// The linker's map file read after a crash: which function and object file hold an address.
#pragma once
#include <cstdint>
#include <istream>
#include <string>

// Reads the public symbols of a map (the lines after the one whose first word is "Address"
// and the line after it, up to a line whose first word is "FIXUPS:" or the end). On each
// symbol line the second word is the mangled symbol, the third its address in hexadecimal and
// the last the library and object file; lines with fewer than three words or an address that
// is not hexadecimal are skipped. Gives the last symbol in the map's ascending order whose
// address is not above address: function is its readable name (the symbol as written when it
// is not mangled) and object its line's last word. False, with both untouched, when there is
// no such symbol.
bool LookUpMapFile(std::istream& map, uint64_t address, std::string& object, std::string& function);
