// The reader of RIFF/WAVE headers: the PCM format and where the sample data lies.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Platform::Miles {

struct WavInfo {
    uint16_t myChannels = 0;
    uint16_t myBitsPerSample = 0;
    uint32_t myRate = 0;
    // Bytes of one frame (all channels of one sample).
    uint32_t myBlockAlign = 0;
    // Offset of the sample data from the start of the file.
    size_t myDataOffset = 0;
    // Whole frames only, and never past the end of the file.
    uint32_t myDataLength = 0;
};

// Reads the header from the first available bytes of a file of totalSize bytes. True only for
// PCM with 1 or 2 channels, 8 or 16 bits and a rate above 0 whose "data" chunk starts inside the
// file; a data length that runs past the file is cut at its end. Never reads outside the bytes.
bool ReadWavInfo(const uint8_t* bytes, size_t available, size_t totalSize, WavInfo& out);

} // namespace Platform::Miles
