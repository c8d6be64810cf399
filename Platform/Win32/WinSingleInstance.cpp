// The single-instance lock over flock.
#include "Platform/Win32/WinSingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace Platform::Win32 {

namespace {

std::string& OverriddenFolder()
{
    static std::string theFolder;
    return theFolder;
}

std::string FromEnvironment(const char* const name)
{
    const char* const value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// The lock files this process holds, by path.
std::map<std::string, int>& HeldLocks()
{
    static std::map<std::string, int> theHeld;
    return theHeld;
}

} // namespace

void SetSingleInstanceFolder(const std::string& folder) { OverriddenFolder() = folder; }

std::string GetSingleInstanceFile(const std::string& name)
{
    if (!OverriddenFolder().empty())
        return OverriddenFolder() + "/" + name + ".lock";
    for (const char* variable : {"SORVANTO_LOCK_DIR", "XDG_RUNTIME_DIR"}) {
        const std::string folder = FromEnvironment(variable);
        if (!folder.empty())
            return folder + "/" + name + ".lock";
    }
    return "/tmp/" + name + "-" + std::to_string(getuid()) + ".lock";
}

bool ClaimSingleInstance(const std::string& name)
{
    const std::string path = GetSingleInstanceFile(name);
    if (HeldLocks().count(path) != 0)
        return true;
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return true;
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(file);
        return !held;
    }
    HeldLocks()[path] = file;
    return true;
}

} // namespace Platform::Win32
