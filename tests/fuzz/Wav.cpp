// Fuzz target: WAV headers, read whole and from a prefix of a larger file, with the facts the
// sound system computes from them.
#include "Platform/Miles/WavInfo.h"

#include <cstdint>
#include <cstdlib>

namespace {
void Check(const uint8_t* data, size_t available, size_t total)
{
    Platform::Miles::WavInfo info;
    if (!Platform::Miles::ReadWavInfo(data, available, total, info))
        return;
    // A header that reads holds data inside the file, in whole frames, at a rate the
    // duration can divide by.
    if (info.myDataOffset > total || info.myDataLength > total - info.myDataOffset || info.myRate == 0 || info.myBlockAlign == 0
        || info.myDataLength % info.myBlockAlign != 0)
        std::abort();
    const uint32_t frames = info.myDataLength * 8u / (info.myBitsPerSample * info.myChannels);
    if (static_cast<float>(frames) / static_cast<float>(info.myRate) < 0.0f)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check(data, size, size);
    Check(data, size / 2, size);
    return 0;
}
