// The input layer: the input object that finds and makes devices, and the device with its
// buffered records, state, properties and acquisition, shaped after the calls the input
// devices make. Calls report by result and none throws.
#pragma once
#include <functional>
#include <memory>
#include "Platform/DInput8/DInput8Types.h"
#include "Platform/Win32/WinEvent.h"
#include "Platform/Win32/WinWindow.h"

namespace Platform::DInput8 {

class IDirectInputDevice {
public:
    virtual ~IDirectInputDevice() = default;
    // Before the device is acquired; ERR_INVALIDPARAM for a layout that is not the device's.
    virtual Result SetDataFormat(DataFormat format) = 0;
    // SCL_EXCLUSIVE or SCL_NONEXCLUSIVE with SCL_FOREGROUND or SCL_BACKGROUND; a foreground
    // device is lost when the window loses the focus.
    virtual Result SetCooperativeLevel(Win32::HWND window, uint32_t flags) = 0;
    virtual Result GetDeviceInfo(DeviceInstance& out) = 0;
    virtual Result GetCapabilities(DeviceCaps& out) = 0;
    // How many records the device keeps between reads (0 until set: nothing is kept).
    virtual Result SetBufferSize(uint32_t records) = 0;
    // The range of a joystick axis by its offset; ERR_OBJECTNOTFOUND for no such axis.
    virtual Result SetAxisRange(uint32_t offset, int32_t minimum, int32_t maximum) = 0;
    // A key's name in wide characters, and its scan code (WinKeyboard.h), by its key code.
    virtual Result GetKeyName(uint32_t key, std::u16string& out) = 0;
    virtual Result GetScanCode(uint32_t key, uint32_t& out) = 0;
    // Signals the event whenever a record is kept; a null event stops the signals.
    virtual Result SetEventNotification(const Win32::EventHandle& event) = 0;
    virtual Result Acquire() = 0;
    // OK, or BUFFEROVERFLOW (1) when not acquired.
    virtual Result Unacquire() = 0;
    // Takes up to count records, oldest first, and sets count to how many. OK, BUFFEROVERFLOW
    // when records were lost since the last read, ERR_INPUTLOST once after the device was
    // lost, ERR_NOTACQUIRED while it is not acquired.
    virtual Result GetDeviceData(uint32_t recordSize, ObjectData* out, uint32_t& count, uint32_t flags) = 0;
    // Refreshes a polled device: OK, ERR_NOTACQUIRED, ERR_INPUTLOST, or ERR_UNPLUGGED.
    virtual Result Poll() = 0;
    // Copies the state in the device's layout; size must be that layout's.
    virtual Result GetDeviceState(uint32_t size, void* out) = 0;
};

// Called once per device found; answering false stops the enumeration.
using EnumCallback = std::function<bool(const DeviceInstance&)>;

class IDirectInput {
public:
    virtual ~IDirectInput() = default;
    // ERR_DEVICENOTREG when no such device is attached.
    virtual Result CreateDevice(const Guid& instance, std::unique_ptr<IDirectInputDevice>& out) = 0;
    // The keyboard, the mouse, then each joystick, gamepad or other game device in SDL's order.
    virtual Result EnumDevices(uint32_t deviceClass, const EnumCallback& callback, uint32_t flags) = 0;
};

// The input object over SDL's events and joysticks. Main thread only (it starts SDL's
// joystick support); ERR_OLDDIRECTINPUTVERSION or ERR_BETADIRECTINPUTVERSION for another
// version, ERR_GENERIC when SDL cannot start.
Result DirectInput8Create(uint32_t version, std::unique_ptr<IDirectInput>& out);

} // namespace Platform::DInput8
