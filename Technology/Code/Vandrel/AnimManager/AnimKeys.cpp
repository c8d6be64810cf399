// The three key families and their allocator hooks.
#include "Technology/Code/Vandrel/AnimManager/AnimKeys.h"

#include <cstdlib>
#include <new>

namespace AnimKeys {

namespace {

// One family's allocator; null means the C heap.
struct Family {
    AnimSystem::KeyAllocator* myAllocator = nullptr;

    // Gives null when the memory cannot be had from the C heap; Make checks for that before
    // building a key.
    void* Alloc(const uint32_t size) const { return myAllocator ? myAllocator->Alloc(size) : std::malloc(size); }
    void Free(void* const block) const
    {
        if (myAllocator)
            myAllocator->Free(block);
        else
            std::free(block);
    }
};

// Each kind of key has its own allocator, so replacing one leaves the other two alone.
Family theMatrix;
Family theQuat;
Family theVector;

// Builds the key and its values in one block from the family's allocator, or answers null if there
// is no block.
template <uint32_t Count>
Key* Make(const Family& family, const float time, const float* const values)
{
    void* const block = family.Alloc(sizeof(KeyRecord<Count>));
    if (!block)
        return nullptr;
    auto* const record = new (block) KeyRecord<Count>;
    // Points into the record itself, so a key must not be copied byte by byte: the copy would
    // still point at the first one's values.
    record->values = record->myValues;
    record->count = Count;
    record->time = time;
    for (uint32_t i = 0; i < Count; ++i)
        record->myValues[i] = values[i];
    return record;
}

// Returns the block without running a destructor. Null is dropped here and never reaches the
// allocator. The key must go back to the family that made it.
void Delete(const Family& family, Key* const key)
{
    if (key)
        family.Free(key);
}

} // namespace

Key* NewMatrixKey(const float time, const float values[MATRIX_VALUES])
{
    return Make<MATRIX_VALUES>(theMatrix, time, values);
}

Key* NewQuatKey(const float time, const float w, const float x, const float y, const float z)
{
    // The quaternion is stored with w first, so values[0] is w and values[3] is z.
    const float values[QUAT_VALUES] = { w, x, y, z };
    return Make<QUAT_VALUES>(theQuat, time, values);
}

Key* NewVectorKey(const float time, const float x, const float y, const float z)
{
    const float values[VECTOR_VALUES] = { x, y, z };
    return Make<VECTOR_VALUES>(theVector, time, values);
}

void DeleteMatrixKey(Key* const key) { Delete(theMatrix, key); }
void DeleteQuatKey(Key* const key) { Delete(theQuat, key); }
void DeleteVectorKey(Key* const key) { Delete(theVector, key); }

// These hooks hand out and take back raw blocks, with no key built in them, from the same
// allocators as the keys.
void* AllocMatrixKey(const uint32_t size) { return theMatrix.Alloc(size); }
void FreeMatrixKey(void* const block) { theMatrix.Free(block); }
void* AllocQuatKey(const uint32_t size) { return theQuat.Alloc(size); }
void FreeQuatKey(void* const block) { theQuat.Free(block); }
void* AllocVectorKey(const uint32_t size) { return theVector.Alloc(size); }
void FreeVectorKey(void* const block) { theVector.Free(block); }

// Null goes back to the C heap. Blocks are freed through whichever allocator is set at that
// moment, so those already handed out should be freed before a change. The answer is the new
// allocator, not the one it replaces.
AnimSystem::KeyAllocator* SetMatrixAllocator(AnimSystem::KeyAllocator* const allocator)
{
    return theMatrix.myAllocator = allocator;
}

AnimSystem::KeyAllocator* SetQuatAllocator(AnimSystem::KeyAllocator* const allocator)
{
    return theQuat.myAllocator = allocator;
}

AnimSystem::KeyAllocator* SetVectorAllocator(AnimSystem::KeyAllocator* const allocator)
{
    return theVector.myAllocator = allocator;
}

} // namespace AnimKeys
