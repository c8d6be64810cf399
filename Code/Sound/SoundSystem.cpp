// The sound system's start-up, shutdown, timer routine and update pass.
#include "Code/Sound/SoundSystem.h"

#include <cstdlib>

namespace {

// The library's preference numbers: the 2D voice count asked for, and one more left at 0.
constexpr int32_t PREFERENCE_2D_VOICES = 1;
constexpr int32_t PREFERENCE_15 = 15;
constexpr int32_t WANTED_2D_VOICES = 16;
constexpr int32_t ALLOCATED_2D_VOICES = 32;

void ShutdownLibraryAtExit()
{
    Platform::Miles::Shutdown();
}

} // namespace

SoundSystem& SoundSystem::Instance()
{
    // Built on the first call, and its destructor runs Shutdown at process exit.
    static SoundSystem system;
    return system;
}

SoundSystem::SoundSystem() : mySampleTable(SAMPLE_TABLE_STEP) {}

SoundSystem::~SoundSystem()
{
    Shutdown();
}

AudioResult SoundSystem::Startup(const std::string& redistFolder, int hardwareKind, int softwareKind, bool allowSoftware)
{
    // A second call on a started system changes nothing, not even the providers chosen by the
    // first.
    if (IsStarted())
        return AUDIO_OK;
    Platform::Miles::SetRedistDirectory(redistFolder);
    // The static registers the exit handler once per process, however often the system is started
    // and shut down.
    static const bool theExitHandler = std::atexit(ShutdownLibraryAtExit) == 0;
    (void)theExitHandler;
    Platform::Miles::Startup();
    if (OpenDriver() != AUDIO_OK) {
        // myStarted is still false here, so Shutdown would return at once; the library's start has
        // to be undone on the spot.
        Platform::Miles::Shutdown();
        return AUDIO_ERROR_NO_2D_DRIVERS;
    }
    // The result is kept for the return value only: without 3D providers the system still starts
    // and plays 2D sounds.
    const AudioResult providers = myProviders.SelectProviders(hardwareKind, softwareKind, allowSoftware);
    myProviders.SetHardwareVoiceLimit(-1);
    myProviders.SetSoftwareVoiceLimit(-1);
    {
        const std::lock_guard<std::mutex> lock(myLock);
        myStarted = true;
    }
    // A listener created before the start has no library handles yet; they can be opened only now
    // that the providers are chosen.
    if (myListener)
        OpenListeners();
    // The timer comes last, when the state its routine uses is ready. The user pointer must be set
    // before StartTimer, because TimerEntry casts it back to the system and calls through it.
    if (myRunTimer) {
        myTimer = Platform::Miles::RegisterTimer(&SoundSystem::TimerEntry);
        Platform::Miles::SetTimerUser(myTimer, this);
        Platform::Miles::SetTimerPeriod(myTimer, TIMER_PERIOD_MICROSECONDS);
        Platform::Miles::StartTimer(myTimer);
    }
    return providers;
}

AudioResult SoundSystem::OpenDriver()
{
    Platform::Miles::SetPreference(PREFERENCE_2D_VOICES, WANTED_2D_VOICES);
    // The limit is what the library reports back after being asked for 16, not the 16 itself. The
    // preference is then raised to 32 before the output opens, while StartQueuedVoices and
    // Voice2D::Start keep to the limit read here.
    myOutput.myVoiceLimit = Platform::Miles::GetPreference(PREFERENCE_2D_VOICES);
    Platform::Miles::SetPreference(PREFERENCE_15, 0);
    Platform::Miles::SetPreference(PREFERENCE_2D_VOICES, ALLOCATED_2D_VOICES);
    const Platform::Miles::PcmFormat format;
    if (Platform::Miles::WaveOutOpen(myOutput.myDriver, format) != Platform::Miles::NO_ERROR || myOutput.myDriver == 0) {
        Platform::Miles::LastError();
        myOutput.myDriver = 0;
        return AUDIO_ERROR_NO_2D_DRIVERS;
    }
    return AUDIO_OK;
}

void SoundSystem::CloseDriver()
{
    Platform::Miles::WaveOutClose(myOutput.myDriver);
    myOutput.myDriver = 0;
}

// Takes everything down in the reverse direction of Startup: voices and stream give their handles
// back while the driver and the providers are still open. A system that is not started returns at
// once, so the destructor may follow an explicit call.
void SoundSystem::Shutdown()
{
    if (!IsStarted())
        return;
    // The timer stops before the lock is taken: its routine may be waiting for it.
    Platform::Miles::ReleaseTimer(myTimer);
    myTimer = 0;
    CloseListeners();
    myListener.reset();
    myPlaying3D.clear();
    myWaiting3D.clear();
    {
        const std::lock_guard<std::mutex> lock(myLock);
        // Destroying a voice releases its handle and lowers the count of voices in use, so this
        // must come before CloseDriver.
        myVoices2D.clear();
        // Each waiting entry has held a use of its sample since Schedule, which StartDueSounds
        // will no longer give back.
        for (const ScheduledSound& entry : mySchedule)
            entry.mySample->ReleaseData();
        mySchedule.clear();
        myStarted = false;
    }
    CloseStream();
    myProviders.CloseProviders();
    CloseDriver();
    Platform::Miles::Shutdown();
}

void SoundSystem::TimerEntry(void* user)
{
    static_cast<SoundSystem*>(user)->ServiceTimer();
}

// Runs on the timer's thread, 20 times a second. The fade moves first, so that a sound starting in
// the same call gets the new master volume.
void SoundSystem::ServiceTimer()
{
    const std::lock_guard<std::mutex> lock(myLock);
    if (!myStarted)
        return;
    MoveFade();
    StartDueSounds();
    myClock += TIMER_STEP_SECONDS;
}

// Moves the volume by a twentieth of the rate per call: from 1.0 to a target of 0.0 at rate -0.5,
// each call takes off 0.025 and the fade lasts about 2 seconds. The last step lands exactly on the
// target and clears the rate. The sign of the rate must match the direction, for a rate that
// points away from the target jumps to it on the next call.
void SoundSystem::MoveFade()
{
    if (myFadeRate == 0.0f)
        return;
    const float next = myMasterVolume + myFadeRate * TIMER_STEP_SECONDS;
    const bool short_of_target = myFadeRate > 0.0f ? next < myFadeTarget : next > myFadeTarget;
    if (short_of_target) {
        myMasterVolume = next;
        return;
    }
    myMasterVolume = myFadeTarget;
    myFadeRate = 0.0f;
}

void SoundSystem::StartDueSounds()
{
    for (auto entry = mySchedule.begin(); entry != mySchedule.end();) {
        if (entry->myStartTime > myClock) {
            ++entry;
            continue;
        }
        // A sound due at 10 s starts while the clock is below 60 s; from 60 s on it is removed
        // unplayed.
        if (entry->myStartTime + SCHEDULE_DROP_SECONDS > myClock) {
            auto data = std::make_unique<AudioDynamicData>();
            data->myVolume = entry->myVolume;
            data->myPan = entry->myPan;
            data->myLoopCount = entry->myLoopCount;
            auto voice = std::make_unique<Voice2D>(myOutput, mySampleCache, *entry->mySample, entry->myGroupKey, std::move(data),
                entry->myStartTime, 1.0f, 0);
            voice->Start(myMasterVolume, 0);
            // A scheduled sound gets one attempt: when no voice is free or the sample fails, the
            // voice is destroyed here instead of waiting in the list.
            if (voice->Data().myStatus == AudioDynamicData::PLAYING)
                myVoices2D.push_back(std::move(voice));
        }
        // The voice took its own use of the sample in Start, so the schedule's use can go, whether
        // the sound played or not.
        entry->mySample->ReleaseData();
        entry = mySchedule.erase(entry);
    }
}

// The order matters: updating first frees the handles of sounds that ended, so queued voices can
// take them in the same frame. Starting can leave voices stopped, hence the second drop. The
// listener is placed before the positional voices are updated.
void SoundSystem::Update()
{
    const std::lock_guard<std::mutex> lock(myLock);
    if (!myStarted || mySuspended)
        return;
    if (myListener)
        CopyListenerPlace();
    Update3DVoices();
    UpdateVoices();
    StartQueuedVoices();
    DropStoppedVoices();
    StartQueued3DVoices();
}

void SoundSystem::UpdateVoices()
{
    for (const auto& voice : myVoices2D)
        voice->Update(myClock, myMasterVolume);
    DropStoppedVoices();
}

void SoundSystem::DropStoppedVoices()
{
    std::erase_if(myVoices2D, [](const auto& voice) { return voice->Data().myStatus == AudioDynamicData::STOPPED; });
}

void SoundSystem::StartQueuedVoices()
{
    // Each turn starts the best queued voice, and Start takes it out of the queued state even when
    // it fails, so the loop ends. With queued priorities 0, 2, 5 and 5, the first 5 goes first,
    // then the second, then the 2.
    while (myOutput.myVoicesInUse < myOutput.myVoiceLimit) {
        Voice2D* choice = nullptr;
        for (const auto& voice : myVoices2D) {
            if (voice->Data().myStatus != AudioDynamicData::QUEUED)
                continue;
            // Equal priorities above 0 keep the earlier voice; a choice of exactly 0 yields.
            if (choice == nullptr || choice->GetPriority() == 0.0f || voice->GetPriority() > choice->GetPriority())
                choice = voice.get();
        }
        if (choice == nullptr)
            return;
        choice->Start(myMasterVolume, choice->GetRate());
    }
    // Reached only when the limit is used up. The voices left over give up now, so none stays
    // queued into the next frame.
    for (const auto& voice : myVoices2D) {
        if (voice->Data().myStatus == AudioDynamicData::QUEUED)
            voice->GiveUp();
    }
}

AudioResult SoundSystem::PlaySound(int sampleIndex, AudioDynamicData* data, uint32_t groupKey, float priority, uint32_t rate)
{
    const std::lock_guard<std::mutex> lock(myLock);
    if (!myStarted)
        return AUDIO_ERROR_NOT_INITIALISED;
    if (data == nullptr)
        return AUDIO_ERROR_NO_DYNAMIC_DATA;
    // A voice that ends here lets go of its sound at once, so that the sound can be queued
    // again in the same frame.
    UpdateVoices();
    // One record drives one voice; two voices over it would overwrite each other's status and
    // elapsed time. The check follows UpdateVoices, so a record whose voice has just ended is free
    // again.
    for (const auto& voice : myVoices2D) {
        if (&voice->Data() == data)
            return AUDIO_ERROR_DYNAMIC_DATA_IN_USE;
    }
    SampleInfo* sample = TakeForQueue(sampleIndex, *data);
    if (sample == nullptr)
        return AUDIO_ERROR_NAME_NOT_FOUND;
    myVoices2D.push_back(std::make_unique<Voice2D>(myOutput, mySampleCache, *sample, groupKey, *data, myClock, priority, rate));
    return AUDIO_OK;
}

// The record is touched only when the sample exists, so a failed call leaves the caller's status
// and elapsed time as they were.
SampleInfo* SoundSystem::TakeForQueue(int sampleIndex, AudioDynamicData& data)
{
    SampleInfo* sample = mySampleTable.Get(sampleIndex);
    if (sample != nullptr) {
        data.myStatus = AudioDynamicData::QUEUED;
        data.myElapsed = 0.0f;
    }
    return sample;
}

AudioResult SoundSystem::Play2D(int sampleIndex, float volume, float pan, int loopCount, uint32_t groupKey, float priority)
{
    const std::lock_guard<std::mutex> lock(myLock);
    if (!myStarted)
        return AUDIO_ERROR_NOT_INITIALISED;
    // The voice owns its record and the caller gets no access to it, so nobody could end an
    // endless loop; only counts from 1 up are taken.
    if (loopCount < 1)
        return AUDIO_ERROR_UNCONTROLLED_ENDLESS_LOOP;
    SampleInfo* sample = mySampleTable.Get(sampleIndex);
    if (sample == nullptr || !sample->IsValid())
        return AUDIO_ERROR_NAME_NOT_FOUND;
    auto data = std::make_unique<AudioDynamicData>();
    data->myStatus = AudioDynamicData::QUEUED;
    data->myVolume = volume;
    data->myPan = pan;
    data->myLoopCount = loopCount;
    myVoices2D.push_back(std::make_unique<Voice2D>(myOutput, mySampleCache, *sample, groupKey, std::move(data), myClock, priority, 0));
    return AUDIO_OK;
}

AudioResult SoundSystem::Schedule(int sampleIndex, float startTime, float volume, float pan, int loopCount, uint32_t groupKey)
{
    const std::lock_guard<std::mutex> lock(myLock);
    if (!myStarted)
        return AUDIO_ERROR_NOT_INITIALISED;
    SampleInfo* sample = mySampleTable.Get(sampleIndex);
    // The use taken here keeps the sample held until the sound is due. StartDueSounds or Shutdown
    // gives it back.
    if (sample == nullptr || !sample->Acquire(mySampleCache, groupKey))
        return AUDIO_ERROR_NAME_NOT_FOUND;
    mySchedule.push_back(ScheduledSound { sample, groupKey, startTime, volume, pan, loopCount });
    return AUDIO_OK;
}

// Only stores the fade; MoveFade carries it out on the timer's thread. A rate of 0 halts a running
// fade where it is, without moving to the target.
void SoundSystem::SetMasterFade(float target, float ratePerSecond)
{
    const std::lock_guard<std::mutex> lock(myLock);
    myFadeTarget = target;
    myFadeRate = ratePerSecond;
}

// Takes the lock itself, and a std::mutex must not be locked twice by one thread, so methods that
// already hold it read myStarted directly.
bool SoundSystem::IsStarted() const
{
    const std::lock_guard<std::mutex> lock(myLock);
    return myStarted;
}

float SoundSystem::GetClock() const
{
    const std::lock_guard<std::mutex> lock(myLock);
    return myClock;
}

float SoundSystem::GetMasterVolume() const
{
    const std::lock_guard<std::mutex> lock(myLock);
    return myMasterVolume;
}

int SoundSystem::Get2DVoicesInUse() const
{
    const std::lock_guard<std::mutex> lock(myLock);
    return myOutput.myVoicesInUse;
}

int SoundSystem::Get2DVoiceCount() const
{
    const std::lock_guard<std::mutex> lock(myLock);
    return static_cast<int>(myVoices2D.size());
}

// Only the update pass stops. The timer still moves the clock and the fade and starts due sounds,
// sounding voices play on, and PlaySound still queues.
void SoundSystem::SetSuspended(bool suspended)
{
    const std::lock_guard<std::mutex> lock(myLock);
    mySuspended = suspended;
}
