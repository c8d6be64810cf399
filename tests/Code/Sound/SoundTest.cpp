// Sound instances: starting, restarting, stopping and destroying, and their failures.
#include "tests/Code/Sound/SoundFixture.h"

#include "Technology/Code/Base/Os/Exception.h"

namespace {

using SoundTesting::StartedSystem;

TEST(SoundInstance, StartingBeforeTheAudioStartsThrowsTheResultName)
{
    SoundSystem stopped;
    // The previous system is kept and put back at the end, because `stopped` dies with this scope
    // and the global pointer must not outlive it.
    SoundSystem* const previous = SetCurrentSoundSystem(&stopped);
    Sound sound("x.wav", 1.0f, 0.0f, 1, 0.5f, 0);
    try {
        sound.Start();
        // Reaching this line means Start() returned normally. ADD_FAILURE() marks the test failed
        // without leaving it, so the pointer is still restored below.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetMessage(), "'x.wav': AUDIO_ERROR_NOT_INITIALISED");
    }
    SetCurrentSoundSystem(previous);
}

TEST_F(StartedSystem, ANewSoundIsPlayingUntilStartedAndQueuesOnce)
{
    Sound sound(WriteTone(), 1.0f, 0.0f, 1, 0.5f, 0);
    EXPECT_EQ(sound.myStatus, AudioDynamicData::PLAYING);
    sound.Start();
    EXPECT_EQ(sound.myStatus, AudioDynamicData::QUEUED);
    // The second Start() comes while the sound is still queued, so it must not add a voice: the
    // count stays at 1.
    sound.Start();
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 1);
    mySystem.Update();
    EXPECT_EQ(sound.myStatus, AudioDynamicData::PLAYING);
    EXPECT_EQ(mySystem.Get2DVoicesInUse(), 1);
}

TEST_F(StartedSystem, StopReleasesTheVoiceBeforeItReturns)
{
    Sound sound(WriteTone(), 1.0f, 0.0f, 1, 0.5f, 0);
    sound.Start();
    mySystem.Update();
    ASSERT_EQ(mySystem.Get2DVoicesInUse(), 1);
    sound.Stop();
    EXPECT_EQ(sound.myStatus, AudioDynamicData::STOPPED);
    // No Update() runs between Stop() and these counts, so Stop() itself has to release the voice.
    EXPECT_EQ(mySystem.Get2DVoicesInUse(), 0);
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 0);
    sound.Stop();
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 0);
    // The first 0.02 s are rendered and dropped, so only what follows them is measured for
    // silence.
    Support::Render(0.02);
    EXPECT_LT(Support::RmsLevels(Support::Render(0.1)).myLeft, 0.001);
}

TEST_F(StartedSystem, DestroyingAnActiveSoundStopsIt)
{
    {
        Sound sound(WriteTone(), 1.0f, 0.0f, 0, 0.5f, 0);
        sound.Start();
        mySystem.Update();
        ASSERT_EQ(mySystem.Get2DVoicesInUse(), 1);
    }
    // The sound died at the end of the block without a Stop(), so zero counts here come from its
    // destructor.
    EXPECT_EQ(mySystem.Get2DVoiceCount(), 0);
    EXPECT_EQ(mySystem.Get2DVoicesInUse(), 0);
}

TEST_F(StartedSystem, AResetSoundPlaysItsNewFile)
{
    Sound sound(WriteTone(), 1.0f, 0.0f, 1, 0.5f, 0);
    sound.Start();
    mySystem.Update();
    sound.Stop();
    const std::string other = SoundTesting::WriteTone(myFolder, "other.wav", 1.0);
    sound.Reset(other, 0.5f, 1.0f, 2, 0.7f, 11025);
    EXPECT_EQ(sound.GetFileName(), other);
    EXPECT_EQ(sound.myLoopCount, 2);
    EXPECT_EQ(sound.GetRate(), 11025u);
    sound.Start();
    mySystem.Update();
    EXPECT_EQ(sound.myStatus, AudioDynamicData::PLAYING);
    // Reset() adds the new file beside the first one, which stays in the table.
    EXPECT_EQ(mySystem.GetSampleTable().GetCount(), 2);
}

} // namespace
