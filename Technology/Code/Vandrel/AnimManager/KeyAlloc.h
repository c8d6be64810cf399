// The application's key pools: key allocators over fixed-size block pools.
#pragma once
#include "Technology/Code/Base/Memory/SMBM.h"
#include "Technology/Code/Vandrel/AnimManager/AnimKeys.h"

#include <memory>

// Ignores the asked size: every block is the pool's block size.
class KeyAlloc final : public AnimSystem::KeyAllocator {
public:
    KeyAlloc(uint32_t blockSize, uint32_t firstBlockCount, uint32_t growthBlockCount);
    ~KeyAlloc();
    KeyAlloc(const KeyAlloc&) = delete;
    KeyAlloc& operator=(const KeyAlloc&) = delete;

    // Null when the pool cannot grow.
    void* Alloc(uint32_t size) override;
    void Free(void* block) override;

    // The three pools the application installs when its key-pool preference is on.
    static constexpr uint32_t FIRST_BLOCKS = 1000;
    static constexpr uint32_t GROWTH_BLOCKS = 500;
    // Makes and installs them; they stay until UninstallPools or the end of the process.
    static void InstallPools();
    static void UninstallPools();

private:
    SMBM myPool;
};
