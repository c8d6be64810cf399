// A non-positional voice: a sample played through a dynamic-data record, holding a library
// sample handle while it sounds.
#pragma once
#include "Code/Sound/AudioDynamicData.h"
#include "Code/Sound/AudioResult.h"
#include "Platform/Miles/Miles.h"

#include <memory>

class SampleCache;
class SampleInfo;

// The 2D output the voices share: the driver and how many of its handles they hold.
struct Output2D {
    Platform::Miles::Driver myDriver = 0;
    int myVoicesInUse = 0;
    int myVoiceLimit = 0;
};

class Voice2D {
public:
    // A voice over the caller's record, which must outlive the voice.
    Voice2D(Output2D& output, SampleCache& cache, SampleInfo& sample, uint32_t groupKey, AudioDynamicData& data, float startTime,
        float priority, uint32_t rate);
    // A voice that owns its record.
    Voice2D(Output2D& output, SampleCache& cache, SampleInfo& sample, uint32_t groupKey, std::unique_ptr<AudioDynamicData> data,
        float startTime, float priority, uint32_t rate);
    Voice2D(const Voice2D&) = delete;
    Voice2D& operator=(const Voice2D&) = delete;
    ~Voice2D();

    // Takes a handle and starts playing (status 2); without one the voice waits (3) or fails (0).
    AudioResult Start(float masterVolume, uint32_t rate);
    // The per-frame update of a playing or waiting voice.
    void Update(float clock, float masterVolume);
    // Gives the handle and the sample's use back; status 0.
    void Release();
    // No voice for it: waiting when the file has bytes, else stopped.
    AudioResult GiveUp();

    AudioDynamicData& Data() { return *myData; }
    const AudioDynamicData& Data() const { return *myData; }
    float GetPriority() const { return myPriority; }
    uint32_t GetRate() const { return myRate; }
    bool HasHandle() const { return myHandle != 0; }

private:
    void SendVolume(float masterVolume) const;

    Output2D& myOutput;
    SampleCache& myCache;
    Platform::Miles::Sample myHandle = 0;
    SampleInfo& mySample;
    uint32_t myGroupKey;
    std::unique_ptr<AudioDynamicData> myOwnedData;
    AudioDynamicData* myData;
    float myStartTime;
    float myPriority;
    uint32_t myRate;
    float myLastPan = 0.0f;
    int32_t myLastLoopCount = 0;
};
