// A positional voice.
#include "Code/Sound/Voice3D.h"
#include "Code/Sound/AudioProviders.h"
#include "Code/Sound/EmitterSource.h"
#include "Code/Sound/SampleInfo.h"
#include "Code/Sound/VoiceRules.h"

namespace {
// Velocities reach the library per millisecond.
constexpr float VELOCITY_UNIT = 0.001f;

// Truncates toward zero and doesn't clamp: 1.0 gives exactly MAX_VOLUME, and a larger factor gives
// more than it.
int32_t ToVolume(float volume)
{
    return static_cast<int32_t>(volume * Platform::Miles::MAX_VOLUME);
}
} // namespace

// Takes no handle and no sample data; both come in Start. startTime must be on the same clock as
// the one passed to Update, because the elapsed time is their difference.
Voice3D::Voice3D(Output3D& output, SampleInfo& sample, uint32_t groupKey, AudioDynamicData& data, const Voice3DParams& params, float startTime)
    : myOutput(output), mySample(sample), myGroupKey(groupKey), myData(data), myParams(params), myStartTime(startTime)
{
}

Voice3D::~Voice3D()
{
    // Release also writes STOPPED into the caller's record, so a voice without a handle leaves the
    // status as it was.
    if (myHandle != 0)
        Release();
    myOutput.mySource->VoiceGone(*this);
}

AudioResult Voice3D::Start(float masterVolume)
{
    // Data comes before the handle, so a failure here has nothing to hand back; GiveUp picks
    // waiting or stopped by the file size.
    if (!mySample.Acquire(myOutput.myCache, myGroupKey))
        return GiveUp();
    myHandle = myOutput.myProviders.Allocate3DVoice(myOnHardware);
    if (myHandle == 0) {
        // Running out of voices is no error. The data has to go back here, because DropHandle
        // releases it only together with a handle.
        mySample.ReleaseData();
        myData.myStatus = AudioDynamicData::WAITING;
        return AUDIO_OK;
    }
    if (Platform::Miles::Set3DSampleFile(myHandle, *mySample.GetData()) != Platform::Miles::NO_ERROR) {
        // Frees the handle and the data and leaves the voice STOPPED, so a bad sample does not
        // stay waiting.
        Release();
        return AUDIO_ERROR_CORRUPT_SAMPLE;
    }
    SendVolume(masterVolume);
    // Remembered so that Update sends the count again only when the record's differs.
    myLastLoopCount = myData.myLoopCount;
    Platform::Miles::Set3DSampleLoopCount(myHandle, myLastLoopCount);
    SendPlace();
    Platform::Miles::Set3DSampleCone(myHandle, myParams.myConeInner, myParams.myConeOuter, ToVolume(myParams.myConeOuterVolume));
    Platform::Miles::Set3DSampleDistances(myHandle, myParams.myMaxDistance, myParams.myMinDistance);
    const bool effects = myOnHardware || myOutput.mySoftwareEffects;
    Platform::Miles::Set3DSampleEffectsLevel(myHandle, effects ? myParams.myEffectsLevel : 0.0f);
    Platform::Miles::Start3DSample(myHandle);
    myData.myStatus = AudioDynamicData::PLAYING;
    return AUDIO_OK;
}

void Voice3D::Update(float clock, float masterVolume)
{
    if (myData.myStatus != AudioDynamicData::PLAYING && myData.myStatus != AudioDynamicData::WAITING)
        return;
    myData.myElapsed = clock - myStartTime;
    if (myHandle == 0) {
        // A voice without a handle still ages: a 3 second sample with a loop count of 2 stops once
        // 6 seconds have passed, while a count of 0 waits on.
        if (HasRunOutOfTime(myData, mySample))
            Release();
        return;
    }
    const int32_t status = Platform::Miles::Sample3DStatus(myHandle);
    // A negative loop count in the record is a request to stop, treated like a sample that has
    // ended.
    if (status == Platform::Miles::SMP_DONE || status == Platform::Miles::SMP_FREE || myData.myLoopCount < 0) {
        Release();
        return;
    }
    SendVolume(masterVolume);
    SendPlace();
    if (myData.myLoopCount != myLastLoopCount) {
        myLastLoopCount = myData.myLoopCount;
        Platform::Miles::Set3DSampleLoopCount(myHandle, myLastLoopCount);
    }
    // Each request is cleared once carried out. If both are set, this update pauses and the next
    // one resumes.
    if ((myData.myFlags & AudioDynamicData::PAUSE_REQUEST) != 0) {
        Platform::Miles::Stop3DSample(myHandle);
        myData.myFlags &= ~AudioDynamicData::PAUSE_REQUEST;
    } else if ((myData.myFlags & AudioDynamicData::RESUME_REQUEST) != 0) {
        Platform::Miles::Resume3DSample(myHandle);
        myData.myFlags &= ~AudioDynamicData::RESUME_REQUEST;
    }
}

// The handle and the sample data are given back as a pair; without a handle only the status
// changes.
void Voice3D::DropHandle()
{
    if (myHandle != 0) {
        myOutput.myProviders.Free3DVoice(myHandle, myOnHardware);
        myHandle = 0;
        mySample.ReleaseData();
    }
    // Out of hearing it runs on silently, and may be queued again.
    myData.myStatus = AudioDynamicData::WAITING;
}

void Voice3D::Release()
{
    // DropHandle leaves the status at WAITING, so STOPPED must be written after it.
    DropHandle();
    myData.myStatus = AudioDynamicData::STOPPED;
}

AudioResult Voice3D::GiveUp()
{
    return GiveUpVoice(myData, mySample);
}

float Voice3D::LoudnessAt(const Listener3D& listener) const
{
    const float distance = myOutput.mySource->GetDistance(*this, listener);
    // Testing the maximum first also keeps the division below from a zero range: with equal
    // distances one of the two returns is taken.
    if (distance >= myParams.myMaxDistance)
        return 0.0f;
    if (distance < myParams.myMinDistance)
        return myParams.myBaseVolume;
    // With a base volume of 0.8, a minimum of 10 and a maximum of 110, a distance of 60 gives 50 /
    // 100 * 0.8 = 0.4.
    return (myParams.myMaxDistance - distance) / (myParams.myMaxDistance - myParams.myMinDistance) * myParams.myBaseVolume;
}

void Voice3D::SendPlace() const
{
    EmitterSource& source = *myOutput.mySource;
    const EmitterVector position = source.GetPosition(this);
    const EmitterVector velocity = source.GetVelocity(this);
    EmitterVector face;
    EmitterVector up;
    source.GetOrientation(this, face, up);
    const float scale = myParams.myVelocityScale * VELOCITY_UNIT;
    Platform::Miles::Set3DPosition(myHandle, position.myX, position.myY, position.myZ);
    Platform::Miles::Set3DOrientation(myHandle, face.myX, face.myY, face.myZ, up.myX, up.myY, up.myZ);
    Platform::Miles::Set3DVelocityVector(myHandle, velocity.myX * scale, velocity.myY * scale, velocity.myZ * scale);
}

// Uses the record's volume, which the caller may change while the voice sounds; the base volume
// counts only in LoudnessAt.
void Voice3D::SendVolume(float masterVolume) const
{
    Platform::Miles::Set3DSampleVolume(myHandle, ToVolume(masterVolume * myData.myVolume));
}
