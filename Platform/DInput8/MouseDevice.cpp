// The layer's mouse.
#include "Platform/DInput8/MouseDevice.h"

#include <SDL2/SDL.h>
#include "Platform/DInput8/DeviceIds.h"
#include "Platform/DInput8/RelativeMouse.h"

namespace Platform::DInput8 {

namespace {

constexpr uint32_t BUTTONS = 8;

DeviceInstance MouseInstance()
{
    DeviceInstance info;
    info.myInstance = GUID_SYS_MOUSE;
    info.myProduct = GUID_SYS_MOUSE;
    // The shift binds tighter than the or, so the subtype lands in the second byte, above the
    // type.
    info.myDevType = DEVTYPE_MOUSE | DEVTYPE_MOUSE_UNKNOWN << 8;
    info.myInstanceName = MOUSE_NAME;
    info.myProductName = MOUSE_NAME;
    return info;
}

// SDL numbers the middle button 2 and the secondary 3; BUTTONS for none.
uint32_t ButtonOf(const uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // SDL's numbers from X1 up move down by one: 4 gives 3, 5 gives 4 and 8 gives 7. 0 and
    // anything above 8 give BUTTONS, which Feed drops.
    default: return sdlButton >= SDL_BUTTON_X1 && sdlButton <= BUTTONS ? sdlButton - 1u : BUTTONS;
    }
}

} // namespace

MouseDevice::MouseDevice() : BufferedDevice(MouseInstance(), DataFormat::MOUSE2)
{
    // The three axes are x, y and the wheel, which Feed reports as MOUSE_Z.
    myCaps.myAxes = 3;
    myCaps.myButtons = BUTTONS;
}

// The wish for relative mode lives in state shared by the whole process, so it has to be withdrawn
// here or it would outlast the mouse.
MouseDevice::~MouseDevice()
{
    LeaveFeed();
    RelativeMouse::Want(false);
}

void MouseDevice::OnAcquisitionChanged() { RelativeMouse::Want(IsAcquiredExclusive()); }

void MouseDevice::Feed(const SDL_Event& event, const uint32_t timeStamp, const uint32_t sequence)
{
    // Records made from one event share its time stamp and sequence, so the x and y of a single
    // motion can be paired again.
    const auto record = [&](const uint32_t offset, const uint32_t data) {
        Append(ObjectData{offset, data, timeStamp, sequence, 0});
    };
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // Negative motion is kept as its two's complement bits: -5 is recorded as 0xFFFFFFFB.
        if (event.motion.xrel != 0)
            record(MOUSE_X, static_cast<uint32_t>(event.motion.xrel));
        if (event.motion.yrel != 0)
            record(MOUSE_Y, static_cast<uint32_t>(event.motion.yrel));
        break;
    case SDL_MOUSEWHEEL: {
        // Negation and scaling are done unsigned, where wrapping is well defined: a flipped y of 1
        // becomes 0xFFFFFFFF, and times 120 it is 0xFFFFFF88, which reads as -120.
        const uint32_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? 0u - static_cast<uint32_t>(event.wheel.y)
                                                                                 : static_cast<uint32_t>(event.wheel.y);
        if (notches != 0)
            record(MOUSE_Z, notches * static_cast<uint32_t>(WHEEL_NOTCH));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const uint32_t button = ButtonOf(event.button.button);
        if (button < BUTTONS)
            record(MOUSE_BUTTON0 + button, event.type == SDL_MOUSEBUTTONDOWN ? KEY_DOWN : 0u);
        break;
    }
    default: break;
    }
}

} // namespace Platform::DInput8
