// The eight-pixel span loops, written once over vectors of the compiler's own and built for
// the baseline (SSE2) and for AVX2; only the steps between bytes and words differ between the
// two builds.
#include "Platform/DDraw7/RasterSpans.h"
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <emmintrin.h>
#include "Platform/DDraw7/DDraw7Types.h"
#include "Platform/DDraw7/RasterPixels.h"

namespace Platform::DDraw7::Raster {

namespace {

constexpr int LANES = 8;

// The 32-byte vectors pass only between functions that inline into one loop, so no call ever
// takes them by the ABI the warning is about.
#pragma GCC diagnostic ignored "-Wpsabi"

// Eight lanes of 32 bits (two SSE2 registers or one AVX2 register) and of 16 bits.
typedef uint32_t U32 __attribute__((vector_size(32)));
typedef int32_t I32 __attribute__((vector_size(32)));
typedef uint16_t U16 __attribute__((vector_size(16)));
typedef float F32 __attribute__((vector_size(32)));

#define SORVANTO_LANES_INLINE [[gnu::always_inline]] inline

// Eight pixels' channels, 0..255 each, as 16-bit words in the order of the bytes of a pixel
// (blue, green, red, alpha), four pixels a vector: myLow holds pixels 0, 1, 4 and 5, myHigh
// pixels 2, 3, 6 and 7, the order in which bytes widen to words within the halves of a 32-byte
// register. Every rule works on each channel alone, so the order only has to come back out.
typedef uint16_t W16 __attribute__((vector_size(32)));

struct Pixels {
    W16 myLow;
    W16 myHigh;
};

// The halves of eight lanes and back, and the SSE2 steps between bytes and words that both
// builds share (the 32-byte forms of the baseline build are pairs of 16-byte registers).
typedef uint32_t U32x4 __attribute__((vector_size(16)));

SORVANTO_LANES_INLINE __m128i LowHalf(const U32 v) { return std::bit_cast<__m128i>(U32x4{v[0], v[1], v[2], v[3]}); }
SORVANTO_LANES_INLINE __m128i HighHalf(const U32 v) { return std::bit_cast<__m128i>(U32x4{v[4], v[5], v[6], v[7]}); }
template <class Vector>
SORVANTO_LANES_INLINE Vector Join(const __m128i low, const __m128i high)
{
    const U32x4 a = std::bit_cast<U32x4>(low);
    const U32x4 b = std::bit_cast<U32x4>(high);
    return std::bit_cast<Vector>(__builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7));
}

// WIDE: built for AVX2, whose byte and word steps span both halves of a register at once.
template <bool WIDE>
SORVANTO_LANES_INLINE Pixels Unpack(const U32 argb)
{
    if constexpr (WIDE) {
        typedef uint8_t B8 __attribute__((vector_size(32)));
        const B8 bytes = std::bit_cast<B8>(argb);
        const B8 zero = {};
        const B8 low = __builtin_shufflevector(bytes, zero, 0, 32, 1, 33, 2, 34, 3, 35, 4, 36, 5, 37, 6, 38, 7, 39,
                                               16, 48, 17, 49, 18, 50, 19, 51, 20, 52, 21, 53, 22, 54, 23, 55);
        const B8 high = __builtin_shufflevector(bytes, zero, 8, 40, 9, 41, 10, 42, 11, 43, 12, 44, 13, 45, 14, 46, 15,
                                                47, 24, 56, 25, 57, 26, 58, 27, 59, 28, 60, 29, 61, 30, 62, 31, 63);
        return Pixels{std::bit_cast<W16>(low), std::bit_cast<W16>(high)};
    } else {
        const __m128i first = LowHalf(argb);
        const __m128i second = HighHalf(argb);
        const __m128i zero = _mm_setzero_si128();
        return Pixels{Join<W16>(_mm_unpacklo_epi8(first, zero), _mm_unpacklo_epi8(second, zero)),
                      Join<W16>(_mm_unpackhi_epi8(first, zero), _mm_unpackhi_epi8(second, zero))};
    }
}

template <bool WIDE>
SORVANTO_LANES_INLINE U32 Pack(const Pixels& p, const uint32_t alphaMask)
{
    U32 packed;
    if constexpr (WIDE) {
        typedef uint8_t B8 __attribute__((vector_size(32)));
        const B8 low = std::bit_cast<B8>(p.myLow);
        const B8 high = std::bit_cast<B8>(p.myHigh);
        packed = std::bit_cast<U32>(__builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14, 32, 34, 36, 38, 40,
                                                            42, 44, 46, 16, 18, 20, 22, 24, 26, 28, 30, 48, 50, 52,
                                                            54, 56, 58, 60, 62));
    } else {
        const U32 low = std::bit_cast<U32>(p.myLow);
        const U32 high = std::bit_cast<U32>(p.myHigh);
        packed = Join<U32>(_mm_packus_epi16(LowHalf(low), LowHalf(high)),
                           _mm_packus_epi16(HighHalf(low), HighHalf(high)));
    }
    return packed & (alphaMask | 0xFFFFFFu);
}

// Pixels from the lanes' channels in 16.16 fixed point, 0..255 in their whole parts.
SORVANTO_LANES_INLINE Pixels FromChannels(const I32 red, const I32 green, const I32 blue, const I32 alpha)
{
    const U32 high = U32{} + 0xFFFF0000u;
    const U32 blueGreen = reinterpret_cast<const U32&>(blue) >> 16 | (reinterpret_cast<const U32&>(green) & high);
    const U32 redAlpha = reinterpret_cast<const U32&>(red) >> 16 | (reinterpret_cast<const U32&>(alpha) & high);
    const U32 low = __builtin_shufflevector(blueGreen, redAlpha, 0, 8, 1, 9, 4, 12, 5, 13);
    const U32 upper = __builtin_shufflevector(blueGreen, redAlpha, 2, 10, 3, 11, 6, 14, 7, 15);
    return Pixels{std::bit_cast<W16>(low), std::bit_cast<W16>(upper)};
}

// a x b / 255 rounded, as the per-pixel rules compute it; every step stays within 16 bits.
SORVANTO_LANES_INLINE W16 Mul(const W16 a, const W16 b)
{
    const W16 t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

SORVANTO_LANES_INLINE Pixels Mul(const Pixels& a, const Pixels& b)
{
    return Pixels{Mul(a.myLow, b.myLow), Mul(a.myHigh, b.myHigh)};
}

SORVANTO_LANES_INLINE Pixels Inverse(const Pixels& p) { return Pixels{255 - p.myLow, 255 - p.myHigh}; }

// Each pixel's alpha in all four of its channels.
SORVANTO_LANES_INLINE W16 AlphaOf(const W16 p)
{
    return __builtin_shufflevector(p, p, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
}

SORVANTO_LANES_INLINE Pixels AlphaOf(const Pixels& p) { return Pixels{AlphaOf(p.myLow), AlphaOf(p.myHigh)}; }

SORVANTO_LANES_INLINE Pixels Factor(const uint32_t factor, const Pixels& source, const Pixels& destination)
{
    switch (factor) {
    case BLEND_ZERO: return Pixels{W16{}, W16{}};
    case BLEND_SRCCOLOR: return source;
    case BLEND_INVSRCCOLOR: return Inverse(source);
    case BLEND_SRCALPHA: return AlphaOf(source);
    case BLEND_INVSRCALPHA: return Inverse(AlphaOf(source));
    case BLEND_DESTALPHA: return AlphaOf(destination);
    case BLEND_INVDESTALPHA: return Inverse(AlphaOf(destination));
    case BLEND_DESTCOLOR: return destination;
    case BLEND_INVDESTCOLOR: return Inverse(destination);
    default: return Pixels{W16{} + 255, W16{} + 255};
    }
}

SORVANTO_LANES_INLINE W16 SaturatedSum(const W16 a, const W16 b)
{
    const W16 sum = a + b;
    return sum > 255 ? W16{} + 255 : sum;
}

SORVANTO_LANES_INLINE Pixels Blend(const SpanRules& rules, const Pixels& source, const Pixels& destination)
{
    const Pixels s = Mul(source, Factor(rules.mySourceBlend, source, destination));
    const Pixels d = Mul(destination, Factor(rules.myDestinationBlend, source, destination));
    return Pixels{SaturatedSum(s.myLow, d.myLow), SaturatedSum(s.myHigh, d.myHigh)};
}

// The fog colour over the pixels' red, green and blue by the fog factors (255 unfogged); alpha
// stays.
SORVANTO_LANES_INLINE Pixels Fog(const Pixels& p, const I32 fog, const W16 fogColour)
{
    const U32 f = reinterpret_cast<const U32&>(fog);
    const U32 twice = f >> 16 | (f & 0xFFFF0000u);
    const U32 lowPairs = __builtin_shufflevector(twice, twice, 0, 0, 1, 1, 4, 4, 5, 5);
    const U32 highPairs = __builtin_shufflevector(twice, twice, 2, 2, 3, 3, 6, 6, 7, 7);
    const W16 alpha = {0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
    const auto one = [&](const W16 value, const U32 pairs) {
        const W16 factor = std::bit_cast<W16>(pairs);
        const W16 fogged = Mul(value, factor) + Mul(fogColour, 255 - factor);
        return (fogged & ~alpha) | (value & alpha);
    };
    return Pixels{one(p.myLow, lowPairs), one(p.myHigh, highPairs)};
}

// All lanes set where the compare passes (of depth or alpha).
SORVANTO_LANES_INLINE I32 Passes(const uint32_t func, const I32 z, const I32 stored)
{
    switch (func) {
    case CMP_NEVER: return I32{} + 0;
    case CMP_LESS: return z < stored;
    case CMP_EQUAL: return z == stored;
    case CMP_LESSEQUAL: return z <= stored;
    case CMP_GREATER: return z > stored;
    case CMP_NOTEQUAL: return z != stored;
    case CMP_GREATEREQUAL: return z >= stored;
    default: return I32{} - 1;
    }
}

// n values of a row into the lanes (the rest zero), and back; COUNT lanes in all.
template <class Vector, class Value, int COUNT = LANES>
SORVANTO_LANES_INLINE Vector LoadLanes(const Value* const from, const int n)
{
    Vector lanes = {};
    if (n == COUNT)
        std::memcpy(&lanes, from, sizeof lanes);
    else
        std::memcpy(&lanes, from, static_cast<size_t>(n) * sizeof(Value));
    return lanes;
}

template <class Value, class Vector, int COUNT = LANES>
SORVANTO_LANES_INLINE void StoreLanes(Value* const to, const Vector& lanes, const int n)
{
    if (n == COUNT)
        std::memcpy(to, &lanes, sizeof lanes);
    else
        std::memcpy(to, &lanes, static_cast<size_t>(n) * sizeof(Value));
}

// Built from scalar loads: the texels of one group are mostly in the same few cache lines.
SORVANTO_LANES_INLINE U32 Gather(const uint32_t* const texels, const U32 index)
{
    return U32{texels[index[0]], texels[index[1]], texels[index[2]], texels[index[3]],
               texels[index[4]], texels[index[5]], texels[index[6]], texels[index[7]]};
}

// Whether every lane of a compare's result is set, by folding the lanes' halves together.
SORVANTO_LANES_INLINE bool AllSet(const I32 mask)
{
    typedef int32_t I32x4 __attribute__((vector_size(16)));
    typedef int64_t I64x2 __attribute__((vector_size(16)));
    const I32x4 four = __builtin_shufflevector(mask, mask, 0, 1, 2, 3) & __builtin_shufflevector(mask, mask, 4, 5, 6, 7);
    const I64x2 two = std::bit_cast<I64x2>(four);
    return (two[0] & two[1]) == -1;
}

// The coordinates of the lanes that draw in 16.16 fixed point, rounded down as the general
// loop rounds them, modulo 2^32 (all the masked addressing reads).
SORVANTO_LANES_INLINE U32 Fixed(const F32 value, const I32 drawn)
{
    // Values that do not convert (beyond 2^15 either way, or not numbers) take the general way,
    // which bounds them first.
    const F32 scaled = (drawn ? value : F32{}) * 65536.0f;
    const I32 converts = (scaled >= -2147483648.0f) & (scaled < 2147483648.0f);
    if (!AllSet(converts)) {
        U32 out;
        for (int i = 0; i < LANES; ++i)
            out[i] = static_cast<uint32_t>(ToFixed(drawn[i] ? value[i] : 0.0f));
        return out;
    }
    const I32 whole = __builtin_convertvector(scaled, I32);
    const I32 floored = whole + (__builtin_convertvector(whole, F32) > scaled); // a true lane is -1
    return reinterpret_cast<const U32&>(floored);
}

// What the spans of a triangle share besides the rules and steps.
struct SpanShared {
    W16 myFogColour;
    uint32_t myAlphaMask;
    uint32_t myDestinationAlpha; // the alpha the rules give a target without one
};

typedef float F4 __attribute__((vector_size(16)));

// Eight lanes' {s, t, q, unused} into the three lane vectors.
SORVANTO_LANES_INLINE void Transpose(const F4 p0, const F4 p1, const F4 p2, const F4 p3, const F4 p4, const F4 p5,
                                     const F4 p6, const F4 p7, F32& s, F32& t, F32& q)
{
    const F4 st01 = __builtin_shufflevector(p0, p1, 0, 4, 1, 5);
    const F4 st23 = __builtin_shufflevector(p2, p3, 0, 4, 1, 5);
    const F4 st45 = __builtin_shufflevector(p4, p5, 0, 4, 1, 5);
    const F4 st67 = __builtin_shufflevector(p6, p7, 0, 4, 1, 5);
    const F4 q01 = __builtin_shufflevector(p0, p1, 2, 6, 2, 6);
    const F4 q23 = __builtin_shufflevector(p2, p3, 2, 6, 2, 6);
    const F4 q45 = __builtin_shufflevector(p4, p5, 2, 6, 2, 6);
    const F4 q67 = __builtin_shufflevector(p6, p7, 2, 6, 2, 6);
    const auto join = [](const F4 low, const F4 high) {
        return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
    };
    s = join(__builtin_shufflevector(st01, st23, 0, 1, 4, 5), __builtin_shufflevector(st45, st67, 0, 1, 4, 5));
    t = join(__builtin_shufflevector(st01, st23, 2, 3, 6, 7), __builtin_shufflevector(st45, st67, 2, 3, 6, 7));
    q = join(__builtin_shufflevector(q01, q23, 0, 1, 4, 5), __builtin_shufflevector(q45, q67, 0, 1, 4, 5));
}

// The coordinates over w and 1 / w side by side ({s, t, q, unused}) at each lane, stepped one
// lane at a time as the general loop steps each (a sum rounded at every step), and the values
// beyond the last lane; then lane by lane.
SORVANTO_LANES_INLINE void Steps(F4& at, const F4 step, F32& s, F32& t, F32& q)
{
    const F4 p0 = at;
    const F4 p1 = p0 + step;
    const F4 p2 = p1 + step;
    const F4 p3 = p2 + step;
    const F4 p4 = p3 + step;
    const F4 p5 = p4 + step;
    const F4 p6 = p5 + step;
    const F4 p7 = p6 + step;
    at = p7 + step;
    Transpose(p0, p1, p2, p3, p4, p5, p6, p7, s, t, q);
}

// A group's interpolated values, lane by lane (the coordinates over w and 1 / w when
// perspective-correct, else the coordinates).
struct GroupValues {
    U32 myZ;
    I32 myColour[4];
    I32 myFog;
    U32 myU;
    U32 myV;
    F32 myS;
    F32 myT;
    F32 myQ;
};

// Shades the lanes that draw (all set in drawn) over the target's pixels and depths as they
// were: old and oldZ come back as they are to be written.
template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND, bool WIDE>
SORVANTO_LANES_INLINE void ShadeGroup(const SpanRules& rules, const SpanShared& shared, const GroupValues& values,
                                      const I32 drawn, U32& old, I32& oldZ)
{
    I32 pass = drawn;
    const I32 pixelZ = reinterpret_cast<const I32&>(values.myZ) >> 16 & 0xFFFF;
    if (DEPTH)
        pass &= Passes(rules.myDepthFunc, pixelZ, oldZ);
    const I32* const colour = values.myColour;
    Pixels result;
    if (PROGRAM == SpanProgram::DIFFUSE) {
        result = FromChannels(colour[0], colour[1], colour[2], colour[3]);
    } else {
        U32 u = values.myU;
        U32 v = values.myV;
        if (PERSPECTIVE) {
            const F32 w = values.myQ != 0 ? 1.0f / values.myQ : F32{};
            u = Fixed(values.myS * w, drawn);
            v = Fixed(values.myT * w, drawn);
        }
        U32 index;
        if (!PERSPECTIVE && rules.myClamped) {
            const auto bounded = [](const U32 coordinate, const uint32_t last) {
                const I32 whole = reinterpret_cast<const I32&>(coordinate) >> 16;
                const I32 high = I32{} + static_cast<int32_t>(last);
                const I32 low = whole < 0 ? I32{} : whole;
                return low > high ? high : low;
            };
            const I32 at = bounded(v, rules.myHeightMask) * rules.myWidth + bounded(u, rules.myWidthMask);
            index = reinterpret_cast<const U32&>(at);
        } else {
            index = ((v >> 16) & rules.myHeightMask) << rules.myWidthShift | ((u >> 16) & rules.myWidthMask);
        }
        const Pixels texel = Unpack<WIDE>(Gather(rules.myTexels, index));
        if (PROGRAM == SpanProgram::TEXTURE) {
            result = texel;
        } else {
            // Alpha times 255 is the texel's own alpha.
            const I32 alpha = PROGRAM == SpanProgram::MODULATE_ALPHA ? colour[3] : I32{} + (255 << 16);
            result = Mul(texel, FromChannels(colour[0], colour[1], colour[2], alpha));
        }
    }
    if (rules.myFog)
        result = Fog(result, values.myFog, shared.myFogColour);
    if (rules.myAlphaTest) {
        const U32 alpha = Pack<WIDE>(result, 0xFF000000u) >> 24;
        pass &= Passes(rules.myAlphaFunc, reinterpret_cast<const I32&>(alpha),
                       I32{} + static_cast<int32_t>(rules.myAlphaRef));
    }
    if (BLEND)
        result = Blend(rules, result, Unpack<WIDE>(old | shared.myDestinationAlpha));
    const U32 passed = reinterpret_cast<const U32&>(pass);
    old = (Pack<WIDE>(result, shared.myAlphaMask) & passed) | (old & ~passed);
    if (rules.myDepthWrite)
        oldZ = (pixelZ & pass) | (oldZ & ~pass);
}

// Each lane's pixels from its span's first times the steps, for a group of one span's eight
// pixels or of two spans' four: worked out once for the spans of a call.
struct LaneSteps {
    U32 myZ;
    I32 myColour[4];
    I32 myFog;
    U32 myU;
    U32 myV;
};

SORVANTO_LANES_INLINE LaneSteps StepsOfLanes(const SpanSteps& steps, const I32 lane)
{
    const U32 lanes = reinterpret_cast<const U32&>(lane);
    LaneSteps out;
    out.myZ = lanes * steps.myZStep;
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c)
        out.myColour[c] = lane * steps.myChannelStep[c];
    out.myFog = lane * steps.myChannelStep[SPAN_FOG];
    out.myU = lanes * steps.myUStep;
    out.myV = lanes * steps.myVStep;
    return out;
}

// The values a span starts with side by side: depth, the channels, the affine coordinates.
static_assert(offsetof(SpanStart, myChannel) == offsetof(SpanStart, myZ) + 4 &&
              offsetof(SpanStart, myU) == offsetof(SpanStart, myZ) + 24 &&
              offsetof(SpanStart, myV) == offsetof(SpanStart, myZ) + 28);

SORVANTO_LANES_INLINE U32 StartsOf(const SpanStart& span)
{
    U32 starts;
    std::memcpy(&starts, &span.myZ, sizeof starts);
    return starts;
}

// Start K of the first span in the low four lanes and of the second in the high (element by
// element the compiler would build them one insert at a time).
template <int K>
SORVANTO_LANES_INLINE U32 Spread(const U32 first, const U32 second)
{
    return __builtin_shufflevector(first, second, K, K, K, K, 8 + K, 8 + K, 8 + K, 8 + K);
}

template <int K>
SORVANTO_LANES_INLINE I32 SpreadSigned(const U32 first, const U32 second)
{
    return std::bit_cast<I32>(Spread<K>(first, second));
}

// A group's values from the starts of the spans of its halves (the same span in both for a
// group of one span) and the lanes' steps.
SORVANTO_LANES_INLINE void StartValues(GroupValues& values, const LaneSteps& lanes, const U32 first, const U32 second)
{
    values.myZ = Spread<0>(first, second) + lanes.myZ;
    values.myColour[0] = SpreadSigned<1 + SPAN_RED>(first, second) + lanes.myColour[0];
    values.myColour[1] = SpreadSigned<1 + SPAN_GREEN>(first, second) + lanes.myColour[1];
    values.myColour[2] = SpreadSigned<1 + SPAN_BLUE>(first, second) + lanes.myColour[2];
    values.myColour[3] = SpreadSigned<1 + SPAN_ALPHA>(first, second) + lanes.myColour[3];
    values.myFog = SpreadSigned<1 + SPAN_FOG>(first, second) + lanes.myFog;
    values.myU = Spread<6>(first, second) + lanes.myU;
    values.myV = Spread<7>(first, second) + lanes.myV;
}

template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND, bool WIDE>
SORVANTO_LANES_INLINE void SpanBody(const SpanRules& rules, const SpanSteps& steps, const SpanShared& shared,
                                    const LaneSteps& laneSteps, const SpanStart& span)
{
    const I32 lane = {0, 1, 2, 3, 4, 5, 6, 7};
    GroupValues values;
    const U32 starts = StartsOf(span);
    StartValues(values, laneSteps, starts, starts);
    F4 coordinates = {span.myS, span.myT, span.myQ, 0.0f};
    const F4 coordinateSteps = {steps.mySStep, steps.myTStep, steps.myQStep, 0.0f};
    auto* pixels = reinterpret_cast<uint32_t*>(span.myPixels);
    uint16_t* depth = span.myDepth;
    int32_t room = span.myRoom;
    for (int32_t left = span.myCount; left > 0; left -= LANES, room -= LANES) {
        const int n = left < LANES ? left : LANES;
        // Pixels past the span but within the row are read and written back as they were.
        const int touched = room < LANES ? n : LANES;
        U32 old = LoadLanes<U32>(pixels, touched);
        I32 oldZ = {};
        if (DEPTH)
            oldZ = __builtin_convertvector(LoadLanes<U16>(depth, touched), I32);
        if (PERSPECTIVE)
            Steps(coordinates, coordinateSteps, values.myS, values.myT, values.myQ);
        ShadeGroup<PROGRAM, PERSPECTIVE, DEPTH, BLEND, WIDE>(rules, shared, values, lane < n, old, oldZ);
        StoreLanes(pixels, old, touched);
        if (DEPTH && rules.myDepthWrite)
            StoreLanes(depth, __builtin_convertvector(oldZ, U16), touched);
        // Most spans of small triangles end in their first group.
        if (left <= LANES)
            break;
        pixels += LANES;
        if (DEPTH)
            depth += LANES;
        values.myZ += steps.myZStep * LANES;
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c)
            values.myColour[c] += steps.myChannelStep[c] * LANES;
        values.myFog += steps.myChannelStep[SPAN_FOG] * LANES;
        if (!PERSPECTIVE) {
            values.myU += steps.myUStep * LANES;
            values.myV += steps.myVStep * LANES;
        }
    }
}

constexpr int HALF = LANES / 2;

// The coordinates over w and 1 / w of two short spans' first four pixels ({s, t, q, unused}
// each), stepped one pixel at a time as the general loop steps them, lane by lane: the first
// span's in the low four lanes, the second's in the high.
SORVANTO_LANES_INLINE void PairSteps(const F4 a, const F4 b, const F4 step, F32& s, F32& t, F32& q)
{
    const F4 a1 = a + step;
    const F4 a2 = a1 + step;
    const F4 a3 = a2 + step;
    const F4 b1 = b + step;
    const F4 b2 = b1 + step;
    const F4 b3 = b2 + step;
    Transpose(a, a1, a2, a3, b, b1, b2, b3, s, t, q);
}

// Two spans of at most four pixels each (on rows apart) as one group: the first in the low
// four lanes, the second in the high; every lane as the span's own loop gives it.
template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND, bool WIDE>
SORVANTO_LANES_INLINE void PairBody(const SpanRules& rules, const SpanSteps& steps, const SpanShared& shared,
                                    const LaneSteps& laneSteps, const SpanStart& a, const SpanStart& b)
{
    typedef uint32_t U32x4 __attribute__((vector_size(16)));
    typedef uint16_t U16x4 __attribute__((vector_size(8)));
    const I32 lane = {0, 1, 2, 3, 0, 1, 2, 3};
    const auto pairs = [](const auto x, const auto y) {
        using Lanes = std::conditional_t<std::is_signed_v<decltype(x)>, I32, U32>;
        return Lanes{x, x, x, x, y, y, y, y};
    };
    GroupValues values;
    StartValues(values, laneSteps, StartsOf(a), StartsOf(b));
    if (PERSPECTIVE) {
        const F4 coordinateSteps = {steps.mySStep, steps.myTStep, steps.myQStep, 0.0f};
        PairSteps(F4{a.myS, a.myT, a.myQ, 0.0f}, F4{b.myS, b.myT, b.myQ, 0.0f}, coordinateSteps, values.myS,
                  values.myT, values.myQ);
    }
    auto* const pixelsA = reinterpret_cast<uint32_t*>(a.myPixels);
    auto* const pixelsB = reinterpret_cast<uint32_t*>(b.myPixels);
    // Pixels past a span but within its row are read and written back as they were.
    const int touchedA = a.myRoom < HALF ? a.myCount : HALF;
    const int touchedB = b.myRoom < HALF ? b.myCount : HALF;
    U32 old = Join<U32>(std::bit_cast<__m128i>(LoadLanes<U32x4, uint32_t, HALF>(pixelsA, touchedA)),
                        std::bit_cast<__m128i>(LoadLanes<U32x4, uint32_t, HALF>(pixelsB, touchedB)));
    I32 oldZ = {};
    if (DEPTH) {
        const U16x4 lowZ = LoadLanes<U16x4, uint16_t, HALF>(a.myDepth, touchedA);
        const U16x4 highZ = LoadLanes<U16x4, uint16_t, HALF>(b.myDepth, touchedB);
        oldZ = __builtin_convertvector(__builtin_shufflevector(lowZ, highZ, 0, 1, 2, 3, 4, 5, 6, 7), I32);
    }
    ShadeGroup<PROGRAM, PERSPECTIVE, DEPTH, BLEND, WIDE>(rules, shared, values, lane < pairs(a.myCount, b.myCount),
                                                         old, oldZ);
    StoreLanes<uint32_t, U32x4, HALF>(pixelsA, std::bit_cast<U32x4>(LowHalf(old)), touchedA);
    StoreLanes<uint32_t, U32x4, HALF>(pixelsB, std::bit_cast<U32x4>(HighHalf(old)), touchedB);
    if (DEPTH && rules.myDepthWrite) {
        typedef uint16_t U16 __attribute__((vector_size(16)));
        const U16 z = __builtin_convertvector(oldZ, U16);
        StoreLanes<uint16_t, U16x4, HALF>(a.myDepth, __builtin_shufflevector(z, z, 0, 1, 2, 3), touchedA);
        StoreLanes<uint16_t, U16x4, HALF>(b.myDepth, __builtin_shufflevector(z, z, 4, 5, 6, 7), touchedB);
    }
}

template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND, bool WIDE>
SORVANTO_LANES_INLINE void SpansBody(const SpanRules& rules, const SpanSteps& steps, const SpanStart* const spans,
                                     const int count)
{
    SpanShared shared;
    shared.myFogColour = W16{};
    if (rules.myFog) {
        const auto fogChannel = [&](const int c) { return static_cast<uint16_t>(rules.myFogColour[c]); };
        const uint16_t red = fogChannel(0);
        const uint16_t green = fogChannel(1);
        const uint16_t blue = fogChannel(2);
        shared.myFogColour = W16{blue, green, red, 0, blue, green, red, 0, blue, green, red, 0, blue, green, red, 0};
    }
    shared.myAlphaMask = rules.myAlphaMask;
    shared.myDestinationAlpha = rules.myAlphaMask ? 0u : 0xFF000000u;
    // Short spans two at a time (most rows of small triangles hold only a few pixels), in any
    // order: the spans lie on rows apart.
    const LaneSteps eight = StepsOfLanes(steps, I32{0, 1, 2, 3, 4, 5, 6, 7});
    const LaneSteps pair = StepsOfLanes(steps, I32{0, 1, 2, 3, 0, 1, 2, 3});
    const SpanStart* waiting = nullptr;
    for (int i = 0; i < count; ++i) {
        const SpanStart& span = spans[i];
        // The next triangles mostly go on along the same rows: the target's next lines are
        // asked for while this span's work hides their wait.
        __builtin_prefetch(span.myPixels + 64 + 4 * span.myCount, 1);
        if (DEPTH)
            __builtin_prefetch(span.myDepth + 32 + span.myCount, 1);
        if (span.myCount > HALF) {
            SpanBody<PROGRAM, PERSPECTIVE, DEPTH, BLEND, WIDE>(rules, steps, shared, eight, span);
        } else if (waiting) {
            PairBody<PROGRAM, PERSPECTIVE, DEPTH, BLEND, WIDE>(rules, steps, shared, pair, *waiting, span);
            waiting = nullptr;
        } else {
            waiting = &span;
        }
    }
    if (waiting)
        SpanBody<PROGRAM, PERSPECTIVE, DEPTH, BLEND, WIDE>(rules, steps, shared, eight, *waiting);
}

template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND>
void Span(const SpanRules& rules, const SpanSteps& steps, const SpanStart* const spans, const int count)
{
    SpansBody<PROGRAM, PERSPECTIVE, DEPTH, BLEND, false>(rules, steps, spans, count);
}

template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND>
[[gnu::target("avx2")]] void SpanAvx2(const SpanRules& rules, const SpanSteps& steps, const SpanStart* const spans,
                                      const int count)
{
    SpansBody<PROGRAM, PERSPECTIVE, DEPTH, BLEND, true>(rules, steps, spans, count);
}

template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH>
SpanFunction Choose(const bool avx2, const bool blend)
{
    if (avx2)
        return blend ? &SpanAvx2<PROGRAM, PERSPECTIVE, DEPTH, true> : &SpanAvx2<PROGRAM, PERSPECTIVE, DEPTH, false>;
    return blend ? &Span<PROGRAM, PERSPECTIVE, DEPTH, true> : &Span<PROGRAM, PERSPECTIVE, DEPTH, false>;
}

template <SpanProgram PROGRAM>
SpanFunction Choose(const bool avx2, const bool perspective, const bool depth, const bool blend)
{
    // Untextured spans have no coordinates to correct.
    if (perspective && PROGRAM != SpanProgram::DIFFUSE)
        return depth ? Choose<PROGRAM, true, true>(avx2, blend) : Choose<PROGRAM, true, false>(avx2, blend);
    return depth ? Choose<PROGRAM, false, true>(avx2, blend) : Choose<PROGRAM, false, false>(avx2, blend);
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#undef SORVANTO_LANES_INLINE

} // namespace

SpanFunction ChooseSpan(const SpanProgram program, const bool perspective, const bool depth, const bool blend,
                        const uint32_t sourceBlend, const uint32_t destinationBlend)
{
    // Saturated source alpha takes the destination's alpha in a way of its own.
    if (blend && (sourceBlend == BLEND_SRCALPHASAT || destinationBlend == BLEND_SRCALPHASAT))
        return nullptr;
    const bool avx2 = HasAvx2();
    switch (program) {
    case SpanProgram::DIFFUSE: return Choose<SpanProgram::DIFFUSE>(avx2, perspective, depth, blend);
    case SpanProgram::TEXTURE: return Choose<SpanProgram::TEXTURE>(avx2, perspective, depth, blend);
    case SpanProgram::MODULATE: return Choose<SpanProgram::MODULATE>(avx2, perspective, depth, blend);
    default: return Choose<SpanProgram::MODULATE_ALPHA>(avx2, perspective, depth, blend);
    }
}

} // namespace Platform::DDraw7::Raster
