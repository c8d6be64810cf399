// A pool of fixed-size memory blocks, carved from chunks of many blocks without per-block headers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// Fresh blocks are handed out front to back before freed ones are reused; chunks are kept until
// the pool is destroyed. Main thread only.
class SMBM {
public:
    // growthBlockCount 0: the pool never grows beyond its first chunk.
    SMBM(uint32_t blockSize, uint32_t firstBlockCount, uint32_t growthBlockCount);
    // Frees every chunk; blocks still in use become invalid.
    ~SMBM();
    SMBM(const SMBM&) = delete;
    SMBM& operator=(const SMBM&) = delete;

    // A free block, or null when a pool without growth is full.
    void* Alloc();
    // Returns a block to its chunk; an address no chunk holds is ignored. Each block handed out
    // must be freed exactly once.
    void Free(void* block);

    uint32_t GetChunkCount() const { return myChunkCount; }

private:
    struct Chunk {
        Chunk(uint32_t blockSize, uint32_t blockCount);
        // The block at the fresh cursor, or null when every block was handed out since emptying.
        void* TakeFresh();
        // The lowest-numbered free block, or null when all are in use.
        void* TakeFreed();
        bool Holds(const void* block) const;
        void Give(void* block);
        // Marks block index in use and returns its address.
        void* Take(uint32_t index);

        Chunk* myNext = nullptr;
        uint32_t myBlockSize;
        uint32_t myBlockCount;
        // Block i is bit 0x80 >> (i % 8) of byte i / 8, in whole 32-bit words.
        std::unique_ptr<uint8_t[]> myInUse;
        uint32_t myInUseBytes;
        std::unique_ptr<std::byte[]> myMemory;
        uint32_t myFresh = 0;
        uint32_t myUsed = 0;
    };

    // Puts a new chunk of blockCount blocks at the head of the list.
    void AddChunk(uint32_t blockCount);

    uint32_t myBlockSize;
    uint32_t myFirstBlockCount;
    uint32_t myGrowthBlockCount;
    uint32_t myChunkCount = 0;
    // Newest first.
    Chunk* myChunks = nullptr;
};
