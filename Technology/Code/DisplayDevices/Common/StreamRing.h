// The ring buffers both renderers stream dynamic meshes through: where the next batch goes,
// and the vertex buffer kept for each vertex format met.
#pragma once
#include <cstdint>
#include <memory>

namespace Vandrel {

// Where a batch of count entries goes in a ring of capacity entries whose next free entry is
// nextFree: after it when it fits with room to spare, otherwise from the start, over what the
// ring held (myWraps).
struct RingPlace {
    uint32_t myStart = 0;
    bool myWraps = false;
};
inline RingPlace PlaceInRing(const uint32_t nextFree, const uint64_t count, const uint64_t capacity)
{
    return count + nextFree >= capacity ? RingPlace{0, true} : RingPlace{nextFree, false};
}

// The vertex buffer that draws of one vertex format stream through.
template <class Buffer>
struct DynamicVertices {
    uint32_t myFormat = 0;
    uint32_t myCapacity = 0; // 0 when the buffer could not be made
    uint32_t myNextFree = 0;
    std::shared_ptr<Buffer> myBuffer;
};

} // namespace Vandrel
