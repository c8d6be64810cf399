// The layer's joystick over an SDL joystick, or an SDL game controller for a gamepad: its
// state read under SDL's joystick lock from any thread, and its events as records.
#pragma once
#include <memory>
#include <SDL2/SDL_gamecontroller.h>
#include "Platform/DInput8/BufferedDevice.h"

namespace Platform::DInput8 {

class SdlJoysticks;

class JoystickDevice : public BufferedDevice {
public:
    // Opens the joystick at SDL's device index on the main thread; index -1 makes a joystick
    // that is unplugged for good (no axes, no buttons).
    JoystickDevice(std::shared_ptr<SdlJoysticks> sdl, const DeviceInstance& info, int deviceIndex);
    ~JoystickDevice() override;

    Result SetAxisRange(uint32_t offset, int32_t minimum, int32_t maximum) override;
    // ERR_UNPLUGGED once the joystick is gone.
    Result Poll() override;
    Result GetDeviceState(uint32_t size, void* out) override;
    void Feed(const SDL_Event& event, uint32_t timeStamp, uint32_t sequence) override;

private:
    struct Range {
        int32_t myMinimum = 0;
        int32_t myMaximum = 65535;
        int32_t Scale(int32_t sdlValue) const;
    };
    // Takes the lock; SetAxis runs under it.
    int32_t Scaled(uint32_t offset, int32_t sdlValue) const;
    void FillState(JoystickState2& state) const;
    void FillGamepad(JoystickState2& state) const;
    void FillJoystick(JoystickState2& state) const;
    void SetAxis(JoystickState2& state, uint32_t offset, int32_t sdlValue) const;

    const std::shared_ptr<SdlJoysticks> mySdl;
    SDL_Joystick* myJoystick = nullptr;
    SDL_GameController* myController = nullptr;
    SDL_JoystickID myId = -1;
    Range myRanges[8];
};

} // namespace Platform::DInput8
