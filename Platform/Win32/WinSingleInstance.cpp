// The single-instance lock over flock.
#include "Platform/Win32/WinSingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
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

// The read ends of the raise requests this process listens to, by lock name.
std::map<std::string, int>& RaiseListeners()
{
    static std::map<std::string, int> theListeners;
    return theListeners;
}

std::string RaisePathOf(const std::string& name)
{
    const std::string lock = GetSingleInstanceFile(name);
    return lock.substr(0, lock.size() - std::string(".lock").size()) + ".raise";
}

// Only a pipe of this user is spoken to or listened at, never a file someone put there.
bool IsOwnPipe(const int file)
{
    struct stat info {};
    return fstat(file, &info) == 0 && S_ISFIFO(info.st_mode) && info.st_uid == getuid();
}

// The holder of the lock owns the name: an old pipe goes and a new one stands there.
void ListenForRaise(const std::string& name)
{
    const std::string path = RaisePathOf(name);
    unlink(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0)
        return;
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0)
        return;
    if (!IsOwnPipe(file)) {
        close(file);
        return;
    }
    const auto [listener, added] = RaiseListeners().emplace(name, file);
    if (!added) {
        close(listener->second);
        listener->second = file;
    }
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
    ListenForRaise(name);
    return true;
}

bool RequestRaise(const std::string& name)
{
    // Without a reader the open fails at once (ENXIO): nobody is left to raise.
    const int file = open(RaisePathOf(name).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0)
        return false;
    const char request = 'R';
    const bool sent = IsOwnPipe(file) && write(file, &request, 1) == 1;
    close(file);
    return sent;
}

bool TakeRaiseRequest(const std::string& name)
{
    const auto found = RaiseListeners().find(name);
    if (found == RaiseListeners().end())
        return false;
    bool requested = false;
    char bytes[64];
    while (read(found->second, bytes, sizeof bytes) > 0)
        requested = true;
    return requested;
}

} // namespace Platform::Win32
