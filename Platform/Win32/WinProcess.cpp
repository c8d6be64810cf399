// The program's path from /proc, the host name, and the immediate exit.
#include "Platform/Win32/WinProcess.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace Platform::Win32 {

namespace {
// Answers from the kernel and the C library who the running process is and ends it on request,
// with no state kept between calls.
constexpr size_t MAX_MODULE_PATH = 1024;
}

std::string GetModuleFileName()
{
    char path[MAX_MODULE_PATH];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0)
        return std::string();
    // readlink writes no terminating nul, so its returned length alone marks the end of the path.
    return std::string(path, static_cast<size_t>(length));
}

bool GetComputerNameA(char* const buffer, uint32_t* const size)
{
    if (buffer == nullptr || size == nullptr || *size == 0)
        return false;
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return false;
    // One byte stays reserved for the nul: with size 8, a 12-character name is cut to 7.
    const size_t length = std::min<size_t>(std::strlen(name), *size - 1);
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
    *size = static_cast<uint32_t>(length);
    return true;
}

void ExitProcess(const uint32_t exitCode)
{
    ::_exit(static_cast<int>(exitCode));
}

} // namespace Platform::Win32
