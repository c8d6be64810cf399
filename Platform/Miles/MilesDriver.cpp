// Start-up, preferences and the digital output: a system device, or a loopback device that
// renders only when asked.
#include "Platform/Miles/LibraryChatter.h"
#include "Platform/Miles/MilesState.h"

#include <chrono>

namespace Platform::Miles {

namespace {

// Opens and closes the one digital output and keeps the layer's shared State, whose lock guards
// nearly all the work here. WaveOutOpen makes an OpenAL device and context, then hands out a
// driver id that the sample and stream calls check. A system device gets a server thread that
// keeps the streams fed, while a loopback device is fed by RenderLoopback as its caller asks for
// frames. CloseOutput undoes all this, and SelectOutput must come before WaveOutOpen to have an
// effect on it.
constexpr auto SERVE_PERIOD = std::chrono::milliseconds(20);
// Shorter than a stream's 4096-frame buffer, so streams are served several times per buffer even
// when the caller asks for a long render.
constexpr int RENDER_CHUNK_FRAMES = 1024;

void RunServer(State& state)
{
    std::unique_lock<std::mutex> lock(state.myLock);
    while (!state.myServerStop) {
        ServeStreams(state);
        // The wait gives up the lock, so other calls get their turn between servings. The
        // predicate ends the wait at once on a stop and ignores spurious wake-ups.
        state.myServerWake.wait_for(lock, SERVE_PERIOD, [&state] { return state.myServerStop; });
    }
}

ALCdevice* OpenDevice(State& state, const PcmFormat& format)
{
    // OpenAL takes a null name as its default device.
    const char* name = state.myDeviceName.empty() ? nullptr : state.myDeviceName.c_str();
    if (state.myOutput == Output::DEVICE)
        return alcOpenDevice(name);
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    state.myRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // ContextAttributes asks for 16-bit samples in mono or stereo, and RenderLoopback writes
    // int16_t, so a loopback device takes no other format.
    if (open == nullptr || state.myRender == nullptr || format.myBitsPerSample != 16 || format.myChannels > 2)
        return nullptr;
    return open(name);
}

// Builds the list of key and value pairs that alcCreateContext reads. It needs the opened device,
// because the HRTF key is added only where that device knows the extension.
std::vector<ALCint> ContextAttributes(const State& state, const PcmFormat& format)
{
    std::vector<ALCint> attributes = { ALC_FREQUENCY, static_cast<ALCint>(format.mySamplesPerSecond) };
    if (state.myOutput == Output::LOOPBACK) {
        attributes.insert(attributes.end(), { ALC_FORMAT_CHANNELS_SOFT, format.myChannels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT,
            ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT });
    }
    if (alcIsExtensionPresent(state.myDevice, "ALC_SOFT_HRTF"))
        attributes.insert(attributes.end(), { ALC_HRTF_SOFT, ALC_FALSE });
    // OpenAL finds the end of the list by this zero.
    attributes.push_back(0);
    return attributes;
}

// Called with the lock held and returns with it held, but lets go of it in between while the
// server thread ends.
void CloseOutput(State& state, std::unique_lock<std::mutex>& lock)
{
    if (state.myServer.joinable()) {
        state.myServerStop = true;
        state.myServerWake.notify_all();
        // The server needs the lock to leave its wait, so joining it with the lock held would hang
        // both threads.
        lock.unlock();
        state.myServer.join();
        lock.lock();
    }
    // Sources and buffers belong to the context and must be deleted while it is still current.
    CloseAllStreams(state);
    ReleaseAllSamples(state);
    if (state.myContext != nullptr) {
        // A context must not be current when it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(state.myContext);
    }
    if (state.myDevice != nullptr)
        alcCloseDevice(state.myDevice);
    state.myContext = nullptr;
    state.myDevice = nullptr;
    state.myDriver = 0;
    state.myRender = nullptr;
}

} // namespace

State& TheState()
{
    static State& state = *new State();
    return state;
}

void SetLastError(State& state, const std::string& text)
{
    state.myLastError = text;
}

// Drivers, samples, listeners and streams draw from this one counter, so their ids do not overlap
// before it wraps. After 4294967295 it goes on at 1, because 0 means failure or no handle.
uint32_t NewId(State& state)
{
    const uint32_t id = state.myNextId++;
    if (state.myNextId == 0)
        state.myNextId = 1;
    return id;
}

void SetRedistDirectory(const std::string&)
{
    // OpenAL Soft is a system library: there is nothing to load from the installation.
}

bool Startup()
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    state.myPreferences.clear();
    state.myLastError.clear();
    QuietLibraries();
    return true;
}

void Shutdown()
{
    // Comes before the lock is taken, as ReleaseAllTimers must be called without it.
    ReleaseAllTimers();
    State& state = TheState();
    std::unique_lock<std::mutex> lock(state.myLock);
    CloseOutput(state, lock);
    state.myOpenProviders.clear();
}

std::string LastError()
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    return state.myLastError;
}

int32_t SetPreference(int32_t number, int32_t value)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    // The lookup inserts 0 for a new number, so the previous value of an unset preference is 0,
    // just as GetPreference reports it.
    int32_t& stored = state.myPreferences[number];
    const int32_t previous = stored;
    stored = value;
    return previous;
}

int32_t GetPreference(int32_t number)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    const auto found = state.myPreferences.find(number);
    return found == state.myPreferences.end() ? 0 : found->second;
}

void SelectOutput(Output output, const std::string& deviceName)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    state.myOutput = output;
    state.myDeviceName = deviceName;
}

int32_t WaveOutOpen(Driver& driver, const PcmFormat& format)
{
    // Stays 0 on every failure, and WaveOutClose ignores a driver of 0.
    driver = 0;
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (state.myDevice != nullptr) {
        SetLastError(state, "The digital output is already open.");
        return ERROR_FAILED;
    }
    if (format.myChannels < 1 || format.mySamplesPerSecond == 0) {
        SetLastError(state, "Unsupported output format.");
        return ERROR_FAILED;
    }
    // The device and its context are where the libraries probe the machine's sound cards.
    const QuietAlsa quiet;
    state.myDevice = OpenDevice(state, format);
    if (state.myDevice == nullptr) {
        SetLastError(state, "No sound output device could be opened.");
        return ERROR_FAILED;
    }
    const std::vector<ALCint> attributes = ContextAttributes(state, format);
    state.myContext = alcCreateContext(state.myDevice, attributes.data());
    if (state.myContext == nullptr || alcMakeContextCurrent(state.myContext) == ALC_FALSE) {
        if (state.myContext != nullptr)
            alcDestroyContext(state.myContext);
        alcCloseDevice(state.myDevice);
        state.myContext = nullptr;
        state.myDevice = nullptr;
        SetLastError(state, "The sound output device refused the output format.");
        return ERROR_FAILED;
    }
    // 2D sources do not fall off (their roll-off is 0); 3D ones fall off in a straight line.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    state.myFormat = format;
    state.myDriver = NewId(state);
    driver = state.myDriver;
    if (state.myOutput == Output::DEVICE) {
        // An earlier CloseOutput leaves the flag set, and the new thread would end at once without
        // this.
        state.myServerStop = false;
        // The thread waits for the lock, so it first serves after this call has returned.
        state.myServer = std::thread(RunServer, std::ref(state));
    }
    return NO_ERROR;
}

void WaveOutClose(Driver driver)
{
    State& state = TheState();
    std::unique_lock<std::mutex> lock(state.myLock);
    if (driver != 0 && driver == state.myDriver)
        CloseOutput(state, lock);
}

// The buffer must hold frames times channels samples. A count of 0 or less renders nothing and
// still returns true if a loopback output is open.
bool RenderLoopback(int16_t* out, int frames)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (state.myDevice == nullptr || state.myRender == nullptr)
        return false;
    while (frames > 0) {
        ServeStreams(state);
        const int chunk = frames < RENDER_CHUNK_FRAMES ? frames : RENDER_CHUNK_FRAMES;
        state.myRender(state.myDevice, out, chunk);
        // Moves by samples, not frames: 1024 stereo frames advance it by 2048.
        out += static_cast<size_t>(chunk) * state.myFormat.myChannels;
        frames -= chunk;
    }
    return true;
}

} // namespace Platform::Miles
