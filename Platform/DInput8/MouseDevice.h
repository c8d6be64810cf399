// The layer's mouse: SDL motion, wheel and button events as relative-axis and button records.
#pragma once
#include "Platform/DInput8/BufferedDevice.h"

namespace Platform::DInput8 {

class MouseDevice : public BufferedDevice {
public:
    MouseDevice();
    ~MouseDevice() override;

    // Motion gives an x and a y record for the axes that moved, the wheel 120 a notch, a
    // button 0x80 pressed and 0 released (SDL's left, right, middle, X1, X2 are buttons 0 to 4).
    void Feed(const SDL_Event& event, uint32_t timeStamp, uint32_t sequence) override;

protected:
    // SDL's relative mode while acquired for exclusive use.
    void OnAcquisitionChanged() override;
};

} // namespace Platform::DInput8
