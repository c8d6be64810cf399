// 2D samples: one OpenAL source over one buffer each; the pan places a mono sample on the
// half circle in front of the listener, and a loop count queues the buffer that many times.
#include "Platform/Miles/MilesState.h"

#include <algorithm>
#include <cmath>

namespace Platform::Miles {

namespace {

constexpr float CENTRE_PAN = MAX_PAN / 2.0f;
constexpr float HALF_PI = 1.57079632679f;
constexpr float MIN_PITCH = 0.01f;
constexpr float MAX_PITCH = 10.0f;

ALenum PcmFormatOf(const WavInfo& info)
{
    if (info.myChannels == 1)
        return info.myBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return info.myBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

SampleVoice* Find(State& state, Sample sample)
{
    const auto found = state.mySamples.find(sample);
    return found == state.mySamples.end() ? nullptr : &found->second;
}

void PlacePan(ALuint source, float pan)
{
    const float angle = (pan - CENTRE_PAN) / CENTRE_PAN * HALF_PI;
    alSource3f(source, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
}

void DeleteVoice(SampleVoice& voice)
{
    alSourceStop(voice.mySource);
    alSourcei(voice.mySource, AL_BUFFER, 0);
    alDeleteSources(1, &voice.mySource);
    alDeleteBuffers(1, &voice.myBuffer);
}

} // namespace

bool NewPlainSource(State& state, ALuint& source)
{
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        SetLastError(state, "Out of voices.");
        return false;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // A stereo file keeps its channels apart: its left plays on the left only.
    alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    return true;
}

ALint SourceState(ALuint source)
{
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void ReleaseAllSamples(State& state)
{
    for (auto& [id, voice] : state.mySamples)
        DeleteVoice(voice);
    state.mySamples.clear();
}

Sample AllocateFileSample(Driver driver, const FileImage& image)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    WavInfo info;
    if (driver == 0 || driver != state.myDriver) {
        SetLastError(state, "No digital output is open.");
        return 0;
    }
    if (!ReadWavInfo(image.myBytes.data(), image.myBytes.size(), image.myBytes.size(), info) || info.myDataLength == 0) {
        SetLastError(state, "The sample is not a PCM WAV file with data.");
        return 0;
    }
    alGetError();
    SampleVoice voice;
    voice.myFileRate = info.myRate;
    alGenBuffers(1, &voice.myBuffer);
    if (alGetError() != AL_NO_ERROR) {
        SetLastError(state, "Out of sample buffers.");
        return 0;
    }
    alBufferData(voice.myBuffer, PcmFormatOf(info), image.myBytes.data() + info.myDataOffset, static_cast<ALsizei>(info.myDataLength),
        static_cast<ALsizei>(info.myRate));
    if (!NewPlainSource(state, voice.mySource)) {
        alDeleteBuffers(1, &voice.myBuffer);
        return 0;
    }
    PlacePan(voice.mySource, CENTRE_PAN);
    const Sample id = NewId(state);
    state.mySamples.emplace(id, voice);
    return id;
}

void ReleaseSampleHandle(Sample sample)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = Find(state, sample)) {
        DeleteVoice(*voice);
        state.mySamples.erase(sample);
    }
}

void SetSampleVolume(Sample sample, int32_t volume)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = Find(state, sample))
        alSourcef(voice->mySource, AL_GAIN, std::clamp(volume, 0, MAX_VOLUME) / static_cast<float>(MAX_VOLUME));
}

void SetSamplePan(Sample sample, int32_t pan)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = Find(state, sample))
        PlacePan(voice->mySource, static_cast<float>(std::clamp(pan, 0, MAX_PAN)));
}

void SetSamplePlaybackRate(Sample sample, uint32_t rate)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = Find(state, sample)) {
        const float pitch = rate == 0 ? 1.0f : static_cast<float>(rate) / static_cast<float>(voice->myFileRate);
        alSourcef(voice->mySource, AL_PITCH, std::clamp(pitch, MIN_PITCH, MAX_PITCH));
    }
}

void SetSampleLoopCount(Sample sample, int32_t count)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = Find(state, sample)) {
        voice->myLoopCount = std::max(count, 0);
        const ALint playing = SourceState(voice->mySource);
        if (playing == AL_PLAYING || playing == AL_PAUSED)
            alSourcei(voice->mySource, AL_LOOPING, voice->myLoopCount == 0 ? AL_TRUE : AL_FALSE);
    }
}

void StartSample(Sample sample)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    SampleVoice* voice = Find(state, sample);
    if (voice == nullptr)
        return;
    alSourceStop(voice->mySource);
    alSourcei(voice->mySource, AL_BUFFER, 0);
    if (voice->myLoopCount == 0) {
        alSourcei(voice->mySource, AL_BUFFER, static_cast<ALint>(voice->myBuffer));
        alSourcei(voice->mySource, AL_LOOPING, AL_TRUE);
    } else {
        const std::vector<ALuint> queue(static_cast<size_t>(std::min(voice->myLoopCount, MAX_LOOP_COUNT)), voice->myBuffer);
        alSourceQueueBuffers(voice->mySource, static_cast<ALsizei>(queue.size()), queue.data());
        alSourcei(voice->mySource, AL_LOOPING, AL_FALSE);
    }
    alSourcePlay(voice->mySource);
}

void StopSample(Sample sample)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = Find(state, sample))
        alSourcePause(voice->mySource);
}

void ResumeSample(Sample sample)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    SampleVoice* voice = Find(state, sample);
    if (voice == nullptr)
        return;
    if (SourceState(voice->mySource) == AL_PAUSED)
        alSourcePlay(voice->mySource);
}

int32_t SampleStatus(Sample sample)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    SampleVoice* voice = Find(state, sample);
    if (voice == nullptr)
        return SMP_FREE;
    const ALint playing = SourceState(voice->mySource);
    if (playing == AL_PLAYING)
        return SMP_PLAYING;
    return playing == AL_PAUSED ? SMP_STOPPED : SMP_DONE;
}

} // namespace Platform::Miles
