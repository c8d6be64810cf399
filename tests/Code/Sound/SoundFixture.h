// A sound system started on the loopback output with its timer off (tests run the timer
// routine themselves), and a folder of generated WAV files.
#pragma once
#include "Code/Sound/Sound.h"
#include "Code/Sound/SoundSystem.h"
#include "Code/Sound/WavFile.h"
#include "Platform/Miles/Miles.h"
#include "tests/Support/AudioLoopback.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

namespace SoundTesting {

// Writes a mono 16-bit tone of 440 Hz at half scale and returns its path.
inline std::string WriteTone(const Support::TempDir& folder, const std::string& name, double seconds, uint32_t rate = 22050)
{
    return folder.Write(name, WavFile::Make16Bit(Support::Tone(440.0, 0.5, seconds, rate), 1, rate));
}

// Replaces the offered 3D providers for its lifetime.
class OfferedProviders {
public:
    explicit OfferedProviders(const std::vector<Platform::Miles::ProviderInfo>& providers)
    {
        Platform::Miles::SetOfferedProviders(providers);
    }
    ~OfferedProviders() { Platform::Miles::SetOfferedProviders(Platform::Miles::DefaultProviders()); }
    OfferedProviders(const OfferedProviders&) = delete;
    OfferedProviders& operator=(const OfferedProviders&) = delete;
};

class StartedSystem : public testing::Test {
protected:
    void SetUp() override
    {
        mySystem.SetTimerService(false);
        ASSERT_EQ(mySystem.Startup("System\\Miles", 0, 0, true), AUDIO_OK);
        SetCurrentSoundSystem(&mySystem);
    }
    void TearDown() override
    {
        SetCurrentSoundSystem(nullptr);
        mySystem.Shutdown();
    }

    // Registers a tone file of that length.
    int Tone(const std::string& name, double seconds) { return mySystem.GetSampleTable().Register(SoundTesting::WriteTone(myFolder, name, seconds)); }

    // The path of a one-second tone.
    std::string WriteTone() { return SoundTesting::WriteTone(myFolder, "tone.wav", 1.0); }

    // Runs the timer routine for that many seconds of its clock.
    void Advance(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / SoundSystem::TIMER_STEP_SECONDS + 0.5f); ++i)
            mySystem.ServiceTimer();
    }

    Support::TempDir myFolder;
    Support::LoopbackOutput myLoopback;
    SoundSystem mySystem;
};

} // namespace SoundTesting
