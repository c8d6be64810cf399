// The layer's joystick. A plain joystick's axes lie in the state in the order X, Y, Rz, Z,
// Rx, Ry and the two sliders, so that its second pair reads as a second stick; a gamepad's
// sticks, then its triggers, lie the same way, and its direction pad is also its POV.
#include "Platform/DInput8/JoystickDevice.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include "Platform/DInput8/SdlJoysticks.h"

namespace Platform::DInput8 {

namespace {

// Turns one SDL joystick or gamepad into buffered records and state snapshots that share the same
// offsets, scaling and button values. The constructor opens the device and sets the counts in
// myCaps, which then bound both the events Feed accepts and the loops that fill a state. Feed
// turns an event into a record and hands it to Append, while GetDeviceState asks SDL for the
// present values, so neither relies on the other. Both scale with myRanges under myMutex. Where
// SDL's joystick lock is needed as well, it is taken after myMutex.
constexpr uint32_t AXIS_OFFSETS[] = {JOY_X, JOY_Y, JOY_RZ, JOY_Z, JOY_RX, JOY_RY, JOY_SLIDER0, JOY_SLIDER0 + 4};
constexpr uint32_t MAX_AXES = 8;
constexpr uint32_t MAX_POVS = 4;
constexpr uint32_t MAX_BUTTONS = 128;

// Returns a reference so that SetAxis can write through it. Any offset not listed lands on the
// second slider, so pass only values from AXIS_OFFSETS.
int32_t& AxisField(JoystickState2& state, const uint32_t offset)
{
    switch (offset) {
    case JOY_X: return state.myX;
    case JOY_Y: return state.myY;
    case JOY_Z: return state.myZ;
    case JOY_RX: return state.myRx;
    case JOY_RY: return state.myRy;
    case JOY_RZ: return state.myRz;
    case JOY_SLIDER0: return state.mySliders[0];
    default: return state.mySliders[1];
    }
}

// Hundredths of degrees clockwise from ahead, from SDL's hat bits.
uint32_t PovOf(const uint8_t hat)
{
    // Hat bits combine, so up (1) with right (2) is 3, SDL_HAT_RIGHTUP, and gives 4500. Centred
    // and contradictory sets such as up with down fall to the default.
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return POV_CENTRED;
    }
}

// Builds the same bits as a joystick hat from four separate buttons, so that PovOf serves both
// kinds of device.
uint8_t DirectionPadHat(SDL_GameController* const controller)
{
    const auto held = [&](const SDL_GameControllerButton button, const uint8_t bit) {
        return SDL_GameControllerGetButton(controller, button) != 0 ? bit : uint8_t{0};
    };
    return held(SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_HAT_UP) | held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_HAT_RIGHT) |
           held(SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_HAT_DOWN) | held(SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_HAT_LEFT);
}

uint32_t Bounded(const int count, const uint32_t most)
{
    // SDL reports errors as negative counts, which would turn into huge ones if cast first.
    return count <= 0 ? 0u : std::min(static_cast<uint32_t>(count), most);
}

uint8_t ButtonByte(const bool pressed) { return pressed ? 0x80u : 0u; }

} // namespace

JoystickDevice::JoystickDevice(std::shared_ptr<SdlJoysticks> sdl, const DeviceInstance& info, const int deviceIndex)
    : BufferedDevice(info, DataFormat::JOYSTICK2), mySdl(std::move(sdl))
{
    if (deviceIndex < 0)
        return;
    if (info.myDevType == DEVTYPE_GAMEPAD) {
        myController = SDL_GameControllerOpen(deviceIndex);
        // This handle belongs to the controller and is released with it, so the destructor closes
        // one or the other, never both.
        myJoystick = myController ? SDL_GameControllerGetJoystick(myController) : nullptr;
    } else {
        myJoystick = SDL_JoystickOpen(deviceIndex);
    }
    // A failed open is not reported here: the counts stay zero, and once the device is acquired
    // Poll answers ERR_UNPLUGGED and GetDeviceState ERR_INPUTLOST.
    if (myJoystick == nullptr)
        return;
    // Events carry the instance id, not the device index, which can shift as devices come and go.
    myId = SDL_JoystickInstanceID(myJoystick);
    if (myController != nullptr) {
        // These are SDL's fixed gamepad counts, not what this pad has; the six axes fit within
        // AXIS_OFFSETS.
        myCaps.myAxes = SDL_CONTROLLER_AXIS_MAX;
        myCaps.myButtons = SDL_CONTROLLER_BUTTON_MAX;
        myCaps.myPovs = 1;
    } else {
        myCaps.myAxes = Bounded(SDL_JoystickNumAxes(myJoystick), MAX_AXES);
        myCaps.myButtons = Bounded(SDL_JoystickNumButtons(myJoystick), MAX_BUTTONS);
        myCaps.myPovs = Bounded(SDL_JoystickNumHats(myJoystick), MAX_POVS);
    }
}

JoystickDevice::~JoystickDevice()
{
    // Comes before the close, so that no Feed call is still running when the handles go.
    LeaveFeed();
    if (myController != nullptr)
        SDL_GameControllerClose(myController);
    else if (myJoystick != nullptr)
        SDL_JoystickClose(myJoystick);
}

Result JoystickDevice::SetAxisRange(const uint32_t offset, const int32_t minimum, const int32_t maximum)
{
    // Accepts the multiples of 4 from 0 to 28: offset 20 selects range 5, while 32, the first POV,
    // is refused.
    if (offset % 4 != 0 || offset / 4 >= MAX_AXES)
        return ERR_OBJECTNOTFOUND;
    // Equal bounds are refused too, which keeps the span in Scale positive.
    if (minimum >= maximum)
        return ERR_INVALIDPARAM;
    const std::lock_guard<std::mutex> lock(myMutex);
    myRanges[offset / 4] = Range{minimum, maximum};
    return OK;
}

Result JoystickDevice::Poll()
{
    const std::lock_guard<std::mutex> lock(myMutex);
    const Result readable = ReadableResult();
    if (Failed(readable))
        return readable;
    if (myJoystick == nullptr)
        return ERR_UNPLUGGED;
    SDL_LockJoysticks();
    const bool attached = SDL_JoystickGetAttached(myJoystick) == SDL_TRUE;
    SDL_UnlockJoysticks();
    return attached ? OK : ERR_UNPLUGGED;
}

Result JoystickDevice::GetDeviceState(const uint32_t size, void* const out)
{
    if (size != sizeof(JoystickState2) || out == nullptr)
        return ERR_INVALIDPARAM;
    const std::lock_guard<std::mutex> lock(myMutex);
    const Result readable = ReadableResult();
    if (Failed(readable))
        return readable;
    if (myJoystick == nullptr)
        return ERR_INPUTLOST;
    JoystickState2 state;
    FillState(state);
    *static_cast<JoystickState2*>(out) = state;
    return OK;
}

void JoystickDevice::Feed(const SDL_Event& event, const uint32_t timeStamp, const uint32_t sequence)
{
    ObjectData record{0, 0, timeStamp, sequence, 0};
    const bool gamepad = myController != nullptr;
    switch (event.type) {
    case SDL_JOYAXISMOTION:
        // SDL reports an opened gamepad through both joystick and controller events; taking just
        // the controller ones keeps one movement from being recorded twice.
        if (gamepad || event.jaxis.which != myId || event.jaxis.axis >= myCaps.myAxes)
            return;
        record.myOffset = AXIS_OFFSETS[event.jaxis.axis];
        // A negative position keeps its bits: -1000 is stored as 4294966296, and the reader casts
        // it back to signed.
        record.myData = static_cast<uint32_t>(Scaled(record.myOffset, event.jaxis.value));
        break;
    case SDL_JOYHATMOTION:
        if (gamepad || event.jhat.which != myId || event.jhat.hat >= myCaps.myPovs)
            return;
        record.myOffset = JOY_POV0 + 4u * event.jhat.hat;
        record.myData = PovOf(event.jhat.value);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (gamepad || event.jbutton.which != myId || event.jbutton.button >= myCaps.myButtons)
            return;
        record.myOffset = JOY_BUTTON0 + event.jbutton.button;
        record.myData = ButtonByte(event.type == SDL_JOYBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (!gamepad || event.caxis.which != myId || event.caxis.axis >= myCaps.myAxes)
            return;
        record.myOffset = AXIS_OFFSETS[event.caxis.axis];
        record.myData = static_cast<uint32_t>(Scaled(record.myOffset, event.caxis.value));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (!gamepad || event.cbutton.which != myId || event.cbutton.button >= myCaps.myButtons)
            return;
        record.myOffset = JOY_BUTTON0 + event.cbutton.button;
        record.myData = ButtonByte(event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    default: return;
    }
    Append(record);
}

int32_t JoystickDevice::Range::Scale(const int32_t sdlValue) const
{
    // SDL's -32768..32767 onto minimum..maximum, both ends exact.
    const int64_t span = static_cast<int64_t>(myMaximum) - myMinimum;
    // The value is shifted to 0..65535 and multiplied in 64 bits, since a wide range would
    // overflow 32. Adding 32767 rounds to the nearest step: for -1000..1000, an SDL value of 0
    // gives (32768 * 2000 + 32767) / 65535 = 1000, and so 0.
    const int64_t step = (static_cast<int64_t>(sdlValue) + 32768) * span;
    return static_cast<int32_t>(myMinimum + (step + 32767) / 65535);
}

int32_t JoystickDevice::Scaled(const uint32_t offset, const int32_t sdlValue) const
{
    // Held just for this lookup: Feed calls Append afterwards, which takes the same mutex.
    const std::lock_guard<std::mutex> lock(myMutex);
    return myRanges[offset / 4].Scale(sdlValue);
}

// Takes no lock, unlike Scaled, because GetDeviceState already holds myMutex when it fills the
// state.
void JoystickDevice::SetAxis(JoystickState2& state, const uint32_t offset, const int32_t sdlValue) const
{
    AxisField(state, offset) = myRanges[offset / 4].Scale(sdlValue);
}

void JoystickDevice::FillState(JoystickState2& state) const
{
    // Axes the device lacks must read as centred; a plain 0 would look like a stick pushed to one
    // end. In a range of 0 to 65535 the centre is 32768.
    for (uint32_t axis = 0; axis < MAX_AXES; ++axis)
        SetAxis(state, AXIS_OFFSETS[axis], 0);
    for (uint32_t& pov : state.myPov)
        pov = POV_CENTRED;
    // Held across all the reads, so that axes, buttons and hats come from the same moment.
    SDL_LockJoysticks();
    if (myController != nullptr)
        FillGamepad(state);
    else
        FillJoystick(state);
    SDL_UnlockJoysticks();
}

void JoystickDevice::FillGamepad(JoystickState2& state) const
{
    // SDL's triggers run from 0 to 32767, so a released one reads as the middle of its range: 0 in
    // -1000..1000, and 1000 when fully pressed.
    for (uint32_t axis = 0; axis < myCaps.myAxes; ++axis)
        SetAxis(state, AXIS_OFFSETS[axis],
                SDL_GameControllerGetAxis(myController, static_cast<SDL_GameControllerAxis>(axis)));
    for (uint32_t button = 0; button < myCaps.myButtons; ++button)
        state.myButtons[button] = ButtonByte(
            SDL_GameControllerGetButton(myController, static_cast<SDL_GameControllerButton>(button)) != 0);
    state.myPov[0] = PovOf(DirectionPadHat(myController));
}

void JoystickDevice::FillJoystick(JoystickState2& state) const
{
    for (uint32_t axis = 0; axis < myCaps.myAxes; ++axis)
        SetAxis(state, AXIS_OFFSETS[axis], SDL_JoystickGetAxis(myJoystick, static_cast<int>(axis)));
    for (uint32_t button = 0; button < myCaps.myButtons; ++button)
        state.myButtons[button] = ButtonByte(SDL_JoystickGetButton(myJoystick, static_cast<int>(button)) != 0);
    // Hats beyond the device's count keep the centred value set in FillState.
    for (uint32_t hat = 0; hat < myCaps.myPovs; ++hat)
        state.myPov[hat] = PovOf(SDL_JoystickGetHat(myJoystick, static_cast<int>(hat)));
}

} // namespace Platform::DInput8
