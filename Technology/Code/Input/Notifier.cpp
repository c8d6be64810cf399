// The notifier base.
#include "Technology/Code/Input/Notifier.h"

#include "Technology/Code/Input/win32/Device.h"

namespace Input {

// Holds the link to a device and two switches, all atomic so that other threads may read them. The
// device sets and clears the link through SetDevice and ClearDevice.
Notifier::Notifier(const bool wantsRepeat) : myWantsRepeat(wantsRepeat) {}

Notifier::~Notifier()
{
    Detach();
}

void Notifier::Detach()
{
    // RemoveNotifier calls back to ClearDevice, so a second Detach from a base destructor finds
    // null and does nothing.
    if (Device* const device = myDevice.load())
        device->RemoveNotifier(this);
}

void Notifier::SetEnabled(const bool enabled)
{
    myEnabled = enabled;
}

bool Notifier::IsEnabled() const
{
    return myEnabled;
}

void Notifier::SetWantsRepeat(const bool wantsRepeat)
{
    myWantsRepeat = wantsRepeat;
}

bool Notifier::WantsRepeat() const
{
    return myWantsRepeat;
}

void Notifier::SetDevice(Device* const device)
{
    myDevice = device;
}

void Notifier::ClearDevice()
{
    myDevice = nullptr;
}

} // namespace Input
