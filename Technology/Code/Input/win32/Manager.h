// The input manager: the platform's input object and every device opened through it, the
// keyboard, the mouse and the numbered joysticks.
#pragma once
#include <memory>
#include <set>
#include <vector>
#include "Platform/DInput8/DInput8.h"
#include "Technology/Code/Input/Descriptor.h"
#include "Technology/Code/Input/Joystick.h"
#include "Technology/Code/Input/win32/Keyboard.h"
#include "Technology/Code/Input/win32/Mouse.h"

namespace Input {

class Manager {
public:
    // Joysticks that get a number.
    static constexpr int MAX_JOYSTICKS = 4;
    static constexpr uint32_t MOUSE_HISTORY = 200;

    // Main thread only, like every call here; raises Input::Exception.
    explicit Manager(Platform::Win32::HWND window);
    // Over an input object already made.
    Manager(Platform::Win32::HWND window, std::unique_ptr<Platform::DInput8::IDirectInput> directInput);
    // Releases the input object, then deletes the devices (which stops their threads).
    virtual ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Appends the devices the mask selects (MASK_KEYBOARDS, MASK_MICE, MASK_JOYSTICKS,
    // MASK_GAMEPADS; no other type is ever listed) and answers how many; raises Input::Exception.
    int EnumDevices(std::vector<Descriptor>& out, uint32_t kindMask);
    // The device with an equal descriptor, or a new one of its kind; a joystick is numbered
    // in creation order while numbers last. Raises "Requested input device not supported.".
    virtual Device* CreateDevice(const Descriptor& descriptor);
    // Made on the first call.
    virtual Keyboard* GetKeyboard();
    virtual Mouse* GetMouse();
    // Joystick n; a number with no joystick (a stale or out-of-range one from saved settings)
    // answers one spare joystick on the first joystick attached, made once, which reads invalid
    // when there is none.
    virtual Joystick* GetJoystick(int n);
    virtual bool HasJoystick(int n) const;
    // On every device in turn.
    virtual void PollAll();
    virtual void AcquireAll();
    virtual void UnacquireAll();
    virtual void BroadcastMessage(const Platform::Win32::Message& message);

    int GetJoystickCount() const { return myJoystickCount; }

private:
    Device* FindByGuid(const Platform::DInput8::Guid& guid) const;
    Device* Add(std::unique_ptr<Device> device);

    const Platform::Win32::HWND myWindow;
    std::unique_ptr<Platform::DInput8::IDirectInput> myDirectInput;
    std::set<Device*> myDevices;
    Platform::DInput8::Guid myJoystickGuids[MAX_JOYSTICKS];
    int32_t myJoystickCount = 0;
    Joystick* mySpareJoystick = nullptr;
};

} // namespace Input
