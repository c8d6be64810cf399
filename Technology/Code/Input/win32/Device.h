// The base of the input devices: one platform device, its lock, its notifiers, and a thread
// that reads buffered records and runs poll passes when signalled.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include "Platform/DInput8/DInput8.h"
#include "Platform/Win32/WinEvent.h"
#include "Platform/Win32/WinMessage.h"
#include "Technology/Code/Input/Descriptor.h"
#include "Technology/Code/Input/Notifier.h"

namespace Input {

class Device {
public:
    // Records read at most at once.
    static constexpr uint32_t BUFFER_RECORDS = 10;

    // Makes the platform device and reads its descriptor; raises Input::Exception. The derived
    // constructor sets the data format and cooperative level and then starts.
    Device(Platform::Win32::HWND window, Platform::DInput8::IDirectInput& directInput,
           const Platform::DInput8::Guid& guid);
    // The derived destructor stops the thread first. Notifiers still attached are detached.
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    virtual const Descriptor& GetDescriptor() const;
    // Under the lock; the notifier receives only records read after it was added.
    virtual void AddNotifier(Notifier* notifier);
    virtual void RemoveNotifier(Notifier* notifier);
    // Wakes the thread for a poll pass.
    virtual void RequestPoll();
    // A window message handed on by the manager; nothing here.
    virtual void OnWindowMessage(const Platform::Win32::Message& message);
    virtual void Unacquire();
    virtual void Acquire();
    // Re-entrant: guards the platform device, the derived state and the notifiers.
    virtual std::recursive_mutex& GetLock() const;
    // A poll pass, under the lock: repeats of held keys and buttons, or a joystick's reading.
    virtual void Poll() = 0;

protected:
    // One record, on the thread under the lock.
    virtual void OnRecord(const Record& record) = 0;
    // Reads up to BUFFER_RECORDS records and hands each to OnRecord; a lost device is acquired
    // again and an overflowed read dropped.
    virtual void ReadBuffered();
    // Buffer, events, acquisition, thread; raises Input::Exception and then leaves no thread.
    virtual void Start();
    // Ends the thread (waiting for it) and the events; nothing when not started.
    virtual void Stop();

    // Calls fn for each notifier, in address order, that is enabled (and wants repeats, when
    // asked); a notifier removed by an earlier call is skipped. Under the lock.
    void ForEachNotifier(bool repeatsOnly, const std::function<void(Notifier&)>& fn);
    Platform::DInput8::IDirectInputDevice& Interface() const { return *myDevice; }
    Platform::Win32::HWND GetWindow() const { return myWindow; }

private:
    void Run();

    const Platform::Win32::HWND myWindow;
    std::unique_ptr<Platform::DInput8::IDirectInputDevice> myDevice;
    std::thread myThread;
    Platform::Win32::EventHandle myTerminateEvent;
    Platform::Win32::EventHandle myChangeEvent;
    Platform::Win32::EventHandle myPollEvent;
    Record myBuffer[BUFFER_RECORDS];
    Descriptor myDescriptor;
    std::set<Notifier*> myNotifiers;
    mutable std::recursive_mutex myLock;
};

} // namespace Input
