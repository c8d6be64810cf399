// Span loops of the rasteriser's common draws, eight pixels at a time: untextured, or one
// texture wrapped on sides of powers of two and sampled point, affine or perspective-correct,
// its texel alone or times the diffuse colour, fogged or not, depth and alpha tested or not,
// blended or not, into 32-bit targets of 8-bit channels.
// They give exactly what the general per-pixel rules give; the AVX2 forms are taken when the
// processor has it.
#pragma once
#include <cstdint>

namespace Platform::DDraw7::Raster {

enum class SpanProgram { DIFFUSE, TEXTURE, MODULATE, MODULATE_ALPHA };

// The channels a span interpolates besides depth, in 16.16 fixed point.
enum SpanChannel { SPAN_RED, SPAN_GREEN, SPAN_BLUE, SPAN_ALPHA, SPAN_FOG, SPAN_CHANNELS };

// The span's values at its first pixel, in 16.16 fixed point. Depth and coordinates wrap round
// at 32 bits: the depth stays within them, and a masked coordinate only reads bits the wrap
// keeps.
struct SpanStart {
    uint8_t* myPixels = nullptr;
    uint16_t* myDepth = nullptr;
    int32_t myCount = 0;
    // Pixels from the first to the end of the row that the drawing thread alone may touch (at
    // least the count): loops may read them and write them back unchanged.
    int32_t myRoom = 0;
    uint32_t myZ = 0;
    int32_t myChannel[SPAN_CHANNELS] = {}; // red, green, blue, alpha 0..255; fog 255 unfogged .. 0 all fog colour
    uint32_t myU = 0;
    uint32_t myV = 0;
    // Perspective-correct: the coordinates over w and 1 / w, stepped one pixel at a time as the
    // general loop steps them, so that every pixel's value is the same to the bit.
    float myS = 0;
    float myT = 0;
    float myQ = 0;
};

// The steps a pixel, the same over the spans drawn together: the coordinates' over a
// triangle's spans; the depth's and the channels' over the spans of one call (a span of one
// pixel takes any).
struct SpanSteps {
    uint32_t myZStep = 0;
    int32_t myChannelStep[SPAN_CHANNELS] = {};
    uint32_t myUStep = 0;
    uint32_t myVStep = 0;
    float mySStep = 0;
    float myTStep = 0;
    float myQStep = 0;
};

// What stays the same over a draw.
struct SpanRules {
    const uint32_t* myTexels = nullptr;
    uint32_t myWidthMask = 0;   // the last column and row: masks of wrapped coordinates, bounds of
    uint32_t myHeightMask = 0;  // clamped ones
    int32_t myWidthShift = 0;
    // Affine coordinates bounded to the texture instead of wrapped; the caller keeps every
    // pixel's coordinates within 32 bits (16 whole bits) so that they bound as the general rules
    // bound them.
    bool myClamped = false;
    int32_t myWidth = 0;
    uint32_t myDepthFunc = 0;
    bool myDepthWrite = true;
    uint32_t mySourceBlend = 0;      // resolved factors, as the general blend takes them
    uint32_t myDestinationBlend = 0;
    uint32_t myAlphaMask = 0;        // the target's: 0 or the top byte
    bool myFog = false;
    int32_t myFogColour[3] = {};     // red, green, blue
    bool myAlphaTest = false;
    uint32_t myAlphaFunc = 0;
    uint32_t myAlphaRef = 0;
};

// Draws count spans, of rows apart, with the same steps.
using SpanFunction = void (*)(const SpanRules& rules, const SpanSteps& steps, const SpanStart* spans, int count);

// The loop for the program, affine or perspective-correct, with or without the depth test and
// blending; null when the blend factors need the general rules.
SpanFunction ChooseSpan(SpanProgram program, bool perspective, bool depth, bool blend, uint32_t sourceBlend,
                        uint32_t destinationBlend);

} // namespace Platform::DDraw7::Raster
