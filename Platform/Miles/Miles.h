// Our sound library in the shape the sound system was written for: start-up and preferences,
// the digital output, 3D providers, file images, 2D samples, one kind of stream and timers,
// over OpenAL Soft. Handles are 32-bit ids, 0 meaning none; an unknown handle is ignored.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Miles {

using Driver = uint32_t;
using Sample = uint32_t;
using Stream = uint32_t;
using Timer = uint32_t;
using Provider = uint32_t;
using Sample3D = uint32_t;
using Listener = uint32_t;

// Sample and stream states.
constexpr int32_t SMP_FREE = 1;
constexpr int32_t SMP_DONE = 2;
constexpr int32_t SMP_PLAYING = 4;
constexpr int32_t SMP_STOPPED = 8;

// The result of the calls that answer one: 0 is success.
constexpr int32_t NO_ERROR = 0;
constexpr int32_t ERROR_FAILED = 1;

// Volume and pan run from 0 to 127; pan 0 is left, 127 right.
constexpr int32_t MAX_VOLUME = 127;
constexpr int32_t MAX_PAN = 127;

// The longest run of plays a sample is given for one start; a larger loop count plays this often.
constexpr int32_t MAX_LOOP_COUNT = 256;

// The provider attribute that tells how many voices a provider mixes at once.
inline const char* const MAX_SAMPLES_ATTRIBUTE = "Maximum supported samples";

struct PcmFormat {
    uint16_t myChannels = 2;
    uint32_t mySamplesPerSecond = 44100;
    uint32_t myBytesPerSecond = 176400;
    uint16_t myBlockAlign = 4;
    uint16_t myBitsPerSample = 16;
};

// Where WaveOutOpen sends its output.
enum class Output {
    DEVICE,   // the system's device (or the one named), mixed in real time
    LOOPBACK, // rendered only by RenderLoopback, at the output format, faster than real time
};

// A 3D provider the layer offers, with its attributes.
struct ProviderInfo {
    std::string myName;
    std::map<std::string, int32_t> myAttributes;
};

// A file read whole into memory.
struct FileImage {
    std::vector<uint8_t> myBytes;
};

using TimerCallback = void (*)(void* user);

// Start-up: resets the preferences and the last error; true. Shutdown closes every handle,
// stops every timer and the output; it may run more than once, at process exit too.
void SetRedistDirectory(const std::string& folder);
bool Startup();
void Shutdown();
// The text of the last failure.
std::string LastError();

// Preferences by number; Set answers the previous value, Get the last one set (0 when never).
int32_t SetPreference(int32_t number, int32_t value);
int32_t GetPreference(int32_t number);

// The output the next WaveOutOpen opens; a device name chooses one system device.
void SelectOutput(Output output, const std::string& deviceName = std::string());
// Opens the output at the format; NO_ERROR and a driver, or an error with the last error set.
// One output is open at a time.
int32_t WaveOutOpen(Driver& driver, const PcmFormat& format);
void WaveOutClose(Driver driver);
// Mixes frames of interleaved 16-bit output (channels of the format each) from the loopback
// output, serving the streams as it goes; false when the open output is not a loopback one.
bool RenderLoopback(int16_t* out, int frames);

// 3D providers. The offered list is the default one (one software provider) until a caller
// replaces it; Open answers NO_ERROR or an error; an unknown attribute answers -1.
std::vector<ProviderInfo> DefaultProviders();
void SetOfferedProviders(const std::vector<ProviderInfo>& providers);
std::vector<std::pair<Provider, std::string>> Enumerate3DProviders();
int32_t Open3DProvider(Provider provider);
void Close3DProvider(Provider provider);
int32_t Provider3DAttribute(Provider provider, const std::string& name);
void Set3DSpeakerType(Provider provider, int32_t type);
void Set3DRoomType(Provider provider, int32_t type);

// Files, by path resolved the Windows way. The size is -1 when the file is missing; the
// image is null when it cannot be read.
int32_t FileSize(const std::string& path);
std::unique_ptr<FileImage> FileRead(const std::string& path);

// 2D samples of a WAV file image (which the sample copies); 0 when the image is no PCM WAV or
// has no data, or when no output is open. A new sample has volume 127, centre pan, one play.
Sample AllocateFileSample(Driver driver, const FileImage& image);
void ReleaseSampleHandle(Sample sample);
void SetSampleVolume(Sample sample, int32_t volume);
void SetSamplePan(Sample sample, int32_t pan);
// Samples per second; the file's own rate gives its pitch.
void SetSamplePlaybackRate(Sample sample, uint32_t rate);
// 0 plays until stopped; n plays n times (at most MAX_LOOP_COUNT).
void SetSampleLoopCount(Sample sample, int32_t count);
// Plays from the start.
void StartSample(Sample sample);
// Pauses where it is; ResumeSample goes on from there.
void StopSample(Sample sample);
void ResumeSample(Sample sample);
// SMP_PLAYING, SMP_STOPPED (paused), SMP_DONE, or SMP_FREE for an unknown handle.
int32_t SampleStatus(Sample sample);

// 3D samples of an open provider, placed in a left-handed world (x right, y up, z ahead) and
// heard from its listener: full volume up to the minimum distance, falling in a straight line
// to silence at the maximum. 0 when the provider is not open or no output is.
Sample3D Allocate3DSampleHandle(Provider provider);
void Release3DSampleHandle(Sample3D sample);
// NO_ERROR, or an error when the image is no PCM WAV with data.
int32_t Set3DSampleFile(Sample3D sample, const FileImage& image);
void Set3DSampleVolume(Sample3D sample, int32_t volume);
void Set3DSampleLoopCount(Sample3D sample, int32_t count);
// Angles in degrees; outside the outer cone the volume is outerVolume (0 to 127).
void Set3DSampleCone(Sample3D sample, float innerAngle, float outerAngle, int32_t outerVolume);
void Set3DSampleDistances(Sample3D sample, float maximum, float minimum);
// Room effects are not mixed: the level is kept and has no effect.
void Set3DSampleEffectsLevel(Sample3D sample, float level);
void Start3DSample(Sample3D sample);
void Stop3DSample(Sample3D sample);
void Resume3DSample(Sample3D sample);
int32_t Sample3DStatus(Sample3D sample);
// The listener of a provider; every listener hears from the one place last given to any.
Listener Open3DListener(Provider provider);
void Close3DListener(Listener listener);
// For a 3D sample or a listener.
void Set3DPosition(uint32_t object, float x, float y, float z);
void Set3DOrientation(uint32_t object, float faceX, float faceY, float faceZ, float upX, float upY, float upZ);
void Set3DVelocityVector(uint32_t object, float x, float y, float z);

// A WAV file played from disk in pieces; 0 when it cannot be opened or is no PCM WAV.
Stream OpenStream(Driver driver, const std::string& path);
void StartStream(Stream stream);
// Refills the stream's queue; the layer also does so on its own while the output runs.
void Serve();
void SetStreamVolume(Stream stream, int32_t volume);
void CloseStream(Stream stream);
// SMP_PLAYING until the file's data has been played, then SMP_DONE; SMP_FREE when unknown.
int32_t StreamStatus(Stream stream);

// Timers: each calls its callback with its user value every period on a thread of its own.
// Stopping waits for a callback under way; never stop a timer from its own callback.
Timer RegisterTimer(TimerCallback callback);
void SetTimerUser(Timer timer, void* user);
void SetTimerPeriod(Timer timer, uint32_t microseconds);
void StartTimer(Timer timer);
void StopTimer(Timer timer);
void ReleaseTimer(Timer timer);

} // namespace Platform::Miles
