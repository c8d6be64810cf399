// The program's path from /proc, and the immediate exit.
#include "Platform/Win32/WinProcess.h"

#include <unistd.h>

namespace Platform::Win32 {

namespace {
constexpr size_t MAX_MODULE_PATH = 1024;
}

std::string GetModuleFileName()
{
    char path[MAX_MODULE_PATH];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0)
        return std::string();
    return std::string(path, static_cast<size_t>(length));
}

void ExitProcess(const uint32_t exitCode)
{
    ::_exit(static_cast<int>(exitCode));
}

} // namespace Platform::Win32
