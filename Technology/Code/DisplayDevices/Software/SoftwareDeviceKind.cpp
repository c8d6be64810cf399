// The software device registers itself as the factory's device kind 1.
#include "Technology/Code/DisplayDevices/Device/DeviceFactory.h"
#include "Technology/Code/DisplayDevices/Software/SoftwareDevice.h"

namespace {

const bool theRegistered = [] {
    Vandrel::RegisterDeviceKind(Vandrel::DEVICE_KIND_SOFTWARE, [] { return std::make_unique<Vandrel::SwDevice>(); });
    return true;
}();

} // namespace
