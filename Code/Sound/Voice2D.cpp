// A non-positional voice.
#include "Code/Sound/Voice2D.h"
#include "Code/Sound/SampleInfo.h"
#include "Code/Sound/VoiceRules.h"

namespace {

// Truncation toward zero: volume 1.0 is 127; pan -1, 0 and +1 are 0, 63 and 127.
int32_t ToVolume(float volume)
{
    return static_cast<int32_t>(volume * Platform::Miles::MAX_VOLUME);
}

int32_t ToPan(float pan)
{
    return static_cast<int32_t>(pan * 63.5f + 63.5f);
}

} // namespace

Voice2D::Voice2D(Output2D& output, SampleCache& cache, SampleInfo& sample, uint32_t groupKey, AudioDynamicData& data, float startTime,
    float priority, uint32_t rate)
    : myOutput(output), myCache(cache), mySample(sample), myGroupKey(groupKey), myData(&data), myStartTime(startTime),
      myPriority(priority), myRate(rate)
{
}

// myData is taken from myOwnedData, which works only because myOwnedData is declared before it in
// the class and so is initialised first.
Voice2D::Voice2D(Output2D& output, SampleCache& cache, SampleInfo& sample, uint32_t groupKey, std::unique_ptr<AudioDynamicData> data,
    float startTime, float priority, uint32_t rate)
    : myOutput(output), myCache(cache), mySample(sample), myGroupKey(groupKey), myOwnedData(std::move(data)), myData(myOwnedData.get()),
      myStartTime(startTime), myPriority(priority), myRate(rate)
{
}

// Releasing also writes the stopped status into the record, so a caller's record must still exist
// here.
Voice2D::~Voice2D()
{
    if (myHandle != 0)
        Release();
}

AudioResult Voice2D::Start(float masterVolume, uint32_t rate)
{
    // The limit is tested first, so at a full output the sample is not acquired and there is no
    // use to give back.
    if (myOutput.myVoicesInUse >= myOutput.myVoiceLimit || !mySample.Acquire(myCache, myGroupKey))
        return GiveUp();
    myHandle = Platform::Miles::AllocateFileSample(myOutput.myDriver, *mySample.GetData());
    if (myHandle == 0) {
        // Acquire succeeded above, and Release skips the sample when there is no handle, so the
        // use must be returned here.
        mySample.ReleaseData();
        myData->myStatus = AudioDynamicData::STOPPED;
        return AUDIO_ERROR_CORRUPT_SAMPLE;
    }
    // Volume, rate, pan and loop count are set before StartSample, so that the sound has them from
    // its first moment. A rate of 0 leaves the handle's rate alone.
    SendVolume(masterVolume);
    if (rate != 0)
        Platform::Miles::SetSamplePlaybackRate(myHandle, rate);
    myLastPan = myData->myPan;
    Platform::Miles::SetSamplePan(myHandle, ToPan(myLastPan));
    myLastLoopCount = myData->myLoopCount;
    Platform::Miles::SetSampleLoopCount(myHandle, myLastLoopCount);
    Platform::Miles::StartSample(myHandle);
    myData->myStatus = AudioDynamicData::PLAYING;
    // Paired with the decrement in Release: the count covers exactly the voices that hold a
    // handle.
    ++myOutput.myVoicesInUse;
    return AUDIO_OK;
}

void Voice2D::Update(float clock, float masterVolume)
{
    if (myData->myStatus != AudioDynamicData::PLAYING && myData->myStatus != AudioDynamicData::WAITING)
        return;
    myData->myElapsed = clock - myStartTime;
    // A waiting voice is silent and only keeps time: it stops once its sound would have played
    // out. StartQueuedVoices picks queued voices only, so it does not start later.
    if (myHandle == 0) {
        if (HasRunOutOfTime(*myData, mySample))
            Release();
        return;
    }
    const int32_t status = Platform::Miles::SampleStatus(myHandle);
    // A negative loop count in the record is the caller's way to stop the sound.
    if (status == Platform::Miles::SMP_DONE || status == Platform::Miles::SMP_FREE || myData->myLoopCount < 0) {
        Release();
        return;
    }
    // Sent on every update because the master volume may have moved; pan and loop count go out
    // only when the record changed.
    SendVolume(masterVolume);
    if (myData->myPan != myLastPan) {
        myLastPan = myData->myPan;
        Platform::Miles::SetSamplePan(myHandle, ToPan(myLastPan));
    }
    if (myData->myLoopCount != myLastLoopCount) {
        myLastLoopCount = myData->myLoopCount;
        Platform::Miles::SetSampleLoopCount(myHandle, myLastLoopCount);
    }
    // Each request is cleared once it is carried out. When both are set, the pause goes first and
    // the resume follows on the next update.
    if ((myData->myFlags & AudioDynamicData::PAUSE_REQUEST) != 0) {
        Platform::Miles::StopSample(myHandle);
        myData->myFlags &= ~AudioDynamicData::PAUSE_REQUEST;
    } else if ((myData->myFlags & AudioDynamicData::RESUME_REQUEST) != 0) {
        Platform::Miles::ResumeSample(myHandle);
        myData->myFlags &= ~AudioDynamicData::RESUME_REQUEST;
    }
}

// Repeated calls are harmless: the handle is zeroed, so the sample's use and the voice count are
// given back once.
void Voice2D::Release()
{
    if (myHandle != 0) {
        Platform::Miles::ReleaseSampleHandle(myHandle);
        myHandle = 0;
        mySample.ReleaseData();
        --myOutput.myVoicesInUse;
    }
    myData->myStatus = AudioDynamicData::STOPPED;
}

AudioResult Voice2D::GiveUp()
{
    return GiveUpVoice(*myData, mySample);
}

void Voice2D::SendVolume(float masterVolume) const
{
    // The product is cut, not rounded: a master volume of 0.5 and a record volume of 0.5 give
    // 31.75, sent as 31.
    Platform::Miles::SetSampleVolume(myHandle, ToVolume(masterVolume * myData->myVolume));
}
