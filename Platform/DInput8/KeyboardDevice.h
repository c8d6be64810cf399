// The layer's keyboard: SDL key events as records of key codes (the scan codes of WinKeyboard.h).
#pragma once
#include "Platform/DInput8/BufferedDevice.h"

namespace Platform::DInput8 {

class KeyboardDevice : public BufferedDevice {
public:
    KeyboardDevice();
    ~KeyboardDevice() override;

    Result GetKeyName(uint32_t key, std::u16string& out) override;
    Result GetScanCode(uint32_t key, uint32_t& out) override;
    // A press or a release (SDL's own repeats are not records) of a key that has a code.
    void Feed(const SDL_Event& event, uint32_t timeStamp, uint32_t sequence) override;
};

} // namespace Platform::DInput8
