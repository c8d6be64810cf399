// The counted start and end of WinSock.
#include "Common/Network/Pc/WinSockStartup.h"

#include "Platform/WinSock/WinSock.h"

#include <mutex>

namespace {
// Counts WinSock's users under one mutex, so that only the first start and the last end call the
// platform. A failed start leaves the count at 0.
std::mutex theCountMutex;
int theUsers = 0;
} // namespace

bool WinSockStartup()
{
    const std::lock_guard<std::mutex> hold(theCountMutex);
    if (theUsers == 0 && !Platform::WinSock::WSAStartup())
        return false;
    ++theUsers;
    return true;
}

bool WinSockCleanup()
{
    const std::lock_guard<std::mutex> hold(theCountMutex);
    if (theUsers == 0)
        return true;
    return --theUsers > 0 || Platform::WinSock::WSACleanup();
}
