// The sound system: the output, its providers, the registered samples, the 2D voices, one music
// stream, a clock and a master volume, serviced at 20 Hz by a timer of its own.
//
// The main thread makes every call; the timer routine runs on the timer's thread. Both take
// the system's lock for the state they share: the clock, the master fade, the schedule and the
// voice list. A failed output open leaves the system not started, silent, and every voice
// operation answers AUDIO_ERROR_NOT_INITIALISED; samples still register.
#pragma once
#include "Code/Sound/AudioProviders.h"
#include "Code/Sound/AudioResult.h"
#include "Code/Sound/EmitterSource.h"
#include "Code/Sound/SampleCache.h"
#include "Code/Sound/SampleTable.h"
#include "Code/Sound/Voice2D.h"
#include "Code/Sound/Voice3D.h"

#include <list>
#include <memory>
#include <mutex>
#include <string>

class SoundSystem {
public:
    static constexpr int SAMPLE_TABLE_STEP = 100;
    static constexpr uint32_t TIMER_PERIOD_MICROSECONDS = 50000;
    static constexpr float TIMER_STEP_SECONDS = 0.05f;
    // A scheduled sound this late is dropped.
    static constexpr float SCHEDULE_DROP_SECONDS = 50.0f;

    // The process's one sound system.
    static SoundSystem& Instance();

    SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;
    // Shuts down when still started.
    ~SoundSystem();

    // AUDIO_OK or AUDIO_ERROR_NO_3D_PROVIDERS started the system (with both 3D limits 0 in the
    // second case); AUDIO_ERROR_NO_2D_DRIVERS left it stopped. A started system answers AUDIO_OK.
    AudioResult Startup(const std::string& redistFolder, int hardwareKind, int softwareKind, bool allowSoftware);
    void Shutdown();
    // The per-frame pass: updates the voices, deletes the stopped ones and starts queued ones by
    // priority up to the 2D limit.
    void Update();
    // The timer routine: the master fade, the due scheduled sounds, and 0.05 s on the clock.
    void ServiceTimer();

    // Queues a voice over the caller's record, which must outlive the voice; it sounds from the
    // next update pass.
    AudioResult PlaySound(int sampleIndex, AudioDynamicData* data, uint32_t groupKey, float priority, uint32_t rate);
    // Queues a voice with a record of its own.
    AudioResult Play2D(int sampleIndex, float volume, float pan, int loopCount, uint32_t groupKey, float priority);
    // Queues a positional voice over the caller's record (its pan unused); it starts from the
    // next update pass while a listener hears it and a 3D voice is free.
    AudioResult Play3D(int sampleIndex, AudioDynamicData* data, uint32_t groupKey, const Voice3DParams& params);
    // The listener that positional voices are heard from; without one they do not sound.
    void CreateListener(int listenerParam);
    void DeleteListener();
    // Null restores the default source.
    void SetEmitterSource(EmitterSource* source);
    // A 2D sound that the timer starts once the clock reaches startTime.
    AudioResult Schedule(int sampleIndex, float startTime, float volume, float pan, int loopCount, uint32_t groupKey);
    // Moves the master volume toward target by ratePerSecond (0: no fade) on every timer call.
    void SetMasterFade(float target, float ratePerSecond);

    // The music stream: one at a time.
    AudioResult OpenStream(const std::string& path);
    AudioResult SetStreamVolume(float volume);
    AudioResult CloseStream();
    bool IsStreamPlaying() const;

    SampleTable& GetSampleTable() { return mySampleTable; }
    SampleCache& GetSampleCache() { return mySampleCache; }
    const AudioProviders& GetProviders() const { return myProviders; }
    bool IsStarted() const;
    float GetClock() const;
    float GetMasterVolume() const;
    int Get2DVoiceLimit() const { return myOutput.myVoiceLimit; }
    int Get2DVoicesInUse() const;
    // Voices in the list, in every state.
    int Get2DVoiceCount() const;
    int GetPlaying3DCount() const { return static_cast<int>(myPlaying3D.size()); }
    int GetWaiting3DCount() const { return static_cast<int>(myWaiting3D.size()); }
    // While suspended the update pass does nothing.
    void SetSuspended(bool suspended);
    // Whether Startup runs the 20 Hz timer (tests drive ServiceTimer themselves without it).
    void SetTimerService(bool run) { myRunTimer = run; }

private:
    struct ScheduledSound {
        SampleInfo* mySample;
        uint32_t myGroupKey;
        float myStartTime;
        float myVolume;
        float myPan;
        int32_t myLoopCount;
    };

    static void TimerEntry(void* user);
    AudioResult OpenDriver();
    void CloseDriver();
    void MoveFade();
    void StartDueSounds();
    void StartQueuedVoices();
    // Updates every 2D voice, then drops those that ended; under the lock.
    void UpdateVoices();
    // Drops the 2D voices whose sound stopped (played out, given up or stopped), so that no
    // voice holds a sound that may be played again; under the lock.
    void DropStoppedVoices();
    // The sample of the index, with the record marked queued; null when there is none.
    SampleInfo* TakeForQueue(int sampleIndex, AudioDynamicData& data);
    void OpenListeners();
    void CloseListeners();
    void CopyListenerPlace() const;
    void Update3DVoices();
    void StartQueued3DVoices();
    bool IsAudible(Voice3D& voice) const;

    mutable std::mutex myLock;
    bool myStarted = false;
    SampleTable mySampleTable;
    SampleCache mySampleCache;
    std::list<std::unique_ptr<Voice2D>> myVoices2D;
    std::list<ScheduledSound> mySchedule;
    float myClock = 0.0f;
    float myMasterVolume = 1.0f;
    float myFadeTarget = 1.0f;
    float myFadeRate = 0.0f;
    bool mySuspended = false;
    Platform::Miles::Timer myTimer = 0;
    bool myRunTimer = true;

    Output2D myOutput;
    AudioProviders myProviders;
    std::unique_ptr<Listener3D> myListener;
    int myListenerParam = 0;
    DefaultEmitterSource myDefaultSource;
    EmitterSource* mySource = &myDefaultSource;
    Output3D myOutput3D { myProviders, mySource, mySampleCache };
    // After what their voices use, so that they go first.
    std::list<std::unique_ptr<Voice3D>> myPlaying3D;
    std::list<std::unique_ptr<Voice3D>> myWaiting3D;
    Platform::Miles::Stream myStream = 0;
};
