// What the input tests share: a manager over the SDL layer, notifiers that record what they
// receive and let the test wait for it, injected SDL events and virtual joysticks.
#pragma once
#include <SDL2/SDL.h>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>
#include "Platform/DInput8/DInput8Events.h"
#include "Technology/Code/Input/Exception.h"
#include "Technology/Code/Input/KeyboardNotifier.h"
#include "Technology/Code/Input/MouseNotifier.h"
#include "Technology/Code/Input/win32/Manager.h"

namespace InputTest {

// Long enough never to end a passing test; a failing one ends instead of hanging.
constexpr auto DELIVERY_LIMIT = std::chrono::seconds(10);

// One call a notifier received.
struct Call {
    enum Kind { DOWN, UP, CHAR, MOVE };
    Kind myKind = DOWN;
    // Stays 0 for moves and characters.
    uint32_t myKey = 0; // key code or button
    int32_t myAction = 0;
    uint32_t myHeld = 0;
    // Filled for MOVE only, in the order x, y, wheel, so myMove[1] is the vertical step.
    int32_t myMove[3] = {};
    char myCharacter = 0;
};

// Calls appended by device threads, waited for by the test.
class CallLog {
public:
    void Add(const Call& call)
    {
        {
            // The block ends the lock before the notification, so the woken test can take the
            // mutex at once.
            const std::lock_guard<std::mutex> lock(myMutex);
            myCalls.push_back(call);
        }
        myChanged.notify_all();
    }
    // Does not wake anyone: WaitFor counts calls, not records. The keyboard notifier logs a record
    // before handling it, so the record is there by the time a call it caused is seen.
    void AddRecord(const Input::Record& record)
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        myRecords.push_back(record);
    }
    // Waits until at least count calls have arrived; false when they never do.
    bool WaitFor(const size_t count)
    {
        std::unique_lock<std::mutex> lock(myMutex);
        // Checks the size before sleeping, so calls that came earlier count, and a wake with too
        // few calls goes back to waiting.
        return myChanged.wait_for(lock, DELIVERY_LIMIT, [&] { return myCalls.size() >= count; });
    }
    // Returns a copy, because a device thread may append and move the vector's storage while the
    // test is still reading.
    std::vector<Call> Calls() const
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        return myCalls;
    }
    std::vector<Input::Record> Records() const
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        return myRecords;
    }
    size_t Count() const
    {
        const std::lock_guard<std::mutex> lock(myMutex);
        return myCalls.size();
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex myMutex;
    std::condition_variable myChanged;
    std::vector<Call> myCalls;
    std::vector<Input::Record> myRecords;
};

class RecordingKeyboard : public Input::KeyboardNotifier {
public:
    explicit RecordingKeyboard(const bool wantsRepeat) : KeyboardNotifier(wantsRepeat) {}
    // Detaching has to happen in this destructor, while the overrides and myLog still exist. Left
    // to the base class, a device thread could call in after the log was destroyed.
    ~RecordingKeyboard() override { Detach(); }
    void OnDeviceData(const Input::Record& record, const uint32_t heldMs) override
    {
        myLog.AddRecord(record);
        // Passed on so that the base class still does its own handling; this override only listens
        // in.
        KeyboardNotifier::OnDeviceData(record, heldMs);
    }
    void KeyDown(const uint32_t key, const int32_t action, const uint32_t held) override
    {
        myLog.Add(Call{Call::DOWN, key, action, held, {}, 0});
    }
    void KeyUp(const uint32_t key, const int32_t action, const uint32_t held) override
    {
        myLog.Add(Call{Call::UP, key, action, held, {}, 0});
    }
    void KeyChar(const char character) override { myLog.Add(Call{Call::CHAR, 0, 0, 0, {}, character}); }
    CallLog myLog;
};

class RecordingMouse : public Input::MouseNotifier {
public:
    explicit RecordingMouse(const bool wantsRepeat) : MouseNotifier(wantsRepeat) {}
    // Detaches here for the same reason as the keyboard notifier: myLog must outlive the last call
    // from the device thread.
    ~RecordingMouse() override { Detach(); }
    void OnMove(const int32_t dx, const int32_t dy, const int32_t dWheel) override
    {
        myLog.Add(Call{Call::MOVE, 0, 0, 0, {dx, dy, dWheel}, 0});
    }
    void ButtonDown(const uint32_t button, const uint32_t held) override
    {
        // Mouse calls carry no action, so that field is 0 and the button number goes where a key
        // code would.
        myLog.Add(Call{Call::DOWN, button, 0, held, {}, 0});
    }
    void ButtonUp(const uint32_t button, const uint32_t held) override
    {
        myLog.Add(Call{Call::UP, button, 0, held, {}, 0});
    }
    CallLog myLog;
};

// Pushes an event and hands SDL's queue to the devices, as the window's pump does.
inline void Inject(SDL_Event event)
{
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative value on
    // error. A failed assertion leaves this function without pumping, but the calling test runs
    // on.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Platform::DInput8::PumpEvents();
}

inline void InjectKey(const SDL_Scancode scancode, const bool down, const bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    // Only the scancode is filled in; the virtual key code stays 0 from the initialisation above.
    event.key.keysym.scancode = scancode;
    Inject(event);
}

inline void InjectMotion(const int dx, const int dy)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // Relative motion only; the absolute position stays 0.
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    Inject(event);
}

inline void InjectButton(const uint8_t button, const bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // SDL numbers buttons from 1, with 1 the left button, while the device records count from
    // button 0.
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Inject(event);
}

inline void InjectWheel(const int notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    // Says the sign of y is not flipped, so positive notches mean the wheel turned away from the
    // user.
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Inject(event);
}

// A virtual joystick attached for the test's lifetime; values take effect at Update.
class VirtualJoystick {
public:
    VirtualJoystick(const SDL_JoystickType type, const int axes, const int buttons, const int hats)
    {
        SDL_VirtualJoystickDesc desc{};
        // SDL rejects a descriptor whose version does not match. Fields not set here stay zero,
        // which leaves the optional callbacks empty.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.nhats = static_cast<Uint16>(hats);
        desc.name = "Test Stick";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and a
        // constructor does not allow that.
        EXPECT_GE(index, 0) << SDL_GetError();
        myJoystick = SDL_JoystickOpen(index);
        EXPECT_NE(myJoystick, nullptr) << SDL_GetError();
        // Keeps the instance id because a device index can shift as joysticks come and go, while
        // the id stays with this one.
        myId = SDL_JoystickInstanceID(myJoystick);
    }
    ~VirtualJoystick() { Detach(); }
    // A copy would close and detach the same joystick a second time.
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    void SetAxis(const int axis, const Sint16 value) { SDL_JoystickSetVirtualAxis(myJoystick, axis, value); }
    void SetButton(const int button, const bool down)
    {
        SDL_JoystickSetVirtualButton(myJoystick, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void SetHat(const int hat, const Uint8 value) { SDL_JoystickSetVirtualHat(myJoystick, hat, value); }
    static void Update() { Platform::DInput8::PumpEvents(); }
    void Detach()
    {
        // Lets a test unplug the stick early: the destructor then finds null and does nothing.
        if (myJoystick == nullptr)
            return;
        SDL_JoystickClose(myJoystick);
        myJoystick = nullptr;
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            // Detaching takes a device index, so the current one is looked up through the stored
            // id.
            if (SDL_JoystickGetDeviceInstanceID(index) == myId)
                SDL_JoystickDetachVirtual(index);
        }
        // Pumps so that the removal reaches the input layer before the test goes on.
        Update();
    }

private:
    SDL_Joystick* myJoystick = nullptr;
    SDL_JoystickID myId = -1;
};

// A manager over the SDL layer with no window, made afresh for each test.
class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        myManager = std::make_unique<Input::Manager>(nullptr);
        // Hands over events left in SDL's queue from before, so they are not mixed with those the
        // test injects.
        Platform::DInput8::PumpEvents();
    }
    // Destroys the manager as part of the test, once the notifiers local to the test body have
    // gone.
    void TearDown() override { myManager.reset(); }

    std::unique_ptr<Input::Manager> myManager;
};

} // namespace InputTest
