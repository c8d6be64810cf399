// Animation keys: small records of a time and 16, 4 or 3 floats, allocated through replaceable
// per-family allocators (the C heap until the application installs its pools).
#pragma once
#include <cstdint>

namespace AnimSystem {

// Hands out blocks of one key family. Its owner deletes the concrete object.
class KeyAllocator {
public:
    // A block of at least size bytes, or null.
    virtual void* Alloc(uint32_t size) = 0;
    // A block this allocator's Alloc gave.
    virtual void Free(void* block) = 0;

protected:
    ~KeyAllocator() = default;
};

} // namespace AnimSystem

namespace AnimKeys {

// The record's head; the values follow it inline and values points at them.
struct Key {
    float* values;
    uint32_t count;
    float time;
};

// A whole record of count values.
template <uint32_t Count>
struct KeyRecord : Key {
    float myValues[Count];
};

constexpr uint32_t MATRIX_VALUES = 16;
constexpr uint32_t QUAT_VALUES = 4;
constexpr uint32_t VECTOR_VALUES = 3;
// The record sizes of the three families, as the pools serving them are made.
constexpr uint32_t MATRIX_KEY_SIZE = sizeof(KeyRecord<MATRIX_VALUES>);
constexpr uint32_t QUAT_KEY_SIZE = sizeof(KeyRecord<QUAT_VALUES>);
constexpr uint32_t VECTOR_KEY_SIZE = sizeof(KeyRecord<VECTOR_VALUES>);

// Null when the family's allocation gives none. A key is deleted through its own family.
Key* NewMatrixKey(float time, const float values[MATRIX_VALUES]);
Key* NewQuatKey(float time, float w, float x, float y, float z);
Key* NewVectorKey(float time, float x, float y, float z);
// Null does nothing.
void DeleteMatrixKey(Key* key);
void DeleteQuatKey(Key* key);
void DeleteVectorKey(Key* key);

// Through the family's allocator when one is installed, else the C heap.
void* AllocMatrixKey(uint32_t size);
void FreeMatrixKey(void* block);
void* AllocQuatKey(uint32_t size);
void FreeQuatKey(void* block);
void* AllocVectorKey(uint32_t size);
void FreeVectorKey(void* block);

// Installs the family's allocator (null restores the heap); returns it. Set once at start-up,
// before any key is made.
AnimSystem::KeyAllocator* SetMatrixAllocator(AnimSystem::KeyAllocator* allocator);
AnimSystem::KeyAllocator* SetQuatAllocator(AnimSystem::KeyAllocator* allocator);
AnimSystem::KeyAllocator* SetVectorAllocator(AnimSystem::KeyAllocator* allocator);

} // namespace AnimKeys
