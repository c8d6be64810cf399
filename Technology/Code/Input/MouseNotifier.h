// A mouse notifier: records become movement and button calls, the buttons swapped as the
// system's setting says and y turned upward while invertY is set.
#pragma once
#include <atomic>
#include "Technology/Code/Input/MouseState.h"
#include "Technology/Code/Input/Notifier.h"

namespace Input {

struct MouseSettings {
    std::atomic<int32_t> mySwapped{0};
    std::atomic<bool> myInvertY{true};
};

class MouseNotifier : public Notifier {
public:
    // Reads the system's button swap setting (leaving it as it was).
    explicit MouseNotifier(bool wantsRepeat);
    // Detaches first: the device's calls read the settings.
    ~MouseNotifier() override;

    void OnDeviceData(const Record& record, uint32_t heldMs) override;
    virtual const MouseSettings& GetSettings() const;
    virtual MouseSettings& GetSettings();
    // The device's newest state, or its whole history, as the settings show it; false when
    // detached.
    virtual bool GetState(MouseState& out) const;
    virtual bool GetHistory(MouseHistory& out) const;
    virtual void OnMove(int32_t dx, int32_t dy, int32_t dWheel);
    // Buttons 0 to 7; repeats arrive as further downs.
    virtual void ButtonDown(uint32_t button, uint32_t heldMs);
    virtual void ButtonUp(uint32_t button, uint32_t heldMs);

private:
    void ApplySettings(MouseState& state) const;

    MouseSettings mySettings;
};

} // namespace Input
