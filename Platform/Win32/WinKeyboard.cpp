// The keyboard tables over SDL scancodes: one row per key gives its scan code, SDL scancode
// and virtual-key codes, from which every translation is looked up.
#include "Platform/Win32/WinKeyboard.h"

#include <SDL2/SDL.h>
#include <array>
#include <atomic>
#include <cstring>

namespace Platform::Win32 {

namespace {

// Translates between scan codes, SDL scancodes, virtual keys and characters, and builds the
// 256-byte key state that ToAsciiEx reads. Lookups are linear searches of one constant table in
// which the first matching row wins, so row order is part of the behaviour. Pressed keys come from
// two sources joined together: SDL's live state, and a record that NoteKeyEvent updates as events
// are taken and ForgetKeyEvents clears. That record is plain memory without a lock, so its writers
// and GetKeyboardState must not run at the same time; the mouse-button setting is atomic.
struct Key {
    // One byte, with extended keys told apart by the 0x80 bit: Return is 0x1C and keypad Enter
    // 0x9C.
    uint8_t myScanCode;
    SDL_Scancode mySdl;
    uint8_t myVirtualKey; // left and right not told apart
    uint8_t mySidedKey;   // the sided code of Shift, Control and Alt, else the same
};

// clang-format off
constexpr Key KEYS[] = {
    {0x01, SDL_SCANCODE_ESCAPE, 0x1B, 0x1B}, {0x02, SDL_SCANCODE_1, '1', '1'}, {0x03, SDL_SCANCODE_2, '2', '2'},
    {0x04, SDL_SCANCODE_3, '3', '3'}, {0x05, SDL_SCANCODE_4, '4', '4'}, {0x06, SDL_SCANCODE_5, '5', '5'},
    {0x07, SDL_SCANCODE_6, '6', '6'}, {0x08, SDL_SCANCODE_7, '7', '7'}, {0x09, SDL_SCANCODE_8, '8', '8'},
    {0x0A, SDL_SCANCODE_9, '9', '9'}, {0x0B, SDL_SCANCODE_0, '0', '0'}, {0x0C, SDL_SCANCODE_MINUS, 0xBD, 0xBD},
    {0x0D, SDL_SCANCODE_EQUALS, 0xBB, 0xBB}, {0x0E, SDL_SCANCODE_BACKSPACE, 0x08, 0x08},
    {0x0F, SDL_SCANCODE_TAB, 0x09, 0x09}, {0x10, SDL_SCANCODE_Q, 'Q', 'Q'}, {0x11, SDL_SCANCODE_W, 'W', 'W'},
    {0x12, SDL_SCANCODE_E, 'E', 'E'}, {0x13, SDL_SCANCODE_R, 'R', 'R'}, {0x14, SDL_SCANCODE_T, 'T', 'T'},
    {0x15, SDL_SCANCODE_Y, 'Y', 'Y'}, {0x16, SDL_SCANCODE_U, 'U', 'U'}, {0x17, SDL_SCANCODE_I, 'I', 'I'},
    {0x18, SDL_SCANCODE_O, 'O', 'O'}, {0x19, SDL_SCANCODE_P, 'P', 'P'}, {0x1A, SDL_SCANCODE_LEFTBRACKET, 0xDB, 0xDB},
    {0x1B, SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0xDD}, {0x1C, SDL_SCANCODE_RETURN, 0x0D, 0x0D},
    {0x1D, SDL_SCANCODE_LCTRL, 0x11, 0xA2}, {0x1E, SDL_SCANCODE_A, 'A', 'A'}, {0x1F, SDL_SCANCODE_S, 'S', 'S'},
    {0x20, SDL_SCANCODE_D, 'D', 'D'}, {0x21, SDL_SCANCODE_F, 'F', 'F'}, {0x22, SDL_SCANCODE_G, 'G', 'G'},
    {0x23, SDL_SCANCODE_H, 'H', 'H'}, {0x24, SDL_SCANCODE_J, 'J', 'J'}, {0x25, SDL_SCANCODE_K, 'K', 'K'},
    {0x26, SDL_SCANCODE_L, 'L', 'L'}, {0x27, SDL_SCANCODE_SEMICOLON, 0xBA, 0xBA},
    {0x28, SDL_SCANCODE_APOSTROPHE, 0xDE, 0xDE}, {0x29, SDL_SCANCODE_GRAVE, 0xC0, 0xC0},
    {0x2A, SDL_SCANCODE_LSHIFT, 0x10, 0xA0}, {0x2B, SDL_SCANCODE_BACKSLASH, 0xDC, 0xDC},
    {0x2C, SDL_SCANCODE_Z, 'Z', 'Z'}, {0x2D, SDL_SCANCODE_X, 'X', 'X'}, {0x2E, SDL_SCANCODE_C, 'C', 'C'},
    {0x2F, SDL_SCANCODE_V, 'V', 'V'}, {0x30, SDL_SCANCODE_B, 'B', 'B'}, {0x31, SDL_SCANCODE_N, 'N', 'N'},
    {0x32, SDL_SCANCODE_M, 'M', 'M'}, {0x33, SDL_SCANCODE_COMMA, 0xBC, 0xBC}, {0x34, SDL_SCANCODE_PERIOD, 0xBE, 0xBE},
    {0x35, SDL_SCANCODE_SLASH, 0xBF, 0xBF}, {0x36, SDL_SCANCODE_RSHIFT, 0x10, 0xA1},
    {0x37, SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0x6A}, {0x38, SDL_SCANCODE_LALT, 0x12, 0xA4},
    {0x39, SDL_SCANCODE_SPACE, 0x20, 0x20}, {0x3A, SDL_SCANCODE_CAPSLOCK, 0x14, 0x14},
    {0x3B, SDL_SCANCODE_F1, 0x70, 0x70}, {0x3C, SDL_SCANCODE_F2, 0x71, 0x71}, {0x3D, SDL_SCANCODE_F3, 0x72, 0x72},
    {0x3E, SDL_SCANCODE_F4, 0x73, 0x73}, {0x3F, SDL_SCANCODE_F5, 0x74, 0x74}, {0x40, SDL_SCANCODE_F6, 0x75, 0x75},
    {0x41, SDL_SCANCODE_F7, 0x76, 0x76}, {0x42, SDL_SCANCODE_F8, 0x77, 0x77}, {0x43, SDL_SCANCODE_F9, 0x78, 0x78},
    {0x44, SDL_SCANCODE_F10, 0x79, 0x79}, {0x45, SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0x90},
    {0x46, SDL_SCANCODE_SCROLLLOCK, 0x91, 0x91}, {0x47, SDL_SCANCODE_KP_7, 0x67, 0x67},
    {0x48, SDL_SCANCODE_KP_8, 0x68, 0x68}, {0x49, SDL_SCANCODE_KP_9, 0x69, 0x69},
    {0x4A, SDL_SCANCODE_KP_MINUS, 0x6D, 0x6D}, {0x4B, SDL_SCANCODE_KP_4, 0x64, 0x64},
    {0x4C, SDL_SCANCODE_KP_5, 0x65, 0x65}, {0x4D, SDL_SCANCODE_KP_6, 0x66, 0x66},
    {0x4E, SDL_SCANCODE_KP_PLUS, 0x6B, 0x6B}, {0x4F, SDL_SCANCODE_KP_1, 0x61, 0x61},
    {0x50, SDL_SCANCODE_KP_2, 0x62, 0x62}, {0x51, SDL_SCANCODE_KP_3, 0x63, 0x63},
    {0x52, SDL_SCANCODE_KP_0, 0x60, 0x60}, {0x53, SDL_SCANCODE_KP_PERIOD, 0x6E, 0x6E},
    {0x56, SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0xE2}, {0x57, SDL_SCANCODE_F11, 0x7A, 0x7A},
    {0x58, SDL_SCANCODE_F12, 0x7B, 0x7B}, {0x9C, SDL_SCANCODE_KP_ENTER, 0x0D, 0x0D},
    {0x9D, SDL_SCANCODE_RCTRL, 0x11, 0xA3}, {0xB5, SDL_SCANCODE_KP_DIVIDE, 0x6F, 0x6F},
    {0xB7, SDL_SCANCODE_PRINTSCREEN, 0x2C, 0x2C}, {0xB8, SDL_SCANCODE_RALT, 0x12, 0xA5},
    {0xC5, SDL_SCANCODE_PAUSE, 0x13, 0x13}, {0xC7, SDL_SCANCODE_HOME, 0x24, 0x24}, {0xC8, SDL_SCANCODE_UP, 0x26, 0x26},
    {0xC9, SDL_SCANCODE_PAGEUP, 0x21, 0x21}, {0xCB, SDL_SCANCODE_LEFT, 0x25, 0x25},
    {0xCD, SDL_SCANCODE_RIGHT, 0x27, 0x27}, {0xCF, SDL_SCANCODE_END, 0x23, 0x23}, {0xD0, SDL_SCANCODE_DOWN, 0x28, 0x28},
    {0xD1, SDL_SCANCODE_PAGEDOWN, 0x22, 0x22}, {0xD2, SDL_SCANCODE_INSERT, 0x2D, 0x2D},
    {0xD3, SDL_SCANCODE_DELETE, 0x2E, 0x2E}, {0xDB, SDL_SCANCODE_LGUI, 0x5B, 0x5B}, {0xDC, SDL_SCANCODE_RGUI, 0x5C, 0x5C},
    {0xDD, SDL_SCANCODE_APPLICATION, 0x5D, 0x5D},
};
// clang-format on

const Key* KeyOfScanCode(const uint32_t scanCode)
{
    // The code must already be folded to one byte; a prefixed value such as 0xE01C matches no row.
    for (const Key& key : KEYS) {
        if (key.myScanCode == scanCode)
            return &key;
    }
    return nullptr;
}

const Key* KeyOfSdl(const int sdlScancode)
{
    for (const Key& key : KEYS) {
        if (key.mySdl == sdlScancode)
            return &key;
    }
    return nullptr;
}

const Key* KeyOfVirtualKey(const uint32_t virtualKey)
{
    // Several rows can share a code, and the earlier one is taken: 0x11 finds left Control and
    // 0x0D the main Return key, not keypad Enter. The sided code 0xA3 reaches right Control.
    for (const Key& key : KEYS) {
        if (key.myVirtualKey == virtualKey || key.mySidedKey == virtualKey)
            return &key;
    }
    return nullptr;
}

// 0xE048 and 0xC8 both stand for the extended key 0x48.
uint32_t FoldScanCode(const uint32_t code)
{
    // The prefix becomes the 0x80 bit: 0xE01D gives 0x1D | 0x80 = 0x9D, right Control. Any other
    // high byte is dropped by the last line, so 0x011D gives 0x1D.
    if ((code & 0xFF00u) == 0xE000u)
        return (code & 0x7Fu) | 0x80u;
    return code & 0xFFu;
}

// The high bit means pressed; the low bit is the toggle state of a lock key and is ignored here.
bool Held(const uint8_t* const state, const uint8_t virtualKey) { return (state[virtualKey] & 0x80u) != 0; }

// Characters of the punctuation keys, unshifted and shifted.
struct Punctuation {
    uint8_t myVirtualKey;
    char myPlain;
    char myShifted;
};
// Fixed US characters. 0xDC and 0xE2 are different keys that give the same pair.
constexpr Punctuation PUNCTUATION[] = {
    {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'}, {0xBE, '.', '>'}, {0xBF, '/', '?'},
    {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'}, {0xE2, '\\', '|'},
};
// Indexed by the digit itself, so it starts with the character of Shift+0; Shift+2 takes index 2,
// '@'.
constexpr char SHIFTED_DIGITS[] = ")!@#$%^&*(";

// The character of a key, 0 for none.
char CharacterOf(const uint32_t virtualKey, const bool shift, const bool capsLock)
{
    // Letter keys have the codes of the capitals. Shift and Caps Lock cancel each other: either
    // alone gives 'A', both or neither gives 'a'.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return static_cast<char>(shift != capsLock ? virtualKey : virtualKey + ('a' - 'A'));
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? SHIFTED_DIGITS[virtualKey - '0'] : static_cast<char>(virtualKey);
    // Digits whatever Shift is; Num Lock is not looked at either.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9)
        return static_cast<char>('0' + (virtualKey - VK_NUMPAD0));
    for (const Punctuation& key : PUNCTUATION) {
        if (key.myVirtualKey == virtualKey)
            return shift ? key.myShifted : key.myPlain;
    }
    switch (virtualKey) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    // The keypad operators, which give the same character with and without Shift.
    case 0x6A: return '*';
    case 0x6B: return '+';
    case 0x6D: return '-';
    case 0x6E: return '.';
    case 0x6F: return '/';
    default: return 0;
    }
}

// By SDL scancode: the last event of the key that the message queue took was a press.
std::array<bool, SDL_NUM_SCANCODES>& HeldByEvents()
{
    // Static storage starts with every key up and keeps its contents between calls.
    static std::array<bool, SDL_NUM_SCANCODES> theHeld{};
    return theHeld;
}

std::atomic<bool>& ButtonsSwapped()
{
    static std::atomic<bool> theSwapped{false};
    return theSwapped;
}

} // namespace

int SdlScancodeOfScanCode(const uint32_t scanCode)
{
    const Key* const key = KeyOfScanCode(FoldScanCode(scanCode));
    // An unknown code gives SDL_SCANCODE_UNKNOWN, which NoteKeyEvent ignores.
    return key ? key->mySdl : SDL_SCANCODE_UNKNOWN;
}

uint32_t ScanCodeOfSdlScancode(const int sdlScancode)
{
    const Key* const key = KeyOfSdl(sdlScancode);
    // The answer is the one-byte form, so right Control gives 0x9D and not 0xE01D. 0 is free to
    // mean no key, as no row uses it.
    return key ? key->myScanCode : 0;
}

uint8_t VirtualKeyOfSdlScancode(const int sdlScancode)
{
    const Key* const key = KeyOfSdl(sdlScancode);
    // Gives the sided code: right Shift is 0xA1, not 0x10. Keys without sides have one code in
    // both columns.
    return key ? key->mySidedKey : 0;
}

// The caller's buffer must hold 256 bytes, one for each virtual key. A null buffer is refused
// before SDL is asked.
bool GetKeyboardState(uint8_t* const state)
{
    if (state == nullptr)
        return false;
    std::memset(state, 0, 256);
    int count = 0;
    const Uint8* const held = SDL_GetKeyboardState(&count);
    const std::array<bool, SDL_NUM_SCANCODES>& heldByEvents = HeldByEvents();
    for (const Key& key : KEYS) {
        // A quick tap can already be released in SDL's state while its press is still being
        // handled; the event record keeps it visible. The count test guards SDL's array, whose
        // length is known only at run time.
        if ((key.mySdl < count && held[key.mySdl] != 0) || heldByEvents[key.mySdl]) {
            // Both codes are marked, so a held left Shift sets 0x10 and 0xA0. With both Shifts
            // down, 0x10 is set twice without harm.
            state[key.myVirtualKey] |= 0x80u;
            state[key.mySidedKey] |= 0x80u;
        }
    }
    const SDL_Keymod modifiers = SDL_GetModState();
    // The toggle bit is added beside the pressed bit: Caps Lock on and held down reads 0x81.
    if ((modifiers & KMOD_CAPS) != 0)
        state[VK_CAPITAL] |= 0x01u;
    if ((modifiers & KMOD_NUM) != 0)
        state[0x90] |= 0x01u;
    return true;
}

void NoteKeyEvent(const int sdlScancode, const bool down)
{
    // Bounds come first because the value indexes the array directly; anything outside is dropped.
    if (sdlScancode > SDL_SCANCODE_UNKNOWN && sdlScancode < SDL_NUM_SCANCODES)
        HeldByEvents()[static_cast<size_t>(sdlScancode)] = down;
}

// After this a key counts as held only through SDL's live state, until a new press is noted.
void ForgetKeyEvents() { HeldByEvents().fill(false); }

HKL GetKeyboardLayout(uint32_t)
{
    // One fixed value whatever thread is asked about; the translations here ignore the layout
    // passed to them.
    return 0x04090409u;
}

uint32_t MapVirtualKeyExA(const uint32_t code, const uint32_t mapType, HKL)
{
    if (mapType == MAPVK_VK_TO_VSC) {
        const Key* const key = KeyOfVirtualKey(code);
        // Extended keys come back in one-byte form: 0x26 gives 0xC8, which is accepted as it
        // stands when mapped the other way.
        return key ? key->myScanCode : 0;
    }
    if (mapType != MAPVK_VSC_TO_VK && mapType != MAPVK_VSC_TO_VK_EX)
        return 0;
    const Key* const key = KeyOfScanCode(FoldScanCode(code));
    if (key == nullptr)
        return 0;
    // Only the extended type tells sides apart: scan code 0x36 gives 0x10 for MAPVK_VSC_TO_VK and
    // 0xA1 for MAPVK_VSC_TO_VK_EX.
    return mapType == MAPVK_VSC_TO_VK ? key->myVirtualKey : key->mySidedKey;
}

// Works from the virtual key and the state array alone; the scan code, flags and layout are
// ignored. Control and Alt have no influence, so Ctrl+A still gives 'a'. The result is the number
// of characters stored, 0 or 1.
int ToAsciiEx(const uint32_t virtualKey, uint32_t, const uint8_t* const keyState, uint16_t* const out, uint32_t, HKL)
{
    if (keyState == nullptr || out == nullptr)
        return 0;
    // Any of the three codes is enough, so a state array filled by hand with just a sided code
    // works too.
    const bool shift = Held(keyState, VK_SHIFT) || Held(keyState, VK_LSHIFT) || Held(keyState, VK_RSHIFT);
    const bool capsLock = (keyState[VK_CAPITAL] & 0x01u) != 0;
    const char character = CharacterOf(virtualKey, shift, capsLock);
    // Leaves out untouched, so callers must test the result before reading it.
    if (character == 0)
        return 0;
    *out = static_cast<uint8_t>(character);
    return 1;
}

bool SwapMouseButton(const bool swap)
{
    // Exchange stores the new setting and returns the previous one in a single step, so two
    // callers cannot both receive the same old state for one change.
    return ButtonsSwapped().exchange(swap);
}

} // namespace Platform::Win32
