// The mouse device.
#include "Technology/Code/Input/win32/Mouse.h"

#include <algorithm>
#include "Platform/Win32/WinTime.h"
#include "Technology/Code/Input/win32/ErrorText.h"

namespace Input {

namespace DI = Platform::DInput8;
namespace Win32 = Platform::Win32;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

uint32_t LevelOf(const bool exclusive)
{
    return (exclusive ? DI::SCL_EXCLUSIVE : DI::SCL_NONEXCLUSIVE) | DI::SCL_FOREGROUND;
}

bool IsAxis(const uint32_t offset)
{
    return offset == DI::MOUSE_X || offset == DI::MOUSE_Y || offset == DI::MOUSE_Z;
}

} // namespace

// The extra state is the current one, so a history length of 0 still leaves a front state to read
// and update. The mouse starts exclusive, from the default of myExclusive.
Mouse::Mouse(const Win32::HWND window, DI::IDirectInput& directInput, const DI::Guid& guid,
             const uint32_t historyLength)
    : Device(window, directInput, guid), myHistory(historyLength + 1)
{
    INPUT_THROW_IF_FAILED(Interface().SetDataFormat(DI::DataFormat::MOUSE2));
    INPUT_THROW_IF_FAILED(Interface().SetCooperativeLevel(window, LevelOf(myExclusive)));
    // Comes after the format and level, which DirectInput does not let change once the device is
    // acquired.
    Start();
}

Mouse::~Mouse()
{
    Stop();
}

void Mouse::RequestPoll()
{
    const Lock lock(GetLock());
    if (myButtonsDown > 0)
        Device::RequestPoll();
}

void Mouse::Unacquire()
{
    const Lock lock(GetLock());
    Device::Unacquire();
    // Buttons released while unacquired send no record: none is down once it is acquired again.
    myButtonsDown = 0;
    // Only the newest state is cleared; older ones keep their buttons as history. Later states are
    // copied from this one, so they start with no button down.
    myHistory.front().myButtons = 0;
}

void Mouse::OnRecord(const Record& record)
{
    const bool axis = IsAxis(record.myOffset);
    // Lets through the three axes and eight buttons. Any other offset would index past
    // myDownTimes.
    if (!axis && (record.myOffset < DI::MOUSE_BUTTON0 || record.myOffset >= DI::MOUSE_BUTTON0 + BUTTONS))
        return;
    const uint32_t now = Win32::GetTickCount();
    const uint32_t button = axis ? 0 : record.myOffset - DI::MOUSE_BUTTON0;
    // Must come before PushState: CountButton looks at the front state for the button's previous
    // bit, which PushState overwrites.
    if (!axis)
        CountButton(button, record, now);
    PushState(record, now);
    // Movement has no holding time and reports 0; a button released 250 ms after its press reports
    // 250.
    const uint32_t held = axis ? 0 : now - myDownTimes[button];
    ForEachNotifier(false, [&](Notifier& notifier) { notifier.OnDeviceData(record, held); });
}

void Mouse::CountButton(const uint32_t button, const Record& record, const uint32_t now)
{
    if ((record.myData & 0xF0u) != 0) {
        ++myButtonsDown;
        // A release is counted only if the newest state shows the button down. One that arrives
        // after Unacquire has cleared the buttons therefore does not take the count below zero.
        myDownTimes[button] = now;
    } else if ((myHistory.front().myButtons & (1u << button)) != 0) {
        --myButtonsDown;
    }
}

void Mouse::PushState(const Record& record, const uint32_t now)
{
    // The oldest state's node becomes the newest: the history never allocates.
    if (myHistory.size() > 1) {
        myHistory.splice(myHistory.begin(), myHistory, std::prev(myHistory.end()));
        // The reused node starts as a copy of the previous newest state, now second, so each state
        // carries full sums and buttons, not just one change. With a single state it is updated in
        // place.
        myHistory.front() = *std::next(myHistory.begin());
    }
    MouseState& state = myHistory.front();
    state.myTime = now;
    // The sums wrap rather than overflow, however long the mouse travels.
    const auto add = [&](int32_t& sum) {
        // The data is a signed movement held in an unsigned value: a sum of 100 and 0xFFFFFFFB,
        // which is -5, gives 95.
        sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + record.myData);
    };
    switch (record.myOffset) {
    case DI::MOUSE_X: add(state.myX); break;
    case DI::MOUSE_Y: add(state.myY); break;
    case DI::MOUSE_Z: add(state.myWheel); break;
    default: {
        const auto bit = static_cast<uint8_t>(1u << (record.myOffset - DI::MOUSE_BUTTON0));
        // A pressed button sends 0x80, which is above 15 and sets the bit; 0 clears it.
        // CountButton's mask agrees on both values.
        state.myButtons = record.myData > 15 ? state.myButtons | bit : state.myButtons & ~bit;
        break;
    }
    }
}

void Mouse::Poll()
{
    const Lock lock(GetLock());
    const uint32_t now = Win32::GetTickCount();
    // Works from a copy, so a notifier that changes the state during the pass does not change
    // which buttons are repeated.
    const uint8_t buttons = myHistory.front().myButtons;
    for (uint32_t button = 0; button < BUTTONS; ++button) {
        if ((buttons & (1u << button)) == 0)
            continue;
        const Record repeat{DI::MOUSE_BUTTON0 + button, 255, now, 0, 0};
        const uint32_t held = now - myDownTimes[button];
        ForEachNotifier(true, [&](Notifier& notifier) { notifier.OnDeviceData(repeat, held); });
    }
}

bool Mouse::IsExclusive() const
{
    const Lock lock(GetLock());
    return myExclusive;
}

void Mouse::SetExclusive(const bool exclusive)
{
    const Lock lock(GetLock());
    myExclusive = exclusive;
    // DirectInput refuses a new cooperative level while the device is acquired, so it is released
    // first and acquired again afterwards.
    Interface().Unacquire();
    INPUT_THROW_IF_FAILED(Interface().SetCooperativeLevel(GetWindow(), LevelOf(exclusive)));
    Interface().Acquire();
}

MouseState Mouse::GetState() const
{
    const Lock lock(GetLock());
    return myHistory.front();
}

void Mouse::GetHistory(MouseHistory& out) const
{
    const Lock lock(GetLock());
    // Sized first because the copy writes over existing elements and adds none.
    out.resize(myHistory.size());
    std::copy(myHistory.begin(), myHistory.end(), out.begin());
}

int32_t Mouse::GetButtonsDown() const
{
    const Lock lock(GetLock());
    return myButtonsDown;
}

} // namespace Input
