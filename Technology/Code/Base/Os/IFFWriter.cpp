// The IFF writer and its chunk streams.
#include "Technology/Code/Base/Os/IFFWriter.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <exception>

namespace {

void WriteBigEndian32(Os::IFile& stream, uint32_t value)
{
    const uint8_t bytes[4] = {
        static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
        static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value) };
    stream.Write(bytes, 4);
}

} // namespace

IFFWriter::ChunkFile::ChunkFile(Os::IFile& parent, const char (&id)[5], uint32_t declaredSize)
    : myParent(parent)
    , myDeclaredSize(declaredSize)
{
    myParent.Write(id, 4);
    WriteBigEndian32(myParent, declaredSize);
    // The parent's position just after the eight header bytes; the seeks and the size patch count
    // from here.
    myDataStart = myParent.Tell();
}

IFFWriter::ChunkFile::~ChunkFile()
{
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; callers that care call Close first.
    }
}

// Updates the books of this chunk and leaves the parent alone. Callers come here first and touch
// the parent afterwards, so a rejected move leaves the parent where it was.
void IFFWriter::ChunkFile::MoveTo(int64_t position)
{
    if (position < 0 || position > INT32_MAX || (myDeclaredSize != 0 && position > myDeclaredSize))
        THROW_EXCEPTION("Attempt to move outside chunk bounds!");
    myPosition = static_cast<uint32_t>(position);
    // The length is the furthest position reached: going back to overwrite does not shorten it,
    // and skipping forward lengthens it.
    if (myPosition > myLength)
        myLength = myPosition;
}

bool IFFWriter::ChunkFile::Read(void*, uint32_t, bool)
{
    THROW_EXCEPTION("IFFWriter::ChunkFile::ReadN - not implemented!");
}

uint32_t IFFWriter::ChunkFile::ReadSome(void*, uint32_t)
{
    THROW_EXCEPTION("IFFWriter::ChunkFile::ReadN - not implemented!");
}

uint32_t IFFWriter::ChunkFile::Write(const void* buffer, uint32_t count)
{
    // When the parent is itself a chunk, its Write does the same bookkeeping, so 4 bytes written
    // here advance every enclosing chunk by 4.
    MoveTo(static_cast<int64_t>(myPosition) + count);
    return myParent.Write(buffer, count);
}

int IFFWriter::ChunkFile::Flush()
{
    return myParent.Flush();
}

uint32_t IFFWriter::ChunkFile::GetSize()
{
    return myDeclaredSize != 0 ? myDeclaredSize : myLength;
}

uint32_t IFFWriter::ChunkFile::Tell()
{
    return myPosition;
}

uint32_t IFFWriter::ChunkFile::SeekStart()
{
    MoveTo(0);
    return myParent.Seek(myDataStart);
}

uint32_t IFFWriter::ChunkFile::SeekEnd()
{
    MoveTo(GetSize());
    return myParent.Seek(myDataStart + myPosition);
}

uint32_t IFFWriter::ChunkFile::Skip(int32_t distance)
{
    MoveTo(static_cast<int64_t>(myPosition) + distance);
    return myParent.Skip(distance);
}

uint32_t IFFWriter::ChunkFile::Seek(uint32_t position)
{
    MoveTo(position);
    return myParent.Seek(myDataStart + myPosition);
}

void IFFWriter::ChunkFile::Close()
{
    if (myIsClosed)
        return;
    // Set before the work, so that after a throw below the destructor does not close the chunk a
    // second time.
    myIsClosed = true;
    if (myDeclaredSize != 0) {
        if (myLength < myDeclaredSize) {
            // With 10 declared and 6 written, missing is 4, and both this chunk and its parent
            // advance by 4.
            const uint32_t missing = myDeclaredSize - myLength;
            MoveTo(static_cast<int64_t>(myPosition) + missing);
            myParent.Skip(static_cast<int32_t>(missing));
        }
    } else {
        // The size field is the four bytes before the data. Writing it leaves the parent at the
        // start of the data, so the seek after it must return to the chunk's position before
        // anything follows.
        myParent.Seek(myDataStart - 4);
        WriteBigEndian32(myParent, myLength);
        myParent.Seek(myDataStart + myPosition);
    }
    if (myLength % 2 != 0) {
        const uint8_t pad = 0;
        // Goes straight to the parent, so the pad is left out of this chunk's size but counted in
        // the enclosing chunk's length.
        myParent.Write(&pad, 1);
    }
}

IFFWriter::IFFWriter(Os::IFile& stream, const char (&formType)[5], uint32_t declaredSize)
    : myUncaughtAtStart(std::uncaught_exceptions())
{
    myChunks.push_back(std::make_unique<ChunkFile>(stream, "FORM", declaredSize));
    // The type is the first of the form's data, so a form without chunks has length 4.
    myChunks.back()->Write(formType, 4);
}

IFFWriter::~IFFWriter() noexcept(false)
{
    try {
        while (!myChunks.empty()) {
            myChunks.back()->Close();
            myChunks.pop_back();
        }
    } catch (...) {
        myChunks.clear();
        // A higher count than at construction means that the stack is being unwound, where a
        // second escaping exception would terminate the program.
        if (std::uncaught_exceptions() == myUncaughtAtStart)
            throw;
    }
}

void IFFWriter::BeginChunk(const char (&id)[5], uint32_t declaredSize)
{
    // Each chunk refers to the one before it. Holding them by pointer keeps those references valid
    // when the vector reallocates.
    myChunks.push_back(std::make_unique<ChunkFile>(*myChunks.back(), id, declaredSize));
}

Os::IFile& IFFWriter::GetChunk()
{
    return *myChunks.back();
}

void IFFWriter::EndChunk()
{
    // Closed explicitly because the destructor run by pop_back would swallow a failure.
    myChunks.back()->Close();
    myChunks.pop_back();
}
