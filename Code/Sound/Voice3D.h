// A positional voice: a sample placed by the emitter source and heard from the listener,
// holding a 3D handle of the hardware or the software provider while it sounds.
#pragma once
#include "Code/Sound/AudioDynamicData.h"
#include "Code/Sound/AudioResult.h"
#include "Platform/Miles/Miles.h"

#include <memory>

class AudioProviders;
class EmitterSource;
class SampleCache;
class SampleInfo;
struct Listener3D;

// How a positional voice sounds, beside its dynamic data (whose pan it ignores).
struct Voice3DParams {
    // The volume that decides which queued voice starts, with the distance.
    float myBaseVolume = 1.0f;
    float myEffectsLevel = 0.0f;
    float myMinDistance = 1.0f;
    float myMaxDistance = 100.0f;
    float myConeInner = 360.0f;
    float myConeOuter = 360.0f;
    float myConeOuterVolume = 1.0f;
    float myVelocityScale = 1.0f;
};

// What the positional voices share: the providers, the emitter source and the cache.
struct Output3D {
    AudioProviders& myProviders;
    EmitterSource*& mySource;
    SampleCache& myCache;
    // Effects levels apply on software voices too (off).
    bool mySoftwareEffects = false;
};

class Voice3D {
public:
    // A voice over the caller's record, which must outlive the voice.
    Voice3D(Output3D& output, SampleInfo& sample, uint32_t groupKey, AudioDynamicData& data, const Voice3DParams& params, float startTime);
    Voice3D(const Voice3D&) = delete;
    Voice3D& operator=(const Voice3D&) = delete;
    // Releases the handle and tells the emitter source.
    ~Voice3D();

    AudioResult Start(float masterVolume);
    void Update(float clock, float masterVolume);
    // Gives the handle back; the voice waits (a voice moved out of hearing).
    void DropHandle();
    void Release();
    AudioResult GiveUp();
    // The volume at the listener: the base volume inside the minimum distance, none from the
    // maximum on, falling in a straight line between.
    float LoudnessAt(const Listener3D& listener) const;

    AudioDynamicData& Data() { return myData; }
    bool LoopsEndlessly() const { return myData.myLoopCount == 0; }
    bool HasHandle() const { return myHandle != 0; }
    bool IsOnHardware() const { return myOnHardware; }

private:
    void SendPlace() const;
    void SendVolume(float masterVolume) const;

    Output3D& myOutput;
    Platform::Miles::Sample3D myHandle = 0;
    bool myOnHardware = false;
    SampleInfo& mySample;
    uint32_t myGroupKey;
    AudioDynamicData& myData;
    Voice3DParams myParams;
    float myStartTime;
    int32_t myLastLoopCount = 0;
};
