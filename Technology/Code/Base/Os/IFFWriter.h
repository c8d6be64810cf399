// The writer of IFF chunk files: a "FORM" with nested chunks whose sizes are patched at closing.
#pragma once
#include "Technology/Code/Base/Os/IFile.h"

#include <cstdint>
#include <memory>
#include <vector>

class IFFWriter {
public:
    // One chunk being written: a bounded stream over its parent (the file or the enclosing chunk).
    class ChunkFile : public Os::IFile {
    public:
        // Writes id (four characters) and declaredSize (big-endian) to the parent. A declared size
        // of 0 is filled in with the chunk's length when it is closed.
        ChunkFile(Os::IFile& parent, const char (&id)[5], uint32_t declaredSize);
        // Closes the chunk when Close was not called; failures are lost there, so call Close.
        ~ChunkFile() override;
        ChunkFile(const ChunkFile&) = delete;
        ChunkFile& operator=(const ChunkFile&) = delete;

        // Moves within the chunk; throws "Attempt to move outside chunk bounds!" for a position that
        // is negative or past a non-zero declared size.
        void MoveTo(int64_t position);

        // Reading a chunk being written is not supported: both throw.
        bool Read(void* buffer, uint32_t count, bool required = true) override;
        uint32_t ReadSome(void* buffer, uint32_t count) override;
        // The parent's result.
        uint32_t Write(const void* buffer, uint32_t count) override;
        int Flush() override;
        // The declared size, or the length written so far when there is none.
        uint32_t GetSize() override;
        uint32_t Tell() override;
        // The seeks return the parent's result.
        uint32_t SeekStart() override;
        uint32_t SeekEnd() override;
        uint32_t Skip(int32_t distance) override;
        uint32_t Seek(uint32_t position) override;

        // Ends the chunk: passes over the unwritten rest of a declared size, or patches the size
        // field with the length; then the pad byte when the length is odd. Expects the position at
        // the end of the chunk. Does nothing the second time.
        void Close();

    private:
        Os::IFile& myParent;
        uint32_t myDataStart = 0;
        uint32_t myPosition = 0;
        uint32_t myLength = 0;
        uint32_t myDeclaredSize = 0;
        bool myIsClosed = false;
    };

    // Opens the "FORM" chunk over stream (declaredSize 0: patched at the end) and writes formType.
    IFFWriter(Os::IFile& stream, const char (&formType)[5], uint32_t declaredSize = 0);
    // Closes every chunk still open, the innermost first, and so the form. Throws what closing
    // throws, unless an exception is already on its way.
    ~IFFWriter() noexcept(false);
    IFFWriter(const IFFWriter&) = delete;
    IFFWriter& operator=(const IFFWriter&) = delete;

    // Opens a chunk inside the innermost open one.
    void BeginChunk(const char (&id)[5], uint32_t declaredSize = 0);
    // The innermost open chunk, through which its data are written.
    Os::IFile& GetChunk();
    // Closes the innermost chunk.
    void EndChunk();

private:
    std::vector<std::unique_ptr<ChunkFile>> myChunks;
    int myUncaughtAtStart = 0;
};
