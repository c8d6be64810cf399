// The eight-pixel span loops, written once over vectors of the compiler's own and built for
// the baseline (SSE2) and for AVX2; the two builds differ only in the steps the compiler would
// build poorly from its own vectors (between bytes, words and lanes, conversions, tests of
// lanes), which take the processor's instructions of each.
#include "Platform/DDraw7/RasterSpans.h"
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <immintrin.h>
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

typedef uint32_t U32x4 __attribute__((vector_size(16)));

// The low and high halves of a vector's lanes, and two halves into one (the 32-byte forms of
// the baseline build are pairs of 16-byte registers).
template <class Vector>
SORVANTO_LANES_INLINE auto LowOf(const Vector v)
{
    if constexpr (sizeof(v[0]) * 8 == sizeof v)
        return __builtin_shufflevector(v, v, 0, 1, 2, 3);
    else
        return __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7);
}

template <class Vector>
SORVANTO_LANES_INLINE auto HighOf(const Vector v)
{
    if constexpr (sizeof(v[0]) * 8 == sizeof v)
        return __builtin_shufflevector(v, v, 4, 5, 6, 7);
    else
        return __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
}

template <class Half>
SORVANTO_LANES_INLINE auto Halves(const Half low, const Half high)
{
    if constexpr (sizeof(low[0]) * 4 == sizeof low)
        return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
    else
        return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// The same as the SSE2 steps between bytes and words take them.
SORVANTO_LANES_INLINE __m128i LowHalf(const U32 v) { return std::bit_cast<__m128i>(LowOf(v)); }
SORVANTO_LANES_INLINE __m128i HighHalf(const U32 v) { return std::bit_cast<__m128i>(HighOf(v)); }
template <class Vector>
SORVANTO_LANES_INLINE Vector Join(const __m128i low, const __m128i high)
{
    return std::bit_cast<Vector>(Halves(std::bit_cast<U32x4>(low), std::bit_cast<U32x4>(high)));
}

// The same for halves of 16 bytes in the hot loops: the compiler would clear the high half of
// the register first, though the insert writes it.
template <bool WIDE, class Half>
SORVANTO_LANES_INLINE auto Joined(const Half low, const Half high)
{
    if constexpr (!WIDE) {
        return Halves(low, high);
    } else if constexpr (std::is_floating_point_v<std::remove_cvref_t<decltype(low[0])>>) {
        return __builtin_ia32_vinsertf128_ps256(__builtin_ia32_ps256_ps(low), high, 1);
    } else {
        typedef int I32x4Builtin __attribute__((vector_size(16)));
        using Whole = decltype(Halves(low, high));
        return std::bit_cast<Whole>(__builtin_ia32_vinsertf128_si256(
            __builtin_ia32_si256_si(std::bit_cast<I32x4Builtin>(low)), std::bit_cast<I32x4Builtin>(high), 1));
    }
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
SORVANTO_LANES_INLINE U32 Pack(const Pixels& p, const U32 mask)
{
    // Every channel is within 0..255, so the saturating packs keep their low bytes.
    U32 packed;
    if constexpr (WIDE) {
        typedef short I16x16 __attribute__((vector_size(32)));
        packed = std::bit_cast<U32>(
            __builtin_ia32_packuswb256(std::bit_cast<I16x16>(p.myLow), std::bit_cast<I16x16>(p.myHigh)));
    } else {
        const U32 low = std::bit_cast<U32>(p.myLow);
        const U32 high = std::bit_cast<U32>(p.myHigh);
        packed = Join<U32>(_mm_packus_epi16(LowHalf(low), LowHalf(high)),
                           _mm_packus_epi16(HighHalf(low), HighHalf(high)));
    }
    return packed & mask;
}

// A value the compiler has to take as it is: a constant made so is kept, in a register or on
// the stack, instead of being built again in every group.
template <class Vector>
SORVANTO_LANES_INLINE Vector Kept(Vector value)
{
    asm("" : "+m"(value));
    return value;
}

// The constants of a product of channels.
struct Rounding {
    W16 myHalf;   // 128
    W16 myFactor; // 257
};

SORVANTO_LANES_INLINE Rounding MakeRounding() { return Rounding{Kept(W16{} + 128), Kept(W16{} + 257)}; }

// a x b / 255 rounded, as the per-pixel rules compute it: for channels of 0..255,
// t = a x b + 128 stays within 16 bits and (t + (t >> 8)) >> 8 is the high half of t x 257.
template <bool WIDE>
SORVANTO_LANES_INLINE W16 Mul(const W16 a, const W16 b, const Rounding& rounding)
{
    typedef short I16x16 __attribute__((vector_size(32)));
    const I16x16 t = std::bit_cast<I16x16>(W16(a * b + rounding.myHalf));
    const I16x16 factor = std::bit_cast<I16x16>(rounding.myFactor);
    if constexpr (WIDE) {
        return std::bit_cast<W16>(__builtin_ia32_pmulhuw256(t, factor));
    } else {
        return std::bit_cast<W16>(Halves(__builtin_ia32_pmulhuw128(LowOf(t), LowOf(factor)),
                                         __builtin_ia32_pmulhuw128(HighOf(t), HighOf(factor))));
    }
}

template <bool WIDE>
SORVANTO_LANES_INLINE Pixels Mul(const Pixels& a, const Pixels& b, const Rounding& rounding)
{
    return Pixels{Mul<WIDE>(a.myLow, b.myLow, rounding), Mul<WIDE>(a.myHigh, b.myHigh, rounding)};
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

template <bool WIDE>
SORVANTO_LANES_INLINE Pixels Blend(const uint32_t sourceBlend, const uint32_t destinationBlend, const Pixels& source,
                                   const Pixels& destination, const Rounding& rounding)
{
    const Pixels s = Mul<WIDE>(source, Factor(sourceBlend, source, destination), rounding);
    const Pixels d = Mul<WIDE>(destination, Factor(destinationBlend, source, destination), rounding);
    return Pixels{SaturatedSum(s.myLow, d.myLow), SaturatedSum(s.myHigh, d.myHigh)};
}

// The fog colour over the pixels' red, green and blue by the fog factors (255 unfogged); alpha
// stays.
template <bool WIDE>
SORVANTO_LANES_INLINE Pixels Fog(const Pixels& p, const I32 fog, const W16 fogColour, const Rounding& rounding)
{
    const U32 f = reinterpret_cast<const U32&>(fog);
    const U32 twice = f >> 16 | (f & 0xFFFF0000u);
    const U32 lowPairs = __builtin_shufflevector(twice, twice, 0, 0, 1, 1, 4, 4, 5, 5);
    const U32 highPairs = __builtin_shufflevector(twice, twice, 2, 2, 3, 3, 6, 6, 7, 7);
    const W16 alpha = {0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
    const auto one = [&](const W16 value, const U32 pairs) {
        const W16 factor = std::bit_cast<W16>(pairs);
        const W16 fogged = Mul<WIDE>(value, factor, rounding) + Mul<WIDE>(fogColour, 255 - factor, rounding);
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
    case CMP_LESSEQUAL: return ~(z > stored);
    case CMP_GREATER: return z > stored;
    case CMP_NOTEQUAL: return z != stored;
    case CMP_GREATEREQUAL: return z >= stored;
    default: return I32{} - 1;
    }
}

// n values of a row into the lanes (the rest zero), and back; COUNT lanes in all. Rows end
// within a group only at the target's right edge: a short copy goes through a buffer of its
// own, so that the lanes of the whole copies stay in registers.
template <class Vector, class Value, int COUNT>
SORVANTO_LANES_INLINE Vector LoadLanes(const Value* const from, const int n)
{
    static_assert(sizeof(Vector) == COUNT * sizeof(Value));
    Vector lanes;
    if (n == COUNT) [[likely]] {
        std::memcpy(&lanes, from, sizeof lanes);
    } else {
        Value buffer[COUNT] = {};
        std::memcpy(buffer, from, static_cast<size_t>(n) * sizeof(Value));
        std::memcpy(&lanes, buffer, sizeof lanes);
    }
    return lanes;
}

template <class Value, class Vector, int COUNT>
SORVANTO_LANES_INLINE void StoreLanes(Value* const to, const Vector lanes, const int n)
{
    static_assert(sizeof(Vector) == COUNT * sizeof(Value));
    if (n == COUNT) [[likely]] {
        std::memcpy(to, &lanes, sizeof lanes);
    } else {
        Value buffer[COUNT];
        std::memcpy(buffer, &lanes, sizeof lanes);
        std::memcpy(to, buffer, static_cast<size_t>(n) * sizeof(Value));
    }
}

// Built from scalar loads: the texels of one group are mostly in the same few cache lines.
SORVANTO_LANES_INLINE U32 Gather(const uint32_t* const texels, const U32 index)
{
    return U32{texels[index[0]], texels[index[1]], texels[index[2]], texels[index[3]],
               texels[index[4]], texels[index[5]], texels[index[6]], texels[index[7]]};
}

typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I32x4 __attribute__((vector_size(16)));
typedef uint16_t U16x4 __attribute__((vector_size(8)));

// Whether any lane of a compare's result is set.
template <bool WIDE>
SORVANTO_LANES_INLINE bool AnySet(const I32 mask)
{
    if constexpr (WIDE) {
        typedef long long I64x4 __attribute__((vector_size(32)));
        const I64x4 bits = std::bit_cast<I64x4>(mask);
        return !__builtin_ia32_ptestz256(bits, bits);
    } else {
        typedef char I8x16 __attribute__((vector_size(16)));
        return __builtin_ia32_pmovmskb128(std::bit_cast<I8x16>(LowOf(mask) | HighOf(mask))) != 0;
    }
}

// The lanes converted towards zero, the lowest integer where a value does not convert.
template <bool WIDE>
SORVANTO_LANES_INLINE I32 Truncated(const F32 value)
{
    if constexpr (WIDE)
        return __builtin_ia32_cvttps2dq256(value);
    else
        return Halves(__builtin_ia32_cvttps2dq(LowOf(value)), __builtin_ia32_cvttps2dq(HighOf(value)));
}

// Each pair of lanes' whole parts (16.16 fixed point, the high 16 bits) side by side as 16-bit
// words, within each half: the first's four lanes, then the second's.
template <bool WIDE>
SORVANTO_LANES_INLINE W16 WholeWords(const I32 first, const I32 second)
{
    // An arithmetic shift leaves every whole part within 16 signed bits, so the saturating
    // pack keeps its bits as they are.
    if constexpr (WIDE) {
        return std::bit_cast<W16>(__builtin_ia32_packssdw256(first >> 16, second >> 16));
    } else {
        const I32 a = first >> 16;
        const I32 b = second >> 16;
        return std::bit_cast<W16>(Halves(std::bit_cast<U32x4>(__builtin_ia32_packssdw128(LowOf(a), LowOf(b))),
                                         std::bit_cast<U32x4>(__builtin_ia32_packssdw128(HighOf(a), HighOf(b)))));
    }
}

// Depths of 0..65535 in the lanes as 16-bit words.
template <bool WIDE>
SORVANTO_LANES_INLINE U16 Narrowed(const I32 z)
{
    if constexpr (WIDE)
        return std::bit_cast<U16>(__builtin_ia32_packusdw128(LowOf(z), HighOf(z)));
    else
        return __builtin_convertvector(z, U16);
}

// Depths of 0..65535 from 16-bit words into the lanes.
template <bool WIDE>
SORVANTO_LANES_INLINE I32 Widened(const U16 z)
{
    if constexpr (WIDE) {
        typedef short I16x8 __attribute__((vector_size(16)));
        return __builtin_ia32_pmovzxwd256(std::bit_cast<I16x8>(z));
    } else {
        return __builtin_convertvector(z, I32);
    }
}

// The coordinates of the lanes that draw in 16.16 fixed point, rounded down as the general
// loop rounds them, modulo 2^32 (all the masked addressing reads).
template <bool WIDE>
SORVANTO_LANES_INLINE void Fixed(const F32 s, const F32 t, const I32 drawn, const I32 lowest, U32& u, U32& v)
{
    // Lanes that do not draw convert whatever they hold: they are not written.
    const F32 scaledS = s * 65536.0f;
    const F32 scaledT = t * 65536.0f;
    const I32 wholeS = Truncated<WIDE>(scaledS);
    const I32 wholeT = Truncated<WIDE>(scaledT);
    // Values that do not convert (beyond 2^15 either way, or not numbers) take the general way,
    // which bounds them first; it runs in line, as a call would take every register with it.
    if (__builtin_expect(AnySet<WIDE>((wholeS == lowest) | (wholeT == lowest)), 0)) {
#pragma GCC unroll 8
        for (int i = 0; i < LANES; ++i) {
            u[i] = static_cast<uint32_t>(ToFixed(drawn[i] ? s[i] : 0.0f));
            v[i] = static_cast<uint32_t>(ToFixed(drawn[i] ? t[i] : 0.0f));
        }
        return;
    }
    // A true lane is -1.
    u = std::bit_cast<U32>(wholeS + (__builtin_convertvector(wholeS, F32) > scaledS));
    v = std::bit_cast<U32>(wholeT + (__builtin_convertvector(wholeT, F32) > scaledT));
}

// A group of eight lanes is two halves of four: the pixels of one span from its first and from
// four pixels on, or the first pixels of two short spans. Lane k of each half is its half's
// first value plus k steps.
constexpr I32 QUAD = {0, 1, 2, 3, 0, 1, 2, 3};
constexpr I32 HIGH = {0, 0, 0, 0, 4, 4, 4, 4};
constexpr I32 EIGHT = {0, 1, 2, 3, 4, 5, 6, 7};

// What the spans of a call share: the rules the loops read, copied where no store to the target
// can change them as far as the compiler knows, and the lanes' steps.
struct SpanShared {
    const uint32_t* myTexels;
    U32 myWidthMask;
    U32 myHeightMask;
    I32x4 myWidthShift;          // in the low lane
    bool myClamped;
    int32_t myWidth;
    uint32_t myDepthFunc;
    bool myDepthWrite;
    uint32_t mySourceBlend;
    uint32_t myDestinationBlend;
    bool myFogged;
    W16 myFogColour;
    bool myAlphaTest;
    uint32_t myAlphaFunc;
    I32 myAlphaRef;
    U32 myAlphaMask;             // of the packed pixels: the target's alpha or none
    U32 myDestinationAlpha;      // the alpha the rules give a target without one
    I32 myLowest;                // the lowest integer, as a lane that does not convert comes out
    Rounding myRounding;
    // The lanes' steps from their halves' first values: of depth, fog and the affine
    // coordinates lane by lane; of the channels of pixel k of each half (k = 1, 2, 3), in the
    // order of a pixel's bytes.
    U32 myZ;
    I32 myFog;
    U32 myU;
    U32 myV;
    I32 myColour[3];
    // The high half's start past the low's, for the pixels of one span.
    U32 myZHigh;
    I32 myFogHigh;
    U32 myUHigh;
    U32 myVHigh;
    I32 myColourHigh;
    F4 myCoordinates;      // {s, t, q, 0} a pixel
    F32 myCoordinatePairs; // the same in each half
};

// A group's first values: of each half in its four lanes; of the channels (blue, green, red,
// alpha) of each half's first pixel; the perspective coordinates lane by lane.
struct GroupStarts {
    U32 myZ;
    I32 myColour;
    I32 myFog;
    U32 myU;
    U32 myV;
    F32 myS;
    F32 myT;
    F32 myQ;
};

// A span's channels (red, green, blue, alpha) in each half as a pixel orders them; for the
// program that takes the texel's alpha, an alpha of 255.
template <SpanProgram PROGRAM, bool WIDE>
SORVANTO_LANES_INLINE I32 ChannelsOf(const I32x4 low, const I32x4 high)
{
    const I32 rgba = Joined<WIDE>(low, high);
    if (PROGRAM == SpanProgram::MODULATE)
        return __builtin_shufflevector(rgba, I32{} + (255 << 16), 2, 1, 0, 11, 6, 5, 4, 15);
    return __builtin_shufflevector(rgba, rgba, 2, 1, 0, 3, 6, 5, 4, 7);
}

SORVANTO_LANES_INLINE I32x4 ChannelsOf(const SpanStart& span)
{
    I32x4 rgba;
    std::memcpy(&rgba, span.myChannel, sizeof rgba);
    return rgba;
}

// One value of each of two spans in the four lanes of its half. (The compiler would build the
// shuffle of two broadcasts a lane at a time.)
template <class Vector, bool WIDE, class Value>
SORVANTO_LANES_INLINE Vector EachHalf(const Value low, const Value high)
{
    if constexpr (WIDE) {
        const I32 a = I32{} + static_cast<int32_t>(low);
        const I32 b = I32{} + static_cast<int32_t>(high);
        return std::bit_cast<Vector>(__builtin_ia32_pblendd256(a, b, 0xF0));
    } else {
        return std::bit_cast<Vector>(
            Halves(I32x4{} + static_cast<int32_t>(low), I32x4{} + static_cast<int32_t>(high)));
    }
}

// Lanes of mask set from a, the others from b.
template <bool WIDE, class Vector>
SORVANTO_LANES_INLINE Vector Select(const I32 mask, const Vector a, const Vector b)
{
    if constexpr (WIDE) {
        typedef char I8x32 __attribute__((vector_size(32)));
        return std::bit_cast<Vector>(__builtin_ia32_pblendvb256(std::bit_cast<I8x32>(b), std::bit_cast<I8x32>(a),
                                                                std::bit_cast<I8x32>(mask)));
    } else {
        const Vector m = std::bit_cast<Vector>(mask);
        return (a & m) | (b & ~m);
    }
}

// The pixels' channels from each half's first pixel and the steps of pixels 1, 2 and 3.
template <bool WIDE>
SORVANTO_LANES_INLINE Pixels ChannelPixels(const I32 first, const I32 (&steps)[3])
{
    return Pixels{WholeWords<WIDE>(first, first + steps[0]), WholeWords<WIDE>(first + steps[1], first + steps[2])};
}

// {s, t, q, 0}: the perspective coordinates, read with the four bytes that follow them.
static_assert(offsetof(SpanStart, myT) == offsetof(SpanStart, myS) + 4 &&
              offsetof(SpanStart, myQ) == offsetof(SpanStart, myS) + 8 &&
              offsetof(SpanStart, myS) + sizeof(F4) <= sizeof(SpanStart));

SORVANTO_LANES_INLINE F4 CoordinatesOf(const SpanStart& span)
{
    typedef float F4Unaligned __attribute__((vector_size(16), aligned(4), may_alias));
    const F4 read = *reinterpret_cast<const F4Unaligned*>(&span.myS);
    return __builtin_shufflevector(read, F4{}, 0, 1, 2, 7);
}

// Four lanes' {s, t, q, 0} in each half into the three lane vectors.
SORVANTO_LANES_INLINE void Transpose(const F32 p0, const F32 p1, const F32 p2, const F32 p3, F32& s, F32& t, F32& q)
{
    const F32 st01 = __builtin_shufflevector(p0, p1, 0, 8, 1, 9, 4, 12, 5, 13);
    const F32 st23 = __builtin_shufflevector(p2, p3, 0, 8, 1, 9, 4, 12, 5, 13);
    const F32 q01 = __builtin_shufflevector(p0, p1, 2, 10, 3, 11, 6, 14, 7, 15);
    const F32 q23 = __builtin_shufflevector(p2, p3, 2, 10, 3, 11, 6, 14, 7, 15);
    s = __builtin_shufflevector(st01, st23, 0, 1, 8, 9, 4, 5, 12, 13);
    t = __builtin_shufflevector(st01, st23, 2, 3, 10, 11, 6, 7, 14, 15);
    q = __builtin_shufflevector(q01, q23, 0, 1, 8, 9, 4, 5, 12, 13);
}

// The coordinates over w and 1 / w side by side ({s, t, q, 0}) at each lane of a span's eight,
// stepped one lane at a time as the general loop steps each (a sum rounded at every step), and
// the values beyond the last lane; then lane by lane.
template <bool WIDE>
SORVANTO_LANES_INLINE void EightSteps(F4& at, const F4 step, F32& s, F32& t, F32& q)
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
    Transpose(Joined<WIDE>(p0, p4), Joined<WIDE>(p1, p5), Joined<WIDE>(p2, p6), Joined<WIDE>(p3, p7), s, t, q);
}

// The same for the first four pixels of two short spans, each in its own half.
template <bool WIDE>
SORVANTO_LANES_INLINE void PairSteps(const F4 a, const F4 b, const F32 steps, F32& s, F32& t, F32& q)
{
    const F32 p0 = Joined<WIDE>(a, b);
    const F32 p1 = p0 + steps;
    const F32 p2 = p1 + steps;
    const F32 p3 = p2 + steps;
    Transpose(p0, p1, p2, p3, s, t, q);
}

// The lanes shifted left by the count in the low lane of count.
template <bool WIDE>
SORVANTO_LANES_INLINE U32 ShiftedLeft(const U32 value, const I32x4 count)
{
    const I32 lanes = std::bit_cast<I32>(value);
    if constexpr (WIDE)
        return std::bit_cast<U32>(__builtin_ia32_pslld256(lanes, count));
    else
        return std::bit_cast<U32>(
            Halves(__builtin_ia32_pslld128(LowOf(lanes), count), __builtin_ia32_pslld128(HighOf(lanes), count)));
}

// A clamped coordinate's whole texels, bounded to the texture's last column or row.
SORVANTO_LANES_INLINE I32 Bounded(const U32 coordinate, const uint32_t last)
{
    const I32 whole = reinterpret_cast<const I32&>(coordinate) >> 16;
    const I32 high = I32{} + static_cast<int32_t>(last);
    const I32 low = whole < 0 ? I32{} : whole;
    return low > high ? high : low;
}

// PLAIN: the rules the game mostly draws with, known to the loop: the depth test (when there is
// one) passes less or equal and writes, no fog, no alpha test.
template <bool PLAIN>
SORVANTO_LANES_INLINE bool Fogged(const SpanShared& shared)
{
    return !PLAIN && shared.myFogged;
}

template <bool PLAIN>
SORVANTO_LANES_INLINE bool DepthWritten(const SpanShared& shared)
{
    return PLAIN || shared.myDepthWrite;
}

// Shades the lanes that draw (all set in drawn) over the target's pixels and depths as they
// were: old and oldZ come back as they are to be written.
template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND, bool PLAIN, bool WIDE>
SORVANTO_LANES_INLINE void ShadeGroup(const SpanShared& shared, const GroupStarts& starts, const I32 drawn, U32& old,
                                      I32& oldZ)
{
    I32 pass = drawn;
    const I32 pixelZ = std::bit_cast<I32>((starts.myZ + shared.myZ) >> 16);
    if (DEPTH)
        pass &= Passes(PLAIN ? CMP_LESSEQUAL : shared.myDepthFunc, pixelZ, oldZ);
    Pixels result;
    if (PROGRAM == SpanProgram::DIFFUSE) {
        result = ChannelPixels<WIDE>(starts.myColour, shared.myColour);
    } else {
        U32 u;
        U32 v;
        if (PERSPECTIVE) {
            const F32 w = starts.myQ != 0 ? 1.0f / starts.myQ : F32{};
            Fixed<WIDE>(starts.myS * w, starts.myT * w, drawn, shared.myLowest, u, v);
        } else {
            u = starts.myU + shared.myU;
            v = starts.myV + shared.myV;
        }
        U32 index;
        if (!PERSPECTIVE && shared.myClamped) {
            const I32 at = Bounded(v, shared.myHeightMask[0]) * shared.myWidth + Bounded(u, shared.myWidthMask[0]);
            index = reinterpret_cast<const U32&>(at);
        } else {
            index = ShiftedLeft<WIDE>((v >> 16) & shared.myHeightMask, shared.myWidthShift) |
                    ((u >> 16) & shared.myWidthMask);
        }
        const Pixels texel = Unpack<WIDE>(Gather(shared.myTexels, index));
        if (PROGRAM == SpanProgram::TEXTURE)
            result = texel;
        else
            result = Mul<WIDE>(texel, ChannelPixels<WIDE>(starts.myColour, shared.myColour), shared.myRounding);
    }
    if (Fogged<PLAIN>(shared))
        result = Fog<WIDE>(result, starts.myFog + shared.myFog, shared.myFogColour, shared.myRounding);
    if (!PLAIN && shared.myAlphaTest) {
        const U32 alpha = Pack<WIDE>(result, U32{} + 0xFFFFFFFFu) >> 24;
        pass &= Passes(shared.myAlphaFunc, reinterpret_cast<const I32&>(alpha), shared.myAlphaRef);
    }
    if (BLEND)
        result = Blend<WIDE>(shared.mySourceBlend, shared.myDestinationBlend, result,
                             Unpack<WIDE>(old | shared.myDestinationAlpha), shared.myRounding);
    old = Select<WIDE>(pass, Pack<WIDE>(result, shared.myAlphaMask), old);
    if (DepthWritten<PLAIN>(shared))
        oldZ = Select<WIDE>(pass, pixelZ, oldZ);
}

template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND, bool PLAIN, bool WIDE>
SORVANTO_LANES_INLINE void SpanBody(const SpanSteps& steps, const SpanShared& shared, const SpanStart& span)
{
    GroupStarts starts = {};
    starts.myZ = (U32{} + span.myZ) + shared.myZHigh;
    if (PROGRAM != SpanProgram::TEXTURE) {
        const I32x4 channels = ChannelsOf(span);
        starts.myColour = ChannelsOf<PROGRAM, WIDE>(channels, channels) + shared.myColourHigh;
    }
    if (Fogged<PLAIN>(shared))
        starts.myFog = (I32{} + span.myChannel[SPAN_FOG]) + shared.myFogHigh;
    if (!PERSPECTIVE) {
        starts.myU = (U32{} + span.myU) + shared.myUHigh;
        starts.myV = (U32{} + span.myV) + shared.myVHigh;
    }
    F4 coordinates = CoordinatesOf(span);
    auto* pixels = reinterpret_cast<uint32_t*>(span.myPixels);
    uint16_t* depth = span.myDepth;
    int32_t room = span.myRoom;
    for (int32_t left = span.myCount; left > 0; left -= LANES, room -= LANES) {
        const int n = left < LANES ? left : LANES;
        // Pixels past the span but within the row are read and written back as they were.
        const int touched = room < LANES ? n : LANES;
        U32 old = LoadLanes<U32, uint32_t, LANES>(pixels, touched);
        I32 oldZ = {};
        if (DEPTH)
            oldZ = Widened<WIDE>(LoadLanes<U16, uint16_t, LANES>(depth, touched));
        if (PERSPECTIVE)
            EightSteps<WIDE>(coordinates, shared.myCoordinates, starts.myS, starts.myT, starts.myQ);
        ShadeGroup<PROGRAM, PERSPECTIVE, DEPTH, BLEND, PLAIN, WIDE>(shared, starts, EIGHT < n, old, oldZ);
        StoreLanes<uint32_t, U32, LANES>(pixels, old, touched);
        if (DEPTH && DepthWritten<PLAIN>(shared))
            StoreLanes<uint16_t, U16, LANES>(depth, Narrowed<WIDE>(oldZ), touched);
        // Most spans of small triangles end in their first group.
        if (left <= LANES)
            break;
        pixels += LANES;
        if (DEPTH)
            depth += LANES;
        starts.myZ += steps.myZStep * LANES;
        starts.myColour += shared.myColour[0] * LANES;
        if (Fogged<PLAIN>(shared))
            starts.myFog += steps.myChannelStep[SPAN_FOG] * LANES;
        if (!PERSPECTIVE) {
            starts.myU += steps.myUStep * LANES;
            starts.myV += steps.myVStep * LANES;
        }
    }
}

constexpr int HALF = LANES / 2;

// Two spans of at most four pixels each (on rows apart) as one group: the first in the low
// four lanes, the second in the high; every lane as the span's own loop gives it.
template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND, bool PLAIN, bool WIDE>
SORVANTO_LANES_INLINE void PairBody(const SpanShared& shared, const SpanStart& a, const SpanStart& b)
{
    GroupStarts starts = {};
    starts.myZ = EachHalf<U32, WIDE>(a.myZ, b.myZ);
    if (PROGRAM != SpanProgram::TEXTURE)
        starts.myColour = ChannelsOf<PROGRAM, WIDE>(ChannelsOf(a), ChannelsOf(b));
    if (Fogged<PLAIN>(shared))
        starts.myFog = EachHalf<I32, WIDE>(a.myChannel[SPAN_FOG], b.myChannel[SPAN_FOG]);
    if (!PERSPECTIVE) {
        starts.myU = EachHalf<U32, WIDE>(a.myU, b.myU);
        starts.myV = EachHalf<U32, WIDE>(a.myV, b.myV);
    } else {
        PairSteps<WIDE>(CoordinatesOf(a), CoordinatesOf(b), shared.myCoordinatePairs, starts.myS, starts.myT,
                        starts.myQ);
    }
    auto* const pixelsA = reinterpret_cast<uint32_t*>(a.myPixels);
    auto* const pixelsB = reinterpret_cast<uint32_t*>(b.myPixels);
    // Pixels past a span but within its row are read and written back as they were.
    const int touchedA = a.myRoom < HALF ? a.myCount : HALF;
    const int touchedB = b.myRoom < HALF ? b.myCount : HALF;
    U32 old = Joined<WIDE>(LoadLanes<U32x4, uint32_t, HALF>(pixelsA, touchedA),
                           LoadLanes<U32x4, uint32_t, HALF>(pixelsB, touchedB));
    I32 oldZ = {};
    if (DEPTH) {
        const U16x4 lowZ = LoadLanes<U16x4, uint16_t, HALF>(a.myDepth, touchedA);
        const U16x4 highZ = LoadLanes<U16x4, uint16_t, HALF>(b.myDepth, touchedB);
        oldZ = Widened<WIDE>(Halves(lowZ, highZ));
    }
    const I32 drawn = QUAD < EachHalf<I32, WIDE>(a.myCount, b.myCount);
    ShadeGroup<PROGRAM, PERSPECTIVE, DEPTH, BLEND, PLAIN, WIDE>(shared, starts, drawn, old, oldZ);
    StoreLanes<uint32_t, U32x4, HALF>(pixelsA, LowOf(old), touchedA);
    StoreLanes<uint32_t, U32x4, HALF>(pixelsB, HighOf(old), touchedB);
    if (DEPTH && DepthWritten<PLAIN>(shared)) {
        const U16 z = Narrowed<WIDE>(oldZ);
        StoreLanes<uint16_t, U16x4, HALF>(a.myDepth, LowOf(z), touchedA);
        StoreLanes<uint16_t, U16x4, HALF>(b.myDepth, HighOf(z), touchedB);
    }
}

// Lanes of one step times their numbers.
template <class Step>
SORVANTO_LANES_INLINE auto LanesOf(const I32 lanes, const Step step)
{
    using Lanes = std::conditional_t<std::is_signed_v<Step>, I32, U32>;
    return std::bit_cast<Lanes>(lanes) * step;
}

template <SpanProgram PROGRAM>
SORVANTO_LANES_INLINE SpanShared ShareOf(const SpanRules& rules, const SpanSteps& steps)
{
    SpanShared shared;
    shared.myTexels = rules.myTexels;
    shared.myWidthMask = U32{} + rules.myWidthMask;
    shared.myHeightMask = U32{} + rules.myHeightMask;
    shared.myWidthShift = I32x4{rules.myWidthShift, 0, 0, 0};
    shared.myClamped = rules.myClamped;
    shared.myWidth = rules.myWidth;
    shared.myDepthFunc = rules.myDepthFunc;
    shared.myDepthWrite = rules.myDepthWrite;
    shared.mySourceBlend = rules.mySourceBlend;
    shared.myDestinationBlend = rules.myDestinationBlend;
    shared.myFogged = rules.myFog;
    shared.myFogColour = W16{};
    if (rules.myFog) {
        const auto fogChannel = [&](const int c) { return static_cast<uint16_t>(rules.myFogColour[c]); };
        const uint16_t red = fogChannel(0);
        const uint16_t green = fogChannel(1);
        const uint16_t blue = fogChannel(2);
        shared.myFogColour = W16{blue, green, red, 0, blue, green, red, 0, blue, green, red, 0, blue, green, red, 0};
    }
    shared.myAlphaTest = rules.myAlphaTest;
    shared.myAlphaFunc = rules.myAlphaFunc;
    shared.myAlphaRef = I32{} + static_cast<int32_t>(rules.myAlphaRef);
    shared.myAlphaMask = U32{} + (rules.myAlphaMask | 0xFFFFFFu);
    shared.myDestinationAlpha = U32{} + (rules.myAlphaMask ? 0u : 0xFF000000u);
    shared.myLowest = Kept(I32{} + INT32_MIN);
    shared.myRounding = MakeRounding();
    shared.myZ = LanesOf(QUAD, steps.myZStep);
    shared.myZHigh = LanesOf(HIGH, steps.myZStep);
    shared.myFog = LanesOf(QUAD, steps.myChannelStep[SPAN_FOG]);
    shared.myFogHigh = LanesOf(HIGH, steps.myChannelStep[SPAN_FOG]);
    shared.myU = LanesOf(QUAD, steps.myUStep);
    shared.myUHigh = LanesOf(HIGH, steps.myUStep);
    shared.myV = LanesOf(QUAD, steps.myVStep);
    shared.myVHigh = LanesOf(HIGH, steps.myVStep);
    I32x4 channelSteps;
    std::memcpy(&channelSteps, steps.myChannelStep, sizeof channelSteps);
    // The program that takes the texel's alpha keeps 255 for the diffuse alpha.
    if (PROGRAM == SpanProgram::MODULATE)
        channelSteps[int{SPAN_ALPHA}] = 0;
    const I32 one = __builtin_shufflevector(channelSteps, channelSteps, 2, 1, 0, 3, 2, 1, 0, 3);
    shared.myColour[0] = one;
    shared.myColour[1] = one + one;
    shared.myColour[2] = one + one + one;
    shared.myColourHigh = __builtin_shufflevector(I32{}, one * 4, 0, 1, 2, 3, 12, 13, 14, 15);
    shared.myCoordinates = F4{steps.mySStep, steps.myTStep, steps.myQStep, 0.0f};
    shared.myCoordinatePairs = Halves(shared.myCoordinates, shared.myCoordinates);
    return shared;
}

template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND, bool PLAIN, bool WIDE>
SORVANTO_LANES_INLINE void SpansOf(const SpanRules& rules, const SpanSteps& steps, const SpanStart* const spans,
                                   const int count)
{
    const SpanShared shared = ShareOf<PROGRAM>(rules, steps);
    // Short spans two at a time (most rows of small triangles hold only a few pixels), in any
    // order: the spans lie on rows apart.
    const SpanStart* waiting = nullptr;
    for (int i = 0; i < count; ++i) {
        const SpanStart& span = spans[i];
        // The next triangles mostly go on along the same rows: the target's next lines are
        // asked for while this span's work hides their wait.
        __builtin_prefetch(span.myPixels + 64 + 4 * span.myCount, 1);
        if (DEPTH)
            __builtin_prefetch(span.myDepth + 32 + span.myCount, 1);
        if (span.myCount > HALF) {
            SpanBody<PROGRAM, PERSPECTIVE, DEPTH, BLEND, PLAIN, WIDE>(steps, shared, span);
        } else if (waiting) {
            PairBody<PROGRAM, PERSPECTIVE, DEPTH, BLEND, PLAIN, WIDE>(shared, *waiting, span);
            waiting = nullptr;
        } else {
            waiting = &span;
        }
    }
    if (waiting)
        SpanBody<PROGRAM, PERSPECTIVE, DEPTH, BLEND, PLAIN, WIDE>(steps, shared, *waiting);
}

template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND, bool WIDE>
SORVANTO_LANES_INLINE void SpansBody(const SpanRules& rules, const SpanSteps& steps, const SpanStart* const spans,
                                     const int count)
{
    const bool plain = (!DEPTH || (rules.myDepthFunc == CMP_LESSEQUAL && rules.myDepthWrite)) && !rules.myFog &&
                       !rules.myAlphaTest;
    if (plain)
        SpansOf<PROGRAM, PERSPECTIVE, DEPTH, BLEND, true, WIDE>(rules, steps, spans, count);
    else
        SpansOf<PROGRAM, PERSPECTIVE, DEPTH, BLEND, false, WIDE>(rules, steps, spans, count);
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
