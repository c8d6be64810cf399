// Device descriptors from what the platform tells of a device.
#include "Technology/Code/Input/Descriptor.h"

namespace Input {

namespace DI = Platform::DInput8;

namespace {

// Turns what DirectInput reports of a device into a Descriptor and into the mask bit for
// enumeration. Both read the low byte of the device type, but here a gamepad counts as a joystick,
// while MaskOf keeps the two apart.
uint32_t KindOf(const uint32_t devType)
{
    switch (devType & 0xFFu) {
    case DI::DEVTYPE_MOUSE: return KIND_MOUSE;
    case DI::DEVTYPE_KEYBOARD: return KIND_KEYBOARD;
    case DI::DEVTYPE_JOYSTICK:
    case DI::DEVTYPE_GAMEPAD: return KIND_JOYSTICK;
    default: return KIND_OTHER;
    }
}

} // namespace

Descriptor DescriptorOf(const DI::DeviceInstance& instance)
{
    Descriptor descriptor;
    descriptor.myName = instance.myProductName;
    if (instance.myInstanceName != instance.myProductName)
        descriptor.myName += " " + instance.myInstanceName;
    // Reached when both names are empty, since equal names add nothing.
    if (descriptor.myName.empty())
        descriptor.myName = "Unknown";
    descriptor.myKind = KindOf(instance.myDevType);
    // For a mouse type of 0x0203 the subtype is 2; other kinds get 0.
    descriptor.mySubtype = descriptor.myKind == KIND_MOUSE ? (instance.myDevType >> 8) & 0xFFu : 0;
    descriptor.myGuid = instance.myInstance;
    return descriptor;
}

uint32_t MaskOf(const uint32_t devType)
{
    switch (devType & 0xFFu) {
    case DI::DEVTYPE_KEYBOARD: return MASK_KEYBOARDS;
    case DI::DEVTYPE_MOUSE: return MASK_MICE;
    case DI::DEVTYPE_JOYSTICK: return MASK_JOYSTICKS;
    case DI::DEVTYPE_GAMEPAD: return MASK_GAMEPADS;
    default: return 0;
    }
}

} // namespace Input
