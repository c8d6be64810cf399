// One playable sound effect of the game: a file with the parameters to play it, and the record
// through which its voice reports. Main thread only.
#pragma once
#include "Code/Sound/AudioDynamicData.h"

#include <string>

class SoundSystem;

class Sound : public AudioDynamicData {
public:
    // The voice group every game sound loads its data for.
    static constexpr uint32_t GROUP_KEY = 1;

    // Status 2 until started; elapsed and flags 0.
    Sound(std::string fileName, float volume, float pan, int32_t loopCount, float priority, uint32_t rate);
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    // Stops the sound when active.
    ~Sound();

    // The same as constructing anew, on an instance the pool reuses.
    void Reset(std::string fileName, float volume, float pan, int32_t loopCount, float priority, uint32_t rate);
    // Queues the sound on the current sound system; throws Exception "'<file>': <result name>"
    // for any result but AUDIO_OK, AUDIO_ERROR_SOUND_ALREADY_ACTIVE and AUDIO_ERROR_DYNAMIC_DATA_IN_USE.
    void Start();
    // Stops at once: the voice and its library handle are gone when this returns.
    void Stop();
    bool IsActive() const { return myStatus != STOPPED; }

    const std::string& GetFileName() const { return myFileName; }
    float GetPriority() const { return myPriority; }
    uint32_t GetRate() const { return myRate; }

private:
    std::string myFileName;
    float myPriority = 0.0f;
    uint32_t myRate = 0;
};

// The system sounds play on; returns the previous one. Null until the audio starts.
SoundSystem* SetCurrentSoundSystem(SoundSystem* system);
SoundSystem* GetCurrentSoundSystem();
