// The sound system's one music stream.
#include "Code/Sound/SoundSystem.h"

// Runs the music through a single handle, myStream, where 0 means no stream: opening closes the
// old stream first, and the later calls test the handle before they use it. No method here takes
// the lock, since the timer routine does not touch the stream.
AudioResult SoundSystem::OpenStream(const std::string& path)
{
    CloseStream();
    myStream = Platform::Miles::OpenStream(myOutput.myDriver, path);
    if (myStream == 0)
        return AUDIO_ERROR_NAME_NOT_FOUND;
    Platform::Miles::StartStream(myStream);
    Platform::Miles::Serve();
    return AUDIO_OK;
}

AudioResult SoundSystem::SetStreamVolume(float volume)
{
    // Without a stream the volume is dropped, not kept for the next one, so it has to be set after
    // OpenStream. The master fade plays no part here.
    if (myStream != 0)
        Platform::Miles::SetStreamVolume(myStream, static_cast<int32_t>(volume * Platform::Miles::MAX_VOLUME));
    return AUDIO_OK;
}

AudioResult SoundSystem::CloseStream()
{
    if (myStream != 0)
        Platform::Miles::CloseStream(myStream);
    myStream = 0;
    return AUDIO_OK;
}

bool SoundSystem::IsStreamPlaying() const
{
    return myStream != 0 && Platform::Miles::StreamStatus(myStream) == Platform::Miles::SMP_PLAYING;
}
