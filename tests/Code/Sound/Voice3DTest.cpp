// Positional voices: where they sound from, how they fall off, which one takes the last 3D
// voice, and what happens to them out of hearing.
#include "tests/Code/Sound/SoundFixture.h"

#include <cmath>
#include <map>

namespace {

using SoundTesting::OfferedProviders;

// Places each voice by its record; the listener stands at the origin facing ahead (+z).
class PlacedSource : public DefaultEmitterSource {
public:
    EmitterVector GetPosition(const Voice3D* voice) override
    {
        // Looking up a record that was never placed adds it to the map with a default position.
        // The record's address is only a key and is not followed here.
        return voice == nullptr ? EmitterVector() : myPlaces[&const_cast<Voice3D*>(voice)->Data()];
    }
    bool IsAudible(const Voice3D&, const Listener3D&, int) override { return myAudible; }
    // The length of the position is the distance only because the listener is at the origin; the
    // listener passed in is ignored.
    float GetDistance(const Voice3D& voice, const Listener3D&) override
    {
        const EmitterVector p = GetPosition(&voice);
        return std::sqrt(p.myX * p.myX + p.myY * p.myY + p.myZ * p.myZ);
    }

    std::map<const AudioDynamicData*, EmitterVector> myPlaces;
    bool myAudible = true;
};

class Positional : public testing::Test {
protected:
    // Has to run before Queue(), which needs the registered tone. `voices` is the number of
    // samples the offered provider claims to support, and so the limit the tests play against.
    void Start(int voices)
    {
        myOffered = std::make_unique<OfferedProviders>(std::vector<Platform::Miles::ProviderInfo> {
            { "Miles Fast 2D Positional Audio", { { "Maximum supported samples", voices } } } });
        mySystem.SetTimerService(false);
        ASSERT_EQ(mySystem.Startup("System\\Miles", 0, 0, true), AUDIO_OK);
        mySystem.SetEmitterSource(&mySource);
        myTone = mySystem.GetSampleTable().Register(SoundTesting::WriteTone(myFolder, "tone.wav", 2.0));
    }
    // The tests shut the system down while their records live.
    void TearDown() override
    {
        // Shutdown comes first, so the source is still set while the system lets go of its voices.
        mySystem.Shutdown();
        mySystem.SetEmitterSource(nullptr);
    }

    // Queues a voice at a place, 1 to 10 units of full to no volume.
    void Queue(AudioDynamicData& data, EmitterVector place)
    {
        // The place is recorded before the voice is queued, so the source can answer as soon as
        // the system asks for it.
        mySource.myPlaces[&data] = place;
        ASSERT_EQ(mySystem.Play3D(myTone, &data, 1, myParams), AUDIO_OK);
    }

    Support::Levels Heard()
    {
        // The opening 0.02 s are thrown away, which keeps the change made by the last Update() out
        // of the measured 0.2 s.
        Support::Render(0.02);
        return Support::RmsLevels(Support::Render(0.2));
    }

    Support::TempDir myFolder;
    Support::LoopbackOutput myLoopback;
    std::unique_ptr<OfferedProviders> myOffered;
    // Declared before the system, so it is destroyed after it.
    PlacedSource mySource;
    SoundSystem mySystem;
    Voice3DParams myParams { 1.0f, 0.0f, 1.0f, 10.0f };
    int myTone = -1;
};

TEST_F(Positional, AVoiceSoundsFromItsSideAndFallsOffInAStraightLine)
{
    Start(4);
    mySystem.CreateListener(0);
    AudioDynamicData left;
    Queue(left, { -1.0f, 0.0f, 0.0f });
    mySystem.Update();
    ASSERT_EQ(left.myStatus, AudioDynamicData::PLAYING);
    const Support::Levels fromLeft = Heard();
    EXPECT_GT(fromLeft.myLeft, 0.1);
    EXPECT_LT(fromLeft.myRight, 0.01 * fromLeft.myLeft);

    // The same distance on the other side: the right level must now match the earlier left one
    // within one percent.
    mySource.myPlaces[&left] = { 1.0f, 0.0f, 0.0f };
    mySystem.Update();
    const Support::Levels fromRight = Heard();
    EXPECT_NEAR(fromRight.myRight, fromLeft.myLeft, 0.01 * fromLeft.myLeft);
    EXPECT_LT(fromRight.myLeft, 0.01 * fromRight.myRight);

    // Half way from the minimum to the maximum distance, half the level.
    mySource.myPlaces[&left] = { 5.5f, 0.0f, 0.0f };
    mySystem.Update();
    EXPECT_NEAR(Heard().myRight / fromRight.myRight, 0.5, 0.01);
    // `left` is a local that dies before TearDown() runs, so the system has to be shut down while
    // the record still exists.
    mySystem.Shutdown();
    EXPECT_EQ(left.myStatus, AudioDynamicData::STOPPED);
}

TEST_F(Positional, TheLoudestQueuedVoiceTakesTheLastFreeVoice)
{
    Start(1);
    mySystem.CreateListener(0);
    AudioDynamicData far;
    AudioDynamicData near;
    // The far voice is queued first, so winning by order would give the wrong result. Its volume
    // is (10 - 8) / 9, about 0.22, against (10 - 2) / 9, about 0.89, for the near one.
    Queue(far, { 0.0f, 0.0f, 8.0f });
    Queue(near, { 0.0f, 0.0f, 2.0f });
    mySystem.Update();
    EXPECT_EQ(near.myStatus, AudioDynamicData::PLAYING);
    EXPECT_EQ(far.myStatus, AudioDynamicData::WAITING);
    mySystem.Shutdown();
}

TEST_F(Positional, OutOfHearingAnEndlessVoiceWaitsAndOthersEnd)
{
    Start(4);
    AudioDynamicData endless;
    // A loop count of 0 means endless. Both voices are queued at one place, so the different
    // outcomes below come from the loop count.
    endless.myLoopCount = 0;
    AudioDynamicData once;
    Queue(endless, { 0.0f, 0.0f, 2.0f });
    Queue(once, { 0.0f, 0.0f, 2.0f });
    // Without a listener nothing sounds.
    mySystem.Update();
    EXPECT_EQ(once.myStatus, AudioDynamicData::STOPPED);
    EXPECT_EQ(endless.myStatus, AudioDynamicData::WAITING);
    EXPECT_EQ(mySystem.GetPlaying3DCount(), 0);
    EXPECT_EQ(mySystem.GetWaiting3DCount(), 1);

    mySystem.CreateListener(0);
    mySystem.Update();
    EXPECT_EQ(endless.myStatus, AudioDynamicData::PLAYING);
    EXPECT_GT(Heard().myLeft, 0.05);

    // The place stays the same and only the audibility answer changes, which sends a voice that is
    // already playing back to waiting.
    mySource.myAudible = false;
    mySystem.Update();
    EXPECT_EQ(endless.myStatus, AudioDynamicData::WAITING);
    EXPECT_EQ(mySystem.GetWaiting3DCount(), 1);
    EXPECT_LT(Heard().myLeft, 0.001);
    // Writing STOPPED into a waiting record ends it, and the next Update() drops it from the
    // waiting list. That also leaves no waiting entry pointing at this local when the test
    // returns.
    endless.myStatus = AudioDynamicData::STOPPED;
    mySystem.Update();
    EXPECT_EQ(mySystem.GetWaiting3DCount(), 0);
}

} // namespace
