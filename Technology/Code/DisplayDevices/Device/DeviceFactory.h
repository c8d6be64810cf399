// The factory that opens a display device by kind (0 hardware, 1 software). The back-ends
// register the makers of their kinds; tests register recording devices in their place.
#pragma once
#include <functional>
#include <memory>
#include "Technology/Code/DisplayDevices/Device/IDevice.h"

namespace Vandrel {

// Makes an unopened device.
using DeviceMaker = std::function<std::unique_ptr<IDevice>()>;

// Installs the maker of kind 0 or 1 (an empty maker removes it) and answers the old one;
// other kinds are refused and answer an empty maker.
DeviceMaker RegisterDeviceKind(int32_t kind, DeviceMaker maker);

// Makes the device of settings' kind and initialises it on the window. False, with out null,
// for a kind other than 0 and 1, a kind with no maker, or a failed initialisation (the device
// is then destroyed).
bool CreateDisplayDevice(const DeviceSettings& settings, WindowHandle window, IDevice*& out);

// The same with Enumerate in place of Initialise: the device answers the mode and format
// questions but cannot render.
bool CreateDisplayDeviceForEnumeration(const DeviceSettings& settings, WindowHandle window, IDevice*& out);

// Destroys the device (null does nothing) and sets the pointer to null.
void DestroyDisplayDevice(IDevice*& device);

// Registers a maker for its lifetime and restores the old one after.
class ScopedDeviceKind {
public:
    ScopedDeviceKind(int32_t kind, DeviceMaker maker);
    ~ScopedDeviceKind();
    ScopedDeviceKind(const ScopedDeviceKind&) = delete;
    ScopedDeviceKind& operator=(const ScopedDeviceKind&) = delete;

private:
    int32_t myKind;
    DeviceMaker myOld;
};

} // namespace Vandrel
