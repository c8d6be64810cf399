// The running process: the path of its program file, the computer's name, and its end
// without unwinding.
#pragma once
#include <cstdint>
#include <string>

namespace Platform::Win32 {

// The full path of the program file (GetModuleFileNameA of the program's module), at most
// 1,024 characters; empty when it cannot be read.
std::string GetModuleFileName();

// The computer's name into buffer, cut to fit size bytes with its terminating nul; size
// becomes the name's length. False, with size unchanged, for a null buffer, a size of 0 or an
// unreadable name.
bool GetComputerNameA(char* buffer, uint32_t* size);

// Ends the process at once with the exit code: no destructors, no static destruction, no
// flushing of stdio buffers.
[[noreturn]] void ExitProcess(uint32_t exitCode);

} // namespace Platform::Win32
