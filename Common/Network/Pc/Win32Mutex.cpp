// The mutex over a network thread's queue.
#include "Common/Network/Pc/Win32Mutex.h"

#include "Common/Network/Pure/BasicException.h"

#include <system_error>
#include <thread>

// Wraps a std::mutex and records which thread holds it, so that Unlock can refuse a thread that is
// not the holder.
void Win32Mutex::Lock()
{
    try {
        myMutex.lock();
    } catch (const std::system_error&) {
        throw BasicException("Couldn't lock Win32 mutex");
    }
    myOwner = std::this_thread::get_id();
}

void Win32Mutex::Unlock()
{
    if (myOwner != std::this_thread::get_id())
        throw BasicException("Couldn't release Win32 mutex");
    // Cleared while still locked; after the unlock it could erase the next holder's id.
    myOwner = std::thread::id();
    myMutex.unlock();
}

Win32Mutex::Guard::Guard(Win32Mutex& mutex)
    : myMutex(mutex)
{
    myMutex.Lock();
}

Win32Mutex::Guard::~Guard()
{
    myMutex.Unlock();
}
