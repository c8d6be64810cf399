// The joystick device.
#include "Technology/Code/Input/Joystick.h"

#include <algorithm>
#include <cmath>
#include "Technology/Code/Input/win32/ErrorText.h"

namespace Input {

namespace DI = Platform::DInput8;
namespace Win32 = Platform::Win32;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Keeps the last polled state of a joystick and answers stick and button questions from it, scaled
// to -1.0 to 1.0 or 0.0 to 1.0. The constructor configures the device and starts the base class's
// thread; Poll then refreshes the state and the valid flag, and the getters read them under the
// same lock. This is the axis limit asked of the device, and UNIT scales it back: 1000 becomes
// 1.0.
constexpr int32_t RANGE = 1000;
constexpr float UNIT = 0.001f;
// Degrees to radians with pi taken as 3.1416.
constexpr float RADIANS_PER_DEGREE = 0.017453333f;
// The axes that GetStickX and GetStickY read.
constexpr uint32_t RANGED_AXES[] = {DI::JOY_X, DI::JOY_Y, DI::JOY_Z, DI::JOY_RZ};
constexpr uint32_t MAX_POVS = 4;

} // namespace

Joystick::Joystick(const Win32::HWND window, DI::IDirectInput& directInput, const DI::Guid& guid)
    : Device(window, directInput, guid)
{
    INPUT_THROW_IF_FAILED(Interface().SetDataFormat(DI::DataFormat::JOYSTICK2));
    INPUT_THROW_IF_FAILED(Interface().SetCooperativeLevel(window, DI::SCL_EXCLUSIVE | DI::SCL_FOREGROUND));
    INPUT_THROW_IF_FAILED(Interface().GetCapabilities(myCaps));
    for (const uint32_t offset : RANGED_AXES)
        Interface().SetAxisRange(offset, -RANGE, RANGE);
    // Comes last because it acquires the device and starts the thread, which may call Poll at
    // once.
    Start();
}

Joystick::~Joystick()
{
    // The thread calls this class's overrides, so it must end before these members are destroyed;
    // the base destructor would be too late.
    Stop();
}

void Joystick::OnRecord(const Record&) {}

void Joystick::Poll()
{
    const Lock lock(GetLock());
    if (DI::Failed(Interface().Poll())) {
        myValid = false;
        return;
    }
    const DI::Result result = Interface().GetDeviceState(sizeof myState, &myState);
    if (result == DI::ERR_NOTACQUIRED || result == DI::ERR_INPUTLOST) {
        // Reacquiring does not fill the state, so it stays invalid until a later poll.
        Interface().Acquire();
        myValid = false;
        return;
    }
    myValid = true;
}

bool Joystick::IsValid() const
{
    const Lock lock(GetLock());
    return myValid;
}

bool Joystick::HatAngle(const int hat, float& radians) const
{
    // Takes no lock itself; the getters call it with the lock held.
    if (hat < 0 || static_cast<uint32_t>(hat) >= std::min(myCaps.myPovs, MAX_POVS))
        return false;
    const uint32_t value = myState.myPov[hat];
    if ((value & 0xFFFFu) == 0xFFFFu)
        return false;
    // Hats report hundredths of a degree clockwise from north: 4500 becomes 45, then about 0.785
    // radians.
    radians = static_cast<float>(value / 100) * RADIANS_PER_DEGREE;
    return true;
}

float Joystick::GetStickX(const int n) const
{
    const Lock lock(GetLock());
    const int sticks = static_cast<int>(myCaps.myAxes / 2);
    if (!myValid || n < 0)
        return 0.0f;
    // Numbers below the axis pairs are sticks and the rest are hats: with 4 axes, 0 and 1 are
    // sticks and 2 is the first hat.
    if (n < sticks)
        return n == 0 ? static_cast<float>(myState.myX) * UNIT : static_cast<float>(myState.myRz) * -UNIT;
    float radians = 0.0f;
    return HatAngle(n - sticks, radians) ? std::sin(radians) : 0.0f;
}

float Joystick::GetStickY(const int n) const
{
    const Lock lock(GetLock());
    const int sticks = static_cast<int>(myCaps.myAxes / 2);
    if (!myValid || n < 0)
        return 0.0f;
    if (n < sticks)
        return n == 0 ? static_cast<float>(myState.myY) * -UNIT : static_cast<float>(myState.myZ) * -UNIT;
    float radians = 0.0f;
    // North is 0, so cosine gives y and sine gives x: a hat at 90 degrees reads x 1.0 and y about
    // 0.0.
    return HatAngle(n - sticks, radians) ? std::cos(radians) : 0.0f;
}

float Joystick::GetButton(const int n) const
{
    const Lock lock(GetLock());
    if (!myValid || n < 0 || static_cast<uint32_t>(n) >= std::min<uint32_t>(myCaps.myButtons, 128))
        return 0.0f;
    return (myState.myButtons[n] & 0x80u) != 0 ? 1.0f : 0.0f;
}

} // namespace Input
