// What the key page shows for a bound key and which bound key a pressed key becomes: the names
// of the window system's virtual keys, and the keyboard device's key codes turned into them.
#pragma once
#include <cstdint>
#include <string>

namespace KeyNames {

// A virtual-key code that names no key: a binding still to be made.
constexpr int32_t UNBOUND = -1;

// The key's name when the table has one ("Up Arrow", "Num 7", "F12", "??" for UNBOUND); empty
// for any other code, which the page shows as the character of the code's low byte.
std::string NameOf(int32_t virtualKey);
// The virtual-key code of a keyboard device's key code; UNBOUND for the keys a player may not
// bind (Escape, the locks, the Windows keys, ...) and for UNBOUND itself; a code the table does
// not list stays the same number.
int32_t VirtualKeyOf(int32_t scanCode);

} // namespace KeyNames
