// The sound system: start-up and providers, the timer routine, the voice limit and priorities,
// and a voice's volume and pan in the rendered output.
#include "tests/Code/Sound/SoundFixture.h"

#include "Platform/Miles/Miles.h"

namespace {

using SoundTesting::OfferedProviders;
using SoundTesting::StartedSystem;

// Drives a SoundSystem by hand and checks the results by return codes, voice counts, statuses and
// rendered levels. PlaySound and Play2D hand in a sound; Update gives out the voices, serves
// requests and writes the status back into the caller's AudioDynamicData. ServiceTimer moves the
// clock by 0.05 seconds, runs fades and starts scheduled sounds, while Support::Render moves the
// output; neither advances the other. The system keeps using the caller's data, so a sound must be
// STOPPED, and an Update must have seen it, before that data goes out of scope.
TEST(AudioResultNames, AreTheSixteenCodesNames)
{
    const char* const names[AUDIO_RESULT_COUNT] = { "AUDIO_OK", "AUDIO_ERROR_NO_2D_DRIVERS", "AUDIO_ERROR_NO_3D_PROVIDERS",
        "AUDIO_ERROR_NAME_NOT_FOUND", "AUDIO_ERROR_NO_DYNAMIC_DATA", "AUDIO_ERROR_NO_STATIC_DATA", "AUDIO_ERROR_CORRUPT_SAMPLE",
        "AUDIO_ERROR_NOT_INITIALISED", "AUDIO_ERROR_SOUND_ALREADY_ACTIVE", "AUDIO_ERROR_UNCONTROLLED_ENDLESS_LOOP",
        "AUDIO_ERROR_DYNAMIC_DATA_IN_USE", "AUDIO_ERROR_QUEUED_SOUND_TOO_LATE", "AUDIO_ERROR_CACHE_FULL", "AUDIO_ERROR_NO_CD_DEVICE",
        "AUDIO_ERROR_NO_CD", "AUDIO_ERROR_CD_PLAY_FAILED" };
    for (int code = 0; code < AUDIO_RESULT_COUNT; ++code)
        EXPECT_STREQ(AudioResultName(code), names[code]);
    // One past the last code gives an empty name and not a null pointer.
    EXPECT_STREQ(AudioResultName(16), "");
}

TEST_F(StartedSystem, StartsWithItsSoftwareProviderAndAgainChangesNothing)
{
    EXPECT_TRUE(mySystem.IsStarted());
    EXPECT_EQ(mySystem.Get2DVoiceLimit(), 16);
    EXPECT_EQ(mySystem.GetProviders().GetHardwareVoiceLimit(), 0);
    EXPECT_EQ(mySystem.GetProviders().GetSoftwareVoiceLimit(), 64);
    const Platform::Miles::Provider provider = mySystem.GetProviders().GetSoftware();
    EXPECT_NE(provider, 0u);
    // A second Startup reports success but keeps the provider that was already open.
    EXPECT_EQ(mySystem.Startup("System\\Miles", 0, 0, true), AUDIO_OK);
    EXPECT_EQ(mySystem.GetProviders().GetSoftware(), provider);
}

TEST(SoundSystemProviders, WithoutAProviderTheSystemStartsAndPlays2D)
{
    const Support::TempDir folder;
    const Support::LoopbackOutput loopback;
    const OfferedProviders none({});
    SoundSystem system;
    system.SetTimerService(false);
    // This code does not mean that start-up failed: only 3D sound is missing, and IsStarted is
    // what tells whether 2D sounds can play.
    EXPECT_EQ(system.Startup("System\\Miles", 0, 0, true), AUDIO_ERROR_NO_3D_PROVIDERS);
    EXPECT_TRUE(system.IsStarted());
    EXPECT_EQ(system.GetProviders().GetSoftwareVoiceLimit(), 0);
    const int tone = system.GetSampleTable().Register(SoundTesting::WriteTone(folder, "tone.wav", 1.0));
    EXPECT_EQ(system.Play2D(tone, 1.0f, 0.0f, 1, 1, 0.5f), AUDIO_OK);
    system.Update();
    EXPECT_GT(Support::RmsLevels(Support::Render(0.2)).myLeft, 0.1);
}

TEST(SoundSystemProviders, HardwareKindsAreTriedInOrderAndAProviderWithoutVoicesIsRefused)
{
    const Support::LoopbackOutput loopback;
    const Support::BoxCapture boxes;
    // EAX 2 lacks its attribute and the software provider mixes nothing: EAX (kind 5) wins.
    const OfferedProviders offered({ { "Creative Labs EAX 2 (TM)", { { "Maximum supported samples", 8 } } },
        { "Creative Labs EAX (TM)", { { "Maximum supported samples", 8 }, { "EAX environment size", 1 } } },
        { "Miles Fast 2D Positional Audio", { { "Maximum supported samples", 0 } } } });
    SoundSystem hardware;
    hardware.SetTimerService(false);
    EXPECT_EQ(hardware.Startup("System\\Miles", 0, 0, true), AUDIO_OK);
    // Providers are numbered from 1 in the order offered, so 2 is the EAX entry.
    EXPECT_EQ(hardware.GetProviders().GetHardware(), 2u);
    EXPECT_EQ(hardware.GetProviders().GetHardwareVoiceLimit(), 8);
    hardware.Shutdown();
    // Passing over EAX 2 for its missing attribute raises no box.
    EXPECT_TRUE(boxes.Boxes().empty());

    SoundSystem software;
    software.SetTimerService(false);
    // With 1 as the second argument, the EAX provider that has just won is not considered. That
    // leaves the provider with 0 voices, which is refused with a box under its own name.
    EXPECT_EQ(software.Startup("System\\Miles", 1, 0, true), AUDIO_ERROR_NO_3D_PROVIDERS);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].myCaption, "Miles Fast 2D Positional Audio");
    EXPECT_EQ(boxes.Boxes()[0].myText, "No supported voices");
}

TEST(SoundSystemNoDevice, StaysStoppedAndSilent)
{
    // No device has this name, so Startup finds no 2D driver. The choice is undone right after
    // that call, because it would otherwise stay in force for later tests.
    Platform::Miles::SelectOutput(Platform::Miles::Output::DEVICE, "Sorvanto test: no such device");
    const Support::TempDir folder;
    SoundSystem system;
    EXPECT_EQ(system.Startup("System\\Miles", 0, 0, true), AUDIO_ERROR_NO_2D_DRIVERS);
    Platform::Miles::SelectOutput(Platform::Miles::Output::DEVICE);
    EXPECT_FALSE(system.IsStarted());
    const int tone = system.GetSampleTable().Register(SoundTesting::WriteTone(folder, "tone.wav", 0.1));
    // The sample table works without a started system, so the index is valid and the errors below
    // come from the stopped system alone.
    EXPECT_EQ(tone, 0);
    EXPECT_EQ(system.Play2D(tone, 1.0f, 0.0f, 1, 1, 0.5f), AUDIO_ERROR_NOT_INITIALISED);
    AudioDynamicData data;
    EXPECT_EQ(system.PlaySound(tone, &data, 1, 0.5f, 0), AUDIO_ERROR_NOT_INITIALISED);
    system.Update();
    system.ServiceTimer();
    // ServiceTimer leaves the clock alone while the system is stopped.
    EXPECT_EQ(system.GetClock(), 0.0f);
    EXPECT_EQ(system.OpenStream(folder / "tone.wav"), AUDIO_ERROR_NAME_NOT_FOUND);
    EXPECT_FALSE(system.IsStreamPlaying());
}

TEST_F(StartedSystem, TwentyTimerCallsMakeOneSecond)
{
    for (int i = 0; i < 20; ++i)
        mySystem.ServiceTimer();
    // The step of 0.05 has no exact float value, so the sum is compared with a tolerance.
    EXPECT_NEAR(mySystem.GetClock(), 1.0f, 1e-6f);
}

TEST_F(StartedSystem, AFadeEndsExactlyOnItsTarget)
{
    // The second argument is the change per second. From full volume, 0.75 seconds at -1 leave
    // 0.25.
    mySystem.SetMasterFade(0.2f, -1.0f);
    Advance(0.75f);
    EXPECT_NEAR(mySystem.GetMasterVolume(), 0.25f, 1e-5f);
    // Two more steps would lead to 0.15, below the target, so the fade has to stop at 0.2. The
    // exact comparison shows that the target itself is stored and not a rounded sum.
    Advance(0.1f);
    EXPECT_EQ(mySystem.GetMasterVolume(), 0.2f);
    // Rising: 0.2 + 3 × 0.05 = 0.35 would pass 0.33.
    mySystem.SetMasterFade(0.33f, 1.0f);
    Advance(0.15f);
    EXPECT_EQ(mySystem.GetMasterVolume(), 0.33f);
    // Once the target is reached the fade is over, and further timer calls leave the volume alone.
    Advance(1.0f);
    EXPECT_EQ(mySystem.GetMasterVolume(), 0.33f);
}

TEST_F(StartedSystem, AScheduledSoundStartsUntilItIsFiftySecondsLate)
{
    const int tone = Tone("tone.wav", 1.0);
    // The clock is still at 0. The first sound lies half a second ahead, the second is one timer
    // step short of fifty seconds late, and the third is exactly fifty seconds late. The first
    // timer call therefore starts only the second sound.
    ASSERT_EQ(mySystem.Schedule(tone, 0.5f, 1.0f, 0.0f, 1, 1), AUDIO_OK);
    ASSERT_EQ(mySystem.Schedule(tone, -49.95f, 1.0f, 0.0f, 1, 1), AUDIO_OK);
    ASSERT_EQ(mySystem.Schedule(tone, -50.0f, 1.0f, 0.0f, 1, 1), AUDIO_OK);
    mySystem.ServiceTimer();
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 1);
    EXPECT_EQ(mySystem.Get2DVoicesInUse(), 1);
    Advance(0.6f);
    // The count is 2 and not 3: the sound that was too late has been dropped, not put off.
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 2);
}

TEST_F(StartedSystem, OverTheLimitASoundWaitsOutItsTime)
{
    const int longTone = Tone("long.wav", 5.0);
    const int twoSeconds = Tone("two.wav", 2.0);
    // These take all 16 voices. Nothing is rendered in this test, so they do not play out and no
    // voice becomes free.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(mySystem.Play2D(longTone, 1.0f, 0.0f, 1, 1, 0.5f), AUDIO_OK);
    AudioDynamicData once;
    once.myLoopCount = 1;
    AudioDynamicData endless;
    // A loop count of 0 means endless, so this sound has no time after which it would be over.
    endless.myLoopCount = 0;
    ASSERT_EQ(mySystem.PlaySound(twoSeconds, &once, 1, 0.5f, 0), AUDIO_OK);
    ASSERT_EQ(mySystem.PlaySound(twoSeconds, &endless, 1, 0.5f, 0), AUDIO_OK);
    mySystem.Update();
    EXPECT_EQ(mySystem.Get2DVoicesInUse(), 16);
    EXPECT_EQ(once.myStatus, AudioDynamicData::WAITING);
    EXPECT_EQ(endless.myStatus, AudioDynamicData::WAITING);

    // A waiting sound ages by the timer clock. After 1.95 of its 2 seconds it still waits; the
    // next 0.1 takes it to 2.05 and it is stopped without ever having had a voice.
    Advance(1.95f);
    mySystem.Update();
    EXPECT_EQ(once.myStatus, AudioDynamicData::WAITING);
    Advance(0.1f);
    mySystem.Update();
    EXPECT_EQ(once.myStatus, AudioDynamicData::STOPPED);
    // The 16 long tones and the endless sound, which is still waiting.
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 17);
    Advance(100.0f);
    mySystem.Update();
    EXPECT_EQ(endless.myStatus, AudioDynamicData::WAITING);
    // The owner ends a sound by writing STOPPED into its data; the next Update then removes it.
    endless.myStatus = AudioDynamicData::STOPPED;
    mySystem.Update();
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 16);
}

// The priorities of two sounds handed in one after the other, and whether the first of them gets
// the last voice.
struct PriorityCase {
    float myFirst;
    float mySecond;
    bool myFirstPlays;
};

class PriorityChoice : public StartedSystem, public testing::WithParamInterface<PriorityCase> {};

TEST_P(PriorityChoice, TheLastFreeVoiceGoesToTheChosenSound)
{
    const int tone = Tone("tone.wav", 5.0);
    // Fifteen sounds leave one of the 16 voices free. The Update below seats them before the two
    // rivals arrive.
    for (int i = 0; i < 15; ++i)
        mySystem.Play2D(tone, 1.0f, 0.0f, 1, 1, 0.5f);
    mySystem.Update();
    AudioDynamicData first;
    AudioDynamicData second;
    ASSERT_EQ(mySystem.PlaySound(tone, &first, 1, GetParam().myFirst, 0), AUDIO_OK);
    ASSERT_EQ(mySystem.PlaySound(tone, &second, 1, GetParam().mySecond, 0), AUDIO_OK);
    mySystem.Update();
    const bool firstPlays = GetParam().myFirstPlays;
    EXPECT_EQ(first.myStatus, firstPlays ? AudioDynamicData::PLAYING : AudioDynamicData::WAITING);
    EXPECT_EQ(second.myStatus, firstPlays ? AudioDynamicData::WAITING : AudioDynamicData::PLAYING);
    // Both sounds use data on this function's stack, so they are ended here before it goes.
    first.myStatus = AudioDynamicData::STOPPED;
    second.myStatus = AudioDynamicData::STOPPED;
    mySystem.Update();
}

// The higher priority wins, whichever sound came first. On a tie the first sound keeps the voice,
// as with 0.5 and 0.5, except when both are 0: then the later one gets it.
INSTANTIATE_TEST_SUITE_P(Priorities, PriorityChoice,
    testing::Values(PriorityCase { 0.5f, 0.5f, true }, PriorityCase { 0.0f, 0.0f, false }, PriorityCase { 0.2f, 0.7f, false },
        PriorityCase { 0.7f, 0.2f, true }, PriorityCase { 0.0f, 0.3f, false }, PriorityCase { 0.3f, 0.0f, true }));

TEST_F(StartedSystem, Play2DRefusesEndlessLoopsAndUnreadableFiles)
{
    const int tone = Tone("tone.wav", 0.5);
    const int broken = mySystem.GetSampleTable().Register(myFolder.Write("broken.wav", "not a wav file"));
    // Play2D takes no AudioDynamicData, so its caller would have no means to stop an endless
    // sound. A loop count of 0 is therefore refused.
    EXPECT_EQ(mySystem.Play2D(tone, 1.0f, 0.0f, 0, 1, 0.5f), AUDIO_ERROR_UNCONTROLLED_ENDLESS_LOOP);
    EXPECT_EQ(mySystem.Play2D(broken, 1.0f, 0.0f, 1, 1, 0.5f), AUDIO_ERROR_NAME_NOT_FOUND);
    EXPECT_EQ(mySystem.Play2D(99, 1.0f, 0.0f, 1, 1, 0.5f), AUDIO_ERROR_NAME_NOT_FOUND);
    EXPECT_EQ(mySystem.PlaySound(tone, nullptr, 1, 0.5f, 0), AUDIO_ERROR_NO_DYNAMIC_DATA);
}

TEST_F(StartedSystem, AFileThatIsNoWavEndsSilentlyInTime)
{
    const int broken = mySystem.GetSampleTable().Register(myFolder.Write("broken.wav", "not a wav file"));
    const int empty = mySystem.GetSampleTable().Register(myFolder.Write("empty.wav", ""));
    AudioDynamicData withBytes;
    AudioDynamicData withNone;
    // Unlike Play2D, PlaySound accepts a file that is no WAV. Such a sound gets no voice and only
    // waits out a length that depends on its bytes.
    ASSERT_EQ(mySystem.PlaySound(broken, &withBytes, 1, 0.5f, 0), AUDIO_OK);
    ASSERT_EQ(mySystem.PlaySound(empty, &withNone, 1, 0.5f, 0), AUDIO_OK);
    mySystem.Update();
    EXPECT_EQ(withBytes.myStatus, AudioDynamicData::WAITING);
    // An empty file has no length to wait out and is over at the first Update, while the 14 bytes
    // of the other file last until the clock has moved one step.
    EXPECT_EQ(withNone.myStatus, AudioDynamicData::STOPPED);
    Advance(0.05f);
    mySystem.Update();
    EXPECT_EQ(withBytes.myStatus, AudioDynamicData::STOPPED);
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 0);
}

TEST_F(StartedSystem, VolumeAndPanShowInTheOutput)
{
    const int tone = Tone("tone.wav", 2.0);
    // Plays one sound alone and returns its level on each side. It is stopped before the return
    // because data is a local variable, and because its tone would otherwise mix into the next
    // measurement. The last short render clears what is left of it from the output.
    const auto levels = [this, tone](float volume, float pan) {
        AudioDynamicData data;
        data.myVolume = volume;
        data.myPan = pan;
        EXPECT_EQ(mySystem.PlaySound(tone, &data, 1, 0.5f, 0), AUDIO_OK);
        mySystem.Update();
        Support::Render(0.02);
        const Support::Levels measured = Support::RmsLevels(Support::Render(0.25));
        data.myStatus = AudioDynamicData::STOPPED;
        mySystem.Update();
        Support::Render(0.02);
        return measured;
    };
    const Support::Levels left = levels(1.0f, -1.0f);
    const Support::Levels right = levels(1.0f, 1.0f);
    const Support::Levels quieter = levels(0.5f, -1.0f);
    EXPECT_GT(left.myLeft, 0.2);
    EXPECT_LT(left.myRight, 0.001);
    EXPECT_LT(right.myLeft, 0.001);
    // Full left and full right must be equally loud, each on its own side.
    EXPECT_NEAR(right.myRight, left.myLeft, 1e-4);
    // Volume 0.5 is sent as 63 of 127.
    EXPECT_NEAR(quieter.myLeft / left.myLeft, 63.0 / 127.0, 0.002);
}

TEST_F(StartedSystem, PauseAndResumeRequestsAreServedOnePerUpdate)
{
    const int tone = Tone("tone.wav", 2.0);
    AudioDynamicData data;
    ASSERT_EQ(mySystem.PlaySound(tone, &data, 1, 0.5f, 0), AUDIO_OK);
    mySystem.Update();
    // Both requests are set at once. The first Update serves the pause and clears only that flag;
    // the resume waits for the next Update, which is why there is a silent stretch to measure in
    // between.
    data.myFlags = AudioDynamicData::PAUSE_REQUEST | AudioDynamicData::RESUME_REQUEST;
    mySystem.Update();
    EXPECT_EQ(data.myFlags, AudioDynamicData::RESUME_REQUEST);
    Support::Render(0.02);
    EXPECT_LT(Support::RmsLevels(Support::Render(0.1)).myLeft, 0.001);
    mySystem.Update();
    EXPECT_EQ(data.myFlags, 0u);
    EXPECT_GT(Support::RmsLevels(Support::Render(0.1)).myLeft, 0.1);
    EXPECT_EQ(data.myStatus, AudioDynamicData::PLAYING);
    data.myStatus = AudioDynamicData::STOPPED;
    mySystem.Update();
}

TEST_F(StartedSystem, AVoiceEndsWhenItsSampleHasPlayed)
{
    const int tone = Tone("short.wav", 0.1);
    AudioDynamicData data;
    ASSERT_EQ(mySystem.PlaySound(tone, &data, 1, 0.5f, 0), AUDIO_OK);
    mySystem.Update();
    EXPECT_EQ(mySystem.Get2DVoicesInUse(), 1);
    // A sound with a voice ends by the output and not by the timer clock, which does not move in
    // this test. The Update that follows sees that the 0.1 seconds have played, sets the status
    // and frees the voice.
    Support::Render(0.2);
    mySystem.Update();
    EXPECT_EQ(data.myStatus, AudioDynamicData::STOPPED);
    EXPECT_EQ(mySystem.Get2DVoicesInUse(), 0);
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 0);
}

} // namespace
