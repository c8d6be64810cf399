// An animation track: time-ordered keys of one kind, evaluated looping or clamped, stepped or
// interpolated.
#pragma once
#include "Technology/Code/Vandrel/AnimManager/AnimKeys.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace AnimSystem {

enum TrackType : int32_t {
    Rotation = 0, // quaternion keys, w x y z
    Position = 1, // vector keys
    Scale = 2,    // vector keys
    Matrix = 3,   // matrix keys, row-major with the translation in row 3
};

// Owns its keys and deletes them through the family of its type. Main thread only.
class Track {
public:
    // Copied by every new track; the application sets it once at start-up.
    static bool defaultInterpolate;

    explicit Track(int32_t type);
    ~Track();
    Track(Track&& other) noexcept;
    Track& operator=(Track&& other) noexcept;
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    // Inserts in time order; a null key is ignored, and a key whose time is taken is deleted.
    void AddKey(AnimKeys::Key* key);
    // Writes the value at time (ValueCount floats); an empty track writes nothing.
    void Evaluate(float time, float* out) const;

    uint32_t ValueCount() const;
    // Asks the cache for the times and values the next evaluation is likely to read.
    void Prefetch() const;
    const std::vector<AnimKeys::Key*>& GetKeys() const { return myKeys; }

    int32_t myType;
    // 1 interpolates between keys; 0 steps to the nearer one.
    int32_t myInterpolate;
    // 1 repeats over the last key's time; any other value holds the end keys outside them.
    int32_t myLoop = 1;

private:
    void DeleteKey(AnimKeys::Key* key) const;
    void Combine(size_t previous, size_t next, float fraction, float* out) const;
    void EvaluateLooping(float time, float* out) const;
    void EvaluateClamped(float time, float* out) const;
    // The index of the first key whose time is at least time; the key count when none.
    size_t FirstNotBefore(float time) const;
    // The values of key index, ValueCount() of them.
    const float* ValuesOf(size_t index) const { return myValues.data() + index * ValueCount(); }

    std::vector<AnimKeys::Key*> myKeys;
    // The keys' times side by side, so that the search reads no key record.
    std::vector<float> myTimes;
    // The keys' values side by side in the same order: a frame of many tracks reads them from
    // a few lines instead of from a key record each.
    std::vector<float> myValues;
    // Where the last search ended: time mostly moves on a little from frame to frame. A key
    // time that is no number leaves the times unordered, and every search starts at the front.
    mutable size_t myCursor = 0;
    bool myUnordered = false;
};

// The matrix blend of two matrix keys' values by fraction: blended unit axes rebuilt orthogonal
// from the first two, blended row lengths, blended translation. Elements 3, 7, 11 and 15 are
// left as out had them.
void BlendMatrices(const float* previous, const float* next, float fraction, float* out);

} // namespace AnimSystem
