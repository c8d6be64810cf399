// The mouse notifier.
#include "Technology/Code/Input/MouseNotifier.h"

#include "Platform/Win32/WinKeyboard.h"
#include "Technology/Code/Input/win32/Mouse.h"

namespace Input {

namespace DI = Platform::DInput8;

namespace {

// Translates mouse records into movement and button calls, and gives copies of the mouse's state
// and history under the same settings. Button swapping and the direction of y are applied here,
// not in the device, so records and queries agree for one notifier. This is the number of buttons
// accepted, 0 to 7.
constexpr uint32_t BUTTONS = 8;

// Wraps at the one value whose negation does not fit.
int32_t Negated(const int32_t value)
{
    // Unsigned arithmetic avoids signed overflow: 5 gives -5, and the lowest value gives itself.
    return static_cast<int32_t>(0u - static_cast<uint32_t>(value));
}

} // namespace

MouseNotifier::~MouseNotifier()
{
    Detach();
}

MouseNotifier::MouseNotifier(const bool wantsRepeat) : Notifier(wantsRepeat)
{
    // SwapMouseButton returns the previous setting while changing it, so the setting is read by
    // clearing it and then put back.
    const bool swapped = Platform::Win32::SwapMouseButton(false);
    Platform::Win32::SwapMouseButton(swapped);
    mySettings.mySwapped = swapped ? 1 : 0;
}

void MouseNotifier::OnDeviceData(const Record& record, const uint32_t heldMs)
{
    if (!IsEnabled())
        return;
    // Movement is signed: data 0xFFFFFFFF is a step of -1.
    const auto data = static_cast<int32_t>(record.myData);
    switch (record.myOffset) {
    case DI::MOUSE_X: OnMove(data, 0, 0); return;
    case DI::MOUSE_Y: OnMove(0, mySettings.myInvertY ? Negated(data) : data, 0); return;
    case DI::MOUSE_Z: OnMove(0, 0, data); return;
    default: break;
    }
    // Also keeps the subtraction below from wrapping.
    if (record.myOffset < DI::MOUSE_BUTTON0 || record.myOffset >= DI::MOUSE_BUTTON0 + BUTTONS)
        return;
    uint32_t button = record.myOffset - DI::MOUSE_BUTTON0;
    // Exchanges 0 and 1; buttons 2 to 7 keep their numbers.
    if (button < 2 && mySettings.mySwapped != 0)
        button ^= 1u;
    if ((record.myData & 0xFFu) != 0)
        ButtonDown(button, heldMs);
    else
        ButtonUp(button, heldMs);
}

const MouseSettings& MouseNotifier::GetSettings() const
{
    return mySettings;
}

MouseSettings& MouseNotifier::GetSettings()
{
    return mySettings;
}

bool MouseNotifier::GetState(MouseState& out) const
{
    const auto* const mouse = dynamic_cast<const Mouse*>(GetDevice());
    if (mouse == nullptr)
        return false;
    out = mouse->GetState();
    // Works on the caller's copy, so the mouse's own state stays unswapped and with y down.
    ApplySettings(out);
    return true;
}

bool MouseNotifier::GetHistory(MouseHistory& out) const
{
    const auto* const mouse = dynamic_cast<const Mouse*>(GetDevice());
    if (mouse == nullptr)
        return false;
    mouse->GetHistory(out);
    for (MouseState& state : out)
        ApplySettings(state);
    return true;
}

void MouseNotifier::ApplySettings(MouseState& state) const
{
    if (mySettings.mySwapped != 0) {
        const uint8_t first = state.myButtons & 1u;
        const uint8_t second = (state.myButtons >> 1) & 1u;
        // Exchanges the two low bits and keeps the rest: buttons 101 in binary become 110.
        state.myButtons = static_cast<uint8_t>((state.myButtons & ~3u) | first << 1 | second);
    }
    if (mySettings.myInvertY)
        state.myY = Negated(state.myY);
}

void MouseNotifier::OnMove(int32_t, int32_t, int32_t) {}

void MouseNotifier::ButtonDown(uint32_t, uint32_t) {}

void MouseNotifier::ButtonUp(uint32_t, uint32_t) {}

} // namespace Input
