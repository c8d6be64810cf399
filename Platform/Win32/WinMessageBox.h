// Message boxes: on screen when a window system is there, on stderr in headless runs, or
// into a sink that tests install.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Platform::Win32 {

constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_ICONERROR = 0x10;
constexpr uint32_t MB_TASKMODAL = 0x2000;
constexpr uint32_t MB_SETFOREGROUND = 0x10000;

constexpr int IDOK = 1;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;

// Receives (caption, text, style) and returns the button pressed.
using MessageBoxSink = std::function<int(const std::string&, const std::string&, uint32_t)>;

// Shows the box and returns the button. Headless, it writes "caption: text" to stderr and
// answers OK, or Ignore for an Abort/Retry/Ignore box.
int MessageBox(const std::string& text, const std::string& caption, uint32_t style);

// Replaces how boxes are shown (tests); an empty sink restores the default. Returns the old one.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

// Lets the window layer show boxes on screen (an empty shower removes it); until it is set
// every box is headless, and so is a box that the shower answers 0 (not shown).
void SetOnScreenMessageBox(MessageBoxSink shower);

} // namespace Platform::Win32
