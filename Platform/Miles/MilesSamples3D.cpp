// 3D samples and listeners: OpenAL sources placed in the world, heard from OpenAL's one
// listener, with linear fall-off between the minimum and maximum distances.
#include "Platform/Miles/MilesState.h"

#include <algorithm>

namespace Platform::Miles {

namespace {

// Runs action on the 3D sample of that id, under the lock.
template <typename Action>
void With3DSample(Sample3D sample, Action action)
{
    // The action is skipped when the id is unknown or belongs to a 2D sample, so whatever result
    // the caller set beforehand stands. It runs with the lock held and must not call a public
    // function that takes the lock again, as std::mutex is not recursive.
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = FindSample(state, sample, true))
        action(state, *voice);
}

bool IsListener(State& state, uint32_t object)
{
    return state.myListeners.count(object) != 0;
}

} // namespace

// Needs both an open output and an open provider, and gives 0 otherwise. The voice starts without
// a buffer, so Set3DSampleFile must come before it can be heard.
Sample3D Allocate3DSampleHandle(Provider provider)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (state.myDriver == 0 || state.myOpenProviders.count(provider) == 0) {
        SetLastError(state, "No open 3D provider.");
        return 0;
    }
    SampleVoice voice;
    // Clears any older error, so that the check below sees only the outcome of alGenSources.
    alGetError();
    alGenSources(1, &voice.mySource);
    if (alGetError() != AL_NO_ERROR) {
        SetLastError(state, "Out of voices.");
        return 0;
    }
    // Positions are in the world, not relative to the listener as for 2D. A roll-off of 1 lets the
    // linear distance model set in WaveOutOpen take full effect.
    alSourcei(voice.mySource, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(voice.mySource, AL_ROLLOFF_FACTOR, 1.0f);
    // Without this mark the 3D calls would not find the sample and the 2D calls would.
    voice.myPositional = true;
    voice.myProvider = provider;
    const Sample3D id = NewId(state);
    state.mySamples.emplace(id, voice);
    return id;
}

void Release3DSampleHandle(Sample3D sample)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (SampleVoice* voice = FindSample(state, sample, true)) {
        DeleteSampleVoice(*voice);
        state.mySamples.erase(sample);
    }
}

int32_t Set3DSampleFile(Sample3D sample, const FileImage& image)
{
    // Remains the answer when no 3D sample has this id.
    int32_t result = ERROR_FAILED;
    With3DSample(sample, [&](State& state, SampleVoice& voice) { result = LoadSampleBuffer(state, voice, image) ? NO_ERROR : ERROR_FAILED; });
    return result;
}

void Set3DSampleVolume(Sample3D sample, int32_t volume)
{
    With3DSample(sample, [volume](State&, SampleVoice& voice) { SetVoiceVolume(voice, volume); });
}

void Set3DSampleLoopCount(Sample3D sample, int32_t count)
{
    With3DSample(sample, [count](State&, SampleVoice& voice) { SetVoiceLoopCount(voice, count); });
}

// Full volume inside the inner angle, the outer volume outside the outer one, and a blend between.
// OpenAL applies a cone only to a source with a direction, so it has no effect until
// Set3DOrientation gives one.
void Set3DSampleCone(Sample3D sample, float innerAngle, float outerAngle, int32_t outerVolume)
{
    With3DSample(sample, [=](State&, SampleVoice& voice) {
        alSourcef(voice.mySource, AL_CONE_INNER_ANGLE, innerAngle);
        alSourcef(voice.mySource, AL_CONE_OUTER_ANGLE, outerAngle);
        alSourcef(voice.mySource, AL_CONE_OUTER_GAIN, std::clamp(outerVolume, 0, MAX_VOLUME) / static_cast<float>(MAX_VOLUME));
    });
}

// Takes the maximum first. With a minimum of 10 and a maximum of 110, a sample 60 away plays at 1
// - (60 - 10) / (110 - 10), half its volume; nearer than 10 it gets no louder, and beyond 110 it
// is silent.
void Set3DSampleDistances(Sample3D sample, float maximum, float minimum)
{
    With3DSample(sample, [=](State&, SampleVoice& voice) {
        alSourcef(voice.mySource, AL_REFERENCE_DISTANCE, minimum);
        // Raising the maximum to the minimum keeps the fall-off range from turning negative.
        alSourcef(voice.mySource, AL_MAX_DISTANCE, std::max(maximum, minimum));
    });
}

void Set3DSampleEffectsLevel(Sample3D, float)
{
    // No room effects are mixed.
}

void Start3DSample(Sample3D sample)
{
    With3DSample(sample, [](State&, SampleVoice& voice) { PlaySampleVoice(voice); });
}

void Stop3DSample(Sample3D sample)
{
    // A pause, which leaves the status at SMP_STOPPED and lets Resume3DSample go on from there.
    With3DSample(sample, [](State&, SampleVoice& voice) { alSourcePause(voice.mySource); });
}

void Resume3DSample(Sample3D sample)
{
    With3DSample(sample, [](State&, SampleVoice& voice) { ResumeSampleVoice(voice); });
}

int32_t Sample3DStatus(Sample3D sample)
{
    int32_t status = SMP_FREE;
    With3DSample(sample, [&status](State&, SampleVoice& voice) { status = SampleVoiceStatus(voice); });
    return status;
}

// A listener is no more than an id, because OpenAL has a single listener. All open ids steer that
// one, and the last call wins.
Listener Open3DListener(Provider provider)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (state.myDriver == 0 || state.myOpenProviders.count(provider) == 0)
        return 0;
    const Listener id = NewId(state);
    state.myListeners.insert(id);
    return id;
}

void Close3DListener(Listener listener)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    // Only the id goes; the position and orientation last set stay in force.
    state.myListeners.erase(listener);
}

// The object may be a listener or a 3D sample, told apart by looking for a listener first. An id
// that is neither is ignored.
void Set3DPosition(uint32_t object, float x, float y, float z)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    // Turns (1, 2, 5) into (1, 2, -5). Positions, directions and velocities must all be flipped
    // alike, or sounds would move or face the wrong way.
    ToOpenAl(z);
    if (IsListener(state, object))
        alListener3f(AL_POSITION, x, y, z);
    else if (SampleVoice* voice = FindSample(state, object, true))
        alSource3f(voice->mySource, AL_POSITION, x, y, z);
}

void Set3DOrientation(uint32_t object, float faceX, float faceY, float faceZ, float upX, float upY, float upZ)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    ToOpenAl(faceZ);
    ToOpenAl(upZ);
    if (IsListener(state, object)) {
        // OpenAL wants the facing and up vectors together, in this order.
        const ALfloat orientation[6] = { faceX, faceY, faceZ, upX, upY, upZ };
        alListenerfv(AL_ORIENTATION, orientation);
    } else if (SampleVoice* voice = FindSample(state, object, true)) {
        // A source has a direction but no up vector, so the up values go unused for a sample.
        alSource3f(voice->mySource, AL_DIRECTION, faceX, faceY, faceZ);
    }
}

// Feeds the Doppler shift only. OpenAL does not move anything by its velocity, so the caller still
// has to set new positions.
void Set3DVelocityVector(uint32_t object, float x, float y, float z)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    ToOpenAl(z);
    if (IsListener(state, object))
        alListener3f(AL_VELOCITY, x, y, z);
    else if (SampleVoice* voice = FindSample(state, object, true))
        alSource3f(voice->mySource, AL_VELOCITY, x, y, z);
}

} // namespace Platform::Miles
