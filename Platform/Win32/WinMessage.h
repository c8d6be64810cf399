// Window messages as the window's message pump hands them on: the numbers used and the record.
#pragma once
#include <cstdint>

namespace Platform::Win32 {

constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;

// One message: its number and its two parameters (for WM_CHAR, the character in the first).
struct Message {
    uint32_t myMessage = 0;
    uintptr_t myWParam = 0;
    intptr_t myLParam = 0;
};

} // namespace Platform::Win32
