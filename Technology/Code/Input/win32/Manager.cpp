// The input manager.
#include "Technology/Code/Input/win32/Manager.h"

#include "Technology/Code/Input/Exception.h"
#include "Technology/Code/Input/win32/ErrorText.h"

namespace Input {

namespace DI = Platform::DInput8;
namespace Win32 = Platform::Win32;

namespace {

std::unique_ptr<DI::IDirectInput> CreateDirectInput()
{
    std::unique_ptr<DI::IDirectInput> directInput;
    INPUT_THROW_IF_FAILED(DI::DirectInput8Create(DI::VERSION, directInput));
    return directInput;
}

} // namespace

// Makes the input object first and hands it to the other constructor; if making it throws, there
// is no manager to clean up.
Manager::Manager(const Win32::HWND window) : Manager(window, CreateDirectInput()) {}

Manager::Manager(const Win32::HWND window, std::unique_ptr<DI::IDirectInput> directInput)
    : myWindow(window), myDirectInput(std::move(directInput))
{
}

Manager::~Manager()
{
    myDirectInput.reset();
    // The set holds plain pointers but owns the devices, the spare joystick among them. The
    // virtual destructor of Device makes each one run its own class's clean-up.
    for (Device* const device : myDevices)
        delete device;
    myDevices.clear();
}

// Does not clear the list: with 2 entries in it and 3 matching devices, it ends with 5 and the
// answer is 3.
int Manager::EnumDevices(std::vector<Descriptor>& out, const uint32_t kindMask)
{
    int count = 0;
    INPUT_THROW_IF_FAILED(myDirectInput->EnumDevices(
        DI::DEVCLASS_ALL,
        [&](const DI::DeviceInstance& instance) {
            if ((MaskOf(instance.myDevType) & kindMask) != 0) {
                out.push_back(DescriptorOf(instance));
                ++count;
            }
            // True goes on with the enumeration, also after a device that the mask left out.
            return true;
        },
        0));
    return count;
}

Device* Manager::CreateDevice(const Descriptor& descriptor)
{
    for (Device* const device : myDevices) {
        if (device->GetDescriptor() == descriptor)
            return device;
    }
    switch (descriptor.myKind) {
    case KIND_KEYBOARD: return Add(std::make_unique<Keyboard>(myWindow, *myDirectInput, descriptor.myGuid));
    case KIND_MOUSE: return Add(std::make_unique<Mouse>(myWindow, *myDirectInput, descriptor.myGuid, MOUSE_HISTORY));
    case KIND_JOYSTICK:
    case KIND_GAMEPAD: {
        Device* const joystick = Add(std::make_unique<Joystick>(myWindow, *myDirectInput, descriptor.myGuid));
        // The number is taken only once the joystick exists, so a constructor that throws uses
        // none up. A fifth joystick is still made and returned, but the count stays at 4 and no
        // number leads to it.
        if (myJoystickCount < MAX_JOYSTICKS)
            myJoystickGuids[myJoystickCount++] = descriptor.myGuid;
        return joystick;
    }
    default: throw Exception(__FILE__, __LINE__, "Requested input device not supported.");
    }
}

Keyboard* Manager::GetKeyboard()
{
    // A keyboard that CreateDevice made with this guid is found here and shared, not opened a
    // second time.
    if (auto* const keyboard = dynamic_cast<Keyboard*>(FindByGuid(DI::GUID_SYS_KEYBOARD)))
        return keyboard;
    return static_cast<Keyboard*>(Add(std::make_unique<Keyboard>(myWindow, *myDirectInput, DI::GUID_SYS_KEYBOARD)));
}

Mouse* Manager::GetMouse()
{
    if (auto* const mouse = dynamic_cast<Mouse*>(FindByGuid(DI::GUID_SYS_MOUSE)))
        return mouse;
    return static_cast<Mouse*>(
        Add(std::make_unique<Mouse>(myWindow, *myDirectInput, DI::GUID_SYS_MOUSE, MOUSE_HISTORY)));
}

// With two numbered joysticks, 0 and 1 give those, while -1 and 2 both give the same spare one.
Joystick* Manager::GetJoystick(const int n)
{
    if (n >= 0 && n < myJoystickCount) {
        if (auto* const joystick = dynamic_cast<Joystick*>(FindByGuid(myJoystickGuids[n])))
            return joystick;
    }
    // Set only after the joystick is made and added, so if that throws, the pointer stays null and
    // the next call tries again.
    if (mySpareJoystick == nullptr)
        mySpareJoystick =
            static_cast<Joystick*>(Add(std::make_unique<Joystick>(myWindow, *myDirectInput, DI::GUID_JOYSTICK)));
    return mySpareJoystick;
}

bool Manager::HasJoystick(const int n) const
{
    return n >= 0 && n < myJoystickCount && FindByGuid(myJoystickGuids[n]) != nullptr;
}

void Manager::PollAll()
{
    // The set is ordered by address, so the devices are not visited in the order they were made.
    for (Device* const device : myDevices)
        device->RequestPoll();
}

void Manager::AcquireAll()
{
    for (Device* const device : myDevices)
        device->Acquire();
}

void Manager::UnacquireAll()
{
    for (Device* const device : myDevices)
        device->Unacquire();
}

void Manager::BroadcastMessage(const Win32::Message& message)
{
    for (Device* const device : myDevices)
        device->OnWindowMessage(message);
}

Device* Manager::FindByGuid(const DI::Guid& guid) const
{
    for (Device* const device : myDevices) {
        // The spare joystick is left out, so it never answers for a number and HasJoystick does
        // not count it.
        if (device->GetDescriptor().myGuid == guid && device != mySpareJoystick)
            return device;
    }
    return nullptr;
}

Device* Manager::Add(std::unique_ptr<Device> device)
{
    Device* const added = device.get();
    // Inserts before letting go of the pointer: if the insertion throws, the unique_ptr still owns
    // the device and deletes it.
    myDevices.insert(added);
    device.release();
    return added;
}

} // namespace Input
