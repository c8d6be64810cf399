// One playable sound effect.
#include "Code/Sound/Sound.h"
#include "Code/Sound/SoundSystem.h"
#include "Technology/Code/Base/Os/Exception.h"

namespace {
// Plays one sound on whichever system is current, a pointer held in a single static. Start
// registers the file and passes this object as the voice's record; Stop changes the status and has
// the system update.
SoundSystem*& CurrentSystem()
{
    static SoundSystem* current = nullptr;
    return current;
}
} // namespace

SoundSystem* SetCurrentSoundSystem(SoundSystem* system)
{
    SoundSystem* const previous = CurrentSystem();
    CurrentSystem() = system;
    return previous;
}

SoundSystem* GetCurrentSoundSystem()
{
    return CurrentSystem();
}

Sound::Sound(std::string fileName, float volume, float pan, int32_t loopCount, float priority, uint32_t rate)
{
    Reset(std::move(fileName), volume, pan, loopCount, priority, rate);
}

Sound::~Sound()
{
    if (IsActive())
        Stop();
}

void Sound::Reset(std::string fileName, float volume, float pan, int32_t loopCount, float priority, uint32_t rate)
{
    myFileName = std::move(fileName);
    myVolume = volume;
    myPan = pan;
    myLoopCount = loopCount;
    myPriority = priority;
    myRate = rate;
    myElapsed = 0.0f;
    myFlags = 0;
    // The status is active before Start is called, so a sound that is destroyed unstarted still
    // goes through Stop.
    myStatus = PLAYING;
}

void Sound::Start()
{
    SoundSystem* const system = GetCurrentSoundSystem();
    AudioResult result = AUDIO_ERROR_NOT_INITIALISED;
    if (system != nullptr) {
        // Registering again is harmless: a known name gives back its existing index.
        const int index = system->GetSampleTable().Register(myFileName);
        result = system->PlaySound(index, this, GROUP_KEY, myPriority, myRate);
    }
    if (result == AUDIO_OK || result == AUDIO_ERROR_SOUND_ALREADY_ACTIVE || result == AUDIO_ERROR_DYNAMIC_DATA_IN_USE)
        return;
    THROW_EXCEPTION("'%s': %s", myFileName.c_str(), AudioResultName(result));
}

void Sound::Stop()
{
    if (myStatus == STOPPED)
        return;
    // The status has to change before the update, which acts on it. Without a current system only
    // the status changes.
    myStatus = STOPPED;
    if (SoundSystem* const system = GetCurrentSoundSystem())
        system->Update();
}
