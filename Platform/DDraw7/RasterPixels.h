// The rasteriser's work on one pixel: depth and alpha compares, texture sampling, the texture
// stages, specular, fog, blending and the write. Integer arithmetic on 8-bit channels.
#pragma once
#include <algorithm>
#include <cstdint>
#include "Platform/DDraw7/Rasterizer.h"

namespace Platform::DDraw7::Raster {

// The per-pixel functions are small and called from the span loops: they must inline.
#define SORVANTO_PIXEL_INLINE [[gnu::always_inline]] inline

// Takes one interpolated fragment to a finished pixel: depth test, stage colour, specular, fog,
// alpha test, blend and store, in that order. MakeRules gathers the settings of a draw into
// PixelRules, which ShadeFragment and the functions it calls read at each pixel. PrepareView has
// to fill a view's derived fields before Sample relies on them. Colours pass between the steps as
// signed 32-bit channels in 0..255, and a step whose sum or difference could leave that range
// bounds its own result. Nothing is kept from one pixel to the next except what is stored in the
// target and the depth buffer.
struct Colour {
    int32_t myR = 0;
    int32_t myG = 0;
    int32_t myB = 0;
    int32_t myA = 0;
};

// The alpha shift needs no mask, since an unsigned shift by 24 leaves only the top byte.
// 0x80FF4000 gives alpha 128, red 255, green 64 and blue 0.
SORVANTO_PIXEL_INLINE Colour FromArgb(const uint32_t argb)
{
    return Colour{static_cast<int32_t>((argb >> 16) & 0xFF), static_cast<int32_t>((argb >> 8) & 0xFF),
                  static_cast<int32_t>(argb & 0xFF), static_cast<int32_t>(argb >> 24)};
}

// a x b / 255, rounded, for a and b in 0..255.
SORVANTO_PIXEL_INLINE int32_t Mul(const int32_t a, const int32_t b)
{
    // Adding the high byte back in stands in for the division by 255, so full intensity is
    // preserved: 255 x 255 + 128 = 65153, plus 254 is 65407, and the last shift gives 255. A plain
    // shift by 8 would darken every such product.
    const int32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline int32_t Clamp255(const int32_t value) { return std::clamp(value, 0, 255); }

// A fixed-point value of 16 fraction bits from a float (rounded down), bounded so that it
// always converts.
inline int64_t ToFixed(const float value)
{
    // The bound comes before the conversion because casting a float outside the integer's range is
    // undefined. 1e12 x 65536 is about 6.6e16, well inside 64 signed bits.
    const float scaled = std::clamp(value, -1.0e12f, 1.0e12f) * 65536.0f;
    const auto whole = static_cast<int64_t>(scaled); // towards zero
    // The cast rounds negative fractions up, so one is taken off when the result lies above the
    // input. A scaled value of -0.66 becomes 0 and then -1; without this, the texels either side
    // of coordinate zero would share one index.
    return whole - (static_cast<float>(whole) > scaled ? 1 : 0);
}

// The incoming value is on the left and the stored depth or alpha reference on the right, so
// CMP_LESS passes a smaller incoming depth. A function not listed passes, which is how CMP_ALWAYS
// is handled.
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
    // Clamped both ways (to the edge or to the border): addresses are bounded.
    bool myClamped = false;
    // The base-2 logarithm of the width when the view is masked, so that a row offset is a shift.
    // For a width that is not a power of two it is rounded up and must not be used for addressing.
    int32_t myWidthShift = 0;
};

// Fills in the masked addressing where it applies.
inline void PrepareView(TextureView& view)
{
    // Clearing the lowest set bit leaves zero only for a power of two; the size > 0 test is needed
    // because zero would pass the bit test too.
    const auto powerOfTwo = [](const int32_t size) { return size > 0 && (size & (size - 1)) == 0; };
    // This and the fields below are derived from the texels, sizes and address modes, so changing
    // one of those means calling this again. With null texels both flags come out false.
    view.myMasked = view.myTexels && view.myAddressU == TADDRESS_WRAP && view.myAddressV == TADDRESS_WRAP &&
                    powerOfTwo(view.myWidth) && powerOfTwo(view.myHeight);
    const auto clamps = [](const uint32_t mode) { return mode == TADDRESS_CLAMP || mode == TADDRESS_BORDER; };
    view.myClamped = view.myTexels && clamps(view.myAddressU) && clamps(view.myAddressV);
    view.myWidthShift = 0;
    // Finds the smallest shift that reaches the width: 64 gives 6, and 100 gives 7 though such a
    // view is never masked.
    while ((1 << view.myWidthShift) < view.myWidth)
        ++view.myWidthShift;
}

// Brings any texel index, negative ones included, into 0..size - 1; size must be at least 1.
// Border mode repeats the edge texel, exactly as clamp does.
inline int32_t Address(const int32_t i, const int32_t size, const uint32_t mode)
{
    switch (mode) {
    case TADDRESS_CLAMP:
    case TADDRESS_BORDER: return std::clamp(i, 0, size - 1);
    case TADDRESS_MIRROR: {
        // One period is the texture forwards and then backwards, with the edge texel repeated at
        // each turn. With size 4, index 5 gives 7 - 5 = 2, and -1 becomes 7 and then 0.
        const int32_t period = 2 * size;
        int32_t m = i % period;
        if (m < 0)
            m += period;
        return m < size ? m : period - 1 - m;
    }
    default: {
        // The mask also wraps negative indices correctly in two's complement: -1 & 3 is 3. Other
        // sizes need the remainder below, which C++ gives the sign of the dividend, so -1 with
        // size 3 has to be lifted to 2.
        if ((size & (size - 1)) == 0)
            return i & (size - 1);
        const int32_t m = i % size;
        return m < 0 ? m + size : m;
    }
    }
}

inline uint32_t Texel(const TextureView& view, const int32_t x, const int32_t y)
{
    // Rows are taken as exactly myWidth texels apart, without padding. The row is widened before
    // the multiplication so that the offset is worked out at pointer width.
    return view.myTexels[static_cast<ptrdiff_t>(Address(y, view.myHeight, view.myAddressV)) * view.myWidth +
                         Address(x, view.myWidth, view.myAddressU)];
}

// u and v in texels with 16 fraction bits; the whole coordinate names the texel whose centre
// lies half a texel further in.
SORVANTO_PIXEL_INLINE Colour Sample(const TextureView& view, const int64_t u, const int64_t v)
{
    // A view without texels samples as opaque black, so the stages can run on without a test of
    // their own.
    if (!view.myTexels)
        return Colour{0, 0, 0, 255};
    // Gives the same texel as the general way below, but without the mode switch for each
    // coordinate.
    if (view.myMasked && !view.myLinear) {
        const int32_t x = static_cast<int32_t>(u >> 16) & (view.myWidth - 1);
        const int32_t y = static_cast<int32_t>(v >> 16) & (view.myHeight - 1);
        return FromArgb(view.myTexels[(y << view.myWidthShift) + x]);
    }
    if (!view.myLinear)
        return FromArgb(Texel(view, static_cast<int32_t>(u >> 16), static_cast<int32_t>(v >> 16)));
    // Texel centres lie at half coordinates, so moving back half a texel makes the whole part name
    // the left or upper neighbour and the fraction its distance. For u = 2.75 texels, 180224 -
    // 32768 = 147456 gives x = 2 and fu = 64: three quarters of texel 2 and one quarter of texel
    // 3.
    const int64_t su = u - 32768;
    const int64_t sv = v - 32768;
    const int32_t x = static_cast<int32_t>(su >> 16);
    const int32_t y = static_cast<int32_t>(sv >> 16);
    const int32_t fu = static_cast<int32_t>((su >> 8) & 0xFF);
    const int32_t fv = static_cast<int32_t>((sv >> 8) & 0xFF);
    // Each neighbour goes through the address modes by itself, because x can be -1 and x + 1 can
    // be one past the edge; wrapping then blends with the opposite side and clamping with the edge
    // texel.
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
        // The weights of the four texels sum to 256 x 256 = 65536, so the shift by 16 takes them
        // out again and 32768 rounds to nearest. Four texels of 255 give exactly 255, so no bound
        // is needed.
        return (top * (256 - fv) + bottom * fv + 32768) >> 16;
    };
    return Colour{channel(16), channel(8), channel(0), channel(24)};
}

// The inputs of the texture stages at one pixel.
struct StageInputs {
    Colour myDiffuse;
    Colour mySpecular;
    Colour myFactor;
    // StageColour fills this for the first two active stages at most; entries it does not fill
    // stay zero in every channel.
    Colour myTexture[STAGES];
};

// The low four bits choose the source and the modifier bits are applied to it afterwards. A source
// not listed reads the current colour.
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
    // The complement comes before the replication, so with both set an alpha of 200 gives 55 in
    // every channel.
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
    // The product is rounded to 8 bits before it is scaled: 100 by 100 at four times gives 4 x 39
    // = 156, where scaling first would give 157.
    case TOP_MODULATE2X: return std::min(255, 2 * Mul(a, b));
    case TOP_MODULATE4X: return std::min(255, 4 * Mul(a, b));
    case TOP_ADD: return std::min(255, a + b);
    // 128 stands for zero in the signed kinds, so the sum can leave the range at either end: 50 +
    // 60 - 128 = -18 becomes 0.
    case TOP_ADDSIGNED: return Clamp255(a + b - 128);
    case TOP_ADDSIGNED2X: return Clamp255(2 * (a + b - 128));
    case TOP_SUBTRACT: return std::max(0, a - b);
    case TOP_ADDSMOOTH: return std::min(255, a + b - Mul(a, b));
    // The two weights sum to 255, so the result cannot pass 255 and needs no bound. Any operation
    // without a case above lands here too, which is why RunStages handles a disabled alpha
    // operation before calling.
    default: return Mul(a, blendAlpha) + Mul(b, 255 - blendAlpha); // the blend operations
    }
}

// Called for every operation, but Operate ignores the answer unless it is a blend; the default is
// therefore both the current-alpha blend and a harmless filler.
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
    // Starting from the diffuse colour means that an argument of TA_CURRENT in the first stage
    // reads diffuse.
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
        // Replaced only once all four channels are done, so the alpha arguments see the previous
        // stage's result and not this stage's new colour.
        current = next;
    }
    return current;
}

// Writes a factor for each channel, with 255 standing for one. BLEND_ONE takes the default, and so
// would the both-alpha kinds, which MakeRules must therefore have replaced.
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
        // Limits the source to the room left in the destination's alpha: source alpha 200 over
        // destination alpha 100 gives a factor of 155. Alpha itself is taken whole.
        const int32_t f = std::min(source.myA, 255 - destination.myA);
        out = Colour{f, f, f, 255};
        break;
    }
    default: out = Colour{255, 255, 255, 255}; break;
    }
}

// The factors are resolved ones: neither of the both-alpha kinds.
inline Colour Blend(const uint32_t sourceFactor, const uint32_t destinationFactor, const Colour& source,
                    const Colour& destination)
{
    Colour fs;
    Colour fd;
    BlendFactor(sourceFactor, source, destination, fs);
    BlendFactor(destinationFactor, source, destination, fd);
    // Each product is at most 255, so only the upper bound can be passed. With source alpha
    // factors, 200 at alpha 128 over 100 gives 100 + 50 = 150. Alpha is blended by the same pair
    // of factors as the colours.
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

// The per-pixel rules of a draw, copied out of the state and the texture views so that the
// pixel loops hold them in registers: as far as the compiler knows, a store to the target
// could change anything it reads through a pointer.
struct PixelRules {
    uint32_t myDepthFunc = CMP_LESSEQUAL;
    bool myDepthWrite = true;
    StageProgram myProgram = StageProgram::GENERAL;
    bool myModulateAlpha = false;
    bool mySpecular = false;
    bool myFog = false;
    Colour myFogColour;
    bool myAlphaTest = false;
    uint32_t myAlphaFunc = CMP_ALWAYS;
    uint32_t myAlphaRef = 0;
    bool myBlend = false;
    uint32_t mySourceBlend = BLEND_ONE;
    uint32_t myDestinationBlend = BLEND_ZERO;
    // Pixels of 8-bit red, green and blue at bits 16, 8 and 0, alpha (when kept) at 24.
    bool myArgb32 = false;
    // Zero when the target keeps no alpha; WritePixel then leaves those bits clear and, for 32-bit
    // ARGB pixels, blends as though the destination's alpha were 255.
    uint32_t myAlphaMask = 0;
    int myPackRight[4] = {}; // alpha, red, green, blue
    int myPackLeft[4] = {};
    TextureView myView;      // the first stage's
};

// The state's target must have its layout set, as it is read here without a test. The first view
// is read only when a stage is active.
inline PixelRules MakeRules(const State& state, const TextureView* const views)
{
    PixelRules rules;
    rules.myDepthFunc = state.myDepthFunc;
    rules.myDepthWrite = state.myDepthWrite;
    rules.myProgram = state.myProgram;
    rules.myModulateAlpha = state.myModulateAlpha;
    rules.mySpecular = state.mySpecular;
    rules.myFog = state.myFog;
    rules.myFogColour = FromArgb(state.myFogColour);
    rules.myAlphaTest = state.myAlphaTest;
    rules.myAlphaFunc = state.myAlphaFunc;
    rules.myAlphaRef = state.myAlphaRef;
    rules.myBlend = state.myBlend;
    rules.mySourceBlend = state.mySourceBlend;
    rules.myDestinationBlend = state.myDestinationBlend;
    // Each both-alpha kind in the source sets the pair of factors and overrides the destination's
    // own setting. Testing the source alone is enough, since the destination is rewritten along
    // with it.
    if (rules.mySourceBlend == BLEND_BOTHSRCALPHA) {
        rules.mySourceBlend = BLEND_SRCALPHA;
        rules.myDestinationBlend = BLEND_INVSRCALPHA;
    } else if (rules.mySourceBlend == BLEND_BOTHINVSRCALPHA) {
        rules.mySourceBlend = BLEND_INVSRCALPHA;
        rules.myDestinationBlend = BLEND_SRCALPHA;
    }
    const PixelLayout& layout = *state.myTarget.myLayout;
    // Four bytes a pixel are not enough for the quick path: the channels must also sit at these
    // exact places, or the fixed shifts in WritePixel would mix them up.
    rules.myArgb32 = state.myTarget.myBytes == 4 && layout.myRed.myMask == 0xFF0000 &&
                     layout.myGreen.myMask == 0xFF00 && layout.myBlue.myMask == 0xFF &&
                     (layout.myAlpha.myMask == 0 || layout.myAlpha.myMask == 0xFF000000u);
    rules.myAlphaMask = layout.myAlpha.myMask;
    const ChannelLayout* const channels[4] = {&layout.myAlpha, &layout.myRed, &layout.myGreen, &layout.myBlue};
    for (int i = 0; i < 4; ++i) {
        rules.myPackRight[i] = channels[i]->myPackRight;
        rules.myPackLeft[i] = channels[i]->myPackLeft;
    }
    if (state.myActiveStages > 0)
        rules.myView = views[0];
    return rules;
}

// The colour of the texture stages (the diffuse colour without any).
template <bool TEXTURED>
SORVANTO_PIXEL_INLINE Colour StageColour(const State& state, const PixelRules& rules, const TextureView* views,
                                         const Fragment& fragment)
{
    // Returns before any view is touched, so an untextured draw needs none.
    if (!TEXTURED)
        return fragment.myDiffuse;
    if (rules.myProgram == StageProgram::TEXTURE)
        return Sample(rules.myView, fragment.myU[0], fragment.myV[0]);
    if (rules.myProgram == StageProgram::MODULATE_DIFFUSE) {
        const Colour texel = Sample(rules.myView, fragment.myU[0], fragment.myV[0]);
        const Colour& diffuse = fragment.myDiffuse;
        // Without myModulateAlpha the texel's alpha passes unchanged and the diffuse alpha has no
        // effect.
        return Colour{Mul(texel.myR, diffuse.myR), Mul(texel.myG, diffuse.myG), Mul(texel.myB, diffuse.myB),
                      rules.myModulateAlpha ? Mul(texel.myA, diffuse.myA) : texel.myA};
    }
    StageInputs in;
    in.myDiffuse = fragment.myDiffuse;
    in.mySpecular = fragment.mySpecular;
    in.myFactor = FromArgb(state.myTextureFactor);
    // Only stages that are active sample their view, so the views of the others are not read.
    if (state.myActiveStages > 0)
        in.myTexture[0] = Sample(views[0], fragment.myU[0], fragment.myV[0]);
    if (state.myActiveStages > 1)
        in.myTexture[1] = Sample(views[1], fragment.myU[1], fragment.myV[1]);
    return RunStages(state, in);
}

template <bool DEPTH>
SORVANTO_PIXEL_INLINE bool DepthPasses(const PixelRules& rules, const uint32_t z, const uint16_t* const depth)
{
    if (!DEPTH)
        return true;
    // The common compare is tested first to spare the switch; equal depths pass it, so a later
    // draw at the same depth replaces an earlier one. The depth pointer is not read at all when
    // DEPTH is false.
    return rules.myDepthFunc == CMP_LESSEQUAL ? z <= *depth : Compare(rules.myDepthFunc, z, *depth);
}

// The last of the work on a pixel that passed the depth test: the alpha test, blending and the
// writes.
template <uint32_t BYTES, bool DEPTH>
SORVANTO_PIXEL_INLINE void WritePixel(const State& state, const PixelRules& rules, Colour colour, const uint32_t z,
                                      uint8_t* const pixel, uint16_t* const depth)
{
    // Tested on the alpha before blending changes it, and ahead of both writes: a rejected pixel
    // leaves the colour and the depth as they were, so it cannot hide what is drawn behind it
    // later.
    if (rules.myAlphaTest && !Compare(rules.myAlphaFunc, static_cast<uint32_t>(colour.myA), rules.myAlphaRef))
        return;
    const bool argb32 = BYTES == 4 && rules.myArgb32;
    if (rules.myBlend) {
        const uint32_t old = LoadPixel(pixel, BYTES);
        Colour destination;
        if (argb32) {
            destination = Colour{static_cast<int32_t>((old >> 16) & 0xFF), static_cast<int32_t>((old >> 8) & 0xFF),
                                 static_cast<int32_t>(old & 0xFF),
                                 rules.myAlphaMask ? static_cast<int32_t>(old >> 24) : 255};
        } else {
            const PixelLayout& layout = *state.myTarget.myLayout;
            destination = Colour{static_cast<int32_t>(layout.myRed.Read(old)), static_cast<int32_t>(layout.myGreen.Read(old)),
                                 static_cast<int32_t>(layout.myBlue.Read(old)), static_cast<int32_t>(layout.myAlpha.Read(old))};
        }
        colour = Blend(rules.mySourceBlend, rules.myDestinationBlend, colour, destination);
    }
    const auto a = static_cast<uint32_t>(colour.myA);
    const auto r = static_cast<uint32_t>(colour.myR);
    const auto g = static_cast<uint32_t>(colour.myG);
    const auto b = static_cast<uint32_t>(colour.myB);
    // The general way drops each channel's low bits and then moves it into place: with a right
    // shift of 3, 200 is stored as 25. Channels must already be within 0..255, since a larger
    // value would spill into its neighbour's bits.
    const uint32_t packed = argb32 ? ((a << 24) & rules.myAlphaMask) | r << 16 | g << 8 | b
                                   : (a >> rules.myPackRight[0]) << rules.myPackLeft[0] |
                                         (r >> rules.myPackRight[1]) << rules.myPackLeft[1] |
                                         (g >> rules.myPackRight[2]) << rules.myPackLeft[2] |
                                         (b >> rules.myPackRight[3]) << rules.myPackLeft[3];
    StorePixel(pixel, BYTES, packed);
    if (DEPTH && rules.myDepthWrite)
        *depth = static_cast<uint16_t>(z);
}

// Shades and writes one pixel at its place in the target and depth buffer. TEXTURED: the
// stages sample their textures.
template <uint32_t BYTES, bool DEPTH, bool TEXTURED>
SORVANTO_PIXEL_INLINE void ShadeFragment(const State& state, const PixelRules& rules, const TextureView* views,
                                         const Fragment& fragment, uint8_t* const pixel, uint16_t* const depth)
{
    // Tested before shading, so a hidden pixel costs no texture sampling.
    if (!DepthPasses<DEPTH>(rules, fragment.myZ, depth))
        return;
    Colour colour = StageColour<TEXTURED>(state, rules, views, fragment);
    // Added after the stages and before fog, so that highlights fade with distance like the rest
    // of the colour. Alpha is left alone, and the alpha test still sees what the stages gave.
    if (rules.mySpecular) {
        colour.myR = std::min(255, colour.myR + fragment.mySpecular.myR);
        colour.myG = std::min(255, colour.myG + fragment.mySpecular.myG);
        colour.myB = std::min(255, colour.myB + fragment.mySpecular.myB);
    }
    if (rules.myFog) {
        const Colour& fog = rules.myFogColour;
        // The weights f and 255 - f keep the mix within 0..255. At f = 64 a channel of 200 under a
        // fog of 100 becomes 50 + 75 = 125.
        const int32_t f = fragment.myFog;
        colour.myR = Mul(colour.myR, f) + Mul(fog.myR, 255 - f);
        colour.myG = Mul(colour.myG, f) + Mul(fog.myG, 255 - f);
        colour.myB = Mul(colour.myB, f) + Mul(fog.myB, 255 - f);
    }
    WritePixel<BYTES, DEPTH>(state, rules, colour, fragment.myZ, pixel, depth);
}

#undef SORVANTO_PIXEL_INLINE

} // namespace Platform::DDraw7::Raster
