// How the layer names its devices and numbers their instance identifiers.
#pragma once
#include <SDL2/SDL_joystick.h>
#include "Platform/DInput8/DInput8Types.h"

namespace Platform::DInput8 {

constexpr const char* KEYBOARD_NAME = "Keyboard";
constexpr const char* MOUSE_NAME = "Mouse";

// A joystick's instance identifier carries its SDL instance id (unique while the process
// runs), followed by the first bytes of its SDL product identifier.
Guid JoystickInstanceGuid(SDL_JoystickID instanceId, const SDL_JoystickGUID& product);
Guid JoystickProductGuid(const SDL_JoystickGUID& product);
// The SDL instance id an instance identifier names; false when it names no joystick.
bool JoystickIdOf(const Guid& instance, SDL_JoystickID& out);

} // namespace Platform::DInput8
