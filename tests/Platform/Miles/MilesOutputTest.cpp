// The layer's output into OpenAL's loopback device: samples' volume, pan, loops and pauses, a
// stream, and an output that cannot be opened.
#include "Code/Sound/WavFile.h"
#include "Platform/Miles/Miles.h"
#include "tests/Support/AudioLoopback.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform::Miles;

// OpenAL ramps a source's gains over the first moments after a change, to avoid clicks.
constexpr double SETTLE_SECONDS = 0.02;

// Plays samples and streams into a loopback device and measures the RMS level of each channel, so
// the tests need no sound hardware. Playback advances by what a test renders and not by the clock,
// which lets the tests predict when a sound ends. The fixture starts the layer and opens an
// output; a test then allocates a sound, sets it up, starts it, renders and looks at the levels or
// the status. The last test works without the fixture, on an output that fails to open.
class MilesOutput : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Startup());
        ASSERT_EQ(WaveOutOpen(myDriver, PcmFormat()), NO_ERROR);
    }
    void TearDown() override { Shutdown(); }

    // A sample of a 440 Hz tone at half scale.
    Sample ToneSample(double seconds)
    {
        // The WAV file is built in memory as one channel at the output's own rate. Half scale
        // gives a sine an RMS of about 0.35 before volume and pan, well above the 0.1 that the
        // tests take as sounding.
        FileImage image;
        const std::string bytes = WavFile::Make16Bit(Support::Tone(440.0, 0.5, seconds, Support::OUTPUT_RATE), 1, Support::OUTPUT_RATE);
        image.myBytes.assign(bytes.begin(), bytes.end());
        return AllocateFileSample(myDriver, image);
    }

    // Being a member, it is constructed before SetUp opens the output and destroyed after TearDown
    // has shut the layer down.
    Support::LoopbackOutput myLoopback;
    Driver myDriver = 0;
};

TEST_F(MilesOutput, PanPlacesTheSampleBetweenTheChannels)
{
    struct Case {
        int32_t myPan;
        bool myLeftSilent;
        bool myRightSilent;
    };
    // Pan runs from 0, fully left, to 127, fully right.
    for (const Case c : { Case { 0, false, true }, Case { 127, true, false } }) {
        const Sample sample = ToneSample(1.0);
        ASSERT_NE(sample, 0u);
        SetSamplePan(sample, c.myPan);
        StartSample(sample);
        // The first moments are rendered and thrown away, so that the gain ramp does not count in
        // the levels.
        Support::Render(SETTLE_SECONDS);
        const Support::Levels levels = Support::RmsLevels(Support::Render(0.5));
        EXPECT_EQ(levels.myLeft < 0.001, c.myLeftSilent) << c.myPan;
        EXPECT_EQ(levels.myRight < 0.001, c.myRightSilent) << c.myPan;
        // Without this, a sample that never played would go unnoticed on the side that should
        // sound.
        EXPECT_GT(std::max(levels.myLeft, levels.myRight), 0.1) << c.myPan;
        ReleaseSampleHandle(sample);
    }

    // The pans either side of the middle mirror each other; a quarter of the way over, both
    // sides sound and the left is louder.
    const auto levelsAt = [this](int32_t pan) {
        const Sample sample = ToneSample(1.0);
        SetSamplePan(sample, pan);
        StartSample(sample);
        Support::Render(SETTLE_SECONDS);
        const Support::Levels levels = Support::RmsLevels(Support::Render(0.25));
        ReleaseSampleHandle(sample);
        // Lets the output settle after the release, before the next pan is measured.
        Support::Render(SETTLE_SECONDS);
        return levels;
    };
    // The range 0 to 127 has no whole middle value. 63 and 64 lie on either side of it, and 127 -
    // 63 = 64, so left and right swap.
    const Support::Levels below = levelsAt(63);
    const Support::Levels above = levelsAt(64);
    EXPECT_NEAR(below.myLeft, above.myRight, 1e-4);
    EXPECT_NEAR(below.myRight, above.myLeft, 1e-4);
    EXPECT_GT(below.myLeft, below.myRight);
    const Support::Levels quarter = levelsAt(32);
    EXPECT_GT(quarter.myLeft, 1.5 * quarter.myRight);
    EXPECT_GT(quarter.myRight, 0.01);
}

TEST_F(MilesOutput, VolumeScalesTheOutputLinearly)
{
    const Sample sample = ToneSample(2.0);
    StartSample(sample);
    // No volume has been set yet. The ratio below takes this starting level as the full 127, so
    // volume 32 should give 32 / 127, about 0.252.
    const double full = Support::RmsLevels(Support::Render(0.5)).myLeft;
    SetSampleVolume(sample, 32);
    Support::Render(SETTLE_SECONDS);
    const double quarter = Support::RmsLevels(Support::Render(0.5)).myLeft;
    EXPECT_NEAR(quarter / full, 32.0 / 127.0, 0.005);
}

TEST_F(MilesOutput, LoopCountPlaysTheSampleThatOftenAndThenIsDone)
{
    const Sample twice = ToneSample(0.2);
    SetSampleLoopCount(twice, 2);
    StartSample(twice);
    // Two rounds of 0.2 s last 0.4 s. At 0.3 s the second is still playing, and at 0.45 s both are
    // over.
    Support::Render(0.3);
    EXPECT_EQ(SampleStatus(twice), SMP_PLAYING);
    Support::Render(0.15);
    EXPECT_EQ(SampleStatus(twice), SMP_DONE);

    const Sample endless = ToneSample(0.2);
    // A count of 0 means without end: after 1 s the sample has gone round five times and still
    // sounds.
    SetSampleLoopCount(endless, 0);
    StartSample(endless);
    Support::Render(1.0);
    EXPECT_EQ(SampleStatus(endless), SMP_PLAYING);
    EXPECT_GT(Support::RmsLevels(Support::Render(0.1)).myLeft, 0.1);
}

TEST_F(MilesOutput, StopPausesAndResumeGoesOn)
{
    const Sample sample = ToneSample(1.0);
    StartSample(sample);
    Support::Render(0.1);
    // The status changes at once, but the output needs the settling time before it is silent.
    StopSample(sample);
    EXPECT_EQ(SampleStatus(sample), SMP_STOPPED);
    Support::Render(SETTLE_SECONDS);
    EXPECT_LT(Support::RmsLevels(Support::Render(0.2)).myLeft, 0.001);
    ResumeSample(sample);
    EXPECT_EQ(SampleStatus(sample), SMP_PLAYING);
    EXPECT_GT(Support::RmsLevels(Support::Render(0.2)).myLeft, 0.1);
    ReleaseSampleHandle(sample);
    // A released handle may still be asked for its status.
    EXPECT_EQ(SampleStatus(sample), SMP_FREE);
}

TEST_F(MilesOutput, StreamPlaysAFileFromDiskToItsEnd)
{
    const Support::TempDir folder;
    // Longer than the stream's queue, so that it must be refilled while it plays.
    const std::string path = folder.Write("music.wav", WavFile::Make16Bit(Support::Tone(220.0, 0.5, 1.5, 22050), 1, 22050));
    const Stream stream = OpenStream(myDriver, path);
    ASSERT_NE(stream, 0u);
    StartStream(stream);
    SetStreamVolume(stream, 127);
    // After 1.2 s of the 1.5 s file the stream is still playing. The 0.5 s rendered further down
    // carries it past the end.
    const Support::Levels levels = Support::RmsLevels(Support::Render(1.2));
    EXPECT_GT(levels.myLeft, 0.1);
    // A file with one channel has to reach both sides equally loud.
    EXPECT_NEAR(levels.myLeft, levels.myRight, 0.01 * levels.myLeft);
    EXPECT_EQ(StreamStatus(stream), SMP_PLAYING);
    Support::Render(0.5);
    EXPECT_EQ(StreamStatus(stream), SMP_DONE);
    CloseStream(stream);
    EXPECT_EQ(StreamStatus(stream), SMP_FREE);
}

TEST_F(MilesOutput, RefusesWhatIsNoPcmWav)
{
    FileImage notWav;
    notWav.myBytes.assign(100, 7);
    EXPECT_EQ(AllocateFileSample(myDriver, notWav), 0u);
    EXPECT_EQ(OpenStream(myDriver, "no/such/music.wav"), 0u);
    EXPECT_FALSE(LastError().empty());
}

TEST(MilesNoDevice, AnOutputThatCannotOpenIsReportedAndNothingPlays)
{
    ASSERT_TRUE(Startup());
    SelectOutput(Output::DEVICE, "Sorvanto test: no such device");
    // Any value but 0 will do: it shows that a failed open resets the driver.
    Driver driver = 7;
    EXPECT_NE(WaveOutOpen(driver, PcmFormat()), NO_ERROR);
    EXPECT_EQ(driver, 0u);
    EXPECT_FALSE(LastError().empty());
    EXPECT_FALSE(RenderLoopback(nullptr, 0));
    // The WAV data itself is valid, so the refusal below is due to the driver of 0.
    FileImage image;
    const std::string bytes = WavFile::Make16Bit(Support::Tone(440.0, 0.5, 0.1, 22050), 1, 22050);
    image.myBytes.assign(bytes.begin(), bytes.end());
    EXPECT_EQ(AllocateFileSample(driver, image), 0u);
    // The selection is not tied to a driver, so it is put back for whatever runs next.
    SelectOutput(Output::DEVICE);
    Shutdown();
}

} // namespace
