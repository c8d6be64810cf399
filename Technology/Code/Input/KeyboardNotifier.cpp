// The keyboard notifier.
#include "Technology/Code/Input/KeyboardNotifier.h"

#include "Technology/Code/Input/Exception.h"
#include "Technology/Code/Input/win32/Keyboard.h"

namespace Input {

// Translates device records into KeyDown and KeyUp calls, looking up the action number by key
// code, and passes characters on to KeyChar. Disabling the notifier silences both paths, but
// GetDeviceKeys still asks the keyboard directly.
KeyboardNotifier::KeyboardNotifier(const bool wantsRepeat) : Notifier(wantsRepeat) {}

KeyboardNotifier::~KeyboardNotifier()
{
    Detach();
}

void KeyboardNotifier::OnDeviceData(const Record& record, const uint32_t heldMs)
{
    // The offset of a keyboard record is its key code, so this bound keeps the table lookup within
    // 256 entries.
    if (!IsEnabled() || record.myOffset >= myKeyTable.size())
        return;
    const uint32_t key = record.myOffset;
    const int32_t action = myKeyTable[key];
    if ((record.myData & Platform::DInput8::KEY_DOWN) != 0)
        KeyDown(key, action, heldMs);
    else
        KeyUp(key, action, heldMs);
}

void KeyboardNotifier::OnChar(const char character)
{
    if (IsEnabled())
        KeyChar(character);
}

const KeyTable& KeyboardNotifier::GetKeyTable() const
{
    return myKeyTable;
}

KeyTable& KeyboardNotifier::GetKeyTable()
{
    return myKeyTable;
}

KeyBits KeyboardNotifier::GetDeviceKeys() const
{
    const auto* const keyboard = dynamic_cast<const Keyboard*>(GetDevice());
    // The cast yields null both when detached and when the device is not a keyboard.
    if (keyboard == nullptr)
        throw Exception(__FILE__, __LINE__, "KeyboardNotifier has no device.");
    return keyboard->GetKeyBits();
}

// The empty handlers let a derived class override only those it needs.
void KeyboardNotifier::KeyDown(uint32_t, int32_t, uint32_t) {}

void KeyboardNotifier::KeyUp(uint32_t, int32_t, uint32_t) {}

void KeyboardNotifier::KeyChar(char) {}

} // namespace Input
