// A keyboard notifier: records become key-down and key-up calls carrying an action number
// from a table by key code, and character messages become character calls.
#pragma once
#include <array>
#include <bitset>
#include "Technology/Code/Input/Notifier.h"

namespace Input {

// The set of keys down, by key code.
using KeyBits = std::bitset<256>;
// An action number per key code; 0 where a derived class set none.
using KeyTable = std::array<int32_t, 256>;

class KeyboardNotifier : public Notifier {
public:
    explicit KeyboardNotifier(bool wantsRepeat);
    // Detaches first: the device's calls read the key table.
    ~KeyboardNotifier() override;

    // Data bit 0x80 is a press (repeats arrive as further presses with a growing heldMs).
    void OnDeviceData(const Record& record, uint32_t heldMs) override;
    // When enabled, KeyChar.
    virtual void OnChar(char character);
    virtual const KeyTable& GetKeyTable() const;
    virtual KeyTable& GetKeyTable();
    // The keys down on the device now; raises Input::Exception when detached.
    virtual KeyBits GetDeviceKeys() const;
    virtual void KeyDown(uint32_t key, int32_t action, uint32_t heldMs);
    virtual void KeyUp(uint32_t key, int32_t action, uint32_t heldMs);
    virtual void KeyChar(char character);

private:
    KeyTable myKeyTable{};
};

} // namespace Input
