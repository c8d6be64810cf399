// Key allocators over block pools, and the application's three pools.
#include "Technology/Code/Vandrel/AnimManager/KeyAlloc.h"

#include <array>

namespace {

// The pools outlive every key: made after start-up, destroyed by the static destructors.
std::array<std::unique_ptr<KeyAlloc>, 3>& Pools()
{
    // Made on the first call and holding three null pointers until InstallPools fills them, so
    // UninstallPools without an install only resets nulls.
    static std::array<std::unique_ptr<KeyAlloc>, 3> pools;
    return pools;
}

} // namespace

KeyAlloc::KeyAlloc(const uint32_t blockSize, const uint32_t firstBlockCount, const uint32_t growthBlockCount)
    : myPool(blockSize, firstBlockCount, growthBlockCount)
{
}

KeyAlloc::~KeyAlloc() = default;

void* KeyAlloc::Alloc(uint32_t)
{
    return myPool.Alloc();
}

void KeyAlloc::Free(void* const block)
{
    myPool.Free(block);
}

void KeyAlloc::InstallPools()
{
    auto& pools = Pools();
    pools[0] = std::make_unique<KeyAlloc>(AnimKeys::MATRIX_KEY_SIZE, FIRST_BLOCKS, GROWTH_BLOCKS);
    pools[1] = std::make_unique<KeyAlloc>(AnimKeys::QUAT_KEY_SIZE, FIRST_BLOCKS, GROWTH_BLOCKS);
    pools[2] = std::make_unique<KeyAlloc>(AnimKeys::VECTOR_KEY_SIZE, FIRST_BLOCKS, GROWTH_BLOCKS);
    // AnimKeys gets raw pointers while the array keeps ownership, so a slot must not be emptied
    // while its pointer is installed.
    AnimKeys::SetMatrixAllocator(pools[0].get());
    AnimKeys::SetQuatAllocator(pools[1].get());
    AnimKeys::SetVectorAllocator(pools[2].get());
}

void KeyAlloc::UninstallPools()
{
    // The allocators are taken back before the pools go, so AnimKeys is never left pointing at a
    // destroyed one. Keys made from the pools must be deleted before this call.
    AnimKeys::SetMatrixAllocator(nullptr);
    AnimKeys::SetQuatAllocator(nullptr);
    AnimKeys::SetVectorAllocator(nullptr);
    for (auto& pool : Pools())
        pool.reset();
}
