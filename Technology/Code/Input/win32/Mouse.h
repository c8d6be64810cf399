// The mouse device: a history of states summing its movements, the buttons down with when
// each went down, records and repeats to the notifiers, and exclusive use.
#pragma once
#include "Technology/Code/Input/MouseState.h"
#include "Technology/Code/Input/win32/Device.h"

namespace Input {

class Mouse : public Device {
public:
    static constexpr uint32_t BUTTONS = 8;

    // Keeps historyLength + 1 states; raises Input::Exception.
    Mouse(Platform::Win32::HWND window, Platform::DInput8::IDirectInput& directInput,
          const Platform::DInput8::Guid& guid, uint32_t historyLength);
    ~Mouse() override;

    // Only while a button is down.
    void RequestPoll() override;
    // Also counts no button down.
    void Unacquire() override;
    // The repeat pass: every held button to the notifiers wanting repeats (data 255).
    void Poll() override;

    virtual bool IsExclusive() const;
    // Re-acquires with the cooperative level for the choice; raises Input::Exception.
    virtual void SetExclusive(bool exclusive);
    // Copies taken under the lock: the newest state, and the history, newest first (the out
    // list's nodes are reused).
    virtual MouseState GetState() const;
    virtual void GetHistory(MouseHistory& out) const;

    int32_t GetButtonsDown() const;

protected:
    void OnRecord(const Record& record) override;

private:
    void CountButton(uint32_t button, const Record& record, uint32_t now);
    void PushState(const Record& record, uint32_t now);

    bool myExclusive = true;
    MouseHistory myHistory;
    int32_t myButtonsDown = 0;
    uint32_t myDownTimes[BUTTONS] = {};
};

} // namespace Input
