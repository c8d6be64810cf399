// 2D samples: one OpenAL source over one buffer each; the pan places a mono sample on the
// half circle in front of the listener, and a loop count queues the buffer that many times.
#include "Platform/Miles/MilesState.h"

#include <algorithm>
#include <cmath>

namespace Platform::Miles {

namespace {

// Plays whole WAV images, each as a SampleVoice with its own OpenAL source and buffer, kept in
// State under an id. The public calls take the lock, find the voice by id and leave the work to
// helpers that expect the lock to be held. The 3D samples share those helpers and the same map,
// and differ by the positional flag. Loading only stores the buffer, and PlaySampleVoice attaches
// it to the source, so a sample must be loaded before it can sound.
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

void PlacePan(ALuint source, float pan)
{
    // Maps the pan to an angle from -90 to 90 degrees. Pan 0 gives x = -1, hard left; the centre
    // gives (0, 0, -1), straight ahead; MAX_PAN gives x = 1, hard right. The distance from the
    // listener stays 1 throughout.
    const float angle = (pan - CENTRE_PAN) / CENTRE_PAN * HALF_PI;
    alSource3f(source, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
}

} // namespace

bool NewPlainSource(State& state, ALuint& source)
{
    // OpenAL keeps an error until it is read, so an old one is cleared here lest it be taken for a
    // failure of the next call.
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

// Both kinds share one id space, so a 2D call given a 3D id finds nothing, and the other way
// round. The pointer holds only while the entry stays in the map.
SampleVoice* FindSample(State& state, uint32_t id, bool positional)
{
    const auto found = state.mySamples.find(id);
    return found == state.mySamples.end() || found->second.myPositional != positional ? nullptr : &found->second;
}

// The new buffer is made before the old one is touched, so a bad image or a lack of buffers leaves
// the voice with its former sound. Success stops the voice, which stays silent until it is played
// again.
bool LoadSampleBuffer(State& state, SampleVoice& voice, const FileImage& image)
{
    WavInfo info;
    if (!ReadWavInfo(image.myBytes.data(), image.myBytes.size(), image.myBytes.size(), info) || info.myDataLength == 0) {
        SetLastError(state, "The sample is not a PCM WAV file with data.");
        return false;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        SetLastError(state, "Out of sample buffers.");
        return false;
    }
    alBufferData(buffer, PcmFormatOf(info), image.myBytes.data() + info.myDataOffset, static_cast<ALsizei>(info.myDataLength),
        static_cast<ALsizei>(info.myRate));
    alSourceStop(voice.mySource);
    // OpenAL refuses to delete a buffer that a source still uses, so the old one is detached
    // first.
    alSourcei(voice.mySource, AL_BUFFER, 0);
    if (voice.myBuffer != 0)
        alDeleteBuffers(1, &voice.myBuffer);
    voice.myBuffer = buffer;
    voice.myFileRate = info.myRate;
    return true;
}

void DeleteSampleVoice(SampleVoice& voice)
{
    // Source first, then buffer, because the source may still hold it. The caller must remove the
    // map entry, whose names are dead afterwards.
    alSourceStop(voice.mySource);
    alSourcei(voice.mySource, AL_BUFFER, 0);
    alDeleteSources(1, &voice.mySource);
    if (voice.myBuffer != 0)
        alDeleteBuffers(1, &voice.myBuffer);
}

void PlaySampleVoice(SampleVoice& voice)
{
    alSourceStop(voice.mySource);
    // Empties the queue or attached buffer of the last play. Without it a restart would add to the
    // old queue, or fail where a single buffer was attached for looping.
    alSourcei(voice.mySource, AL_BUFFER, 0);
    if (voice.myBuffer == 0)
        return;
    // A count of 0 repeats one attached buffer for ever. A count of 3 queues the same buffer three
    // times with looping off, so the source stops by itself after the third pass.
    if (voice.myLoopCount == 0) {
        alSourcei(voice.mySource, AL_BUFFER, static_cast<ALint>(voice.myBuffer));
        alSourcei(voice.mySource, AL_LOOPING, AL_TRUE);
    } else {
        const std::vector<ALuint> queue(static_cast<size_t>(std::min(voice.myLoopCount, MAX_LOOP_COUNT)), voice.myBuffer);
        alSourceQueueBuffers(voice.mySource, static_cast<ALsizei>(queue.size()), queue.data());
        alSourcei(voice.mySource, AL_LOOPING, AL_FALSE);
    }
    alSourcePlay(voice.mySource);
}

// Negative counts become 0, which means endless. On a voice that is playing or paused only the
// looping flag changes: going from 0 to 1 lets the current pass finish, while going from 2 to 5
// adds no passes until the next start.
void SetVoiceLoopCount(SampleVoice& voice, int32_t count)
{
    voice.myLoopCount = std::max(count, 0);
    const ALint playing = SourceState(voice.mySource);
    if (playing == AL_PLAYING || playing == AL_PAUSED)
        alSourcei(voice.mySource, AL_LOOPING, voice.myLoopCount == 0 ? AL_TRUE : AL_FALSE);
}

void SetVoiceVolume(SampleVoice& voice, int32_t volume)
{
    // Volumes outside 0 to MAX_VOLUME are clamped, then scaled to a gain between 0 and 1.
    alSourcef(voice.mySource, AL_GAIN, std::clamp(volume, 0, MAX_VOLUME) / static_cast<float>(MAX_VOLUME));
}

void ResumeSampleVoice(SampleVoice& voice)
{
    // Playing a source that is not paused would start it over from the beginning, so other states
    // are left alone.
    if (SourceState(voice.mySource) == AL_PAUSED)
        alSourcePlay(voice.mySource);
}

int32_t SampleVoiceStatus(const SampleVoice& voice)
{
    const ALint playing = SourceState(voice.mySource);
    if (playing == AL_PLAYING)
        return SMP_PLAYING;
    // A paused voice counts as stopped, since it can be resumed. One that has run out or was never
    // started counts as done.
    return playing == AL_PAUSED ? SMP_STOPPED : SMP_DONE;
}

void ReleaseAllSamples(State& state)
{
    for (auto& [id, voice] : state.mySamples)
        DeleteSampleVoice(voice);
    state.mySamples.clear();
    // Listener ids are dropped too, so none outlives the output it was opened on.
    state.myListeners.clear();
}

Sample AllocateFileSample(Driver driver, const FileImage& image)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (driver == 0 || driver != state.myDriver) {
        SetLastError(state, "No digital output is open.");
        return 0;
    }
    SampleVoice voice;
    if (!NewPlainSource(state, voice.mySource))
        return 0;
    if (!LoadSampleBuffer(state, voice, image)) {
        // Frees the source already made; the voice has no buffer at this point, which
        // DeleteSampleVoice allows for.
        DeleteSampleVoice(voice);
        return 0;
    }
    // A new source sits at the listener's own position, so it is moved to the centre of the half
    // circle.
    PlacePan(voice.mySource, CENTRE_PAN);
    const Sample id = NewId(state);
    state.mySamples.emplace(id, voice);
    return id;
}

void ReleaseSampleHandle(Sample sample)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = FindSample(state, sample, false)) {
        DeleteSampleVoice(*voice);
        state.mySamples.erase(sample);
    }
}

void SetSampleVolume(Sample sample, int32_t volume)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = FindSample(state, sample, false))
        SetVoiceVolume(*voice, volume);
}

void SetSamplePan(Sample sample, int32_t pan)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = FindSample(state, sample, false))
        PlacePan(voice->mySource, static_cast<float>(std::clamp(pan, 0, MAX_PAN)));
}

void SetSamplePlaybackRate(Sample sample, uint32_t rate)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = FindSample(state, sample, false)) {
        // OpenAL takes a ratio rather than a rate: 44100 on a 22050 Hz file gives pitch 2, an
        // octave up. A rate of 0 restores the file's own speed.
        const float pitch = rate == 0 ? 1.0f : static_cast<float>(rate) / static_cast<float>(voice->myFileRate);
        alSourcef(voice->mySource, AL_PITCH, std::clamp(pitch, MIN_PITCH, MAX_PITCH));
    }
}

void SetSampleLoopCount(Sample sample, int32_t count)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = FindSample(state, sample, false))
        SetVoiceLoopCount(*voice, count);
}

void StartSample(Sample sample)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = FindSample(state, sample, false))
        PlaySampleVoice(*voice);
}

void StopSample(Sample sample)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    // Pauses instead of stopping, so that ResumeSample carries on from the same place.
    if (SampleVoice* voice = FindSample(state, sample, false))
        alSourcePause(voice->mySource);
}

void ResumeSample(Sample sample)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = FindSample(state, sample, false))
        ResumeSampleVoice(*voice);
}

int32_t SampleStatus(Sample sample)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    const SampleVoice* voice = FindSample(state, sample, false);
    // An unknown or released id reports SMP_FREE.
    return voice == nullptr ? SMP_FREE : SampleVoiceStatus(*voice);
}

} // namespace Platform::Miles
