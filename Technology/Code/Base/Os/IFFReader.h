// The reader of IFF chunk files: walks the chunks of one "FORM" and hands out their data.
#pragma once
#include "Technology/Code/Base/Os/IFile.h"

#include <cstdint>
#include <memory>
#include <string_view>

class IFFReader {
public:
    // The smallest data buffer the reader allocates.
    static constexpr uint32_t MIN_BUFFER = 2048;

    // Reads the form's header. Throws "Not an IFF FORM" when the stream does not start with
    // "FORM", "Malformed IFF file" when the form's size is below 4 or past the end of the stream,
    // and "Not a FORM %c%c%c%c" when its type is not expectedType.
    IFFReader(Os::IFile& stream, const char (&expectedType)[5]);
    IFFReader(const IFFReader&) = delete;
    IFFReader& operator=(const IFFReader&) = delete;

    // Steps to the next chunk, skipping the current one's data when they were not read. False at
    // the end of the form; throws "Malformed IFF file" when a chunk does not fit in the form.
    bool NextChunk();
    // The current chunk's four-byte id.
    std::string_view GetChunkId() const { return std::string_view(myChunkId, 4); }
    // The current chunk's data size, without the pad byte.
    uint32_t GetChunkSize() const { return myChunkSize; }
    std::string_view GetFormType() const { return std::string_view(myFormType, 4); }

    // The current chunk's data (and its pad byte), read once; never null. Valid until a later
    // ReadChunk needs a larger buffer, or the reader is destroyed.
    const uint8_t* ReadChunk();
    // Reads four bytes from the stream as a big-endian value.
    uint32_t ReadBigEndian32();
    // The capacity of the data buffer in bytes (0 before the first ReadChunk).
    uint32_t GetBufferCapacity() const { return myBufferCapacity; }

private:
    // The current chunk's size with its pad byte.
    uint64_t PaddedChunkSize() const;
    // Skips forward in the stream by a distance that may exceed one Skip call.
    void SkipStream(uint64_t distance);

    Os::IFile& myStream;
    char myFormType[4] = {};
    // Kept wide: sizes read from the file are added to without wrapping.
    uint64_t myBytesLeft = 0;
    char myChunkId[4] = {};
    uint32_t myChunkSize = 0;
    bool myChunkRead = true;
    std::unique_ptr<uint8_t[]> myBuffer;
    uint32_t myBufferCapacity = 0;
};
