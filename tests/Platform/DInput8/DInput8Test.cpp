// The input layer over SDL: acquisition and its failures, the record buffer and its overflow,
// focus loss, keyboard and mouse records from events, and joystick state and records.
#include "Platform/DInput8/DInput8.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <thread>
#include "Platform/DInput8/DInput8Events.h"
#include "Platform/DInput8/RelativeMouse.h"
#include "Platform/Win32/WinTime.h"

namespace {

using namespace Platform::DInput8;
namespace Win32 = Platform::Win32;

// The timestamp comes from SDL's clock because the device turns it into the record's time stamp,
// which the buffer test compares with GetTickCount. The mouse and joystick tests leave it at zero,
// as they don't look at times.
SDL_Event KeyEvent(const SDL_Scancode scancode, const bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.keysym.scancode = scancode;
    return event;
}

SDL_Event FocusEvent(const Uint8 change)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    return event;
}

// Each test gets its own input object. Devices made in a test body are locals, so they are
// destroyed before the fixture and its myInput.
class DInput8Test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DirectInput8Create(VERSION, myInput), OK); }

    // A device made, formatted, levelled, buffered and acquired.
    std::unique_ptr<IDirectInputDevice> Ready(const Guid& guid, const DataFormat format, const uint32_t records,
                                              const uint32_t level = SCL_NONEXCLUSIVE | SCL_FOREGROUND)
    {
        // The order matters: Acquire is refused before a data format is set, and the buffer size
        // can't be changed once the device is acquired. The checks are EXPECT because gtest's
        // ASSERT macros can't be used in a function that returns a value.
        std::unique_ptr<IDirectInputDevice> device;
        EXPECT_EQ(myInput->CreateDevice(guid, device), OK);
        EXPECT_EQ(device->SetDataFormat(format), OK);
        EXPECT_EQ(device->SetCooperativeLevel(nullptr, level), OK);
        EXPECT_EQ(device->SetBufferSize(records), OK);
        EXPECT_EQ(device->Acquire(), OK);
        return device;
    }
    static std::vector<ObjectData> Read(IDirectInputDevice& device, Result& result)
    {
        ObjectData records[16];
        // The count goes in as the room in the array and comes back as the number of records
        // filled in. It has to come back as zero when nothing is delivered, since the vector is
        // built from it even if the call failed. Records read are also removed, so a second call
        // goes on where the first one stopped.
        uint32_t count = 16;
        result = device.GetDeviceData(sizeof(ObjectData), records, count, 0);
        return std::vector<ObjectData>(records, records + count);
    }

    std::unique_ptr<IDirectInput> myInput;
};

TEST_F(DInput8Test, OnlyTheVersionAskedForIsMade)
{
    std::unique_ptr<IDirectInput> other;
    // A version below the supported one is called old and one above it beta; in both cases the
    // output pointer stays null.
    EXPECT_EQ(DirectInput8Create(0x0700, other), ERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(DirectInput8Create(0x0900, other), ERR_BETADIRECTINPUTVERSION);
    EXPECT_EQ(other, nullptr);
    std::unique_ptr<IDirectInputDevice> device;
    Guid unknown;
    // One changed byte is enough to make an identifier that matches no device.
    unknown.myBytes[0] = 0x42;
    EXPECT_EQ(myInput->CreateDevice(unknown, device), ERR_DEVICENOTREG);
}

TEST_F(DInput8Test, ADeviceIsAcquiredOnlyOnceFormattedAndReadsOnlyWhileAcquired)
{
    std::unique_ptr<IDirectInputDevice> keyboard;
    ASSERT_EQ(myInput->CreateDevice(GUID_SYS_KEYBOARD, keyboard), OK);
    // No data format has been set yet, so there is nothing to acquire with. The mouse format is
    // then refused because it doesn't fit a keyboard.
    EXPECT_EQ(keyboard->Acquire(), ERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->SetDataFormat(DataFormat::MOUSE2), ERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->SetDataFormat(DataFormat::KEYBOARD), OK);
    // Exclusive and non-exclusive contradict each other. The refused call leaves no level set, yet
    // the Acquire further down still succeeds, so a level isn't required for it.
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, SCL_EXCLUSIVE | SCL_NONEXCLUSIVE | SCL_FOREGROUND),
              ERR_INVALIDPARAM);
    Result result = OK;
    Read(*keyboard, result);
    EXPECT_EQ(result, ERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), OK);
    Read(*keyboard, result);
    // Acquired, but SetBufferSize was never called, so there are no buffered records to ask for.
    EXPECT_EQ(result, ERR_NOTBUFFERED);
    EXPECT_EQ(keyboard->SetBufferSize(4), ERR_ACQUIRED);
    EXPECT_EQ(keyboard->Unacquire(), OK);
    // The second Unacquire has nothing to undo. DirectInput uses one and the same success value
    // for "no effect" and for a buffer overflow, hence the odd name here.
    EXPECT_EQ(keyboard->Unacquire(), BUFFEROVERFLOW);
}

TEST_F(DInput8Test, KeyEventsBecomeStampedRecordsAndABurstWaitsBehindAFullBuffer)
{
    const std::unique_ptr<IDirectInputDevice> keyboard = Ready(GUID_SYS_KEYBOARD, DataFormat::KEYBOARD, 3);
    // A manual-reset event, unset at first: it stays set until ResetEvent, so the test can tell
    // exactly which step signalled it.
    const Win32::EventHandle changed = Win32::CreateEvent(true, false);
    // The notification event can only be changed while the device is not acquired, hence the
    // Unacquire and Acquire around the second try.
    ASSERT_EQ(keyboard->SetEventNotification(changed), ERR_ACQUIRED);
    keyboard->Unacquire();
    ASSERT_EQ(keyboard->SetEventNotification(changed), OK);
    keyboard->Acquire();

    const uint32_t before = Win32::GetTickCount();
    EXPECT_TRUE(HandleEvent(KeyEvent(SDL_SCANCODE_LEFT, true)));
    EXPECT_TRUE(Win32::IsEventSet(changed));
    EXPECT_TRUE(HandleEvent(KeyEvent(SDL_SCANCODE_LEFT, false)));
    EXPECT_TRUE(HandleEvent(KeyEvent(SDL_SCANCODE_F13, true))); // input, but no key code
    EXPECT_TRUE(HandleEvent(KeyEvent(SDL_SCANCODE_B, true)));
    EXPECT_TRUE(HandleEvent(KeyEvent(SDL_SCANCODE_C, true)));
    const uint32_t after = Win32::GetTickCount();

    // A read takes at most the buffer's three; the fourth waits and the reader is told again.
    Result result = OK;
    Win32::ResetEvent(changed);
    // Five key events were handed over but F13 makes no record, which leaves four. The helper has
    // room for 16, yet the buffer size of 3 limits the read, and the event is set again for the
    // one left over.
    std::vector<ObjectData> records = Read(*keyboard, result);
    EXPECT_EQ(result, OK);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(Win32::IsEventSet(changed));
    Win32::ResetEvent(changed);
    const std::vector<ObjectData> rest = Read(*keyboard, result);
    EXPECT_EQ(result, OK);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_FALSE(Win32::IsEventSet(changed));
    records.push_back(rest[0]);
    // Key codes for left down, left up, B down and C down, in the order sent. A press carries 0x80
    // and a release 0.
    const uint32_t keys[] = {203, 203, 48, 46};
    const uint32_t data[] = {0x80, 0, 0x80, 0x80};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].myOffset, keys[i]);
        EXPECT_EQ(records[i].myData, data[i]);
        // One millisecond of slack on either side, since the stamp starts from SDL's clock while
        // the bounds come from GetTickCount.
        EXPECT_GE(records[i].myTimeStamp + 1, before);
        EXPECT_LE(records[i].myTimeStamp, after + 1);
        if (i > 0) {
            // Sequence numbers keep rising across the two reads, so the record that waited still
            // sorts after the first three.
            EXPECT_LT(records[i - 1].mySequence, records[i].mySequence);
        }
    }
    EXPECT_TRUE(Read(*keyboard, result).empty());
    EXPECT_EQ(result, OK);

    // Only a backlog of thousands of records is lost, and the next read says so.
    for (int i = 0; i < 3 + 4096 + 1; ++i)
        HandleEvent(KeyEvent(SDL_SCANCODE_B, i % 2 == 0));
    // The loop above sent 4100 events: 3 fill the buffer, 4096 go to the backlog and one is
    // dropped, which leaves 4099 to read.
    uint32_t read = 0;
    bool overflowed = false;
    while (true) {
        const std::vector<ObjectData> some = Read(*keyboard, result);
        // The overflow result is gathered over all reads, because a later read that returns OK
        // must not hide it.
        overflowed = overflowed || result == BUFFEROVERFLOW;
        if (some.empty())
            break;
        read += static_cast<uint32_t>(some.size());
    }
    EXPECT_TRUE(overflowed);
    EXPECT_EQ(read, 3u + 4096u);
    // The device is released first because SetEventNotification is refused while acquired.
    // Clearing it matters since the event handle, declared later, is destroyed before the
    // keyboard.
    keyboard->Unacquire();
    keyboard->SetEventNotification(nullptr);
}

TEST_F(DInput8Test, OtherEventsAreNotInput)
{
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    EXPECT_FALSE(HandleEvent(event));
    // A window event counts as input only when it changes the focus; a move does not.
    EXPECT_FALSE(HandleEvent(FocusEvent(SDL_WINDOWEVENT_MOVED)));
}

TEST_F(DInput8Test, LosingTheFocusLosesForegroundDevicesUntilItReturns)
{
    const std::unique_ptr<IDirectInputDevice> front = Ready(GUID_SYS_KEYBOARD, DataFormat::KEYBOARD, 4);
    // Two devices on the same keyboard, differing only in level, so that any difference below
    // comes from foreground against background use.
    const std::unique_ptr<IDirectInputDevice> back =
        Ready(GUID_SYS_KEYBOARD, DataFormat::KEYBOARD, 4, SCL_NONEXCLUSIVE | SCL_BACKGROUND);
    EXPECT_TRUE(HandleEvent(FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    HandleEvent(KeyEvent(SDL_SCANCODE_A, true));
    Result result = OK;
    EXPECT_TRUE(Read(*front, result).empty());
    EXPECT_EQ(result, ERR_INPUTLOST);
    // Once lost, a foreground device can't be acquired again until the focus is back, whereas the
    // background one has gone on collecting records.
    EXPECT_EQ(front->Acquire(), ERR_OTHERAPPHASPRIO);
    EXPECT_EQ(Read(*back, result).size(), 1u);
    EXPECT_EQ(result, OK);

    EXPECT_TRUE(HandleEvent(FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
    // Getting the focus back doesn't reacquire the device; the caller has to. The single record
    // read afterwards is the release of A, as the press made without focus never reached this
    // device.
    EXPECT_EQ(front->Acquire(), OK);
    HandleEvent(KeyEvent(SDL_SCANCODE_A, false));
    EXPECT_EQ(Read(*front, result).size(), 1u);
    EXPECT_EQ(result, OK);
}

// The switch is installed as a plain function that can't carry state, so its calls are gathered in
// a static list. It outlives a test and has to be cleared before use.
std::vector<bool>& RelativeSwitches()
{
    static std::vector<bool> theSwitches;
    return theSwitches;
}

void RecordRelativeSwitch(const bool on) { RelativeSwitches().push_back(on); }

TEST_F(DInput8Test, TheExclusiveMouseUsesRelativeModeWhileAcquired)
{
    // Run before the recorder goes in, so that a switch still outstanding goes to the previous
    // function and doesn't show up in the list.
    RelativeMouse::Apply();
    // The previous switch is kept and put back at the end of the test; otherwise later tests would
    // go on calling the recorder.
    const RelativeMouse::Switch sdl = RelativeMouse::SetSwitch(&RecordRelativeSwitch);
    RelativeSwitches().clear();
    const std::unique_ptr<IDirectInputDevice> mouse =
        Ready(GUID_SYS_MOUSE, DataFormat::MOUSE2, 4, SCL_EXCLUSIVE | SCL_FOREGROUND);
    EXPECT_EQ(RelativeSwitches(), std::vector<bool>({true}));
    mouse->Unacquire();
    EXPECT_EQ(RelativeSwitches(), std::vector<bool>({true, false}));

    // Acquired on a device's own thread: switched at the next event the feed hands over.
    std::thread([&mouse] { mouse->Acquire(); }).join();
    // The join guarantees that Acquire has finished, yet nothing has been added: another thread
    // only leaves the request behind.
    EXPECT_EQ(RelativeSwitches().size(), 2u);
    // A window move is not input, but handing over any event is enough to carry out the waiting
    // switch.
    HandleEvent(FocusEvent(SDL_WINDOWEVENT_MOVED));
    EXPECT_EQ(RelativeSwitches(), std::vector<bool>({true, false, true}));
    // Losing the focus lets the pointer go.
    HandleEvent(FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    HandleEvent(FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Only the loss adds an entry. The return of the focus adds none, since the mouse stays lost
    // until it is acquired again.
    EXPECT_EQ(RelativeSwitches(), std::vector<bool>({true, false, true, false}));

    // Shared use never takes the pointer.
    mouse->SetCooperativeLevel(nullptr, SCL_NONEXCLUSIVE | SCL_FOREGROUND);
    mouse->Acquire();
    mouse->Unacquire();
    EXPECT_EQ(RelativeSwitches().size(), 4u);
    RelativeMouse::SetSwitch(sdl);
}

TEST_F(DInput8Test, MouseEventsBecomeAxisAndButtonRecords)
{
    const std::unique_ptr<IDirectInputDevice> mouse = Ready(GUID_SYS_MOUSE, DataFormat::MOUSE2, 10);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = -4;
    event.motion.yrel = 6;
    HandleEvent(event);
    // SDL_Event is a union, so it is zeroed before the next kind of event to keep motion values
    // from being read as wheel fields.
    event = SDL_Event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = -1;
    HandleEvent(event);
    // A flipped wheel reports its direction reversed, so +1 here means the same as the -1 before
    // it, and both become -120.
    event.wheel.y = 1;
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    HandleEvent(event);
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    HandleEvent(event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_MIDDLE;
    HandleEvent(event);

    Result result = OK;
    const std::vector<ObjectData> records = Read(*mouse, result);
    ASSERT_EQ(records.size(), 6u);
    // SDL numbers the buttons left, middle, right, while the records use left, right, middle. The
    // right button therefore lands on offset 1 and the middle one on 2.
    const uint32_t offsets[] = {MOUSE_X, MOUSE_Y, MOUSE_Z, MOUSE_Z, MOUSE_BUTTON0 + 1, MOUSE_BUTTON0 + 2};
    const int32_t data[] = {-4, 6, -120, -120, 0x80, 0};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].myOffset, offsets[i]) << i;
        EXPECT_EQ(static_cast<int32_t>(records[i].myData), data[i]) << i;
    }
    // One motion event makes an x and a y record with a shared sequence number, which lets a
    // reader join them into one movement.
    EXPECT_EQ(records[0].mySequence, records[1].mySequence);
    DeviceCaps caps;
    mouse->GetCapabilities(caps);
    EXPECT_EQ(caps.myButtons, 8u);
}

// Adds a virtual SDL joystick, so that axes, hats and buttons can be set from code without
// hardware.
class DInput8JoystickTest : public DInput8Test {
protected:
    void SetUp() override
    {
        DInput8Test::SetUp();
        // Three axes, five buttons and two hats, the numbers the capabilities are checked against.
        // The returned index is only a position in SDL's list, so the instance id is kept for
        // finding the stick later.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 5, 2);
        ASSERT_GE(index, 0);
        myStick = SDL_JoystickOpen(index);
        myId = SDL_JoystickInstanceID(myStick);
        // The base SetUp must have run, as this needs myInput. The callback goes through the whole
        // list, and the assertion below fails if no joystick was in it.
        myInput->EnumDevices(DEVCLASS_ALL, [&](const DeviceInstance& info) {
            if (info.myDevType == DEVTYPE_JOYSTICK)
                myInfo = info;
            return true;
        }, 0);
        ASSERT_EQ(myInfo.myDevType, DEVTYPE_JOYSTICK);
        myJoystick = Ready(myInfo.myInstance, DataFormat::JOYSTICK2, 8, SCL_EXCLUSIVE | SCL_FOREGROUND);
    }
    // The device goes first, then the SDL handle, then the virtual stick. The stick is looked up
    // by instance id, so nothing is detached if a test has already removed it. The final pump
    // works off the removal before the next test begins.
    void TearDown() override
    {
        myJoystick.reset();
        SDL_JoystickClose(myStick);
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == myId)
                SDL_JoystickDetachVirtual(index);
        }
        PumpEvents();
    }
    JoystickState2 State()
    {
        // Values set on a virtual joystick only become its state when SDL updates, so the pump has
        // to come before the poll and the read.
        PumpEvents();
        JoystickState2 state;
        EXPECT_EQ(myJoystick->Poll(), OK);
        EXPECT_EQ(myJoystick->GetDeviceState(sizeof state, &state), OK);
        return state;
    }

    SDL_Joystick* myStick = nullptr;
    SDL_JoystickID myId = -1;
    DeviceInstance myInfo;
    std::unique_ptr<IDirectInputDevice> myJoystick;
};

TEST_F(DInput8JoystickTest, TheStateScalesAxesOntoTheirRangesAndGivesHatsInHundredthsOfDegrees)
{
    DeviceCaps caps;
    myJoystick->GetCapabilities(caps);
    EXPECT_EQ(caps.myAxes, 3u);
    EXPECT_EQ(caps.myButtons, 5u);
    EXPECT_EQ(caps.myPovs, 2u);
    EXPECT_EQ(myJoystick->SetAxisRange(JOY_X, -1000, 1000), OK);
    EXPECT_EQ(myJoystick->SetAxisRange(JOY_RZ, -1000, 1000), OK);
    // Offset 3 lies inside the four bytes of the first axis and is not the start of any object.
    EXPECT_EQ(myJoystick->SetAxisRange(3, -1000, 1000), ERR_OBJECTNOTFOUND);
    // The two ends of SDL's axis span, -32768 and 32767, must land exactly on the ends of the
    // range: 1000 for x, -1000 for the third axis.
    SDL_JoystickSetVirtualAxis(myStick, 0, 32767);
    SDL_JoystickSetVirtualAxis(myStick, 1, -32768);
    SDL_JoystickSetVirtualAxis(myStick, 2, -32768);
    // Left and down is 225 degrees clockwise from up, so 22500. The first hat isn't touched and
    // must read as centred, not as 0, which would mean up.
    SDL_JoystickSetVirtualHat(myStick, 1, SDL_HAT_LEFTDOWN);
    SDL_JoystickSetVirtualButton(myStick, 4, SDL_PRESSED);
    JoystickState2 state = State();
    EXPECT_EQ(state.myX, 1000);
    EXPECT_EQ(state.myY, 0);      // the whole default range: 0 to 65535
    EXPECT_EQ(state.myRz, -1000); // the third axis lies where a second stick's x is read
    EXPECT_EQ(state.myPov[0], POV_CENTRED);
    EXPECT_EQ(state.myPov[1], 22500u);
    EXPECT_EQ(state.myButtons[4], 0x80u);
    EXPECT_EQ(state.myButtons[3], 0u);

    SDL_JoystickSetVirtualAxis(myStick, 0, 0);
    // Zero is 32768 steps into a span of 65535, just past the middle, and still has to come out as
    // exactly 0.
    EXPECT_EQ(State().myX, 0);
    JoystickState2 wrong;
    // The size must match the format; a single byte less is refused.
    EXPECT_EQ(myJoystick->GetDeviceState(sizeof wrong - 1, &wrong), ERR_INVALIDPARAM);
}

TEST_F(DInput8JoystickTest, JoystickEventsBecomeRecordsOfTheirOwnJoystickOnly)
{
    // The range applies to buffered records as well as to the polled state, so the -32768 below is
    // recorded as -1000.
    myJoystick->SetAxisRange(JOY_X, -1000, 1000);
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.which = myId;
    event.jaxis.axis = 0;
    event.jaxis.value = -32768;
    HandleEvent(event);
    // The same motion under another instance id. It must leave no record, which is why three are
    // expected from four events.
    event.jaxis.which = myId + 1000;
    HandleEvent(event);
    event = SDL_Event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.which = myId;
    event.jhat.hat = 0;
    event.jhat.value = SDL_HAT_RIGHT;
    HandleEvent(event);
    event = SDL_Event{};
    event.type = SDL_JOYBUTTONDOWN;
    event.jbutton.which = myId;
    event.jbutton.button = 3;
    HandleEvent(event);

    Result result = OK;
    const std::vector<ObjectData> records = Read(*myJoystick, result);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].myOffset, JOY_X);
    EXPECT_EQ(static_cast<int32_t>(records[0].myData), -1000);
    EXPECT_EQ(records[1].myOffset, JOY_POV0);
    // Right is 90 degrees, in hundredths.
    EXPECT_EQ(records[1].myData, 9000u);
    EXPECT_EQ(records[2].myOffset, JOY_BUTTON0 + 3);
    EXPECT_EQ(records[2].myData, 0x80u);
}

TEST_F(DInput8JoystickTest, AnUnpluggedJoystickFailsItsPolls)
{
    SDL_JoystickClose(myStick);
    // Cleared because TearDown closes this member again and must not be given the handle just
    // closed.
    myStick = nullptr;
    SDL_JoystickDetachVirtual(0);
    // The poll can only fail once SDL has worked off the removal, so the pump comes first.
    PumpEvents();
    EXPECT_EQ(myJoystick->Poll(), ERR_UNPLUGGED);
}

// Built on the plain fixture, so no virtual stick is attached. The first assertion also fails if a
// joystick test before it left one behind.
TEST_F(DInput8Test, TheFirstJoystickWithNoneAttachedIsUnplugged)
{
    ASSERT_EQ(SDL_NumJoysticks(), 0);
    // Creating, setting up and even acquiring the default joystick succeed with nothing attached;
    // the absence only shows in the empty capabilities, in Poll and in the state read.
    const std::unique_ptr<IDirectInputDevice> joystick =
        Ready(GUID_JOYSTICK, DataFormat::JOYSTICK2, 8, SCL_EXCLUSIVE | SCL_FOREGROUND);
    DeviceCaps caps;
    joystick->GetCapabilities(caps);
    EXPECT_EQ(caps.myAxes + caps.myButtons + caps.myPovs, 0u);
    EXPECT_EQ(joystick->Poll(), ERR_UNPLUGGED);
    JoystickState2 state;
    EXPECT_EQ(joystick->GetDeviceState(sizeof state, &state), ERR_INPUTLOST);
}

} // namespace
