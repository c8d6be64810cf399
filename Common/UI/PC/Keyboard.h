// The UI's keyboard driver: key records from the keyboard device's thread become queued key
// events with the repeat rule for held keys, and the manager's update turns them into messages
// for the focus, its parent or the root.
#pragma once
#include "Technology/Code/Input/KeyboardNotifier.h"

#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Ui {

class Manager;

// The state of one key, for its presses or for its releases.
struct KeyState {
    uint8_t myDown = 0;
    uint8_t myRepeating = 0;
    uint8_t myIdle = 1;
    // Milliseconds the key had been held at the latest notification, and when it last fired.
    uint32_t myLastTime = 0;
    uint32_t myLastFire = 0;
    int32_t myAction = 0;
};

struct KeyEvent {
    static constexpr int32_t PRESS = 1;
    static constexpr int32_t RELEASE = 2;
    static constexpr int32_t CHARACTER = 3;

    int32_t myKind = PRESS;
    int32_t myKey = 0;
    int32_t myAction = 0;
    uint8_t myCharacter = 0;
    uint8_t myShift = 0;
};

// Embedded in the manager. Key notifications run on the device's thread under its lock; the
// event list has a lock of its own, and everything else runs on the main thread.
class Keyboard : public Input::KeyboardNotifier {
public:
    // The actions of the keys the UI navigates with.
    static constexpr int32_t ACTION_LEFT = 1;
    static constexpr int32_t ACTION_RIGHT = 2;
    static constexpr int32_t ACTION_UP = 3;
    static constexpr int32_t ACTION_DOWN = 4;
    static constexpr int32_t ACTION_RETURN = 5;
    // Key codes of the two Shift keys.
    static constexpr uint32_t KEY_LEFT_SHIFT = 42;
    static constexpr uint32_t KEY_RIGHT_SHIFT = 54;
    // A held key fires again once held longer than the first, then each further interval.
    static constexpr uint32_t FIRST_REPEAT_MS = 251;
    static constexpr uint32_t NEXT_REPEAT_MS = 151;

    // Enabled, asking for repeats while keys are held, with the arrow and Return actions.
    Keyboard();
    // Detaches first: the device thread may be calling until then.
    ~Keyboard() override;

    // Device thread: the notifications of a key pressed before the page in hand opened are not
    // the page's: neither its press, however late the device hands it over, nor its repeats or
    // its release. The others go on to KeyDown and KeyUp.
    void OnDeviceData(const Input::Record& record, uint32_t heldMs) override;
    // Main thread, as a page opens: what is queued and what is pressed until now belong to the
    // page before.
    void NotePageOpened();
    // Device thread: a press that fires is queued.
    void KeyDown(uint32_t key, int32_t action, uint32_t heldMs) override;
    // Device thread: only Return's release is queued.
    void KeyUp(uint32_t key, int32_t action, uint32_t heldMs) override;
    // Main thread, from the window's character messages.
    void KeyChar(char character) override;

    // Keeps manager and becomes a notifier of its input manager's keyboard, leaving any device
    // held before. Without an input manager the driver only keeps the manager.
    void AttachDevice(Manager* manager);
    Manager* GetManager() const { return myManager; }
    // Main thread: every queued event in order as messages, then the queue is empty.
    void ProcessEvents();
    // Main thread: the queued events are dropped.
    void ClearEvents();
    // Blocks until at least count events are queued or limit has passed; false on the limit.
    // For headless drivers and tests that wait for the device thread.
    bool WaitForEvents(size_t count, std::chrono::milliseconds limit);

private:
    void Queue(const KeyEvent& event);
    bool IsShiftHeld() const;
    void DispatchAction(int32_t key, int32_t action);
    void DispatchRelease();
    void DispatchChar(uint8_t character, uint8_t shift);
    // A message of type with no sender, posted for the next update; nothing without a target.
    void PostToRoot(int32_t type, int32_t first, int32_t second);
    void PostToFocus(int32_t type, int32_t first, int32_t second);
    void PostToFocusParent(int32_t type, int32_t first, int32_t second);
    static void UpdateState(KeyState& state, int32_t action, uint32_t time);
    bool ShouldFire(uint32_t key);

    Manager* myManager = nullptr;
    std::array<KeyState, 256> myPressStates {};
    std::array<KeyState, 256> myReleaseStates {};
    std::mutex myEventLock;
    std::condition_variable myEventQueued;
    std::vector<KeyEvent> myEvents;
    // The tick count at which the page in hand opened.
    std::atomic<uint32_t> myPageOpened { 0 };
    // Device thread: the keys down and the tick counts of their presses.
    std::bitset<256> myHeld;
    std::array<uint32_t, 256> myPressedAt {};
};

} // namespace Ui
