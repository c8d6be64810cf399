// The display device factory and its registry of kinds.
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include <array>

namespace Vandrel {

namespace {

// Built on the first call, so a maker registered during static initialisation finds it ready;
// slots are indexed by kind and start empty.
std::array<DeviceMaker, 2>& Makers()
{
    static std::array<DeviceMaker, 2> theMakers;
    return theMakers;
}

bool IsKnownKind(const int32_t kind) { return kind == DEVICE_KIND_HARDWARE || kind == DEVICE_KIND_SOFTWARE; }

using Opener = bool (IDevice::*)(const DeviceSettings&, WindowHandle);

// Both public creators come through here, differing only in open, the member function called on
// the new device.
bool Create(const DeviceSettings& settings, const WindowHandle window, IDevice*& out, const Opener open)
{
    out = nullptr;
    // The kind is tested first because it indexes two slots: kind 2 stops here instead of reading
    // past the end.
    if (!IsKnownKind(settings.myKind) || !Makers()[settings.myKind])
        return false;
    std::unique_ptr<IDevice> device = Makers()[settings.myKind]();
    // On failure the unique_ptr destroys the device and out stays null; the caller owns it only
    // after release.
    if (!device || !((*device).*open)(settings, window))
        return false;
    out = device.release();
    return true;
}

} // namespace

DeviceMaker RegisterDeviceKind(const int32_t kind, DeviceMaker maker)
{
    if (!IsKnownKind(kind))
        return {};
    DeviceMaker old = std::move(Makers()[kind]);
    Makers()[kind] = std::move(maker);
    return old;
}

bool CreateDisplayDevice(const DeviceSettings& settings, const WindowHandle window, IDevice*& out)
{
    return Create(settings, window, out, &IDevice::Initialise);
}

bool CreateDisplayDeviceForEnumeration(const DeviceSettings& settings, const WindowHandle window, IDevice*& out)
{
    return Create(settings, window, out, &IDevice::Enumerate);
}

void DestroyDisplayDevice(IDevice*& device)
{
    delete device;
    device = nullptr;
}

ScopedDeviceKind::ScopedDeviceKind(const int32_t kind, DeviceMaker maker)
    : myKind(kind), myOld(RegisterDeviceKind(kind, std::move(maker)))
{
}

// Scopes of one kind must end in reverse order, or the wrong maker is left registered.
ScopedDeviceKind::~ScopedDeviceKind() { RegisterDeviceKind(myKind, std::move(myOld)); }

} // namespace Vandrel
