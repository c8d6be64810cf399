// The device base and its thread over scripted platform devices: how many records one read
// takes, dropped reads, lost input, notifiers added late, failures, and the manager's rules.
#include "Technology/Code/Input/JoystickCensus.h"
#include "Technology/Code/Input/win32/ErrorText.h"
#include "tests/Technology/Code/Input/FakeDirectInput.h"
#include "tests/Technology/Code/Input/InputFixture.h"

namespace {

using namespace InputTest;

// Tags become the first byte of a device's identifier and also the key of its script, so two
// devices in one test need different tags.
constexpr uint8_t KEYBOARD = 1;
constexpr uint8_t MOUSE = 2;

// Builds one press per key for consecutive keys: KeyPresses(2, 12) gives keys 2 to 13. The key
// doubles as the sequence number, so the numbers rise within a batch.
std::vector<DI::ObjectData> KeyPresses(const uint32_t first, const uint32_t count)
{
    std::vector<DI::ObjectData> records;
    for (uint32_t key = first; key < first + count; ++key)
        records.push_back(DI::ObjectData{key, DI::KEY_DOWN, 0, key, 0});
    return records;
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        myKeyboardGuid = myInput.Add(KEYBOARD, DI::DEVTYPE_KEYBOARD, "Keys", "Keys");
        // The shift binds tighter than the bitwise or, so this adds bit 0x100 above the low byte
        // that holds the device type.
        myMouseGuid = myInput.Add(MOUSE, DI::DEVTYPE_MOUSE | 1u << 8, "Mouse", "Mouse");
    }
    FakeDirectInput myInput;
    DI::Guid myKeyboardGuid;
    DI::Guid myMouseGuid;
};

// Twelve records against a read of ten: keys 2 to 11 arrive first, while 12 and 13 stay in the
// script's queue until the event is set again.
TEST_F(DeviceTest, OneReadTakesTenRecordsAndTheNextSignalTheRest)
{
    Input::Keyboard keyboard(nullptr, myInput, myKeyboardGuid);
    RecordingKeyboard notifier(false);
    keyboard.AddNotifier(&notifier);
    FakeScript& script = myInput.Script(KEYBOARD);
    script.Push(KeyPresses(2, 12));
    ASSERT_TRUE(notifier.myLog.WaitFor(10));
    // Push set the event once for the whole batch. This sets it again with nothing new queued, so
    // the thread can come back for the last two records.
    script.Signal();
    ASSERT_TRUE(notifier.myLog.WaitFor(12));
    const std::vector<Call> calls = notifier.myLog.Calls();
    for (uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(calls[i].myKey, 2 + i);
    // The room the device offered in its last read, which is the limit itself and not the two
    // records that read returned.
    EXPECT_EQ(script.myLastRoom, 10u);
    EXPECT_EQ(keyboard.GetKeysDown(), 12);
}

TEST_F(DeviceTest, AReadReportingOverflowOrAFailureDeliversNothing)
{
    Input::Keyboard keyboard(nullptr, myInput, myKeyboardGuid);
    RecordingKeyboard notifier(false);
    keyboard.AddNotifier(&notifier);
    FakeScript& script = myInput.Script(KEYBOARD);
    int reads = 0;
    // The fake takes the three records off its queue even when it reports a failure, so they
    // cannot turn up in a later read.
    for (const DI::Result result : {DI::BUFFEROVERFLOW, DI::ERR_NOTACQUIRED}) {
        script.FailNextRead(result);
        script.Push(KeyPresses(2, 3));
        // The script holds a single pending result. Without this wait the second pass could
        // replace the first result before the thread had used it. The read count is cumulative,
        // hence 1 and then 2.
        ASSERT_TRUE(script.WaitForReads(++reads));
    }
    // A good read after the two bad ones. Records arrive in order, so anything delivered from the
    // bad reads would stand before key 40 in the log and raise the count above one.
    script.Push(KeyPresses(40, 1));
    ASSERT_TRUE(notifier.myLog.WaitFor(1));
    ASSERT_EQ(notifier.myLog.Count(), 1u);
    EXPECT_EQ(notifier.myLog.Calls()[0].myKey, 40u);
}

TEST_F(DeviceTest, LostInputIsAcquiredAgainOnTheDeviceThread)
{
    Input::Keyboard keyboard(nullptr, myInput, myKeyboardGuid);
    RecordingKeyboard notifier(false);
    keyboard.AddNotifier(&notifier);
    FakeScript& script = myInput.Script(KEYBOARD);
    // Setting up the device may already have acquired it, so the test compares against this count
    // instead of a fixed number.
    const int acquiredAtStart = script.Acquires();
    script.FailNextRead(DI::ERR_INPUTLOST);
    script.Push(KeyPresses(2, 1));
    ASSERT_TRUE(script.WaitForReads(1));
    // Key 3 can only be delivered by a read after the lost one. Its arrival shows that the thread
    // has finished handling the loss, so the acquire count can be compared. Key 2 went with the
    // failed read.
    script.Push(KeyPresses(3, 1));
    ASSERT_TRUE(notifier.myLog.WaitFor(1));
    EXPECT_EQ(script.Acquires(), acquiredAtStart + 1);
    EXPECT_EQ(notifier.myLog.Calls()[0].myKey, 3u);
}

TEST_F(DeviceTest, ANotifierAddedLateReceivesOnlyLaterRecords)
{
    Input::Keyboard keyboard(nullptr, myInput, myKeyboardGuid);
    RecordingKeyboard early(false);
    RecordingKeyboard late(false);
    keyboard.AddNotifier(&early);
    FakeScript& script = myInput.Script(KEYBOARD);
    script.Push(KeyPresses(2, 1));
    // The first record must be fully delivered before the second notifier joins; otherwise key 2
    // could still be on its way and reach both.
    ASSERT_TRUE(early.myLog.WaitFor(1));
    keyboard.AddNotifier(&late);
    script.Push(KeyPresses(3, 1));
    ASSERT_TRUE(early.myLog.WaitFor(2));
    ASSERT_TRUE(late.myLog.WaitFor(1));
    EXPECT_EQ(late.myLog.Count(), 1u);
    EXPECT_EQ(late.myLog.Calls()[0].myKey, 3u);
}

TEST_F(DeviceTest, ADestroyedDeviceStopsItsWaitingThreadAndDetachesItsNotifiers)
{
    // Declared outside the block so that it outlives the device. In the other tests the notifier
    // goes first and detaches itself; here the device has to clear the link.
    RecordingKeyboard notifier(false);
    {
        Input::Keyboard keyboard(nullptr, myInput, myKeyboardGuid);
        keyboard.AddNotifier(&notifier);
    }
    EXPECT_EQ(notifier.GetDevice(), nullptr);
    EXPECT_EQ(myInput.Script(KEYBOARD).myUnacquires, 1);
    // The fake keeps the last handle it was given, so null here means the device withdrew its
    // event on the way out. The script is still readable because the input object holds it too.
    EXPECT_EQ(myInput.Script(KEYBOARD).myEvent, nullptr);
}

TEST_F(DeviceTest, MouseButtonDataAboveFifteenSetsTheBitAndBelowClearsIt)
{
    Input::Mouse mouse(nullptr, myInput, myMouseGuid, 200);
    RecordingMouse notifier(false);
    mouse.AddNotifier(&notifier);
    FakeScript& script = myInput.Script(MOUSE);
    script.Push({DI::ObjectData{DI::MOUSE_BUTTON0 + 7, 0x80, 0, 1, 0}});
    ASSERT_TRUE(notifier.myLog.WaitFor(1));
    // Button 7 is bit 7 of the mask, 1 << 7 = 0x80. That equals the record's data byte only by
    // coincidence of the button chosen.
    EXPECT_EQ(mouse.GetState().myButtons, 0x80u);
    EXPECT_EQ(notifier.myLog.Calls()[0].myKind, Call::DOWN);
    EXPECT_EQ(notifier.myLog.Calls()[0].myKey, 7u);
    // 0x0F is 15, the highest value that still clears the bit.
    script.Push({DI::ObjectData{DI::MOUSE_BUTTON0 + 7, 0x0F, 0, 2, 0}});
    ASSERT_TRUE(notifier.myLog.WaitFor(2));
    EXPECT_EQ(mouse.GetState().myButtons, 0u);
    // Below 0x10 the device counts a release; the notifier sees a non-zero byte as a press.
    EXPECT_EQ(mouse.GetButtonsDown(), 0);
    EXPECT_EQ(notifier.myLog.Calls()[1].myKind, Call::DOWN);
    // The zero byte is queued first, so the third call is the release whatever becomes of the
    // record at offset 40 behind it.
    script.Push({DI::ObjectData{DI::MOUSE_BUTTON0 + 7, 0, 0, 3, 0}, DI::ObjectData{40, 0x80, 0, 4, 0}});
    ASSERT_TRUE(notifier.myLog.WaitFor(3));
    EXPECT_EQ(notifier.myLog.Calls()[2].myKind, Call::UP);
    EXPECT_EQ(notifier.myLog.Calls()[2].myKey, 7u);
}

TEST_F(DeviceTest, HugeMovementsWrapTheSumsAndTheInvertedY)
{
    Input::Mouse mouse(nullptr, myInput, myMouseGuid, 200);
    RecordingMouse notifier(false);
    mouse.AddNotifier(&notifier);
    const uint32_t most = 0x7FFFFFFFu;
    const uint32_t least = 0x80000000u;
    // The X sum is 0x7FFFFFFF + 0x7FFFFFFF = 0xFFFFFFFE, which reads as -2 in 32 signed bits. The
    // Y value 0x80000000 is its own negative in 32 bits, so inverting it gives INT32_MIN again.
    myInput.Script(MOUSE).Push({DI::ObjectData{DI::MOUSE_X, most, 0, 1, 0}, DI::ObjectData{DI::MOUSE_X, most, 0, 2, 0},
                                DI::ObjectData{DI::MOUSE_Y, least, 0, 3, 0}});
    ASSERT_TRUE(notifier.myLog.WaitFor(3));
    EXPECT_EQ(mouse.GetState().myX, -2);
    EXPECT_EQ(notifier.myLog.Calls()[2].myMove[1], INT32_MIN);
    Input::MouseState state;
    ASSERT_TRUE(notifier.GetState(state));
    EXPECT_EQ(state.myY, INT32_MIN);
}

TEST_F(DeviceTest, FailuresRaiseTheResultsText)
{
    myInput.myCreateResult = DI::ERR_DEVICENOTREG;
    try {
        Input::Keyboard keyboard(nullptr, myInput, myKeyboardGuid);
        // Reached only if the constructor returns normally; without it a missing exception would
        // let the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const Input::Exception& exception) {
        EXPECT_EQ(exception.GetMessage(), Input::ErrorText(DI::ERR_DEVICENOTREG));
        EXPECT_FALSE(exception.GetMessage().empty());
    }
    // Creation has to succeed again, or the second throw would come from CreateDevice and the data
    // format failure would never be tried.
    myInput.myCreateResult = DI::OK;
    myInput.Script(KEYBOARD).myDataFormatResult = DI::ERR_ACQUIRED;
    EXPECT_THROW(Input::Keyboard(nullptr, myInput, myKeyboardGuid), Input::Exception);
}

TEST(ErrorTextTest, EveryResultHasItsOwnTextAndOtherCodesNone)
{
    const DI::Result results[] = {
        DI::OK, DI::BUFFEROVERFLOW, DI::POLLEDDEVICE, DI::DOWNLOADSKIPPED, DI::EFFECTRESTARTED, DI::TRUNCATED,
        DI::SETTINGSNOTSAVED, DI::TRUNCATEDANDRESTARTED, DI::WRITEPROTECT, DI::PENDING, DI::ERR_UNSUPPORTED,
        DI::ERR_NOINTERFACE, DI::ERR_GENERIC, DI::ERR_NOAGGREGATION, DI::ERR_DEVICENOTREG, DI::ERR_INSUFFICIENTPRIVS,
        DI::ERR_DEVICEFULL, DI::ERR_MOREDATA, DI::ERR_NOTDOWNLOADED, DI::ERR_HASEFFECTS, DI::ERR_NOTEXCLUSIVEACQUIRED,
        DI::ERR_INCOMPLETEEFFECT, DI::ERR_NOTBUFFERED, DI::ERR_EFFECTPLAYING, DI::ERR_UNPLUGGED, DI::ERR_REPORTFULL,
        DI::ERR_MAPFILEFAIL, DI::ERR_OBJECTNOTFOUND, DI::ERR_OTHERAPPHASPRIO, DI::ERR_NOTACQUIRED,
        DI::ERR_OUTOFMEMORY, DI::ERR_NOTINITIALIZED, DI::ERR_INPUTLOST, DI::ERR_INVALIDPARAM, DI::ERR_BADDRIVERVER,
        DI::ERR_ACQUIRED, DI::ERR_OLDDIRECTINPUTVERSION, DI::ERR_BETADIRECTINPUTVERSION, DI::ERR_ALREADYINITIALIZED};
    // A set drops duplicates, so 39 entries for the 39 results above means that no two share a
    // text.
    std::set<std::string> texts;
    for (const DI::Result result : results) {
        const std::string text = Input::ErrorText(result);
        EXPECT_FALSE(text.empty()) << result;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 39u);
    // DirectInput gives some codes several names, so one text covers more than one. Searching
    // backwards from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(Input::ErrorText(DI::BUFFEROVERFLOW).rfind("NOTATTACHED: ", 0), 0u);
    EXPECT_NE(Input::ErrorText(DI::ERR_OTHERAPPHASPRIO).find("HANDLEEXISTS: "), std::string::npos);
    EXPECT_EQ(Input::ErrorText(0x12345), "");
}

class FakeManagerTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        auto input = std::make_unique<FakeDirectInput>();
        // Taken before the move hands ownership to the manager. The pointer stays good only as
        // long as myManager holds the input object.
        myFake = input.get();
        myFake->Add(DI::GUID_SYS_KEYBOARD, DI::DEVTYPE_KEYBOARD, "Keyboard", "Keyboard");
        myFake->Add(7, DI::DEVTYPE_GAMEPAD, "Pad", "Pad #2");
        // Both names are empty, to exercise the fallback name.
        myFake->Add(8, DI::DEVTYPE_JOYSTICK, "", "");
        myFake->Add(9, DI::DEVTYPE_DRIVING, "Wheel", "Wheel");
        myFake->Add(10, DI::DEVTYPE_FLIGHT, "Flight", "Flight");
        myFake->Add(11, DI::DEVTYPE_DEVICE, "Other", "Other");
        myManager = std::make_unique<Input::Manager>(nullptr, std::move(input));
    }
    FakeDirectInput* myFake = nullptr;
    std::unique_ptr<Input::Manager> myManager;
};

TEST_F(FakeManagerTest, EnumerationNamesKindsAndMasks)
{
    std::vector<Input::Descriptor> found;
    EXPECT_EQ(myManager->EnumDevices(found, Input::MASK_GAMEPADS | Input::MASK_JOYSTICKS), 2);
    ASSERT_EQ(found.size(), 2u);
    // Product and instance name joined by a space. The gamepad is also reported as KIND_JOYSTICK,
    // although it has a mask bit of its own.
    EXPECT_EQ(found[0].myName, "Pad Pad #2");
    EXPECT_EQ(found[0].myKind, Input::KIND_JOYSTICK);
    EXPECT_EQ(found[1].myName, "Unknown");
    found.clear();
    // Six instances are listed, yet a mask with all bits set still finds three: the filter is not
    // the only thing that leaves devices out.
    EXPECT_EQ(myManager->EnumDevices(found, 0xFFFFFFFFu), 3);
}

TEST_F(FakeManagerTest, DevicesAreMadeOnceAndAnUnsupportedKindRaises)
{
    Input::Keyboard* const keyboard = myManager->GetKeyboard();
    EXPECT_EQ(myManager->GetKeyboard(), keyboard);
    EXPECT_EQ(myManager->CreateDevice(keyboard->GetDescriptor()), keyboard);

    std::vector<Input::Descriptor> pads;
    myManager->EnumDevices(pads, Input::MASK_GAMEPADS);
    ASSERT_EQ(pads.size(), 1u);
    Input::Device* const pad = myManager->CreateDevice(pads[0]);
    EXPECT_EQ(myManager->CreateDevice(pads[0]), pad);
    EXPECT_EQ(myManager->GetJoystickCount(), 1);

    // Only the kind differs from a pad that already exists, so the manager must refuse the kind
    // and not hand back the device made for that instance.
    Input::Descriptor other = pads[0];
    other.myKind = Input::KIND_OTHER;
    try {
        myManager->CreateDevice(other);
        ADD_FAILURE() << "no exception";
    } catch (const Input::Exception& exception) {
        EXPECT_EQ(exception.GetMessage(), "Requested input device not supported.");
    }
}

TEST_F(FakeManagerTest, TheCensusNumbersGamepadsFirstAndCountsOnlyJoysticksThatPoll)
{
    // Listed: the gamepad 7, then the joystick 8 that fails its polls.
    myFake->Script(8).myPollResult = DI::ERR_NOTACQUIRED;
    const Input::JoystickCensus census = Input::CreateJoysticks(*myManager);
    EXPECT_EQ(myManager->GetJoystickCount(), 2);
    EXPECT_EQ(census.myUsable, 1);
    EXPECT_EQ(census.myFirstValid, 0);
    // Bit n stands for joystick n: joystick 0 polls and joystick 1 does not, which gives 1.
    EXPECT_EQ(census.myValid, 1u);
    EXPECT_EQ(myManager->GetJoystick(0)->GetDescriptor().myName, "Pad Pad #2");
    EXPECT_TRUE(myManager->GetJoystick(0)->IsValid());
    EXPECT_FALSE(myManager->GetJoystick(1)->IsValid());
    EXPECT_EQ(myManager->GetJoystick(1)->GetStickX(0), 0.0f);

    // Now both fail. The second census reuses the two devices, so the count stays 2 while the
    // usable count drops to 0, the first valid index to -1 and the mask to 0.
    myFake->Script(7).myPollResult = DI::ERR_INPUTLOST;
    const Input::JoystickCensus again = Input::CreateJoysticks(*myManager);
    EXPECT_EQ(myManager->GetJoystickCount(), 2);
    EXPECT_EQ(again.myUsable, 0);
    EXPECT_EQ(again.myFirstValid, -1);
    EXPECT_EQ(again.myValid, 0u);
}

} // namespace
