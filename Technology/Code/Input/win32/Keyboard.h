// The keyboard device: the keys down with when each went down, records and repeats to the
// notifiers, character messages, and key names, scan codes and characters.
#pragma once
#include <string>
#include "Technology/Code/Input/KeyboardNotifier.h"
#include "Technology/Code/Input/win32/Device.h"

namespace Input {

class Keyboard : public Device {
public:
    // Raises Input::Exception.
    Keyboard(Platform::Win32::HWND window, Platform::DInput8::IDirectInput& directInput,
             const Platform::DInput8::Guid& guid);
    ~Keyboard() override;

    // Only while a key is down.
    void RequestPoll() override;
    // A character message (WM_CHAR) goes to every enabled notifier.
    void OnWindowMessage(const Platform::Win32::Message& message) override;
    // Also counts no key down.
    void Unacquire() override;
    // The repeat pass: every held key, from code 255 down, to the notifiers wanting repeats.
    void Poll() override;

    // A copy of the keys down, taken under the lock.
    virtual KeyBits GetKeyBits() const;
    // The key's name, each wide character narrowed to its low byte; raises Input::Exception.
    virtual void GetKeyName(uint32_t key, std::string& out) const;
    // The character the key gives with the keyboard's state now; false for none. Main thread
    // only (the keyboard state is SDL's).
    virtual bool ToAscii(uint32_t key, char& out) const;
    // Raises Input::Exception.
    virtual void GetScanCode(uint32_t key, uint32_t& out) const;

    int32_t GetKeysDown() const;

protected:
    void OnRecord(const Record& record) override;

private:
    KeyBits myKeys;
    int32_t myKeysDown = 0;
    uint32_t myDownTimes[256] = {};
};

} // namespace Input
