// The IFF reader.
#include "Technology/Code/Base/Os/IFFReader.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <algorithm>
#include <cstring>

// Walks the chunks of one FORM forward through a stream, holding the data of one chunk at a time
// in a reused buffer. The constructor checks the header and sets myBytesLeft, the bytes of the
// form still ahead, which NextChunk and ReadChunk then draw down. myChunkRead records whether the
// current chunk's data are already behind the stream position, so that they are passed over once,
// either by ReadChunk or by the following NextChunk. Call NextChunk before asking for an id, a
// size or data.
IFFReader::IFFReader(Os::IFile& stream, const char (&expectedType)[5])
    : myStream(stream)
{
    char id[4];
    myStream.Read(id, 4);
    if (std::memcmp(id, "FORM", 4) != 0)
        THROW_EXCEPTION("Not an IFF FORM");
    myBytesLeft = ReadBigEndian32();
    const uint32_t size = myStream.GetSize();
    const uint32_t position = myStream.Tell();
    // A position beyond the size gives 0 instead of a wrapped difference, so the test below
    // throws.
    const uint64_t inStream = size > position ? size - position : 0;
    if (myBytesLeft < 4 || myBytesLeft > inStream)
        THROW_EXCEPTION("Malformed IFF file");
    myStream.Read(myFormType, 4);
    myBytesLeft -= 4;
    if (std::memcmp(myFormType, expectedType, 4) != 0)
        THROW_EXCEPTION("Not a FORM %c%c%c%c", expectedType[0], expectedType[1], expectedType[2], expectedType[3]);
}

uint64_t IFFReader::PaddedChunkSize() const
{
    // Data take an even number of bytes: size 5 occupies 6, size 6 stays 6. Widening comes first,
    // or 0xFFFFFFFF would wrap to 0.
    return static_cast<uint64_t>(myChunkSize) + (myChunkSize & 1);
}

void IFFReader::SkipStream(uint64_t distance)
{
    while (distance > 0) {
        const uint64_t step = std::min<uint64_t>(distance, INT32_MAX);
        myStream.Skip(static_cast<int32_t>(step));
        distance -= step;
    }
}

bool IFFReader::NextChunk()
{
    if (!myChunkRead) {
        const uint64_t skipped = PaddedChunkSize();
        SkipStream(skipped);
        myBytesLeft -= skipped;
        myChunkRead = true;
    }
    if (myBytesLeft == 0)
        return false;
    if (myBytesLeft < 8)
        THROW_EXCEPTION("Malformed IFF file");
    myStream.Read(myChunkId, 4);
    myChunkSize = ReadBigEndian32();
    myBytesLeft -= 8;
    // Checked before the data are passed over, so the later subtractions from myBytesLeft cannot
    // wrap.
    if (PaddedChunkSize() > myBytesLeft)
        THROW_EXCEPTION("Malformed IFF file");
    myChunkRead = false;
    return true;
}

const uint8_t* IFFReader::ReadChunk()
{
    if (myChunkRead && myBuffer)
        return myBuffer.get();
    // The form's size was checked against the stream, so this is bounded by the file.
    const uint64_t needed = PaddedChunkSize();
    // Before the first chunk needed is 0, yet a buffer of MIN_BUFFER bytes is made, which keeps
    // the result non-null.
    if (!myBuffer || myBufferCapacity < needed) {
        myBufferCapacity = static_cast<uint32_t>(std::max<uint64_t>(needed, MIN_BUFFER));
        myBuffer = std::make_unique<uint8_t[]>(myBufferCapacity);
    }
    if (!myChunkRead) {
        myStream.Read(myBuffer.get(), static_cast<uint32_t>(needed));
        myBytesLeft -= needed;
        myChunkRead = true;
    }
    return myBuffer.get();
}

uint32_t IFFReader::ReadBigEndian32()
{
    uint8_t bytes[4];
    myStream.Read(bytes, 4);
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16
        | static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}
