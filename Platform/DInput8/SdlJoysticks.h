// SDL's joystick and game-controller support, held while the input object or a joystick lives.
#pragma once

namespace Platform::DInput8 {

class SdlJoysticks {
public:
    // Main thread only.
    SdlJoysticks();
    ~SdlJoysticks();
    SdlJoysticks(const SdlJoysticks&) = delete;
    SdlJoysticks& operator=(const SdlJoysticks&) = delete;
    bool IsStarted() const { return myStarted; }

private:
    bool myStarted;
};

} // namespace Platform::DInput8
