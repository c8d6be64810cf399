// The keyboard as Windows numbers it: scan codes, virtual-key codes, the keyboard state, the
// one (US) layout with its characters, and the mouse-button swap setting.
#pragma once
#include <cstdint>

namespace Platform::Win32 {

// Virtual-key codes used by name.
constexpr uint8_t VK_BACK = 0x08;
constexpr uint8_t VK_TAB = 0x09;
constexpr uint8_t VK_RETURN = 0x0D;
constexpr uint8_t VK_SHIFT = 0x10;
constexpr uint8_t VK_CONTROL = 0x11;
constexpr uint8_t VK_MENU = 0x12;
constexpr uint8_t VK_CAPITAL = 0x14;
constexpr uint8_t VK_ESCAPE = 0x1B;
constexpr uint8_t VK_SPACE = 0x20;
constexpr uint8_t VK_PRIOR = 0x21;
constexpr uint8_t VK_NEXT = 0x22;
constexpr uint8_t VK_END = 0x23;
constexpr uint8_t VK_HOME = 0x24;
constexpr uint8_t VK_LEFT = 0x25;
constexpr uint8_t VK_UP = 0x26;
constexpr uint8_t VK_RIGHT = 0x27;
constexpr uint8_t VK_DOWN = 0x28;
constexpr uint8_t VK_INSERT = 0x2D;
constexpr uint8_t VK_DELETE = 0x2E;
constexpr uint8_t VK_NUMPAD0 = 0x60;
constexpr uint8_t VK_F4 = 0x73;
constexpr uint8_t VK_F10 = 0x79;
constexpr uint8_t VK_F11 = 0x7A;
constexpr uint8_t VK_F12 = 0x7B;
constexpr uint8_t VK_LSHIFT = 0xA0;
constexpr uint8_t VK_RSHIFT = 0xA1;

// MapVirtualKeyEx translations.
constexpr uint32_t MAPVK_VK_TO_VSC = 0;
constexpr uint32_t MAPVK_VSC_TO_VK = 1;
constexpr uint32_t MAPVK_VSC_TO_VK_EX = 3;

using HKL = uintptr_t;

// Scan codes here are the keyboard's set-1 codes, an extended key (E0 prefix) given as the
// code with bit 7 set: Up is 0xC8, the right Control key 0x9D. 0 means no key.
// The SDL scancode of a scan code, 0 (unknown) for none.
int SdlScancodeOfScanCode(uint32_t scanCode);
// The scan code of an SDL scancode, 0 for a key without one.
uint32_t ScanCodeOfSdlScancode(int sdlScancode);
// The virtual-key code of an SDL scancode (left and right keys told apart), 0 for none.
uint8_t VirtualKeyOfSdlScancode(int sdlScancode);

// The 256 virtual-key states: bit 0x80 held (both the sided and the plain Shift, Control and
// Alt codes), bit 0x01 toggled for Caps Lock and Num Lock. A key is held while SDL's keyboard
// state holds it, or while the last key event of it that the message queue took was a press.
// Main thread only, like SDL's keyboard state. False for a null buffer.
bool GetKeyboardState(uint8_t* state);
// The message queue's note of a key event it took, as Windows moves a thread's key states on
// with the key messages it takes: so that events put into SDL's queue by other than the device
// (which leave SDL's own keyboard state alone) count as well.
void NoteKeyEvent(int sdlScancode, bool down);
// The noted key events forgotten, as SDL forgets its held keys: when the keyboard focus leaves
// a window, and when a window goes.
void ForgetKeyEvents();

// The layout of a thread (every thread has the one US layout).
HKL GetKeyboardLayout(uint32_t threadId);
// VSC_TO_VK answers the plain Shift, Control and Alt codes, VSC_TO_VK_EX the sided ones;
// the scan code may carry its E0 prefix (0xE048) or bit 7 (0xC8). 0 when there is none.
uint32_t MapVirtualKeyExA(uint32_t code, uint32_t mapType, HKL layout);
// The character a key gives under the key states (Shift and Caps Lock): writes it to out and
// answers 1, or 0 for a key without a character.
int ToAsciiEx(uint32_t virtualKey, uint32_t scanCode, const uint8_t* keyState, uint16_t* out, uint32_t flags,
              HKL layout);

// Sets whether the primary and secondary mouse buttons are swapped and answers whether they
// were. The setting is the process's own (the window system's is not read); it starts off.
bool SwapMouseButton(bool swap);

} // namespace Platform::Win32
