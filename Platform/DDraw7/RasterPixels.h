// The rasteriser's work on one pixel: depth and alpha compares, texture sampling, the texture
// stages, specular, fog, blending and the write. Integer arithmetic on 8-bit channels.
#pragma once
#include <algorithm>
#include <cstdint>
#include "Platform/DDraw7/Rasterizer.h"

namespace Platform::DDraw7::Raster {

// The per-pixel functions are small and called from the span loops: they must inline.
#define SORVANTO_PIXEL_INLINE [[gnu::always_inline]] inline

struct Colour {
    int32_t myR = 0;
    int32_t myG = 0;
    int32_t myB = 0;
    int32_t myA = 0;
};

SORVANTO_PIXEL_INLINE Colour FromArgb(const uint32_t argb)
{
    return Colour{static_cast<int32_t>((argb >> 16) & 0xFF), static_cast<int32_t>((argb >> 8) & 0xFF),
                  static_cast<int32_t>(argb & 0xFF), static_cast<int32_t>(argb >> 24)};
}

// a x b / 255, rounded, for a and b in 0..255.
SORVANTO_PIXEL_INLINE int32_t Mul(const int32_t a, const int32_t b)
{
    const int32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline int32_t Clamp255(const int32_t value) { return std::clamp(value, 0, 255); }

SORVANTO_PIXEL_INLINE bool Compare(const uint32_t func, const uint32_t value, const uint32_t reference)
{
    switch (func) {
    case CMP_NEVER: return false;
    case CMP_LESS: return value < reference;
    case CMP_EQUAL: return value == reference;
    case CMP_LESSEQUAL: return value <= reference;
    case CMP_GREATER: return value > reference;
    case CMP_NOTEQUAL: return value != reference;
    case CMP_GREATEREQUAL: return value >= reference;
    default: return true;
    }
}

// A texture level ready for sampling, with its address modes.
struct TextureView {
    const uint32_t* myTexels = nullptr; // null: no texture
    int32_t myWidth = 1;
    int32_t myHeight = 1;
    uint32_t myAddressU = TADDRESS_WRAP;
    uint32_t myAddressV = TADDRESS_WRAP;
    bool myLinear = false;
    // Wrapped both ways on sides of powers of two: addresses are masks.
    bool myMasked = false;
    int32_t myWidthShift = 0;
};

// Fills in the masked addressing where it applies.
inline void PrepareView(TextureView& view)
{
    const auto powerOfTwo = [](const int32_t size) { return size > 0 && (size & (size - 1)) == 0; };
    view.myMasked = view.myTexels && view.myAddressU == TADDRESS_WRAP && view.myAddressV == TADDRESS_WRAP &&
                    powerOfTwo(view.myWidth) && powerOfTwo(view.myHeight);
    view.myWidthShift = 0;
    while ((1 << view.myWidthShift) < view.myWidth)
        ++view.myWidthShift;
}

inline int32_t Address(const int32_t i, const int32_t size, const uint32_t mode)
{
    switch (mode) {
    case TADDRESS_CLAMP:
    case TADDRESS_BORDER: return std::clamp(i, 0, size - 1);
    case TADDRESS_MIRROR: {
        const int32_t period = 2 * size;
        int32_t m = i % period;
        if (m < 0)
            m += period;
        return m < size ? m : period - 1 - m;
    }
    default: {
        if ((size & (size - 1)) == 0)
            return i & (size - 1);
        const int32_t m = i % size;
        return m < 0 ? m + size : m;
    }
    }
}

inline uint32_t Texel(const TextureView& view, const int32_t x, const int32_t y)
{
    return view.myTexels[static_cast<ptrdiff_t>(Address(y, view.myHeight, view.myAddressV)) * view.myWidth +
                         Address(x, view.myWidth, view.myAddressU)];
}

// u and v in texels with 16 fraction bits; the whole coordinate names the texel whose centre
// lies half a texel further in.
SORVANTO_PIXEL_INLINE Colour Sample(const TextureView& view, const int64_t u, const int64_t v)
{
    if (!view.myTexels)
        return Colour{0, 0, 0, 255};
    if (view.myMasked && !view.myLinear) {
        const int32_t x = static_cast<int32_t>(u >> 16) & (view.myWidth - 1);
        const int32_t y = static_cast<int32_t>(v >> 16) & (view.myHeight - 1);
        return FromArgb(view.myTexels[(y << view.myWidthShift) + x]);
    }
    if (!view.myLinear)
        return FromArgb(Texel(view, static_cast<int32_t>(u >> 16), static_cast<int32_t>(v >> 16)));
    const int64_t su = u - 32768;
    const int64_t sv = v - 32768;
    const int32_t x = static_cast<int32_t>(su >> 16);
    const int32_t y = static_cast<int32_t>(sv >> 16);
    const int32_t fu = static_cast<int32_t>((su >> 8) & 0xFF);
    const int32_t fv = static_cast<int32_t>((sv >> 8) & 0xFF);
    const uint32_t t00 = Texel(view, x, y);
    const uint32_t t10 = Texel(view, x + 1, y);
    const uint32_t t01 = Texel(view, x, y + 1);
    const uint32_t t11 = Texel(view, x + 1, y + 1);
    const auto channel = [&](const int shift) {
        const int32_t c00 = (t00 >> shift) & 0xFF;
        const int32_t c10 = (t10 >> shift) & 0xFF;
        const int32_t c01 = (t01 >> shift) & 0xFF;
        const int32_t c11 = (t11 >> shift) & 0xFF;
        const int32_t top = c00 * (256 - fu) + c10 * fu;
        const int32_t bottom = c01 * (256 - fu) + c11 * fu;
        return (top * (256 - fv) + bottom * fv + 32768) >> 16;
    };
    return Colour{channel(16), channel(8), channel(0), channel(24)};
}

// The inputs of the texture stages at one pixel.
struct StageInputs {
    Colour myDiffuse;
    Colour mySpecular;
    Colour myFactor;
    Colour myTexture[STAGES];
};

inline Colour Argument(const uint32_t argument, const StageInputs& in, const Colour& current, const int stage)
{
    Colour value;
    switch (argument & 0xF) {
    case TA_DIFFUSE: value = in.myDiffuse; break;
    case TA_CURRENT: value = current; break;
    case TA_TEXTURE: value = in.myTexture[stage]; break;
    case TA_TFACTOR: value = in.myFactor; break;
    case TA_SPECULAR: value = in.mySpecular; break;
    default: value = current; break;
    }
    if (argument & TA_COMPLEMENT)
        value = Colour{255 - value.myR, 255 - value.myG, 255 - value.myB, 255 - value.myA};
    if (argument & TA_ALPHAREPLICATE)
        value = Colour{value.myA, value.myA, value.myA, value.myA};
    return value;
}

// One channel of a stage operation; blendAlpha is the alpha the blend operations use.
inline int32_t Operate(const uint32_t op, const int32_t a, const int32_t b, const int32_t blendAlpha)
{
    switch (op) {
    case TOP_SELECTARG1: return a;
    case TOP_SELECTARG2: return b;
    case TOP_MODULATE: return Mul(a, b);
    case TOP_MODULATE2X: return std::min(255, 2 * Mul(a, b));
    case TOP_MODULATE4X: return std::min(255, 4 * Mul(a, b));
    case TOP_ADD: return std::min(255, a + b);
    case TOP_ADDSIGNED: return Clamp255(a + b - 128);
    case TOP_ADDSIGNED2X: return Clamp255(2 * (a + b - 128));
    case TOP_SUBTRACT: return std::max(0, a - b);
    case TOP_ADDSMOOTH: return std::min(255, a + b - Mul(a, b));
    default: return Mul(a, blendAlpha) + Mul(b, 255 - blendAlpha); // the blend operations
    }
}

inline int32_t BlendAlpha(const uint32_t op, const StageInputs& in, const Colour& current, const int stage)
{
    switch (op) {
    case TOP_BLENDDIFFUSEALPHA: return in.myDiffuse.myA;
    case TOP_BLENDTEXTUREALPHA: return in.myTexture[stage].myA;
    case TOP_BLENDFACTORALPHA: return in.myFactor.myA;
    default: return current.myA;
    }
}

// Runs the active stages; with none the diffuse colour passes. A stage whose alpha operation
// is disabled keeps the alpha it was given.
inline Colour RunStages(const State& state, const StageInputs& in)
{
    Colour current = in.myDiffuse;
    for (int s = 0; s < state.myActiveStages; ++s) {
        const Stage& stage = state.myStages[s];
        const Colour a = Argument(stage.myColourArg1, in, current, s);
        const Colour b = Argument(stage.myColourArg2, in, current, s);
        const int32_t colourBlend = BlendAlpha(stage.myColourOp, in, current, s);
        Colour next;
        next.myR = Operate(stage.myColourOp, a.myR, b.myR, colourBlend);
        next.myG = Operate(stage.myColourOp, a.myG, b.myG, colourBlend);
        next.myB = Operate(stage.myColourOp, a.myB, b.myB, colourBlend);
        if (stage.myAlphaOp == TOP_DISABLE) {
            next.myA = current.myA;
        } else {
            const Colour alphaA = Argument(stage.myAlphaArg1, in, current, s);
            const Colour alphaB = Argument(stage.myAlphaArg2, in, current, s);
            next.myA = Operate(stage.myAlphaOp, alphaA.myA, alphaB.myA, BlendAlpha(stage.myAlphaOp, in, current, s));
        }
        current = next;
    }
    return current;
}

inline void BlendFactor(const uint32_t factor, const Colour& source, const Colour& destination, Colour& out)
{
    switch (factor) {
    case BLEND_ZERO: out = Colour{0, 0, 0, 0}; break;
    case BLEND_SRCCOLOR: out = source; break;
    case BLEND_INVSRCCOLOR: out = Colour{255 - source.myR, 255 - source.myG, 255 - source.myB, 255 - source.myA}; break;
    case BLEND_SRCALPHA: out = Colour{source.myA, source.myA, source.myA, source.myA}; break;
    case BLEND_INVSRCALPHA: {
        const int32_t a = 255 - source.myA;
        out = Colour{a, a, a, a};
        break;
    }
    case BLEND_DESTALPHA: out = Colour{destination.myA, destination.myA, destination.myA, destination.myA}; break;
    case BLEND_INVDESTALPHA: {
        const int32_t a = 255 - destination.myA;
        out = Colour{a, a, a, a};
        break;
    }
    case BLEND_DESTCOLOR: out = destination; break;
    case BLEND_INVDESTCOLOR:
        out = Colour{255 - destination.myR, 255 - destination.myG, 255 - destination.myB, 255 - destination.myA};
        break;
    case BLEND_SRCALPHASAT: {
        const int32_t f = std::min(source.myA, 255 - destination.myA);
        out = Colour{f, f, f, 255};
        break;
    }
    default: out = Colour{255, 255, 255, 255}; break;
    }
}

inline Colour Blend(const State& state, const Colour& source, const Colour& destination)
{
    uint32_t sourceFactor = state.mySourceBlend;
    uint32_t destinationFactor = state.myDestinationBlend;
    if (sourceFactor == BLEND_BOTHSRCALPHA) {
        sourceFactor = BLEND_SRCALPHA;
        destinationFactor = BLEND_INVSRCALPHA;
    } else if (sourceFactor == BLEND_BOTHINVSRCALPHA) {
        sourceFactor = BLEND_INVSRCALPHA;
        destinationFactor = BLEND_SRCALPHA;
    }
    Colour fs;
    Colour fd;
    BlendFactor(sourceFactor, source, destination, fs);
    BlendFactor(destinationFactor, source, destination, fd);
    return Colour{std::min(255, Mul(source.myR, fs.myR) + Mul(destination.myR, fd.myR)),
                  std::min(255, Mul(source.myG, fs.myG) + Mul(destination.myG, fd.myG)),
                  std::min(255, Mul(source.myB, fs.myB) + Mul(destination.myB, fd.myB)),
                  std::min(255, Mul(source.myA, fs.myA) + Mul(destination.myA, fd.myA))};
}

// What the interpolators give at one pixel.
struct Fragment {
    uint32_t myZ = 0;          // 0..65535
    Colour myDiffuse;
    Colour mySpecular;
    int32_t myFog = 255;       // 255 unfogged
    int64_t myU[STAGES] = {};  // texels, 16 fraction bits
    int64_t myV[STAGES] = {};
};

// Shades and writes one pixel at its place in the target and depth buffer. TEXTURED: the
// stages sample their textures.
template <uint32_t BYTES, bool DEPTH, bool TEXTURED>
SORVANTO_PIXEL_INLINE void ShadeFragment(const State& state, const TextureView* views, const Fragment& fragment, uint8_t* const pixel,
                          uint16_t* const depth)
{
    if (DEPTH && !Compare(state.myDepthFunc, fragment.myZ, *depth))
        return;
    Colour colour = fragment.myDiffuse;
    if (TEXTURED || state.myActiveStages) {
        if (state.myProgram == StageProgram::TEXTURE) {
            colour = Sample(views[0], fragment.myU[0], fragment.myV[0]);
        } else if (state.myProgram == StageProgram::MODULATE_DIFFUSE) {
            const Colour texel = Sample(views[0], fragment.myU[0], fragment.myV[0]);
            colour = Colour{Mul(texel.myR, colour.myR), Mul(texel.myG, colour.myG), Mul(texel.myB, colour.myB),
                            state.myModulateAlpha ? Mul(texel.myA, colour.myA) : texel.myA};
        } else {
            StageInputs in;
            in.myDiffuse = fragment.myDiffuse;
            in.mySpecular = fragment.mySpecular;
            in.myFactor = FromArgb(state.myTextureFactor);
            for (int s = 0; s < state.myActiveStages; ++s)
                in.myTexture[s] = Sample(views[s], fragment.myU[s], fragment.myV[s]);
            colour = RunStages(state, in);
        }
    }
    if (state.mySpecular) {
        colour.myR = std::min(255, colour.myR + fragment.mySpecular.myR);
        colour.myG = std::min(255, colour.myG + fragment.mySpecular.myG);
        colour.myB = std::min(255, colour.myB + fragment.mySpecular.myB);
    }
    if (state.myFog) {
        const Colour fog = FromArgb(state.myFogColour);
        const int32_t f = fragment.myFog;
        colour.myR = Mul(colour.myR, f) + Mul(fog.myR, 255 - f);
        colour.myG = Mul(colour.myG, f) + Mul(fog.myG, 255 - f);
        colour.myB = Mul(colour.myB, f) + Mul(fog.myB, 255 - f);
    }
    if (state.myAlphaTest && !Compare(state.myAlphaFunc, static_cast<uint32_t>(colour.myA), state.myAlphaRef))
        return;
    const PixelLayout& layout = *state.myTarget.myLayout;
    if (state.myBlend) {
        const uint32_t old = LoadPixel(pixel, BYTES);
        const Colour destination{static_cast<int32_t>(layout.myRed.Read(old)),
                                 static_cast<int32_t>(layout.myGreen.Read(old)),
                                 static_cast<int32_t>(layout.myBlue.Read(old)),
                                 static_cast<int32_t>(layout.myAlpha.Read(old))};
        colour = Blend(state, colour, destination);
    }
    StorePixel(pixel, BYTES,
               layout.Pack(static_cast<uint32_t>(colour.myA), static_cast<uint32_t>(colour.myR),
                           static_cast<uint32_t>(colour.myG), static_cast<uint32_t>(colour.myB)));
    if (DEPTH && state.myDepthWrite)
        *depth = static_cast<uint16_t>(fragment.myZ);
}

#undef SORVANTO_PIXEL_INLINE

} // namespace Platform::DDraw7::Raster
