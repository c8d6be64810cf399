// Timers: a thread per timer that calls its callback once per period, on a steady clock.
#include "Platform/Miles/MilesState.h"

#include <atomic>
#include <chrono>

namespace Platform::Miles {

// Runs registered callbacks periodically, each timer on its own thread, looked up by id in a map
// that the state's lock guards. Registering creates a timer at rest; starting it launches Run,
// which sleeps on a condition variable between calls so that Stop can cut a wait short. Two locks
// are involved: the state's for the map, and the timer's own for its stop flag and start.
class TimerThread {
public:
    explicit TimerThread(TimerCallback callback) : myCallback(callback) {}
    ~TimerThread() { Stop(); }

    void SetUser(void* user) { myUser = user; }
    // Zero becomes 1, so the beat moves forward on each pass.
    void SetPeriod(uint32_t microseconds) { myPeriod = microseconds == 0 ? 1 : microseconds; }

    void Start()
    {
        const std::lock_guard<std::mutex> lock(myLock);
        if (myThread.joinable())
            return;
        // Clears what an earlier Stop left; otherwise the new thread would return at its first
        // wait.
        myStop = false;
        myThread = std::thread(&TimerThread::Run, this);
    }

    void Stop()
    {
        {
            const std::lock_guard<std::mutex> lock(myLock);
            myStop = true;
        }
        myWake.notify_all();
        // Joined without myLock, which Run must retake to see myStop. A callback that stops its
        // own timer skips the join, since a thread cannot join itself.
        if (myThread.joinable() && myThread.get_id() != std::this_thread::get_id())
            myThread.join();
    }

private:
    void Run()
    {
        using Clock = std::chrono::steady_clock;
        Clock::time_point next = Clock::now();
        std::unique_lock<std::mutex> lock(myLock);
        while (true) {
            const auto period = std::chrono::microseconds(myPeriod.load());
            // With a 50 ms period and a beat at 100, a callback ending at 170 is called again at
            // once for beat 150; one ending at 210 waits until 260.
            next += period;
            // A thread held up for longer than a period starts a fresh beat rather than catching up.
            if (next + period < Clock::now())
                next = Clock::now() + period;
            if (myWake.wait_until(lock, next, [this] { return myStop; }))
                return;
            // Unlocked so that the callback may itself call Start or Stop, which take this lock.
            lock.unlock();
            myCallback(myUser.load());
            lock.lock();
        }
    }

    const TimerCallback myCallback;
    std::atomic<void*> myUser { nullptr };
    std::atomic<uint32_t> myPeriod { 50000 };
    std::mutex myLock;
    std::condition_variable myWake;
    bool myStop = false;
    std::thread myThread;
};

namespace {

// The returned pointer keeps the timer alive after the lock is dropped, even if it is released
// meanwhile; null for an unknown id.
std::shared_ptr<TimerThread> Find(Timer timer)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    const auto found = state.myTimers.find(timer);
    return found == state.myTimers.end() ? nullptr : found->second;
}

} // namespace

void ReleaseAllTimers()
{
    State& state = TheState();
    std::map<Timer, std::shared_ptr<TimerThread>> timers;
    {
        const std::lock_guard<std::mutex> lock(state.myLock);
        // Emptied under the lock but stopped outside it: a callback waiting for the state's lock
        // could never finish and be joined.
        timers.swap(state.myTimers);
    }
    for (auto& [id, timer] : timers)
        timer->Stop();
}

Timer RegisterTimer(TimerCallback callback)
{
    if (callback == nullptr)
        return 0;
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    const Timer id = NewId(state);
    state.myTimers.emplace(id, std::make_shared<TimerThread>(callback));
    return id;
}

void SetTimerUser(Timer timer, void* user)
{
    if (const auto found = Find(timer))
        found->SetUser(user);
}

void SetTimerPeriod(Timer timer, uint32_t microseconds)
{
    if (const auto found = Find(timer))
        found->SetPeriod(microseconds);
}

void StartTimer(Timer timer)
{
    if (const auto found = Find(timer))
        found->Start();
}

void StopTimer(Timer timer)
{
    if (const auto found = Find(timer))
        found->Stop();
}

void ReleaseTimer(Timer timer)
{
    std::shared_ptr<TimerThread> found;
    {
        State& state = TheState();
        const std::lock_guard<std::mutex> lock(state.myLock);
        const auto entry = state.myTimers.find(timer);
        if (entry == state.myTimers.end())
            return;
        found = entry->second;
        state.myTimers.erase(entry);
    }
    found->Stop();
}

} // namespace Platform::Miles
