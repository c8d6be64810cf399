// The mutex over a network thread's queue; failures throw BasicException.
#pragma once
#include <mutex>
#include <thread>

class Win32Mutex {
public:
    Win32Mutex() = default;
    Win32Mutex(const Win32Mutex&) = delete;
    Win32Mutex& operator=(const Win32Mutex&) = delete;

    // Throws BasicException "Couldn't lock Win32 mutex".
    void Lock();
    // Throws BasicException "Couldn't release Win32 mutex" when this thread does not hold it.
    void Unlock();

    // Holds the mutex for a scope.
    class Guard {
    public:
        explicit Guard(Win32Mutex& mutex);
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard();

    private:
        Win32Mutex& myMutex;
    };

private:
    std::mutex myMutex;
    std::thread::id myOwner;
};
