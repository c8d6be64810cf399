// A receiver of one input device's records, with its enabled and repeat switches.
#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/DInput8/DInput8Types.h"

namespace Input {

class Device;

// One buffered record of a device: the object (key, axis or button), its data and time.
using Record = Platform::DInput8::ObjectData;

class Notifier {
public:
    explicit Notifier(bool wantsRepeat);
    // Detaches from the device. A derived class whose calls use its own members detaches in
    // its own destructor (Detach), since a device thread may be calling it until then.
    virtual ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // On the device's thread with the device's lock held; heldMs is how long the key or
    // button has been down (0 for axes).
    virtual void OnDeviceData(const Record& record, uint32_t heldMs) = 0;
    // The switches may change from any thread.
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled() const;
    virtual void SetWantsRepeat(bool wantsRepeat);
    virtual bool WantsRepeat() const;
    // Called by the device when it adds the notifier, and when it removes it.
    virtual void SetDevice(Device* device);
    virtual void ClearDevice();

    // The device attached to, null when detached.
    Device* GetDevice() const { return myDevice.load(); }
    // Asks the device to remove the notifier; nothing when detached.
    void Detach();

private:
    std::atomic<Device*> myDevice{nullptr};
    std::atomic<bool> myEnabled{true};
    std::atomic<bool> myWantsRepeat;
};

} // namespace Input
