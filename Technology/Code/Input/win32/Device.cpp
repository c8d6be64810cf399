// The device base and its thread.
#include "Technology/Code/Input/win32/Device.h"

#include <vector>
#include "Technology/Code/Input/Exception.h"
#include "Technology/Code/Input/win32/ErrorText.h"

namespace Input {

namespace DI = Platform::DInput8;
namespace Win32 = Platform::Win32;

// Owns one DirectInput device and the thread that serves it. A derived class configures the device
// in its constructor and then calls Start; from then on Run waits for events and turns them into
// OnRecord or Poll calls, until Stop ends it. One recursive lock guards the device and the set of
// notifiers, so a notifier called under it may call back into this class on the same thread.
// Notifiers are not owned, only linked both ways.
Device::Device(const Win32::HWND window, DI::IDirectInput& directInput, const DI::Guid& guid) : myWindow(window)
{
    INPUT_THROW_IF_FAILED(directInput.CreateDevice(guid, myDevice));
    DI::DeviceInstance info;
    INPUT_THROW_IF_FAILED(myDevice->GetDeviceInfo(info));
    myDescriptor = DescriptorOf(info);
}

Device::~Device()
{
    // Must come before the lock is taken: the thread needs the lock to finish its work, so joining
    // it while holding the lock could hang.
    Stop();
    const std::lock_guard<std::recursive_mutex> lock(myLock);
    myDevice->Unacquire();
    myDevice.reset();
    // Clears each link so that a notifier outliving the device does not call it from Detach.
    for (Notifier* const notifier : myNotifiers)
        notifier->ClearDevice();
    myNotifiers.clear();
}

const Descriptor& Device::GetDescriptor() const
{
    return myDescriptor;
}

void Device::AddNotifier(Notifier* const notifier)
{
    const std::lock_guard<std::recursive_mutex> lock(myLock);
    notifier->SetDevice(this);
    myNotifiers.insert(notifier);
}

void Device::RemoveNotifier(Notifier* const notifier)
{
    const std::lock_guard<std::recursive_mutex> lock(myLock);
    notifier->ClearDevice();
    myNotifiers.erase(notifier);
}

void Device::RequestPoll()
{
    const std::lock_guard<std::recursive_mutex> lock(myLock);
    // Only signals; the poll runs on the device's thread. Requests made before it wakes merge into
    // one.
    Win32::SetEvent(myPollEvent);
}

void Device::OnWindowMessage(const Win32::Message&) {}

void Device::Unacquire()
{
    const std::lock_guard<std::recursive_mutex> lock(myLock);
    myDevice->Unacquire();
}

void Device::Acquire()
{
    const std::lock_guard<std::recursive_mutex> lock(myLock);
    myDevice->Acquire();
}

std::recursive_mutex& Device::GetLock() const
{
    return myLock;
}

void Device::ReadBuffered()
{
    const std::lock_guard<std::recursive_mutex> lock(myLock);
    // Holds the buffer's capacity going in and the number of records read coming out.
    uint32_t count = BUFFER_RECORDS;
    const DI::Result result = myDevice->GetDeviceData(sizeof(Record), myBuffer, count, 0);
    if (result == DI::ERR_INPUTLOST) {
        // No records are delivered this time; reading resumes at a later change event.
        myDevice->Acquire();
        return;
    }
    if (result != DI::OK)
        return;
    for (uint32_t i = 0; i < count && i < BUFFER_RECORDS; ++i)
        OnRecord(myBuffer[i]);
}

void Device::Start()
{
    // DirectInput refuses a new buffer size on an acquired device, so this precedes Acquire.
    INPUT_THROW_IF_FAILED(myDevice->SetBufferSize(BUFFER_RECORDS));
    myChangeEvent = Win32::CreateEvent(true, false);
    if (!myChangeEvent)
        throw Exception(__FILE__, __LINE__, "Could not create change event.");
    INPUT_THROW_IF_FAILED(myDevice->SetEventNotification(myChangeEvent));
    myPollEvent = Win32::CreateEvent(true, false);
    if (!myPollEvent)
        throw Exception(__FILE__, __LINE__, "Could not create polling event.");
    myTerminateEvent = Win32::CreateEvent(true, false);
    if (!myTerminateEvent)
        throw Exception(__FILE__, __LINE__, "Could not create terminate event.");
    myDevice->Acquire();
    // Started last, since Run copies the three event handles as it begins.
    myThread = std::thread(&Device::Run, this);
}

void Device::Run()
{
    // When several events are set the lowest index is reported, so termination goes before changes
    // and changes before polls.
    const Win32::EventHandle events[] = {myTerminateEvent, myChangeEvent, myPollEvent};
    while (!Win32::IsEventSet(myTerminateEvent)) {
        const uint32_t signalled = Win32::WaitForMultipleObjects(3, events, Win32::INFINITE);
        if (signalled == Win32::WAIT_OBJECT_0 + 1) {
            // Reset before reading, so that input arriving during the read sets the event again
            // and is not missed.
            Win32::ResetEvent(myChangeEvent);
            ReadBuffered();
        } else if (signalled == Win32::WAIT_OBJECT_0 + 2) {
            Win32::ResetEvent(myPollEvent);
            Poll();
        } else {
            // Termination ends the thread, and so does a failed wait.
            return;
        }
    }
}

void Device::Stop()
{
    // True when the thread never started or was already stopped, so both a derived destructor and
    // the base may call Stop.
    if (!myThread.joinable())
        return;
    Win32::SetEvent(myTerminateEvent);
    myThread.join();
    {
        const std::lock_guard<std::recursive_mutex> lock(myLock);
        myDevice->SetEventNotification(nullptr);
    }
    // The events are released only after the join, because Run waits on them.
    myTerminateEvent.reset();
    myChangeEvent.reset();
    myPollEvent.reset();
}

void Device::ForEachNotifier(const bool repeatsOnly, const std::function<void(Notifier&)>& fn)
{
    const std::lock_guard<std::recursive_mutex> lock(myLock);
    // A callback may remove notifiers, which would upset iteration over the set itself, so a copy
    // is walked.
    const std::vector<Notifier*> notifiers(myNotifiers.begin(), myNotifiers.end());
    for (Notifier* const notifier : notifiers) {
        // Skips a notifier that an earlier callback removed, as its pointer in the copy may no
        // longer be usable.
        if (myNotifiers.count(notifier) == 0 || !notifier->IsEnabled())
            continue;
        if (repeatsOnly && !notifier->WantsRepeat())
            continue;
        fn(*notifier);
    }
}

} // namespace Input
