// The layer's own state behind the calls of Miles.h: one record for the process, under one lock.
#pragma once
#include "Platform/Miles/Miles.h"
#include "Platform/Miles/WavInfo.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

namespace Platform::Miles {

struct SampleVoice {
    ALuint mySource = 0;
    // 0 until a file is given.
    ALuint myBuffer = 0;
    uint32_t myFileRate = 0;
    int32_t myLoopCount = 1;
    // A 3D sample of a provider, placed in the world; else a 2D one.
    bool myPositional = false;
    Provider myProvider = 0;
};

struct StreamVoice {
    static constexpr int BUFFER_COUNT = 4;
    static constexpr uint32_t BUFFER_FRAMES = 4096;

    ALuint mySource = 0;
    ALuint myBuffers[BUFFER_COUNT] = {};
    std::FILE* myFile = nullptr;
    WavInfo myInfo;
    ALenum myFormat = 0;
    uint32_t myRemaining = 0;
    bool myStarted = false;
};

class TimerThread;

struct State {
    std::mutex myLock;
    std::map<int32_t, int32_t> myPreferences;
    std::string myLastError;

    Output myOutput = Output::DEVICE;
    std::string myDeviceName;
    ALCdevice* myDevice = nullptr;
    ALCcontext* myContext = nullptr;
    Driver myDriver = 0;
    PcmFormat myFormat;
    LPALCRENDERSAMPLESSOFT myRender = nullptr;

    std::vector<ProviderInfo> myProviders;
    bool myProvidersChosen = false;
    std::set<Provider> myOpenProviders;

    // 2D and 3D samples.
    std::map<uint32_t, SampleVoice> mySamples;
    std::set<Listener> myListeners;
    std::map<Stream, StreamVoice> myStreams;
    uint32_t myNextId = 1;

    // Serves the streams while a real-time output runs.
    std::thread myServer;
    std::condition_variable myServerWake;
    bool myServerStop = false;

    std::map<Timer, std::shared_ptr<TimerThread>> myTimers;
};

// Made on first use and never destroyed, so that calls at process exit find it.
State& TheState();
// Called with the lock held.
void SetLastError(State& state, const std::string& text);
uint32_t NewId(State& state);
// A source for 2D play: placed relative to the listener, never attenuated by distance, and
// playing a stereo file's channels each on its own side. False, with the last error set, when
// the mixer has no source left.
bool NewPlainSource(State& state, ALuint& source);
// AL_PLAYING, AL_PAUSED, AL_STOPPED or AL_INITIAL.
ALint SourceState(ALuint source);
// The sample of that id and kind; null for any other id.
SampleVoice* FindSample(State& state, uint32_t id, bool positional);
// Gives the voice its own buffer of the image's data; false with the last error set when the
// image is no PCM WAV with data.
bool LoadSampleBuffer(State& state, SampleVoice& voice, const FileImage& image);
void DeleteSampleVoice(SampleVoice& voice);
// Plays from the start, as often as the loop count says.
void PlaySampleVoice(SampleVoice& voice);
void SetVoiceLoopCount(SampleVoice& voice, int32_t count);
void SetVoiceVolume(SampleVoice& voice, int32_t volume);
void ResumeSampleVoice(SampleVoice& voice);
int32_t SampleVoiceStatus(const SampleVoice& voice);
// From the library's left-handed coordinates to OpenAL's right-handed ones.
inline void ToOpenAl(float& z)
{
    z = -z;
}
void ServeStreams(State& state);
void CloseAllStreams(State& state);
void ReleaseAllSamples(State& state);
// Stops and forgets every timer; called without the lock.
void ReleaseAllTimers();

} // namespace Platform::Miles
