// What identifies an input device: its name, kind, subtype and instance identifier.
#pragma once
#include <cstdint>
#include <string>
#include "Platform/DInput8/DInput8Types.h"

namespace Input {

constexpr uint32_t KIND_KEYBOARD = 1;
constexpr uint32_t KIND_MOUSE = 2;
constexpr uint32_t KIND_JOYSTICK = 4;
constexpr uint32_t KIND_GAMEPAD = 8;
constexpr uint32_t KIND_OTHER = 15;

// Enumeration masks.
constexpr uint32_t MASK_KEYBOARDS = 1;
constexpr uint32_t MASK_MICE = 2;
constexpr uint32_t MASK_JOYSTICKS = 4;
constexpr uint32_t MASK_GAMEPADS = 8;

struct Descriptor {
    std::string myName;
    uint32_t myKind = KIND_OTHER;
    uint32_t mySubtype = 0;
    Platform::DInput8::Guid myGuid;
    friend bool operator==(const Descriptor&, const Descriptor&) = default;
};

// The product name, with a blank and the instance name when that differs ("Unknown" for no
// name); the kind from the type's low byte (joysticks and gamepads are both joysticks); a
// mouse's subtype from the type's second byte.
Descriptor DescriptorOf(const Platform::DInput8::DeviceInstance& instance);
// The enumeration mask bit that selects a device type, 0 for types never listed.
uint32_t MaskOf(uint32_t devType);

} // namespace Input
