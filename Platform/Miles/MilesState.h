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
    ALuint myBuffer = 0;
    uint32_t myFileRate = 0;
    int32_t myLoopCount = 1;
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

    std::map<Sample, SampleVoice> mySamples;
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
void ServeStreams(State& state);
void CloseAllStreams(State& state);
void ReleaseAllSamples(State& state);
// Stops and forgets every timer; called without the lock.
void ReleaseAllTimers();

} // namespace Platform::Miles
