// Tests of the fixed-size block pool.
#include "Technology/Code/Base/Memory/SMBM.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Works in bytes because void pointers have no arithmetic. The result is negative when to lies
// below from.
std::ptrdiff_t Distance(const void* from, const void* to)
{
    return static_cast<const std::byte*>(to) - static_cast<const std::byte*>(from);
}

TEST(SMBM, HandsOutBlocksInAddressOrder)
{
    // The arguments are the block size in bytes, the blocks in the first chunk and the blocks in
    // each later chunk. No chunk exists until the first Alloc.
    SMBM pool(76, 1000, 500);
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    void* const first = pool.Alloc();
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(Distance(first, pool.Alloc()), 76 * i);
}

TEST(SMBM, FullPoolWithoutGrowthReusesTheFreedBlock)
{
    // A growth of 0 forbids a second chunk, so a full pool returns null.
    SMBM pool(16, 4, 0);
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i)
        blocks.push_back(pool.Alloc());
    EXPECT_EQ(pool.Alloc(), nullptr);
    pool.Free(blocks[1]);
    EXPECT_EQ(pool.Alloc(), blocks[1]);
    EXPECT_EQ(pool.Alloc(), nullptr);
}

TEST(SMBM, ReuseTakesTheLowestFreeBlock)
{
    SMBM pool(8, 40, 0);
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i)
        blocks.push_back(pool.Alloc());
    // Block 35 lies in the second bitmap word; the first word, full, is skipped.
    pool.Free(blocks[37]);
    // Freed after block 37 but handed out before it: position decides, not the order of freeing.
    pool.Free(blocks[35]);
    EXPECT_EQ(pool.Alloc(), blocks[35]);
    pool.Free(blocks[3]);
    EXPECT_EQ(pool.Alloc(), blocks[3]);
    EXPECT_EQ(pool.Alloc(), blocks[37]);
    EXPECT_EQ(pool.Alloc(), nullptr);
}

TEST(SMBM, EmptiedChunkIsCarvedFromTheFrontAgain)
{
    SMBM pool(24, 8, 0);
    void* const a = pool.Alloc();
    void* const b = pool.Alloc();
    void* const c = pool.Alloc();
    pool.Free(b);
    pool.Free(a);
    // Still in use: fresh blocks come before freed ones.
    EXPECT_EQ(Distance(a, pool.Alloc()), 3 * 24);
    pool.Free(c);
    // Frees the fourth block, whose address was only compared above. The chunk is now empty and
    // starts over at a; otherwise the untouched block at 4 * 24 would come next.
    pool.Free(static_cast<std::byte*>(a) + 3 * 24);
    EXPECT_EQ(pool.Alloc(), a);
    EXPECT_EQ(pool.Alloc(), b);
}

TEST(SMBM, GrowsAndReusesOldBlocksOnlyAfterTheNewChunk)
{
    SMBM pool(16, 4, 2);
    std::vector<void*> old;
    for (int i = 0; i < 4; ++i)
        old.push_back(pool.Alloc());
    void* const new0 = pool.Alloc();
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    const std::ptrdiff_t fromOld = Distance(old[0], new0);
    // The new block must lie outside the 64 bytes of the first chunk.
    EXPECT_TRUE(fromOld < 0 || fromOld >= 4 * 16);
    pool.Free(old[2]);
    // The new chunk still has an untouched block at offset 16, and that goes out before the freed
    // old[2].
    EXPECT_EQ(Distance(new0, pool.Alloc()), 16);
    EXPECT_EQ(pool.Alloc(), old[2]);
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    // Both chunks are full again, 4 + 2 blocks, so this call adds a third.
    EXPECT_NE(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 3u);
}

TEST(SMBM, FreeOfAForeignAddressChangesNothing)
{
    SMBM pool(16, 2, 0);
    void* const a = pool.Alloc();
    int outside = 0;
    pool.Free(&outside);
    // Two blocks of 16 bytes cover offsets 0 to 31, so this address is the first one past the
    // chunk.
    pool.Free(static_cast<std::byte*>(a) + 32);
    // One block was left and is handed out; the null after it shows that neither Free released
    // anything.
    EXPECT_NE(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.Alloc(), nullptr);
}

} // namespace
