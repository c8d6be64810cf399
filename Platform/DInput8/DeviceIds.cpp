// Device identifiers.
#include "Platform/DInput8/DeviceIds.h"

#include <cstring>

namespace Platform::DInput8 {

namespace {

// Packs a device's identity into a 16-byte identifier: a four-byte tag, then for a joystick its
// SDL instance id and half of its product identifier. JoystickIdOf can thus recover the id from
// the bytes alone, without a table.
constexpr uint8_t JOYSTICK_TAG[4] = {'S', 'J', 'O', 'Y'};

Guid Tagged(const char a, const char b, const char c, const char d)
{
    Guid guid;
    guid.myBytes[0] = static_cast<uint8_t>(a);
    guid.myBytes[1] = static_cast<uint8_t>(b);
    guid.myBytes[2] = static_cast<uint8_t>(c);
    guid.myBytes[3] = static_cast<uint8_t>(d);
    return guid;
}

} // namespace

const Guid GUID_SYS_KEYBOARD = Tagged('S', 'K', 'B', 'D');
const Guid GUID_SYS_MOUSE = Tagged('S', 'M', 'O', 'U');
// Its fourth character differs from JOYSTICK_TAG, so JoystickIdOf answers false for it.
const Guid GUID_JOYSTICK = Tagged('S', 'J', 'O', '0');

Guid JoystickInstanceGuid(const SDL_JoystickID instanceId, const SDL_JoystickGUID& product)
{
    Guid guid;
    std::memcpy(guid.myBytes, JOYSTICK_TAG, 4);
    const uint32_t id = static_cast<uint32_t>(instanceId);
    // Low byte first on any machine, matching JoystickIdOf: id 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        guid.myBytes[4 + i] = static_cast<uint8_t>(id >> (8 * i));
    std::memcpy(guid.myBytes + 8, product.data, 8);
    return guid;
}

Guid JoystickProductGuid(const SDL_JoystickGUID& product)
{
    Guid guid;
    std::memcpy(guid.myBytes, product.data, 16);
    return guid;
}

bool JoystickIdOf(const Guid& instance, SDL_JoystickID& out)
{
    if (std::memcmp(instance.myBytes, JOYSTICK_TAG, 4) != 0)
        return false;
    uint32_t id = 0;
    for (int i = 0; i < 4; ++i)
        id |= static_cast<uint32_t>(instance.myBytes[4 + i]) << (8 * i);
    out = static_cast<SDL_JoystickID>(id);
    return true;
}

} // namespace Platform::DInput8
