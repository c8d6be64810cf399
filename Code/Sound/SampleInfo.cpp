// One registered sample file.
#include "Code/Sound/SampleInfo.h"
#include "Code/Sound/SampleCache.h"
#include "Platform/Miles/WavInfo.h"

// Reads the whole file once for its header facts and lets the bytes go; Acquire reads it again for
// play and enters it in the cache. Uses are counted separately from loading, so data at zero uses
// stays until the cache purges it.
SampleInfo::SampleInfo(std::string name) : myName(std::move(name))
{
    myFileSize = Platform::Miles::FileSize(myName);
    const std::unique_ptr<Platform::Miles::FileImage> image = Platform::Miles::FileRead(myName);
    Platform::Miles::WavInfo info;
    if (!image || !Platform::Miles::ReadWavInfo(image->myBytes.data(), image->myBytes.size(), image->myBytes.size(), info))
        return;
    // The reader answers only for 1 or 2 channels of 8 or 16 bits at a rate above 0.
    myValid = true;
    myDataLength = info.myDataLength;
    // 176400 bytes of 16-bit stereo are 176400 * 8 / 32 = 44100 frames, one second at a rate of
    // 44100.
    const uint32_t frames = myDataLength * 8u / (info.myBitsPerSample * info.myChannels);
    myDuration = static_cast<float>(frames) / static_cast<float>(info.myRate);
}

bool SampleInfo::Acquire(SampleCache& cache, uint32_t groupKey)
{
    // Loaded data skips the admission test and keeps the group key of its first load.
    if (myData) {
        ++myUseCount;
        return true;
    }
    if (!myValid || !cache.CanAdmit(myFileSize, groupKey))
        return false;
    myData = Platform::Miles::FileRead(myName);
    if (!myData)
        return false;
    myGroupKey = groupKey;
    cache.Add(*this, groupKey);
    ++myUseCount;
    return true;
}

void SampleInfo::ReleaseData()
{
    if (myUseCount > 0)
        --myUseCount;
}

void SampleInfo::FreeData()
{
    myData.reset();
}
