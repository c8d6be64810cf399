// The input object: the keyboard and the mouse always, and each joystick SDL finds, with its
// type read from SDL (gamepads are those SDL maps as game controllers).
#include <SDL2/SDL.h>
#include "Platform/DInput8/DInput8.h"
#include "Platform/DInput8/DeviceIds.h"
#include "Platform/DInput8/JoystickDevice.h"
#include "Platform/DInput8/KeyboardDevice.h"
#include "Platform/DInput8/MouseDevice.h"
#include "Platform/DInput8/SdlJoysticks.h"

namespace Platform::DInput8 {

namespace {

// SDL's specific types are tried first, so a wheel that SDL also maps as a game controller is
// still reported as a driving device.
uint32_t DevTypeOf(const int index)
{
    switch (SDL_JoystickGetDeviceType(index)) {
    case SDL_JOYSTICK_TYPE_WHEEL: return DEVTYPE_DRIVING;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
    case SDL_JOYSTICK_TYPE_THROTTLE: return DEVTYPE_FLIGHT;
    case SDL_JOYSTICK_TYPE_DANCE_PAD:
    case SDL_JOYSTICK_TYPE_GUITAR:
    case SDL_JOYSTICK_TYPE_DRUM_KIT: return DEVTYPE_SUPPLEMENTAL;
    default: return SDL_IsGameController(index) ? DEVTYPE_GAMEPAD : DEVTYPE_JOYSTICK;
    }
}

DeviceInstance JoystickInstance(const int index)
{
    const SDL_JoystickGUID product = SDL_JoystickGetDeviceGUID(index);
    const char* const name = SDL_JoystickNameForIndex(index);
    DeviceInstance info;
    // The instance identifier carries SDL's instance id, which IndexOf later reads back to find
    // the joystick again.
    info.myInstance = JoystickInstanceGuid(SDL_JoystickGetDeviceInstanceID(index), product);
    info.myProduct = JoystickProductGuid(product);
    info.myDevType = DevTypeOf(index);
    // SDL returns null for a joystick it has no name for.
    info.myInstanceName = name ? name : "";
    info.myProductName = info.myInstanceName;
    return info;
}

// The SDL device index of the joystick an identifier names, -1 for none.
int IndexOf(const Guid& instance)
{
    const int count = SDL_NumJoysticks();
    // GUID_JOYSTICK names no particular device; it stands for the first one attached.
    if (instance == GUID_JOYSTICK)
        return count > 0 ? 0 : -1;
    SDL_JoystickID id = -1;
    if (!JoystickIdOf(instance, id))
        return -1;
    // Device indices shift as joysticks come and go while an instance id stays with its joystick,
    // so the index is searched for on each call.
    for (int index = 0; index < count; ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id)
            return index;
    }
    return -1;
}

DeviceInstance UnpluggedInstance()
{
    DeviceInstance info;
    info.myInstance = GUID_JOYSTICK;
    info.myProduct = GUID_JOYSTICK;
    info.myDevType = DEVTYPE_JOYSTICK;
    return info;
}

class SdlDirectInput : public IDirectInput {
public:
    explicit SdlDirectInput(std::shared_ptr<SdlJoysticks> sdl) : mySdl(std::move(sdl)) {}

    Result CreateDevice(const Guid& instance, std::unique_ptr<IDirectInputDevice>& out) override
    {
        std::unique_ptr<BufferedDevice> device = MakeDevice(instance);
        // On failure out is left as it was.
        if (!device)
            return ERR_DEVICENOTREG;
        // Joined only once fully constructed, so events cannot reach a half-built device. The
        // temporary devices in EnumDevices never join.
        device->JoinFeed();
        out = std::move(device);
        return OK;
    }

    // Reports the keyboard, the mouse, then the joysticks in index order. A callback that answers
    // false ends the listing early, and the result is still OK. Only DEVCLASS_ALL is accepted, and
    // the last argument is ignored.
    Result EnumDevices(const uint32_t deviceClass, const EnumCallback& callback, uint32_t) override
    {
        if (deviceClass != DEVCLASS_ALL)
            return ERR_INVALIDPARAM;
        DeviceInstance info;
        KeyboardDevice().GetDeviceInfo(info);
        if (!callback(info))
            return OK;
        MouseDevice().GetDeviceInfo(info);
        if (!callback(info))
            return OK;
        // The count is read again on each pass, as joysticks may change while the callback runs.
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (!callback(JoystickInstance(index)))
                return OK;
        }
        return OK;
    }

private:
    // The order matters for GUID_JOYSTICK: an attached joystick is preferred, and only without one
    // does it become an unplugged device. Any other identifier that matches nothing gives null,
    // which CreateDevice turns into ERR_DEVICENOTREG.
    std::unique_ptr<BufferedDevice> MakeDevice(const Guid& instance)
    {
        if (instance == GUID_SYS_KEYBOARD)
            return std::make_unique<KeyboardDevice>();
        if (instance == GUID_SYS_MOUSE)
            return std::make_unique<MouseDevice>();
        const int index = IndexOf(instance);
        if (index >= 0)
            return std::make_unique<JoystickDevice>(mySdl, JoystickInstance(index), index);
        if (instance == GUID_JOYSTICK)
            return std::make_unique<JoystickDevice>(mySdl, UnpluggedInstance(), -1);
        return nullptr;
    }

    // Shared with every joystick made here, so SDL's support stays up for a joystick that outlives
    // this object.
    const std::shared_ptr<SdlJoysticks> mySdl;
};

} // namespace

// Only the exact VERSION is accepted, with separate errors for older and newer. out is set only on
// success.
Result DirectInput8Create(const uint32_t version, std::unique_ptr<IDirectInput>& out)
{
    if (version < VERSION)
        return ERR_OLDDIRECTINPUTVERSION;
    if (version > VERSION)
        return ERR_BETADIRECTINPUTVERSION;
    auto sdl = std::make_shared<SdlJoysticks>();
    if (!sdl->IsStarted())
        return ERR_GENERIC;
    out = std::make_unique<SdlDirectInput>(std::move(sdl));
    return OK;
}

} // namespace Platform::DInput8
