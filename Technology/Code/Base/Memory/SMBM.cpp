// The fixed-size block pool.
#include "Technology/Code/Base/Memory/SMBM.h"

#include <cstring>

// Serves equal-sized blocks from a linked list of chunks, each one block array with a bitmap of
// the blocks in use. Alloc tries the untouched tail of every chunk, then searches the bitmaps for
// freed blocks, and adds a chunk only when both fail. Free finds the owning chunk by address
// range. A chunk's bitmap, myUsed and myFresh describe the same blocks, so Take and Give must keep
// them in step.
SMBM::Chunk::Chunk(uint32_t blockSize, uint32_t blockCount)
    : myBlockSize(blockSize)
    , myBlockCount(blockCount)
    , myInUse(std::make_unique<uint8_t[]>((static_cast<size_t>(blockCount) + 31) / 32 * 4))
    , myInUseBytes(static_cast<uint32_t>((static_cast<size_t>(blockCount) + 31) / 32 * 4))
    , myMemory(new std::byte[static_cast<size_t>(blockSize) * blockCount])
{
}

void* SMBM::Chunk::Take(uint32_t index)
{
    myInUse[index / 8] |= static_cast<uint8_t>(0x80 >> (index % 8));
    ++myUsed;
    return myMemory.get() + static_cast<size_t>(index) * myBlockSize;
}

void* SMBM::Chunk::TakeFresh()
{
    if (myFresh >= myBlockCount)
        return nullptr;
    return Take(myFresh++);
}

void* SMBM::Chunk::TakeFreed()
{
    if (myUsed >= myBlockCount)
        return nullptr;
    for (uint32_t word = 0; word < myInUseBytes / 4; ++word) {
        uint32_t bits;
        std::memcpy(&bits, &myInUse[word * 4], 4);
        // A word with all bits set skips 32 blocks in one comparison. With 40 blocks the bitmap
        // has two words; bits 40 to 63 are never set, so the index bound below keeps them from
        // being handed out.
        if (bits == 0xFFFFFFFFu)
            continue;
        for (uint32_t index = word * 32; index < word * 32 + 32 && index < myBlockCount; ++index)
            if ((myInUse[index / 8] & (0x80 >> (index % 8))) == 0)
                return Take(index);
    }
    return nullptr;
}

bool SMBM::Chunk::Holds(const void* block) const
{
    const std::byte* const address = static_cast<const std::byte*>(block);
    const std::byte* const start = myMemory.get();
    return address >= start && address < start + static_cast<size_t>(myBlockSize) * myBlockCount;
}

void SMBM::Chunk::Give(void* block)
{
    // With 16-byte blocks, an offset of 160 is index 10, which is byte 1 and mask 0x20.
    const size_t index = static_cast<size_t>(static_cast<std::byte*>(block) - myMemory.get()) / myBlockSize;
    myInUse[index / 8] &= static_cast<uint8_t>(~(0x80 >> (index % 8)));
    --myUsed;
    // The cursor may restart only when the chunk is empty, because a block below it could
    // otherwise still be in use.
    if (myUsed == 0)
        myFresh = 0;
}

SMBM::SMBM(uint32_t blockSize, uint32_t firstBlockCount, uint32_t growthBlockCount)
    : myBlockSize(blockSize)
    , myFirstBlockCount(firstBlockCount)
    , myGrowthBlockCount(growthBlockCount)
{
}

SMBM::~SMBM()
{
    while (myChunks) {
        Chunk* const next = myChunks->myNext;
        delete myChunks;
        myChunks = next;
    }
}

void SMBM::AddChunk(uint32_t blockCount)
{
    Chunk* const chunk = new Chunk(myBlockSize, blockCount);
    chunk->myNext = myChunks;
    myChunks = chunk;
    ++myChunkCount;
}

void* SMBM::Alloc()
{
    if (!myChunks)
        AddChunk(myFirstBlockCount);
    for (Chunk* chunk = myChunks; chunk; chunk = chunk->myNext)
        if (void* const block = chunk->TakeFresh())
            return block;
    // This must follow the fresh pass: a freed-block search could take a block above a cursor,
    // which TakeFresh would later hand out again.
    for (Chunk* chunk = myChunks; chunk; chunk = chunk->myNext)
        if (void* const block = chunk->TakeFreed())
            return block;
    if (myGrowthBlockCount == 0)
        return nullptr;
    AddChunk(myGrowthBlockCount);
    return myChunks->TakeFresh();
}

void SMBM::Free(void* block)
{
    for (Chunk* chunk = myChunks; chunk; chunk = chunk->myNext) {
        if (chunk->Holds(block)) {
            chunk->Give(block);
            return;
        }
    }
}
