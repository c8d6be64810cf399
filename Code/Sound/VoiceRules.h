// The rules both kinds of voice follow when no library voice sounds for them.
#pragma once
#include "Code/Sound/AudioDynamicData.h"
#include "Code/Sound/AudioResult.h"
#include "Code/Sound/SampleInfo.h"

// No voice for the sound: it waits when its file has bytes, else it stops.
inline AudioResult GiveUpVoice(AudioDynamicData& data, const SampleInfo& sample)
{
    if (sample.GetFileSize() > 0) {
        data.myStatus = AudioDynamicData::WAITING;
        return AUDIO_OK;
    }
    data.myStatus = AudioDynamicData::STOPPED;
    return AUDIO_ERROR_CORRUPT_SAMPLE;
}

// A waiting sound ends when it would have finished had it played; an endless one never does.
inline bool HasRunOutOfTime(const AudioDynamicData& data, const SampleInfo& sample)
{
    return data.myLoopCount != 0 && sample.GetDuration() * data.myLoopCount < data.myElapsed;
}
