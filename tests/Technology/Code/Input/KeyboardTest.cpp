// The keyboard over injected SDL key events: key codes, time stamps, held times, repeats,
// characters, and the keys-down state.
#include "Platform/Win32/WinTime.h"
#include "tests/Technology/Code/Input/InputFixture.h"

namespace {

using namespace InputTest;
using Platform::Win32::GetTickCount;

// Injects SDL key events and checks what the keyboard makes of them. An event becomes a record,
// which moves the keys-down state and is passed to the enabled notifiers attached to the keyboard;
// a recording notifier logs the call and the record. The calls arrive from outside the test's own
// flow, so a test waits for the log to reach a count before it reads calls or state. Polls add
// repeats for held keys, and character messages take a separate way, through the manager's
// broadcast.
class KeyboardTest : public ManagerTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, since the manager comes from it.
        ManagerTest::SetUp();
        myKeyboard = myManager->GetKeyboard();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests use
        // myKeyboard without checking it.
        ASSERT_NE(myKeyboard, nullptr);
    }
    void Attach(RecordingKeyboard& notifier) { myKeyboard->AddNotifier(&notifier); }

    Input::Keyboard* myKeyboard = nullptr;
};

// Pairs SDL's scan code with the game's key code. The two number keys differently: A is 4 in SDL
// and 30 here.
struct KeyCase {
    SDL_Scancode mySdl;
    uint32_t myKey;
};

class KeyCodeTest : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCodeTest, PressAndReleaseCarryTheKeyCodeTimeAndHeldTime)
{
    RecordingKeyboard notifier(false);
    // The table is indexed by the game's key code, not by SDL's. Action 7 differs from the 0 of an
    // unset entry, so the check below shows that the table was read.
    notifier.GetKeyTable()[GetParam().myKey] = 7;
    Attach(notifier);
    // Taken before the press and again after the release, these two bound the time stamps and the
    // held time.
    const uint32_t before = GetTickCount();
    InjectKey(GetParam().mySdl, true);
    ASSERT_TRUE(notifier.myLog.WaitFor(1));
    InjectKey(GetParam().mySdl, false);
    ASSERT_TRUE(notifier.myLog.WaitFor(2));
    const uint32_t after = GetTickCount();

    const std::vector<Call> calls = notifier.myLog.Calls();
    EXPECT_EQ(calls[0].myKind, Call::DOWN);
    EXPECT_EQ(calls[0].myKey, GetParam().myKey);
    EXPECT_EQ(calls[0].myAction, 7);
    EXPECT_EQ(calls[0].myHeld, 0u);
    EXPECT_EQ(calls[1].myKind, Call::UP);
    EXPECT_EQ(calls[1].myKey, GetParam().myKey);
    // A press reports 0 held, and a release reports the time since its press, which cannot exceed
    // the span around both.
    EXPECT_LE(calls[1].myHeld, after - before);

    const std::vector<Input::Record> records = notifier.myLog.Records();
    ASSERT_EQ(records.size(), 2u);
    // The data byte is 0x80 for a press and 0 for a release.
    EXPECT_EQ(records[0].myData, 0x80u);
    EXPECT_EQ(records[1].myData, 0u);
    for (const Input::Record& record : records) {
        EXPECT_EQ(record.myOffset, GetParam().myKey);
        // The SDL clock and the tick count each round to whole milliseconds.
        EXPECT_GE(record.myTimeStamp + 1, before);
        EXPECT_LE(record.myTimeStamp, after + 1);
    }
    // Both records may fall in the same millisecond, so the sequence number is what orders them
    // strictly.
    EXPECT_LT(records[0].mySequence, records[1].mySequence);
}

// Keys of the right-hand and navigation blocks have 128 added to the code of their twin on the
// main block or number pad: Return is 28 and the keypad's Enter 156, left Ctrl is 29 and right
// Ctrl 157.
INSTANTIATE_TEST_SUITE_P(Keys, KeyCodeTest,
                         ::testing::Values(KeyCase{SDL_SCANCODE_ESCAPE, 1}, KeyCase{SDL_SCANCODE_1, 2},
                                           KeyCase{SDL_SCANCODE_0, 11}, KeyCase{SDL_SCANCODE_Q, 16},
                                           KeyCase{SDL_SCANCODE_RETURN, 28}, KeyCase{SDL_SCANCODE_LCTRL, 29},
                                           KeyCase{SDL_SCANCODE_A, 30}, KeyCase{SDL_SCANCODE_LSHIFT, 42},
                                           KeyCase{SDL_SCANCODE_Z, 44}, KeyCase{SDL_SCANCODE_M, 50},
                                           KeyCase{SDL_SCANCODE_RSHIFT, 54}, KeyCase{SDL_SCANCODE_SPACE, 57},
                                           KeyCase{SDL_SCANCODE_V, 47}, KeyCase{SDL_SCANCODE_KP_ENTER, 156},
                                           KeyCase{SDL_SCANCODE_RCTRL, 157}, KeyCase{SDL_SCANCODE_HOME, 199},
                                           KeyCase{SDL_SCANCODE_UP, 200}, KeyCase{SDL_SCANCODE_PAGEUP, 201},
                                           KeyCase{SDL_SCANCODE_LEFT, 203}, KeyCase{SDL_SCANCODE_RIGHT, 205},
                                           KeyCase{SDL_SCANCODE_END, 207}, KeyCase{SDL_SCANCODE_DOWN, 208},
                                           KeyCase{SDL_SCANCODE_PAGEDOWN, 209}, KeyCase{SDL_SCANCODE_INSERT, 210},
                                           KeyCase{SDL_SCANCODE_DELETE, 211}));

TEST_F(KeyboardTest, SdlRepeatsAndUnknownKeysAreNoRecords)
{
    RecordingKeyboard notifier(true);
    Attach(notifier);
    InjectKey(SDL_SCANCODE_A, true);
    // The last argument marks the event as SDL's own key repeat. Had it become a record, the
    // second call would be another DOWN instead of the UP checked below, even though this notifier
    // asks for repeats.
    InjectKey(SDL_SCANCODE_A, true, true);
    // F13 has no key code here. It is never released, so the count of 0 at the end also shows that
    // it was not counted as down.
    InjectKey(SDL_SCANCODE_F13, true);
    InjectKey(SDL_SCANCODE_A, false);
    ASSERT_TRUE(notifier.myLog.WaitFor(2));
    const std::vector<Call> calls = notifier.myLog.Calls();
    EXPECT_EQ(calls[0].myKind, Call::DOWN);
    EXPECT_EQ(calls[1].myKind, Call::UP);
    // A key the table gives no action still calls, with action 0.
    EXPECT_EQ(calls[0].myAction, 0);
    EXPECT_EQ(myKeyboard->GetKeysDown(), 0);
}

TEST_F(KeyboardTest, AHeldKeyRepeatsAtEachPollWithAGrowingHeldTime)
{
    RecordingKeyboard repeating(true);
    RecordingKeyboard plain(false);
    Attach(repeating);
    Attach(plain);
    // Read before the press is injected, so that the time from here on is never shorter than the
    // time held.
    const uint32_t beforePress = GetTickCount();
    InjectKey(SDL_SCANCODE_UP, true);
    ASSERT_TRUE(repeating.myLog.WaitFor(1));
    ASSERT_TRUE(plain.myLog.WaitFor(1));

    // Poll until a repeat reports the key held 20 ms or more.
    size_t seen = 1;
    uint32_t lastHeld = 0;
    // A pass asks for one poll and waits for at least one new call. More may have arrived by then,
    // so the inner loop works through everything new and checks that the held time does not
    // shrink. Counting starts at 1 to skip the press, whose held time is 0.
    while (lastHeld < 20) {
        myManager->PollAll();
        ASSERT_TRUE(repeating.myLog.WaitFor(seen + 1));
        const std::vector<Call> calls = repeating.myLog.Calls();
        for (; seen < calls.size(); ++seen) {
            EXPECT_EQ(calls[seen].myKind, Call::DOWN);
            EXPECT_EQ(calls[seen].myKey, 200u);
            EXPECT_GE(calls[seen].myHeld, lastHeld);
            lastHeld = calls[seen].myHeld;
        }
    }
    EXPECT_LE(lastHeld, GetTickCount() - beforePress);
    // A repeat carries the same data as a press, so a record alone does not tell the two apart.
    for (const Input::Record& record : repeating.myLog.Records()) {
        EXPECT_EQ(record.myOffset, 200u);
        EXPECT_EQ(record.myData, 0x80u);
    }

    InjectKey(SDL_SCANCODE_UP, false);
    // The wait is on the plain notifier, whose count is known to be two; how many repeats the
    // other has received depends on timing.
    ASSERT_TRUE(plain.myLog.WaitFor(2));
    EXPECT_EQ(plain.myLog.Calls()[1].myKind, Call::UP);
    // Only the press and the release reach the notifier that asked for no repeats.
    EXPECT_EQ(plain.myLog.Count(), 2u);
    // Repeats are DOWN calls but do not raise the count, so one release brings it back to 0.
    EXPECT_EQ(myKeyboard->GetKeysDown(), 0);
}

TEST_F(KeyboardTest, RepeatsRunFromTheHighestKeyCodeDown)
{
    RecordingKeyboard notifier(true);
    Attach(notifier);
    // A, code 30, goes down before Up, code 200, so repeats in order of pressing would come the
    // other way round from what is checked.
    InjectKey(SDL_SCANCODE_A, true);
    InjectKey(SDL_SCANCODE_UP, true);
    ASSERT_TRUE(notifier.myLog.WaitFor(2));
    myManager->PollAll();
    ASSERT_TRUE(notifier.myLog.WaitFor(4));
    const std::vector<Call> calls = notifier.myLog.Calls();
    EXPECT_EQ(calls[2].myKey, 200u);
    EXPECT_EQ(calls[3].myKey, 30u);
    InjectKey(SDL_SCANCODE_A, false);
    InjectKey(SDL_SCANCODE_UP, false);
    // Two presses, two repeats and two releases. Waiting for the last keeps the notifier alive
    // until its calls are done.
    ASSERT_TRUE(notifier.myLog.WaitFor(6));
}

TEST_F(KeyboardTest, TheKeysDownFollowTheRecordsAndAReleaseOfAnUnheldKeyCountsNothing)
{
    RecordingKeyboard notifier(false);
    Attach(notifier);
    // This release is still a record and a call, so the wait below counts it. Had it lowered the
    // count, the press of D would bring that back to 0 instead of 1.
    InjectKey(SDL_SCANCODE_B, false);
    InjectKey(SDL_SCANCODE_D, true);
    ASSERT_TRUE(notifier.myLog.WaitFor(2));
    const Input::KeyBits keys = notifier.GetDeviceKeys();
    // D is key code 32 and B is 48.
    EXPECT_TRUE(keys[32]);
    EXPECT_FALSE(keys[48]);
    EXPECT_EQ(keys.count(), 1u);
    EXPECT_EQ(myKeyboard->GetKeysDown(), 1);
    InjectKey(SDL_SCANCODE_D, false);
    ASSERT_TRUE(notifier.myLog.WaitFor(3));
    EXPECT_EQ(myKeyboard->GetKeyBits().count(), 0u);
    EXPECT_EQ(myKeyboard->GetKeysDown(), 0);
}

TEST_F(KeyboardTest, ADisabledNotifierReceivesNothingWhileTheStateMoves)
{
    RecordingKeyboard disabled(true);
    // The disabled notifier's log cannot be waited for, so a second, enabled one shows when an
    // event has been dealt with.
    RecordingKeyboard witness(false);
    disabled.SetEnabled(false);
    Attach(disabled);
    Attach(witness);
    InjectKey(SDL_SCANCODE_W, true);
    ASSERT_TRUE(witness.myLog.WaitFor(1));
    EXPECT_TRUE(myKeyboard->GetKeyBits()[17]);
    myManager->BroadcastMessage(Platform::Win32::Message{Platform::Win32::WM_CHAR, 'w', 0});
    InjectKey(SDL_SCANCODE_W, false);
    // The press, the character and the release make three.
    ASSERT_TRUE(witness.myLog.WaitFor(3));
    EXPECT_EQ(disabled.myLog.Count(), 0u);
}

TEST_F(KeyboardTest, CharacterMessagesReachEnabledNotifiersAndOtherMessagesNone)
{
    RecordingKeyboard notifier(false);
    Attach(notifier);
    myManager->BroadcastMessage(Platform::Win32::Message{Platform::Win32::WM_KEYDOWN, 'X', 0});
    // Just the low byte counts as the character: 0x178 gives 0x78, which is 'x'. The broadcast
    // calls the notifiers before it returns, so no wait is needed.
    myManager->BroadcastMessage(Platform::Win32::Message{Platform::Win32::WM_CHAR, 0x178, 0});
    ASSERT_EQ(notifier.myLog.Count(), 1u);
    EXPECT_EQ(notifier.myLog.Calls()[0].myKind, Call::CHAR);
    EXPECT_EQ(notifier.myLog.Calls()[0].myCharacter, 'x');
}

TEST_F(KeyboardTest, NamesScanCodesAndCharactersOfKeys)
{
    std::string name;
    myKeyboard->GetKeyName(30, name);
    EXPECT_EQ(name, "A");
    myKeyboard->GetKeyName(200, name);
    EXPECT_EQ(name, "Up");
    uint32_t scanCode = 0;
    myKeyboard->GetScanCode(30, scanCode);
    EXPECT_EQ(scanCode, 0x1Eu);
    myKeyboard->GetScanCode(200, scanCode);
    // Codes from 128 up become extended scan codes: 200 is 0x80 + 0x48, giving 0xE048, while 30
    // stays 0x1E.
    EXPECT_EQ(scanCode, 0xE048u);
    // 0x84 fits in a byte but belongs to no key, and 300 lies past the byte range; both throw
    // instead of leaving the output as it was.
    EXPECT_THROW(myKeyboard->GetScanCode(0x84, scanCode), Input::Exception);
    EXPECT_THROW(myKeyboard->GetKeyName(300, name), Input::Exception);

    char character = 0;
    EXPECT_TRUE(myKeyboard->ToAscii(30, character));
    // No Shift is held, so the letter comes out in lower case.
    EXPECT_EQ(character, 'a');
    EXPECT_TRUE(myKeyboard->ToAscii(11, character));
    EXPECT_EQ(character, '0');
    EXPECT_FALSE(myKeyboard->ToAscii(200, character));
}

TEST_F(KeyboardTest, ANotifierDetachesWhenDestroyedAndADetachedOneHasNoKeys)
{
    {
        RecordingKeyboard notifier(false);
        Attach(notifier);
        EXPECT_EQ(notifier.GetDevice(), myKeyboard);
    }
    RecordingKeyboard witness(false);
    Attach(witness);
    // If the destroyed notifier were still attached, this event would be passed to a dead object.
    InjectKey(SDL_SCANCODE_E, true);
    ASSERT_TRUE(witness.myLog.WaitFor(1));
    myKeyboard->RemoveNotifier(&witness);
    EXPECT_EQ(witness.GetDevice(), nullptr);
    // Caught by hand because the message is checked as well as the type.
    try {
        witness.GetDeviceKeys();
        ADD_FAILURE() << "no exception";
    } catch (const Input::Exception& exception) {
        EXPECT_EQ(exception.GetMessage(), "KeyboardNotifier has no device.");
    }
}

TEST_F(KeyboardTest, UnacquiringCountsNoKeyDownAndTheKeyboardIsAcquiredAgain)
{
    RecordingKeyboard notifier(false);
    Attach(notifier);
    InjectKey(SDL_SCANCODE_R, true);
    ASSERT_TRUE(notifier.myLog.WaitFor(1));
    // Unacquiring clears the keys without a release call: the next call logged is the press of T,
    // as the check of the second call shows.
    myManager->UnacquireAll();
    EXPECT_EQ(myKeyboard->GetKeysDown(), 0);
    myManager->AcquireAll();
    InjectKey(SDL_SCANCODE_T, true);
    ASSERT_TRUE(notifier.myLog.WaitFor(2));
    EXPECT_EQ(notifier.myLog.Calls()[1].myKey, 20u);
    // R went up while unacquired as far as the keyboard knows: its late release counts nothing,
    // and T, still held, goes on counting.
    InjectKey(SDL_SCANCODE_R, false);
    ASSERT_TRUE(notifier.myLog.WaitFor(3));
    EXPECT_EQ(myKeyboard->GetKeysDown(), 1);
    EXPECT_FALSE(myKeyboard->GetKeyBits()[19]);
    EXPECT_TRUE(myKeyboard->GetKeyBits()[20]);
}

} // namespace
