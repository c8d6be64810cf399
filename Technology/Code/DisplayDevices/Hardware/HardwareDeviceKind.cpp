// The factory's device kind 0: the hardware device.
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/DisplayDevices/Hardware/HardwareDevice.h"

namespace Vandrel {

namespace {

const bool theRegistered =
    (RegisterDeviceKind(DEVICE_KIND_HARDWARE, [] { return std::make_unique<HwDevice>(); }), true);

} // namespace

} // namespace Vandrel
