// Streams: a WAV file read from disk in pieces into a queue of OpenAL buffers.
#include "Platform/Miles/MilesState.h"
#include "Platform/Win32/WinFile.h"

#include <algorithm>

namespace Platform::Miles {

namespace {

// Plays long WAV files without loading them whole, by passing a few buffers round between the file
// and an OpenAL source. OpenStream reads the header and leaves the file at the first sample,
// StartStream fills the queue, and ServeOne then refills each buffer that has been played. Serving
// comes from the server thread, Serve, RenderLoopback or a status query, all under the State lock.
// If it comes too seldom the queue runs dry and the sound breaks off until the next serving.
constexpr size_t HEADER_BYTES = 65536;

StreamVoice* Find(State& state, Stream stream)
{
    const auto found = state.myStreams.find(stream);
    return found == state.myStreams.end() ? nullptr : &found->second;
}

// Fills buffer with the next piece of the file; false when none is left.
bool Fill(StreamVoice& stream, ALuint buffer)
{
    if (stream.myRemaining == 0)
        return false;
    // A full piece is 4096 frames, which is 16384 bytes for 16-bit stereo. The last piece is only
    // as long as the data left, so chunks behind the audio are never played.
    std::vector<uint8_t> piece(std::min(stream.myRemaining, StreamVoice::BUFFER_FRAMES * stream.myInfo.myBlockAlign));
    const size_t read = std::fread(piece.data(), 1, piece.size(), stream.myFile);
    // OpenAL takes whole frames only: with 4-byte frames, 1002 bytes read are cut to 1000.
    const size_t whole = read - read % stream.myInfo.myBlockAlign;
    // A short read means the file ends before its header says, so nothing more is expected from
    // it.
    stream.myRemaining = read == piece.size() ? stream.myRemaining - static_cast<uint32_t>(read) : 0;
    if (whole == 0)
        return false;
    alBufferData(buffer, stream.myFormat, piece.data(), static_cast<ALsizei>(whole), static_cast<ALsizei>(stream.myInfo.myRate));
    alSourceQueueBuffers(stream.mySource, 1, &buffer);
    return true;
}

void ServeOne(StreamVoice& stream)
{
    if (!stream.myStarted)
        return;
    ALint processed = 0;
    alGetSourcei(stream.mySource, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(stream.mySource, 1, &buffer);
        // At the end of the file the buffer simply stays out of the queue, which lets the queue
        // drain to nothing.
        Fill(stream, buffer);
    }
    ALint queued = 0;
    alGetSourcei(stream.mySource, AL_BUFFERS_QUEUED, &queued);
    // Starts the first play, and also restarts a source that stopped because it was served too
    // late. An empty queue means the stream has ended, so it is left stopped.
    if (queued > 0 && SourceState(stream.mySource) != AL_PLAYING)
        alSourcePlay(stream.mySource);
}

// The source goes first, because OpenAL will not delete buffers still queued on it.
void DeleteStream(StreamVoice& stream)
{
    alSourceStop(stream.mySource);
    alSourcei(stream.mySource, AL_BUFFER, 0);
    alDeleteSources(1, &stream.mySource);
    alDeleteBuffers(StreamVoice::BUFFER_COUNT, stream.myBuffers);
    std::fclose(stream.myFile);
}

bool ReadHeader(StreamVoice& stream)
{
    std::vector<uint8_t> header(HEADER_BYTES);
    const size_t total = Win32::StdioFileSize(stream.myFile);
    header.resize(std::fread(header.data(), 1, header.size(), stream.myFile));
    // The header bytes may be just the start of the file, so its full size is passed along as
    // well.
    if (!ReadWavInfo(header.data(), header.size(), total, stream.myInfo))
        return false;
    stream.myRemaining = stream.myInfo.myDataLength;
    const bool mono = stream.myInfo.myChannels == 1;
    const bool eight = stream.myInfo.myBitsPerSample == 8;
    stream.myFormat = mono ? (eight ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16) : (eight ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
    // Reading the header ran on into the samples, so the file is moved back to the first of them.
    return std::fseek(stream.myFile, static_cast<long>(stream.myInfo.myDataOffset), SEEK_SET) == 0;
}

} // namespace

void ServeStreams(State& state)
{
    for (auto& [id, stream] : state.myStreams)
        ServeOne(stream);
}

void CloseAllStreams(State& state)
{
    for (auto& [id, stream] : state.myStreams)
        DeleteStream(stream);
    state.myStreams.clear();
}

Stream OpenStream(Driver driver, const std::string& path)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (driver == 0 || driver != state.myDriver) {
        SetLastError(state, "No digital output is open.");
        return 0;
    }
    StreamVoice stream;
    stream.myFile = Win32::OpenStdioFile(path, "rb");
    if (stream.myFile == nullptr || !ReadHeader(stream)) {
        if (stream.myFile != nullptr)
            std::fclose(stream.myFile);
        SetLastError(state, "'" + path + "' is not a PCM WAV file that can be opened.");
        return 0;
    }
    if (!NewPlainSource(state, stream.mySource)) {
        std::fclose(stream.myFile);
        return 0;
    }
    alGenBuffers(StreamVoice::BUFFER_COUNT, stream.myBuffers);
    const Stream id = NewId(state);
    // The map's copy now owns the source, buffers and file. StreamVoice has no destructor that
    // frees them, so the local one can go out of scope.
    state.myStreams.emplace(id, stream);
    return id;
}

void StartStream(Stream stream)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    StreamVoice* voice = Find(state, stream);
    // A second start is ignored; filling again would change buffers that are already queued.
    if (voice == nullptr || voice->myStarted)
        return;
    // Must be set before ServeOne, which does nothing for a stream that has not started.
    voice->myStarted = true;
    // A short file may fill only the first few buffers, and the rest stay unused.
    for (const ALuint buffer : voice->myBuffers)
        Fill(*voice, buffer);
    ServeOne(*voice);
}

void Serve()
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    ServeStreams(state);
}

void SetStreamVolume(Stream stream, int32_t volume)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (StreamVoice* voice = Find(state, stream))
        alSourcef(voice->mySource, AL_GAIN, std::clamp(volume, 0, MAX_VOLUME) / static_cast<float>(MAX_VOLUME));
}

void CloseStream(Stream stream)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    if (StreamVoice* voice = Find(state, stream)) {
        DeleteStream(*voice);
        state.myStreams.erase(stream);
    }
}

int32_t StreamStatus(Stream stream)
{
    State& state = TheState();
    const std::lock_guard<std::mutex> lock(state.myLock);
    StreamVoice* voice = Find(state, stream);
    if (voice == nullptr)
        return SMP_FREE;
    if (!voice->myStarted)
        return SMP_STOPPED;
    // Serving first refills and restarts a stream that merely ran dry, so that it is not reported
    // as done.
    ServeOne(*voice);
    return SourceState(voice->mySource) == AL_PLAYING ? SMP_PLAYING : SMP_DONE;
}

} // namespace Platform::Miles
