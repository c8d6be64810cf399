// What reaches the output: a generated effect and a music stream at their levels, and the
// timer running beside the main thread's calls.
#include "tests/Code/Sound/SoundFixture.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using SoundTesting::StartedSystem;

// The RMS of a sine at half scale.
const double HALF_SCALE_RMS = 0.5 / std::sqrt(2.0);

TEST_F(StartedSystem, AGeneratedEffectSoundsInTheMiddle)
{
    Sound effect(WriteTone(), 1.0f, 0.0f, 1, 0.5f, 0);
    effect.Start();
    mySystem.Update();
    Support::Render(0.02);
    const Support::Levels levels = Support::RmsLevels(Support::Render(0.5));
    // Pan 0 is sent as 63, a half step left of the middle.
    EXPECT_GT(levels.myLeft, levels.myRight);
    EXPECT_NEAR(levels.myRight / levels.myLeft, 1.0, 0.05);
    // A centred source shares its power between the two sides.
    EXPECT_GT(levels.myLeft, 0.5 * HALF_SCALE_RMS);
    EXPECT_LT(levels.myLeft, HALF_SCALE_RMS);
}

TEST_F(StartedSystem, MusicStreamsAtItsVolumeChannelByChannel)
{
    // A stereo track: a half-scale tone on the left, a quarter-scale one on the right.
    const std::vector<int16_t> left = Support::Tone(330.0, 0.5, 3.0, 22050);
    const std::vector<int16_t> right = Support::Tone(330.0, 0.25, 3.0, 22050);
    std::vector<int16_t> both;
    for (size_t i = 0; i < left.size(); ++i)
        both.insert(both.end(), { left[i], right[i] });
    const std::string path = myFolder.Write("music.wav", WavFile::Make16Bit(both, 2, 22050));

    ASSERT_EQ(mySystem.OpenStream(path), AUDIO_OK);
    mySystem.SetStreamVolume(1.0f);
    Support::Render(0.02);
    const Support::Levels full = Support::RmsLevels(Support::Render(1.0));
    EXPECT_NEAR(full.myLeft, HALF_SCALE_RMS, 0.01 * HALF_SCALE_RMS);
    EXPECT_NEAR(full.myRight, HALF_SCALE_RMS / 2, 0.01 * HALF_SCALE_RMS);
    EXPECT_TRUE(mySystem.IsStreamPlaying());

    mySystem.SetStreamVolume(0.5f);
    Support::Render(0.02);
    const Support::Levels half = Support::RmsLevels(Support::Render(1.0));
    EXPECT_NEAR(half.myLeft / full.myLeft, 63.0 / 127.0, 0.005);
    Support::Render(1.0);
    EXPECT_FALSE(mySystem.IsStreamPlaying());
    EXPECT_EQ(mySystem.CloseStream(), AUDIO_OK);
    EXPECT_EQ(mySystem.OpenStream(myFolder / "missing.wav"), AUDIO_ERROR_NAME_NOT_FOUND);
}

// On the system's device (OpenAL's null output in CI, silence on a machine without any), the
// layer serves the stream on its own while it plays in real time.
TEST(SoundSystemDevice, AStreamPlaysToItsEndOrTheSystemReportsNoDevice)
{
    const Support::TempDir folder;
    SoundSystem system;
    const AudioResult result = system.Startup("System\\Miles", 0, 0, true);
    if (result == AUDIO_ERROR_NO_2D_DRIVERS) {
        EXPECT_FALSE(system.IsStarted());
        EXPECT_EQ(system.OpenStream(folder / "none.wav"), AUDIO_ERROR_NAME_NOT_FOUND);
        return;
    }
    ASSERT_EQ(result, AUDIO_OK);
    // Longer than the stream's queue: it ends only if it is refilled while it plays.
    const std::string path = folder.Write("music.wav", WavFile::Make16Bit(Support::Tone(220.0, 0.01, 0.6, 22050), 1, 22050));
    ASSERT_EQ(system.OpenStream(path), AUDIO_OK);
    const auto started = std::chrono::steady_clock::now();
    while (system.IsStreamPlaying() && std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // polls for the end
    EXPECT_FALSE(system.IsStreamPlaying());
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
}

TEST(SoundSystemTimer, RunsBesideTheMainThreadsCalls)
{
    const Support::TempDir folder;
    const Support::LoopbackOutput loopback;
    SoundSystem system;
    ASSERT_EQ(system.Startup("System\\Miles", 0, 0, true), AUDIO_OK);
    const int tone = system.GetSampleTable().Register(SoundTesting::WriteTone(folder, "tone.wav", 0.2));
    system.SetMasterFade(0.5f, -0.5f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Until the timer has run a few times, keep queueing, scheduling and updating.
    while (system.GetClock() < 0.3f && std::chrono::steady_clock::now() < deadline) {
        system.Play2D(tone, 1.0f, 0.0f, 1, 1, 0.5f);
        system.Schedule(tone, system.GetClock() + 0.05f, 1.0f, 0.0f, 1, 1);
        system.Update();
        Support::Render(0.01);
        std::this_thread::yield();
    }
    EXPECT_GE(system.GetClock(), 0.3f);
    EXPECT_LT(system.GetMasterVolume(), 1.0f);
    system.Shutdown();
    EXPECT_FALSE(system.IsStarted());
    EXPECT_EQ(system.Get2DVoiceCount(), 0);
}

} // namespace
