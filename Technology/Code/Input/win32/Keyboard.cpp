// The keyboard device.
#include "Technology/Code/Input/win32/Keyboard.h"

#include "Platform/Win32/WinKeyboard.h"
#include "Platform/Win32/WinTime.h"
#include "Technology/Code/Input/win32/ErrorText.h"

namespace Input {

namespace DI = Platform::DInput8;
namespace Win32 = Platform::Win32;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Character messages exist only in KeyboardNotifier, while the device's list holds plain
// Notifiers. The cast finds those that can take one, and the others are passed over.
void DeliverChar(Notifier& notifier, const char character)
{
    if (auto* const keyboard = dynamic_cast<KeyboardNotifier*>(&notifier))
        keyboard->OnChar(character);
}

} // namespace

Keyboard::Keyboard(const Win32::HWND window, DI::IDirectInput& directInput, const DI::Guid& guid)
    : Device(window, directInput, guid)
{
    INPUT_THROW_IF_FAILED(Interface().SetDataFormat(DI::DataFormat::KEYBOARD));
    // Non-exclusive leaves the keyboard to other programs too, foreground means it is lost when
    // the window goes to the back, and the last flag turns the Windows key off.
    INPUT_THROW_IF_FAILED(
        Interface().SetCooperativeLevel(window, DI::SCL_NONEXCLUSIVE | DI::SCL_FOREGROUND | DI::SCL_NOWINKEY));
    // Comes last because it acquires the device, after which DirectInput refuses a new data format
    // or cooperative level, and because its thread calls OnRecord and Poll of this class.
    Start();
}

Keyboard::~Keyboard()
{
    // The thread uses the key state, so it has to end before the members are destroyed; the base
    // destructor would be too late.
    Stop();
}

void Keyboard::RequestPoll()
{
    const Lock lock(GetLock());
    if (myKeysDown > 0)
        Device::RequestPoll();
}

void Keyboard::OnWindowMessage(const Win32::Message& message)
{
    if (message.myMessage != Win32::WM_CHAR)
        return;
    const auto character = static_cast<char>(message.myWParam & 0xFFu);
    ForEachNotifier(false, [&](Notifier& notifier) { DeliverChar(notifier, character); });
}

void Keyboard::Unacquire()
{
    const Lock lock(GetLock());
    Device::Unacquire();
    // Keys released while unacquired send no record: none is down once it is acquired again.
    myKeysDown = 0;
    myKeys.reset();
}

void Keyboard::OnRecord(const Record& record)
{
    if (record.myOffset >= myKeys.size())
        return;
    const uint32_t key = record.myOffset;
    const uint32_t now = Win32::GetTickCount();
    if ((record.myData & DI::KEY_DOWN) != 0) {
        myDownTimes[key] = now;
        // A second down record for a held key restarts its time but is not counted again, so the
        // count stays equal to the bits set.
        if (!myKeys[key])
            ++myKeysDown;
        myKeys.set(key);
    } else {
        if (myKeys[key])
            --myKeysDown;
        myKeys.reset(key);
    }
    // Unsigned subtraction stays right when the tick count wraps: down at 0xFFFFFFF0 and now 0x10
    // gives 32 ms. For a down record it is 0, as the time was just set.
    const uint32_t held = now - myDownTimes[key];
    ForEachNotifier(false, [&](Notifier& notifier) { notifier.OnDeviceData(record, held); });
}

void Keyboard::Poll()
{
    const Lock lock(GetLock());
    const uint32_t now = Win32::GetTickCount();
    for (int key = 255; key >= 0; --key) {
        // Tests the live bits, so if a notifier unacquires the keyboard during the pass, the
        // remaining keys are skipped.
        if (!myKeys[static_cast<size_t>(key)])
            continue;
        const Record repeat{static_cast<uint32_t>(key), DI::KEY_DOWN, now, 0, 0};
        const uint32_t held = now - myDownTimes[key];
        ForEachNotifier(true, [&](Notifier& notifier) { notifier.OnDeviceData(repeat, held); });
    }
}

KeyBits Keyboard::GetKeyBits() const
{
    const Lock lock(GetLock());
    return myKeys;
}

int32_t Keyboard::GetKeysDown() const
{
    const Lock lock(GetLock());
    return myKeysDown;
}

void Keyboard::GetKeyName(const uint32_t key, std::string& out) const
{
    std::u16string name;
    {
        const Lock lock(GetLock());
        // The lock covers just the device call. A failure throws before out is touched, so the
        // caller's string keeps its old content.
        INPUT_THROW_IF_FAILED(Interface().GetKeyName(key, name));
    }
    out.clear();
    for (const char16_t c : name)
        out.push_back(static_cast<char>(c & 0xFFu));
}

void Keyboard::GetScanCode(const uint32_t key, uint32_t& out) const
{
    const Lock lock(GetLock());
    INPUT_THROW_IF_FAILED(Interface().GetScanCode(key, out));
}

bool Keyboard::ToAscii(const uint32_t key, char& out) const
{
    uint32_t scanCode = 0;
    GetScanCode(key, scanCode);
    uint8_t keyState[256];
    if (!Win32::GetKeyboardState(keyState))
        return false;
    // Zero asks for the calling thread's layout. The same layout serves both steps below, scan
    // code to virtual key and virtual key to character, so that they agree.
    const Win32::HKL layout = Win32::GetKeyboardLayout(0);
    const uint32_t virtualKey = Win32::MapVirtualKeyExA(scanCode, Win32::MAPVK_VSC_TO_VK, layout);
    uint16_t character = 0;
    if (Win32::ToAsciiEx(virtualKey, scanCode, keyState, &character, 0, layout) == 0)
        return false;
    out = static_cast<char>(character & 0xFFu);
    return true;
}

} // namespace Input
