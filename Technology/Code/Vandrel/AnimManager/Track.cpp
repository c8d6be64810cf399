// Track evaluation: wrapping or clamping the time, the key pair and its fraction, and the
// combination by step, slerp, lerp or the matrix blend.
#include "Technology/Code/Vandrel/AnimManager/Track.h"

#include "Technology/Code/Base/Geometry/FastSqrt.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace AnimSystem {

using AnimKeys::Key;

bool Track::defaultInterpolate = true;

namespace {

// Key times closer than these are not divided by: the looping path then takes a fraction of 0.5,
// the clamped path 0.
constexpr float LOOP_MIN_GAP = 0.00001f;
constexpr float CLAMP_MIN_GAP = 0.001f;

void Copy(const Key& key, float* const out)
{
    // The key's own count decides how much is written, so out needs room for that many floats.
    std::memcpy(out, key.values, key.count * sizeof(float));
}

// The reciprocal of a length; a zero length gives 0, so a degenerate axis stays zero.
float Reciprocal(const float length)
{
    return length > 0.0f ? 1.0f / length : 0.0f;
}

float LengthOf(const float* const v)
{
    return ::FastSqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void Cross(const float* const a, const float* const b, float* const out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

// Directions and lengths are blended apart, so turning does not shrink the result. Rows (2,0,0)
// and (0,4,0) at 0.5 give length 3 and direction (0.707, 0.707, 0), hence (2.12, 2.12, 0).
void BlendMatrices(const float* const previous, const float* const next, const float f, float* const out)
{
    float axes[2][3];
    float scales[3];
    for (int row = 0; row < 3; ++row) {
        const float* const p = previous + 4 * row;
        const float* const n = next + 4 * row;
        const float lengthP = LengthOf(p);
        const float lengthN = LengthOf(n);
        scales[row] = (1.0f - f) * lengthP + f * lengthN;
        // The third row gives only its length; its direction is rebuilt from the other two below.
        if (row < 2) {
            const float rp = Reciprocal(lengthP);
            const float rn = Reciprocal(lengthN);
            for (int i = 0; i < 3; ++i)
                axes[row][i] = (1.0f - f) * p[i] * rp + f * n[i] * rn;
        }
    }
    // Blending two unit axes shortens them, so they are brought back to length 1. Opposite axes at
    // 0.5 cancel to zero and stay zero.
    for (auto& axis : axes) {
        const float r = Reciprocal(LengthOf(axis));
        for (float& value : axis)
            value *= r;
    }
    float z[3];
    float y[3];
    // The first axis keeps its direction; z is made perpendicular to both, then y is remade from z
    // and x.
    Cross(axes[0], axes[1], z);
    Cross(z, axes[0], y);
    for (int i = 0; i < 3; ++i) {
        out[i] = axes[0][i] * scales[0];
        out[4 + i] = y[i] * scales[1];
        out[8 + i] = z[i] * scales[2];
        out[12 + i] = (1.0f - f) * previous[12 + i] + f * next[12 + i];
    }
}

Track::Track(const int32_t type)
    : myType(type)
    , myInterpolate(defaultInterpolate ? 1 : 0)
{
}

Track::~Track()
{
    for (Key* const key : myKeys)
        DeleteKey(key);
}

// The exchanges leave the other track empty, so its destructor does not delete keys that now
// belong here.
Track::Track(Track&& other) noexcept
    : myType(other.myType)
    , myInterpolate(other.myInterpolate)
    , myLoop(other.myLoop)
    , myKeys(std::exchange(other.myKeys, {}))
    , myTimes(std::exchange(other.myTimes, {}))
    , myValues(std::exchange(other.myValues, {}))
    , myCursor(std::exchange(other.myCursor, 0))
    , myUnordered(std::exchange(other.myUnordered, false))
{
}

Track& Track::operator=(Track&& other) noexcept
{
    if (this != &other) {
        // The old keys go before myType changes, because DeleteKey picks the key family by it. The
        // self-assignment test keeps a track from deleting its own keys.
        for (Key* const key : myKeys)
            DeleteKey(key);
        myType = other.myType;
        myInterpolate = other.myInterpolate;
        myLoop = other.myLoop;
        myKeys = std::exchange(other.myKeys, {});
        myTimes = std::exchange(other.myTimes, {});
        myValues = std::exchange(other.myValues, {});
        myCursor = std::exchange(other.myCursor, 0);
        myUnordered = std::exchange(other.myUnordered, false);
    }
    return *this;
}

uint32_t Track::ValueCount() const
{
    switch (myType) {
    case Rotation:
        return AnimKeys::QUAT_VALUES;
    case Matrix:
        return AnimKeys::MATRIX_VALUES;
    // Covers position, scale and any other type, as do the defaults in DeleteKey and Combine; the
    // three must agree.
    default:
        return AnimKeys::VECTOR_VALUES;
    }
}

void Track::DeleteKey(Key* const key) const
{
    if (myType == Rotation)
        AnimKeys::DeleteQuatKey(key);
    else if (myType == Matrix)
        AnimKeys::DeleteMatrixKey(key);
    else
        AnimKeys::DeleteVectorKey(key);
}

void Track::AddKey(Key* const key)
{
    if (!key)
        return;
    // Finds the first time not below the key's. On an equal time the key already there wins and
    // the new one is deleted, so a caller must not use a key after passing it in.
    const auto place = std::lower_bound(myTimes.begin(), myTimes.end(), key->time);
    if (place != myTimes.end() && *place == key->time) {
        DeleteKey(key);
        return;
    }
    myUnordered = myUnordered || std::isnan(key->time);
    // Taken as an index because one position serves three parallel arrays, and inserting into
    // myTimes invalidates the iterator.
    const auto index = place - myTimes.begin();
    myKeys.insert(myKeys.begin() + index, key);
    myTimes.insert(place, key->time);
    const uint32_t count = ValueCount();
    // Cut or padded with zeros to the track's value count, since ValuesOf finds a key by
    // multiplying its index by that count.
    std::vector<float> values(count, 0.0f);
    std::copy_n(key->values, std::min(count, key->count), values.begin());
    myValues.insert(myValues.begin() + index * count, values.begin(), values.end());
}

size_t Track::FirstNotBefore(const float time) const
{
    const size_t count = myTimes.size();
    // True when i is what a search from the front would return: the key before it is earlier than
    // time, and key i is not. The bound comes first because the guess after the cursor can pass
    // the end.
    const auto answers = [&](const size_t i) {
        return i <= count && (i == 0 || !(myTimes[i - 1] >= time)) && (i == count || myTimes[i] >= time);
    };
    // With times 0, 1, 2 and the cursor at 1, time 0.9 is answered by the first guess and 1.2 by
    // the second. A jump back to 0 fits neither and takes the full search.
    if (!myUnordered)
        for (const size_t guess : {myCursor, myCursor + 1})
            if (answers(guess))
                return myCursor = guess;
    myCursor = static_cast<size_t>(
        std::find_if(myTimes.begin(), myTimes.end(), [time](const float t) { return t >= time; }) - myTimes.begin());
    return myCursor;
}

void Track::Prefetch() const
{
    if (myTimes.empty())
        return;
    // The cursor equals the key count when the last search found no key, so it is held to the last
    // one.
    const size_t at = std::min(myCursor, myTimes.size() - 1);
    __builtin_prefetch(&myTimes.back());
    __builtin_prefetch(&myTimes[at]);
    __builtin_prefetch(ValuesOf(at));
    __builtin_prefetch(ValuesOf(at - (at > 0)));
}

void Track::Evaluate(const float time, float* const out) const
{
    if (myKeys.empty())
        return;
    if (myLoop == 1)
        EvaluateLooping(time, out);
    else
        EvaluateClamped(time, out);
}

void Track::EvaluateLooping(float t, float* const out) const
{
    const float lastTime = myTimes.back();
    // A last key at time 0 or before leaves nothing to wrap over (and fmod by 0 is no number).
    if (lastTime > 0.0f) {
        // With a last key at 2, time 5 becomes 1 and -0.5 becomes 1.5. A time equal to the last
        // key's is left alone, so that key is reached rather than skipped.
        if (t > lastTime)
            t = std::fmod(t, lastTime);
        else if (t < 0.0f)
            t = std::fmod(t, lastTime) + lastTime;
    }
    const size_t found = FirstNotBefore(t);
    // Outside the keys the pair runs from the last key round to the first. A single key is paired
    // with itself.
    const bool wrapPair = found == myTimes.size() || found == 0;
    const size_t next = wrapPair ? 0 : found;
    const size_t previous = wrapPair ? myTimes.size() - 1 : found - 1;
    const float nextTime = myTimes[next];
    const float previousTime = myTimes[previous];
    float f = 0.0f;
    if (nextTime >= previousTime) {
        const float d = nextTime - previousTime;
        f = d < LOOP_MIN_GAP ? 0.5f : (t - previousTime) / d;
    } else if (nextTime <= t) {
        f = 0.0f;
    } else {
        // Between the loop's start and a later first key, the last key's value stands at time 0:
        // with the first key at 0.5, time 0.125 gives 0.25 of the way to it.
        f = nextTime < LOOP_MIN_GAP ? 0.5f : t / nextTime;
    }
    Combine(previous, next, f, out);
}

void Track::EvaluateClamped(const float t, float* const out) const
{
    // The end keys are copied without blending. A time strictly between them has a key on either
    // side, so next - 1 below is a valid index.
    if (t >= myTimes.back()) {
        Copy(*myKeys.back(), out);
        return;
    }
    if (t <= myTimes.front()) {
        Copy(*myKeys.front(), out);
        return;
    }
    const size_t next = FirstNotBefore(t);
    const float d = myTimes[next] - myTimes[next - 1];
    // Keys at 1 and 3 with time 1.5 give 0.25; keys nearly on top of each other hold the earlier
    // one.
    const float f = std::fabs(d) < CLAMP_MIN_GAP ? 0.0f : (t - myTimes[next - 1]) / d;
    Combine(next - 1, next, f, out);
}

void Track::Combine(const size_t previous, const size_t next, const float f, float* const out) const
{
    if (myInterpolate == 0) {
        // A fraction of exactly 0.5 takes the later key.
        Copy(*myKeys[f >= 0.5f ? next : previous], out);
        return;
    }
    const float* const p = ValuesOf(previous);
    const float* const n = ValuesOf(next);
    switch (myType) {
    case Rotation: {
        Quaternion q;
        q.Slerp(Quaternion { p[0], p[1], p[2], p[3] }, Quaternion { n[0], n[1], n[2], n[3] }, f);
        // Written back in the w, x, y, z order the keys use, so stepped and interpolated results
        // have the same layout.
        out[0] = q.w;
        out[1] = q.x;
        out[2] = q.y;
        out[3] = q.z;
        break;
    }
    case Matrix:
        BlendMatrices(p, n, f, out);
        break;
    default:
        // A quarter of the way from 2 to 6 gives 0.75 * 2 + 0.25 * 6 = 3.
        for (uint32_t i = 0; i < AnimKeys::VECTOR_VALUES; ++i)
            out[i] = (1.0f - f) * p[i] + f * n[i];
        break;
    }
}

} // namespace AnimSystem
