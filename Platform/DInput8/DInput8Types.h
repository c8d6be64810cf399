// The numbers and records of the input layer: results, device types, identifiers, cooperative
// levels, record offsets and the device-state layout, numbered as the input devices expect.
#pragma once
#include <cstdint>
#include <string>

namespace Platform::DInput8 {

using Result = int32_t;

constexpr bool Succeeded(const Result result) { return result >= 0; }
constexpr bool Failed(const Result result) { return result < 0; }
constexpr Result Code(const uint32_t value) { return static_cast<Result>(value); }

// Successes. BUFFEROVERFLOW shares its number with NOTATTACHED, PROPNOEFFECT and NOEFFECT.
constexpr Result OK = 0;
constexpr Result BUFFEROVERFLOW = 1;
constexpr Result POLLEDDEVICE = 2;
constexpr Result DOWNLOADSKIPPED = 3;
constexpr Result EFFECTRESTARTED = 4;
constexpr Result TRUNCATED = 8;
constexpr Result SETTINGSNOTSAVED = 0xB;
constexpr Result TRUNCATEDANDRESTARTED = 0xC;
constexpr Result WRITEPROTECT = 0x13;

// Failures. ERR_OTHERAPPHASPRIO shares its number with ERR_READONLY and ERR_HANDLEEXISTS.
constexpr Result PENDING = Code(0x8000000Au);
constexpr Result ERR_UNSUPPORTED = Code(0x80004001u);
constexpr Result ERR_NOINTERFACE = Code(0x80004002u);
constexpr Result ERR_GENERIC = Code(0x80004005u);
constexpr Result ERR_NOAGGREGATION = Code(0x80040110u);
constexpr Result ERR_DEVICENOTREG = Code(0x80040154u);
constexpr Result ERR_INSUFFICIENTPRIVS = Code(0x80040200u);
constexpr Result ERR_DEVICEFULL = Code(0x80040201u);
constexpr Result ERR_MOREDATA = Code(0x80040202u);
constexpr Result ERR_NOTDOWNLOADED = Code(0x80040203u);
constexpr Result ERR_HASEFFECTS = Code(0x80040204u);
constexpr Result ERR_NOTEXCLUSIVEACQUIRED = Code(0x80040205u);
constexpr Result ERR_INCOMPLETEEFFECT = Code(0x80040206u);
constexpr Result ERR_NOTBUFFERED = Code(0x80040207u);
constexpr Result ERR_EFFECTPLAYING = Code(0x80040208u);
constexpr Result ERR_UNPLUGGED = Code(0x80040209u);
constexpr Result ERR_REPORTFULL = Code(0x8004020Au);
constexpr Result ERR_MAPFILEFAIL = Code(0x8004020Bu);
constexpr Result ERR_OBJECTNOTFOUND = Code(0x80070002u);
constexpr Result ERR_OTHERAPPHASPRIO = Code(0x80070005u);
constexpr Result ERR_NOTACQUIRED = Code(0x8007000Cu);
constexpr Result ERR_OUTOFMEMORY = Code(0x8007000Eu);
constexpr Result ERR_NOTINITIALIZED = Code(0x80070015u);
constexpr Result ERR_INPUTLOST = Code(0x8007001Eu);
constexpr Result ERR_INVALIDPARAM = Code(0x80070057u);
constexpr Result ERR_BADDRIVERVER = Code(0x80070077u);
constexpr Result ERR_ACQUIRED = Code(0x800700AAu);
constexpr Result ERR_OLDDIRECTINPUTVERSION = Code(0x8007047Eu);
constexpr Result ERR_BETADIRECTINPUTVERSION = Code(0x80070481u);
constexpr Result ERR_ALREADYINITIALIZED = Code(0x800704DFu);

// The version the input manager asks for.
constexpr uint32_t VERSION = 0x0800;

// Device types: the low byte of a device's type word; a mouse keeps its subtype in the next.
constexpr uint32_t DEVTYPE_DEVICE = 0x11;
constexpr uint32_t DEVTYPE_MOUSE = 0x12;
constexpr uint32_t DEVTYPE_KEYBOARD = 0x13;
constexpr uint32_t DEVTYPE_JOYSTICK = 0x14;
constexpr uint32_t DEVTYPE_GAMEPAD = 0x15;
constexpr uint32_t DEVTYPE_DRIVING = 0x16;
constexpr uint32_t DEVTYPE_FLIGHT = 0x17;
constexpr uint32_t DEVTYPE_SUPPLEMENTAL = 0x19;
constexpr uint32_t DEVTYPE_MOUSE_UNKNOWN = 1;

// Enumeration: every device class.
constexpr uint32_t DEVCLASS_ALL = 0;

// Cooperative levels.
constexpr uint32_t SCL_EXCLUSIVE = 0x1;
constexpr uint32_t SCL_NONEXCLUSIVE = 0x2;
constexpr uint32_t SCL_FOREGROUND = 0x4;
constexpr uint32_t SCL_BACKGROUND = 0x8;
constexpr uint32_t SCL_NOWINKEY = 0x10;

struct Guid {
    uint8_t myBytes[16] = {};
    friend bool operator==(const Guid&, const Guid&) = default;
};

// The system keyboard, the system mouse, and the first joystick attached.
extern const Guid GUID_SYS_KEYBOARD;
extern const Guid GUID_SYS_MOUSE;
extern const Guid GUID_JOYSTICK;

// What enumeration and a device tell of a device.
struct DeviceInstance {
    Guid myInstance;
    Guid myProduct;
    uint32_t myDevType = 0;
    std::string myInstanceName;
    std::string myProductName;
};

struct DeviceCaps {
    uint32_t myAxes = 0;
    uint32_t myButtons = 0;
    uint32_t myPovs = 0;
};

// One buffered record: the object (axis, button or key code), its data, when it happened
// (tick count), its sequence number, and a value for the application.
struct ObjectData {
    uint32_t myOffset = 0;
    uint32_t myData = 0;
    uint32_t myTimeStamp = 0;
    uint32_t mySequence = 0;
    uintptr_t myAppData = 0;
};

// The data layouts a device reads into.
enum class DataFormat { NONE, KEYBOARD, MOUSE2, JOYSTICK2 };

// Keyboard records: the offset is the key code, data 0x80 pressed and 0 released.
constexpr uint32_t KEY_DOWN = 0x80;

// Mouse records: relative x, y (down is positive) and wheel (120 a notch away from the
// player), and buttons 0 (primary), 1 (secondary), 2 (middle), 3 and 4.
constexpr uint32_t MOUSE_X = 0;
constexpr uint32_t MOUSE_Y = 4;
constexpr uint32_t MOUSE_Z = 8;
constexpr uint32_t MOUSE_BUTTON0 = 12;
constexpr int32_t WHEEL_NOTCH = 120;

// The extended joystick state. Axes run over the range each axis is given (0 to 65535
// until set); a POV value is hundredths of degrees clockwise from ahead, 0xFFFFFFFF centred;
// a button byte has bit 0x80 while pressed.
struct JoystickState2 {
    int32_t myX = 0;
    int32_t myY = 0;
    int32_t myZ = 0;
    int32_t myRx = 0;
    int32_t myRy = 0;
    int32_t myRz = 0;
    int32_t mySliders[2] = {};
    uint32_t myPov[4] = {};
    uint8_t myButtons[128] = {};
    int32_t myVelocity[8] = {};
    int32_t myAcceleration[8] = {};
    int32_t myForce[8] = {};
};
static_assert(sizeof(JoystickState2) == 272);

constexpr uint32_t POV_CENTRED = 0xFFFFFFFFu;

// Joystick record offsets: the axes, sliders, POVs and buttons of the state above.
constexpr uint32_t JOY_X = 0;
constexpr uint32_t JOY_Y = 4;
constexpr uint32_t JOY_Z = 8;
constexpr uint32_t JOY_RX = 12;
constexpr uint32_t JOY_RY = 16;
constexpr uint32_t JOY_RZ = 20;
constexpr uint32_t JOY_SLIDER0 = 24;
constexpr uint32_t JOY_POV0 = 32;
constexpr uint32_t JOY_BUTTON0 = 48;

} // namespace Platform::DInput8
