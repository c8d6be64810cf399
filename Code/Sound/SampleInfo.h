// One registered sample file: its header facts, and its data while loaded.
#pragma once
#include "Platform/Miles/Miles.h"

#include <cstdint>
#include <memory>
#include <string>

class SampleCache;

class SampleInfo {
public:
    // Reads the file's header once; a missing file or one that is no PCM WAV is not valid.
    explicit SampleInfo(std::string name);

    // Loads the data for play when needed and counts one use; false when the sample is not
    // valid, the cache refuses it or the file cannot be read.
    bool Acquire(SampleCache& cache, uint32_t groupKey);
    // Gives one use back; the data stays loaded.
    void ReleaseData();
    // Frees the loaded data (the cache's purge, for samples no voice uses).
    void FreeData();

    bool IsValid() const { return myValid; }
    const Platform::Miles::FileImage* GetData() const { return myData.get(); }
    int32_t GetFileSize() const { return myFileSize; }
    const std::string& GetName() const { return myName; }
    int32_t GetUseCount() const { return myUseCount; }
    uint32_t GetGroupKey() const { return myGroupKey; }
    float GetDuration() const { return myDuration; }
    uint32_t GetDataLength() const { return myDataLength; }

private:
    bool myValid = false;
    std::unique_ptr<Platform::Miles::FileImage> myData;
    int32_t myFileSize = 0;
    std::string myName;
    int32_t myUseCount = 0;
    uint32_t myGroupKey = 0;
    float myDuration = 0.0f;
    uint32_t myDataLength = 0;
};
