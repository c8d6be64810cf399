// The eight-pixel span loops, written once over vectors of the compiler's own and built for
// the baseline (SSE2) and for AVX2.
#include "Platform/DDraw7/RasterSpans.h"
#include <cstring>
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

// Red, green, blue and alpha of eight pixels, 0..255 each.
struct Pixels {
    U16 myR;
    U16 myG;
    U16 myB;
    U16 myA;
};

SORVANTO_LANES_INLINE U16 Narrow(const U32 value) { return __builtin_convertvector(value, U16); }

SORVANTO_LANES_INLINE Pixels Unpack(const U32 argb)
{
    return Pixels{Narrow((argb >> 16) & 0xFF), Narrow((argb >> 8) & 0xFF), Narrow(argb & 0xFF), Narrow(argb >> 24)};
}

SORVANTO_LANES_INLINE U32 Pack(const Pixels& p, const uint32_t alphaMask)
{
    const auto wide = [](const U16 value) { return __builtin_convertvector(value, U32); };
    return ((wide(p.myA) << 24) & alphaMask) | wide(p.myR) << 16 | wide(p.myG) << 8 | wide(p.myB);
}

// a x b / 255 rounded, as the per-pixel rules compute it; every step stays within 16 bits.
SORVANTO_LANES_INLINE U16 Mul(const U16 a, const U16 b)
{
    const U16 t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

SORVANTO_LANES_INLINE Pixels Mul(const Pixels& a, const Pixels& b)
{
    return Pixels{Mul(a.myR, b.myR), Mul(a.myG, b.myG), Mul(a.myB, b.myB), Mul(a.myA, b.myA)};
}

SORVANTO_LANES_INLINE Pixels Inverse(const Pixels& p)
{
    return Pixels{255 - p.myR, 255 - p.myG, 255 - p.myB, 255 - p.myA};
}

SORVANTO_LANES_INLINE Pixels All(const U16 value) { return Pixels{value, value, value, value}; }

SORVANTO_LANES_INLINE Pixels Factor(const uint32_t factor, const Pixels& source, const Pixels& destination)
{
    switch (factor) {
    case BLEND_ZERO: return All(U16{} + 0);
    case BLEND_SRCCOLOR: return source;
    case BLEND_INVSRCCOLOR: return Inverse(source);
    case BLEND_SRCALPHA: return All(source.myA);
    case BLEND_INVSRCALPHA: return All(255 - source.myA);
    case BLEND_DESTALPHA: return All(destination.myA);
    case BLEND_INVDESTALPHA: return All(255 - destination.myA);
    case BLEND_DESTCOLOR: return destination;
    case BLEND_INVDESTCOLOR: return Inverse(destination);
    default: return All(U16{} + 255);
    }
}

SORVANTO_LANES_INLINE U16 SaturatedSum(const U16 a, const U16 b)
{
    const U16 sum = a + b;
    return sum > 255 ? U16{} + 255 : sum;
}

SORVANTO_LANES_INLINE Pixels Blend(const SpanRules& rules, const Pixels& source, const Pixels& destination)
{
    const Pixels s = Mul(source, Factor(rules.mySourceBlend, source, destination));
    const Pixels d = Mul(destination, Factor(rules.myDestinationBlend, source, destination));
    return Pixels{SaturatedSum(s.myR, d.myR), SaturatedSum(s.myG, d.myG), SaturatedSum(s.myB, d.myB),
                  SaturatedSum(s.myA, d.myA)};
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

// n values of a row into the lanes (the rest zero), and back.
template <class Vector, class Value>
SORVANTO_LANES_INLINE Vector LoadLanes(const Value* const from, const int n)
{
    Vector lanes = {};
    if (n == LANES)
        std::memcpy(&lanes, from, sizeof lanes);
    else
        std::memcpy(&lanes, from, static_cast<size_t>(n) * sizeof(Value));
    return lanes;
}

template <class Value, class Vector>
SORVANTO_LANES_INLINE void StoreLanes(Value* const to, const Vector& lanes, const int n)
{
    if (n == LANES)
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

// The coordinates of the lanes that draw in 16.16 fixed point, rounded down as the general
// loop rounds them, modulo 2^32 (all the masked addressing reads).
SORVANTO_LANES_INLINE U32 Fixed(const F32 value, const I32 drawn)
{
    const F32 bounded = value < -1.0e12f ? F32{} - 1.0e12f : (1.0e12f < value ? F32{} + 1.0e12f : value);
    const F32 scaled = (drawn ? bounded : F32{}) * 65536.0f;
    const I32 converts = (scaled >= -2147483648.0f) & (scaled < 2147483648.0f);
    bool all = true;
    for (int i = 0; i < LANES; ++i)
        all &= converts[i] != 0;
    if (!all) {
        U32 out;
        for (int i = 0; i < LANES; ++i)
            out[i] = static_cast<uint32_t>(ToFixed(drawn[i] ? value[i] : 0.0f));
        return out;
    }
    const I32 whole = __builtin_convertvector(scaled, I32);
    const I32 floored = whole + (__builtin_convertvector(whole, F32) > scaled); // a true lane is -1
    return reinterpret_cast<const U32&>(floored);
}

// The value at each lane, stepped one lane at a time as the general loop steps it (a sum
// rounded at every step), and the value beyond the last lane. Built in registers: lanes stored
// one by one and read back whole would stall on the store.
SORVANTO_LANES_INLINE F32 Steps(float& value, const float step)
{
    const float a = value;
    const float b = a + step;
    const float c = b + step;
    const float d = c + step;
    const float e = d + step;
    const float f = e + step;
    const float g = f + step;
    const float h = g + step;
    value = h + step;
    return F32{a, b, c, d, e, f, g, h};
}

template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND>
SORVANTO_LANES_INLINE void SpanBody(const SpanRules& rules, const SpanStart& span)
{
    const I32 lane = {0, 1, 2, 3, 4, 5, 6, 7};
    const U32 lanes = reinterpret_cast<const U32&>(lane);
    U32 z = span.myZ + lanes * span.myZStep;
    I32 colour[4];
    for (int c = 0; c < 4; ++c)
        colour[c] = span.myColour[c] + lane * span.myColourStep[c];
    U32 u = span.myU + lanes * span.myUStep;
    U32 v = span.myV + lanes * span.myVStep;
    float s = span.myS;
    float t = span.myT;
    float q = span.myQ;
    I32 fog = span.myFog + lane * span.myFogStep;
    const uint32_t alphaMask = rules.myAlphaMask;
    // The target's pixels read back with the alpha the rules give a target without one.
    const uint32_t destinationAlpha = alphaMask ? 0u : 0xFF000000u;
    auto* pixels = reinterpret_cast<uint32_t*>(span.myPixels);
    uint16_t* depth = span.myDepth;
    int32_t room = span.myRoom;
    for (int32_t left = span.myCount; left > 0; left -= LANES, room -= LANES) {
        const int n = left < LANES ? left : LANES;
        // Pixels past the span but within the row are read and written back as they were.
        const int touched = room < LANES ? n : LANES;
        const U32 old = LoadLanes<U32>(pixels, touched);
        I32 pass = lane < n;
        const I32 pixelZ = reinterpret_cast<const I32&>(z) >> 16 & 0xFFFF;
        I32 oldZ = {};
        if (DEPTH) {
            oldZ = __builtin_convertvector(LoadLanes<U16>(depth, touched), I32);
            pass &= Passes(rules.myDepthFunc, pixelZ, oldZ);
        }
        Pixels result;
        const auto channel = [&](const int c) { return Narrow(reinterpret_cast<const U32&>(colour[c]) >> 16); };
        if (PROGRAM == SpanProgram::DIFFUSE) {
            result = Pixels{channel(0), channel(1), channel(2), channel(3)};
        } else {
            if (PERSPECTIVE) {
                const F32 sLanes = Steps(s, span.mySStep);
                const F32 tLanes = Steps(t, span.myTStep);
                const F32 qLanes = Steps(q, span.myQStep);
                const F32 w = qLanes != 0 ? 1.0f / qLanes : F32{};
                const I32 drawn = lane < n;
                u = Fixed(sLanes * w, drawn);
                v = Fixed(tLanes * w, drawn);
            }
            const U32 index = ((v >> 16) & rules.myHeightMask) << rules.myWidthShift | ((u >> 16) & rules.myWidthMask);
            const Pixels texel = Unpack(Gather(rules.myTexels, index));
            if (PROGRAM == SpanProgram::TEXTURE) {
                result = texel;
            } else {
                const Pixels diffuse{channel(0), channel(1), channel(2),
                                     PROGRAM == SpanProgram::MODULATE_ALPHA ? channel(3) : U16{} + 255};
                result = Mul(texel, diffuse);
                if (PROGRAM == SpanProgram::MODULATE)
                    result.myA = texel.myA;
            }
        }
        if (rules.myFog) {
            const U16 f = Narrow(reinterpret_cast<const U32&>(fog) >> 16);
            const U16 rest = 255 - f;
            result.myR = Mul(result.myR, f) + Mul(U16{} + static_cast<uint16_t>(rules.myFogColour[0]), rest);
            result.myG = Mul(result.myG, f) + Mul(U16{} + static_cast<uint16_t>(rules.myFogColour[1]), rest);
            result.myB = Mul(result.myB, f) + Mul(U16{} + static_cast<uint16_t>(rules.myFogColour[2]), rest);
        }
        if (rules.myAlphaTest)
            pass &= Passes(rules.myAlphaFunc, __builtin_convertvector(result.myA, I32), I32{} + static_cast<int32_t>(rules.myAlphaRef));
        if (BLEND)
            result = Blend(rules, result, Unpack(old | destinationAlpha));
        const U32 passed = reinterpret_cast<const U32&>(pass);
        StoreLanes(pixels, (Pack(result, alphaMask) & passed) | (old & ~passed), touched);
        if (DEPTH && rules.myDepthWrite)
            StoreLanes(depth, __builtin_convertvector((pixelZ & pass) | (oldZ & ~pass), U16), touched);
        pixels += LANES;
        if (DEPTH)
            depth += LANES;
        z += span.myZStep * LANES;
        for (int c = 0; c < 4; ++c)
            colour[c] += span.myColourStep[c] * LANES;
        fog += span.myFogStep * LANES;
        if (!PERSPECTIVE) {
            u += span.myUStep * LANES;
            v += span.myVStep * LANES;
        }
    }
}

template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND>
void Span(const SpanRules& rules, const SpanStart& span)
{
    SpanBody<PROGRAM, PERSPECTIVE, DEPTH, BLEND>(rules, span);
}

template <SpanProgram PROGRAM, bool PERSPECTIVE, bool DEPTH, bool BLEND>
[[gnu::target("avx2")]] void SpanAvx2(const SpanRules& rules, const SpanStart& span)
{
    SpanBody<PROGRAM, PERSPECTIVE, DEPTH, BLEND>(rules, span);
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
