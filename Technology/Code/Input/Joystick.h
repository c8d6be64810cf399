// The joystick device: polled by the game, which then reads its sticks (the analogue pairs,
// then the POV hats) and buttons from the state the poll read.
#pragma once
#include "Technology/Code/Input/win32/Device.h"

namespace Input {

class Joystick : public Device {
public:
    // Axes X, Y, Z and Rz over -1000 to 1000; raises Input::Exception.
    Joystick(Platform::Win32::HWND window, Platform::DInput8::IDirectInput& directInput,
             const Platform::DInput8::Guid& guid);
    ~Joystick() override;

    // Reads the state; it is valid until a poll or a read fails, and then reads 0.0 until a
    // poll succeeds again.
    void Poll() override;
    bool IsValid() const;

    // Stick n (0 to axes / 2 + hats - 1): -1.0 to 1.0, y upward; 0.0 when invalid or out of range.
    float GetStickX(int n) const;
    float GetStickY(int n) const;
    // 1.0 while button n is pressed, else 0.0.
    float GetButton(int n) const;

protected:
    // The joystick reads its state by polling; its records carry nothing it needs.
    void OnRecord(const Record& record) override;

private:
    // The angle of hat h in radians; false when it is centred or not there.
    bool HatAngle(int hat, float& radians) const;

    Platform::DInput8::DeviceCaps myCaps;
    Platform::DInput8::JoystickState2 myState;
    bool myValid = false;
};

} // namespace Input
