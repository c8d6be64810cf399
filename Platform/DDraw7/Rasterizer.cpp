// Triangles by spans with exact top-left edges in 28.4 fixed point, lines and points.
#include "Platform/DDraw7/Rasterizer.h"
#include <bit>
#include <cmath>
#include <cstddef>
#include <cassert>
#include <cstring>
#include <emmintrin.h>
#include <limits>
#include <utility>
#include "Platform/DDraw7/RasterPixels.h"
#include "Platform/DDraw7/RasterSpans.h"

namespace Platform::DDraw7::Raster {

namespace {

constexpr int SUBPIXEL_BITS = 4;
constexpr int32_t SUBPIXELS = 1 << SUBPIXEL_BITS;
// Screen positions beyond this many pixels from the origin are not drawn (the clipper keeps
// transformed geometry well inside; only pre-transformed vertices can reach it).
constexpr float MAX_COORDINATE = 1 << 20;
// A span takes its attributes a little right of and below each pixel's centre, on the side
// where the fill rule decides its coverage (an edge through the centre keeps the pixel on the
// triangle to its right and below). A pixel on a triangle's left or top edge so takes values
// from inside it: a texture coordinate that ends on a texel boundary at that edge stays in its
// texel instead of reaching the next one, as the hardware layer samples.
constexpr float SAMPLE_OFFSET = 1.0f / 128;

// n / d rounded down and what remains, 0 .. d - 1 (d > 0).
struct Division {
    int64_t myQuotient;
    int64_t myRemainder;
};

Division FloorDivide(const int64_t n, const int64_t d)
{
    const int64_t q = n / d;
    const int64_t r = n % d;
    const int64_t below = r >> 63; // -1 when the remainder is negative
    return Division{q + below, r + (d & below)};
}

// The first pixel row (or column) at or after a 28.4 coordinate: the shift rounds down.
int32_t FirstPixel(const int32_t subpixels) { return (subpixels + SUBPIXELS - 1) >> SUBPIXEL_BITS; }

// The coordinate moved by whole turns to within half a turn of the reference (exactly half a
// turn away stays).
float ShortWay(const float value, const float reference)
{
    const float difference = value - reference;
    return value - std::copysign(std::ceil(std::fabs(difference) - 0.5f), difference);
}

// A stage's coordinates of a polygon's vertices, the wrapped ones taken the short way from the
// first vertex's.
[[gnu::always_inline]] inline void StageCoordinates(const Stage& stage, const int u, const int v,
                                                    const Vertex* const* vertices, const int count, float* us,
                                                    float* vs)
{
    for (int i = 0; i < count; ++i) {
        us[i] = vertices[i]->myA[u];
        vs[i] = vertices[i]->myA[v];
        if (i > 0 && (stage.myWrap & WRAP_U))
            us[i] = ShortWay(us[i], us[0]);
        if (i > 0 && (stage.myWrap & WRAP_V))
            vs[i] = ShortWay(vs[i], vs[0]);
    }
}

// Walks an edge down the rows, giving for each row the first pixel column at or right of it:
// ceil(x) exactly, from the edge's 28.4 end points.
class Edge {
public:
    // From a (upper) to b (lower); starts at row.
    void Start(const int32_t ax, const int32_t ay, const int32_t bx, const int32_t by, const int32_t row)
    {
        const int64_t dx = bx - ax;
        const int64_t dy = by - ay;
        myDenominator = SUBPIXELS * dy;
        const int64_t numerator = ax * dy + (int64_t{row} * SUBPIXELS - ay) * dx;
        // The column rounded up: -numerator rounded down, negated; what it passes the edge by
        // is the remainder.
        const Division column = FloorDivide(-numerator, myDenominator);
        myColumn = -column.myQuotient;
        myError = column.myRemainder;
        const Division step = FloorDivide(SUBPIXELS * dx, myDenominator);
        myWholeStep = step.myQuotient;
        myRemainderStep = step.myRemainder;
    }
    void Step()
    {
        myColumn += myWholeStep;
        myError -= myRemainderStep;
        if (myError < 0) {
            ++myColumn;
            myError += myDenominator;
        }
    }
    int64_t Column() const { return myColumn; }

private:
    int64_t myDenominator = 1;
    int64_t myColumn = 0;
    int64_t myError = 0;
    int64_t myWholeStep = 0;
    int64_t myRemainderStep = 0;
};

// An attribute over the triangle's plane.
struct Plane {
    float myBase; // at the first vertex
    float myDx;
    float myDy;
    float At(const float dx, const float dy) const { return myBase + myDx * dx + myDy * dy; }
};

// A plane's step along a row in fixed point of the given scale, bounded so that it always
// converts (the spans check it before using it).
int64_t StepOf(const Plane& plane, const float scale)
{
    return static_cast<int64_t>(std::clamp(plane.myDx * scale, -1.0e18f, 1.0e18f));
}

// A channel's plane as the spans start it on each row: its step a pixel in the channel's fixed
// point and the channel's top, worked out once a triangle.
struct RowPlane {
    Plane myPlane;
    int64_t myStep;
    int64_t myLimit;     // the top in fixed point
    float myHigh;
    float myScale;
    bool myStepFits;     // the step lies within the channel's range
};

// A row plane's range: its channel's top and scale, the same for every triangle.
void SetRange(RowPlane& row, const float high, const float scale)
{
    row.myHigh = high;
    row.myScale = scale;
    row.myLimit = static_cast<int64_t>(high * scale);
}

// A row plane's plane and step (as StepOf gives it), within the range it already has.
[[gnu::always_inline]] inline void SetPlane(RowPlane& row, const Plane& plane, const int64_t step)
{
    row.myPlane = plane;
    row.myStep = step;
    row.myStepFits = step >= -row.myLimit && step <= row.myLimit;
}

// A row plane's value at a span's first pixel (x first, y fy from the first vertex), clamped,
// and its step: the plane's step when the last pixel (x last) stays in range, none when the span
// would change by less than a unit (of 16 fraction bits) out of range; otherwise between the
// clamped values at both ends, stepping toward zero so that the last pixel does not pass its
// value.
// The step from the value at the first pixel, for a span of more than one pixel.
[[gnu::always_inline]] inline int64_t StepOnRow(const RowPlane& row, const int64_t value, const float last,
                                                const float fy, const int32_t count)
{
    if (row.myStepFits) {
        const int64_t change = row.myStep * (count - 1);
        const int64_t end = value + change;
        if (end >= 0 && end <= row.myLimit)
            return row.myStep;
        if (change > -65536 && change < 65536)
            return 0;
    }
    const auto end = static_cast<int64_t>(std::clamp(row.myPlane.At(last, fy), 0.0f, row.myHigh) * row.myScale);
    return (end - value) / (count - 1);
}

[[gnu::always_inline]] inline void StartOnRow(const RowPlane& row, const float first, const float last,
                                              const float fy, const int32_t count, int64_t& value, int64_t& step)
{
    value = static_cast<int64_t>(std::clamp(row.myPlane.At(first, fy), 0.0f, row.myHigh) * row.myScale);
    step = count == 1 ? 0 : StepOnRow(row, value, last, fy, count);
}

// Four lanes of floats and of 32-bit integers.
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef uint32_t U4 __attribute__((vector_size(16)));

// The planes of a triangle's span channels and coordinates side by side, to start a row's span
// four lanes at a time as a plane starts it alone: the span's red, green, blue and alpha; its
// fog and depth; the first stage's coordinates over w and 1 / w. A value the same all over lies
// on a level plane.
struct RowLanes {
    F4 myBase[3];
    F4 myDx[3];
    F4 myDy[3];
};

// The lanes' tops and scales: the colour's, then the fog's and the depth's.
constexpr F4 COLOUR_HIGH = {255.0f, 255.0f, 255.0f, 255.0f};
constexpr F4 COLOUR_SCALE = {65536.0f, 65536.0f, 65536.0f, 65536.0f};
constexpr F4 FOG_DEPTH_HIGH = {1.0f, 1.0f, 0.0f, 0.0f};
constexpr F4 FOG_DEPTH_SCALE = {255.0f * 65536.0f, 65535.0f * 65536.0f, 0.0f, 0.0f};
// The tops and scales of the specular's red, green and blue and of the fog.
constexpr F4 SPECULAR_FOG_HIGH = {255.0f, 255.0f, 255.0f, 1.0f};
constexpr F4 SPECULAR_FOG_SCALE = {65536.0f, 65536.0f, 65536.0f, 255.0f * 65536.0f};

// The lanes' values at (x, y) from the first vertex, as Plane::At gives each.
[[gnu::always_inline]] inline F4 LanesAt(const RowLanes& lanes, const int i, const F4 x, const F4 y)
{
    return lanes.myBase[i] + lanes.myDx[i] * x + lanes.myDy[i] * y;
}

// Values clamped to 0 .. high and scaled to fixed point as a plane's are, in the 32 bits they
// keep (WIDE: values up to 2^32, else below 2^31); the lanes set whose values are not numbers
// (which the planes alone take their own way).
template <bool WIDE>
[[gnu::always_inline]] inline I4 LanesToFixed(const F4 value, const F4 high, const F4 scale, U4& fixed)
{
    // For numbers as std::clamp: the fixed point of a zero of either sign is 0.
    const F4 clamped = std::bit_cast<F4>(
        _mm_min_ps(_mm_max_ps(std::bit_cast<__m128>(value), _mm_setzero_ps()), std::bit_cast<__m128>(high)));
    const F4 scaled = clamped * scale;
    if (WIDE) {
        // The top bit taken off before the conversion and put back after.
        const F4 top = F4{} + 2147483648.0f;
        const I4 high32 = scaled >= top;
        const I4 whole = __builtin_convertvector(high32 ? scaled - top : scaled, I4);
        fixed = reinterpret_cast<const U4&>(whole) ^ (reinterpret_cast<const U4&>(high32) & 0x80000000u);
    } else {
        const I4 whole = __builtin_convertvector(scaled, I4);
        fixed = reinterpret_cast<const U4&>(whole);
    }
    return value != value;
}

[[gnu::always_inline]] inline bool Numbers(const I4 notNumbers)
{
    return _mm_movemask_ps(std::bit_cast<__m128>(notNumbers)) == 0;
}

// As LanesToFixed; false when a value is not a number.
template <bool WIDE>
[[gnu::always_inline]] inline bool LanesFixed(const F4 value, const F4 high, const F4 scale, U4& fixed)
{
    return Numbers(LanesToFixed<WIDE>(value, high, scale, fixed));
}

F4 Splat(const float value) { return F4{value, value, value, value}; }

// A lane in every lane.
template <int LANE>
[[gnu::always_inline]] inline F4 Broadcast(const F4 value)
{
    return __builtin_shuffle(value, I4{LANE, LANE, LANE, LANE});
}

// Whether any lane is not a number.
[[gnu::always_inline]] inline bool HasNaN(const F4 value)
{
    return _mm_movemask_ps(_mm_cmpunord_ps(std::bit_cast<__m128>(value), std::bit_cast<__m128>(value))) != 0;
}

// Lanes kept where the mask is set, zero elsewhere.
[[gnu::always_inline]] inline F4 Keep(const F4 value, const I4 mask)
{
    return std::bit_cast<F4>(std::bit_cast<I4>(value) & mask);
}

// Four floats from memory, unaligned.
[[gnu::always_inline]] inline F4 Load(const float* const from)
{
    F4 value;
    std::memcpy(&value, from, sizeof value);
    return value;
}

[[gnu::always_inline]] inline F4 Magnitude(const F4 value)
{
    return std::bit_cast<F4>(std::bit_cast<U4>(value) & 0x7FFFFFFFu);
}

// std::clamp lane by lane: a value that is not a number stays as it is (the comparisons of the
// minimum and maximum take their second operand when either is not a number).
[[gnu::always_inline]] inline F4 Clamp(const F4 value, const F4 low, const F4 high)
{
    const __m128 atLeast = _mm_max_ps(std::bit_cast<__m128>(low), std::bit_cast<__m128>(value));
    return std::bit_cast<F4>(_mm_min_ps(std::bit_cast<__m128>(high), atLeast));
}

// The lanes whose three corners hold the same number.
[[gnu::always_inline]] inline I4 LevelLanes(const F4 a0, const F4 a1, const F4 a2)
{
    return (a0 == a1) & (a1 == a2) & (Magnitude(a0) < Splat(std::numeric_limits<float>::infinity()));
}

// A triangle's sides from its first vertex and its inverse area, in every lane.
struct Shape {
    F4 myDx1;
    F4 myDy1;
    F4 myDx2;
    F4 myDy2;
    F4 myInverseArea;
};

// The planes of four attributes side by side: each lane as MakePlane works it out alone.
struct Planes {
    F4 myBase;
    F4 myDx;
    F4 myDy;
    Plane Lane(const int i) const { return Plane{myBase[i], myDx[i], myDy[i]}; }
};

[[gnu::always_inline]] inline Planes MakePlanes(const F4 a0, const F4 a1, const F4 a2, const Shape& shape)
{
    const F4 d1 = a1 - a0;
    const F4 d2 = a2 - a0;
    return Planes{a0, (d1 * shape.myDy2 - d2 * shape.myDy1) * shape.myInverseArea,
                  (d2 * shape.myDx1 - d1 * shape.myDx2) * shape.myInverseArea};
}

// More than one texel a pixel (a level of detail above 0) minifies.
bool Minified(const float texelsPerPixelSquared) { return texelsPerPixelSquared > 1.0f; }

// The mip level a stage (with a texture) samples for a triangle of so many texels a pixel.
int LevelOf(const Stage& stage, const float texelsPerPixelSquared)
{
    int level = 0;
    // The level nearest to the level of detail, half the base 2 logarithm: the whole part of
    // log2(2 x) / 2, the exponent of 2 x halved.
    if (stage.myMipFilter != TFP_NONE && Minified(texelsPerPixelSquared))
        level = (static_cast<int>((std::bit_cast<uint32_t>(2.0f * texelsPerPixelSquared) >> 23) & 0xFF) - 127) / 2;
    return std::clamp(level, std::min(stage.myMaxMipLevel, stage.myLevelCount - 1), stage.myLevelCount - 1);
}

// A level of the stage's texture, sampled with the filter of minification or magnification.
TextureView ViewOf(const Stage& stage, const int level, const bool minified)
{
    TextureView view;
    const TextureLevel& chosen = stage.myLevels[level];
    view.myTexels = chosen.myTexels;
    view.myWidth = chosen.myWidth;
    view.myHeight = chosen.myHeight;
    view.myAddressU = stage.myAddressU;
    view.myAddressV = stage.myAddressV;
    const uint32_t filter = minified ? stage.myMinFilter : stage.myMagFilter;
    view.myLinear = filter != TFG_POINT && filter != 0;
    PrepareView(view);
    return view;
}

// The texture level a stage samples for the triangle: the mip level for its texels per pixel
// and the filter of magnification or minification.
TextureView ChooseLevel(const Stage& stage, const float texelsPerPixelSquared)
{
    if (stage.myLevelCount <= 0)
        return TextureView();
    return ViewOf(stage, LevelOf(stage, texelsPerPixelSquared), Minified(texelsPerPixelSquared));
}

// Channels of the span cursor, in 16.16 fixed point, kept within their ranges at both ends of
// every span.
enum Channel { C_RED, C_GREEN, C_BLUE, C_ALPHA, C_SPECULAR_RED, C_SPECULAR_GREEN, C_SPECULAR_BLUE, C_FOG, CHANNELS };

// The channels a draw reads, in groups.
enum ChannelGroup : uint32_t { G_DIFFUSE = 1, G_DIFFUSE_ALPHA = 2, G_SPECULAR = 4, G_FOG = 8 };

uint32_t GroupOf(const int channel)
{
    return channel < C_ALPHA ? G_DIFFUSE : channel == C_ALPHA ? G_DIFFUSE_ALPHA : channel < C_FOG ? G_SPECULAR : G_FOG;
}

uint32_t GroupsOf(const State& state)
{
    const bool textured = state.myActiveStages > 0;
    const bool general = textured && state.myProgram == StageProgram::GENERAL;
    uint32_t groups = 0;
    if (!textured || state.myProgram != StageProgram::TEXTURE)
        groups |= G_DIFFUSE;
    if (!textured || general || state.myModulateAlpha)
        groups |= G_DIFFUSE_ALPHA;
    if (state.mySpecular || general)
        groups |= G_SPECULAR;
    if (state.myFog)
        groups |= G_FOG;
    return groups;
}

constexpr float Z_SCALE = 65535.0f * 65536.0f;


// What the polygons of one draw share, worked out once for all of them: the pixel rules but
// for the first stage's view, the channels the draw reads, the eight-pixel loop of the draw's
// states (when the view allows it), and each stage's view of the level its last triangle
// sampled.
class DrawShared {
public:
    explicit DrawShared(const State& state);
    const State& StateOf() const { return myState; }
    // The channels the draw reads, in order.
    const int* Channels() const { return myChannels; }
    int ChannelCount() const { return myChannelCount; }
    // The channels the draw reads as lanes of the attributes: red to alpha, and specular red to
    // fog.
    I4 ColourLanes() const { return myLanes[0]; }
    I4 SpecularFogLanes() const { return myLanes[1]; }
    bool ReadsSpecularOrFog() const { return myReadsSpecularOrFog; }
    // Whether a stage samples the same view whatever a triangle's texels per pixel.
    bool ViewFixed(const int stage) const { return myViewFixed[stage]; }
    // Whether a stage wraps any of its coordinates round.
    bool Wraps() const { return myWraps; }
    // The view a stage with a texture samples for a triangle of so many texels a pixel; the
    // stage's current view until the next call for it.
    const TextureView& View(int stage, float texelsPerPixelSquared);
    PixelRules Rules(const TextureView* views) const;
    // The eight-pixel loop for the triangles of the first stage's current view, null when they
    // need another, and the loop's rules.
    SpanFunction FastSpan() const { return myFastForView; }
    const SpanRules& FastRules() const { return myFastRulesForView; }

private:
    struct LastView {
        int myLevel = -1;
        bool myMinified = false;
        TextureView myView;
    };

    void ChooseFastSpan(const TextureView& view);

    const State& myState;
    PixelRules myRules;
    int myChannels[CHANNELS] = {};
    int myChannelCount = 0;
    I4 myLanes[2] = {};
    bool myReadsSpecularOrFog = false;
    bool myWraps = false;
    bool myViewFixed[STAGES] = {};
    SpanRules myFastRules;          // but for the texture
    SpanFunction myFast = nullptr;  // null when the states need another loop
    SpanRules myFastRulesForView;
    SpanFunction myFastForView = nullptr;
    LastView myViews[STAGES];
};

PixelRules RulesWithoutViews(const State& state)
{
    const TextureView none[STAGES];
    return MakeRules(state, none);
}

DrawShared::DrawShared(const State& state) : myState(state), myRules(RulesWithoutViews(state))
{
    const uint32_t groups = GroupsOf(state);
    for (int channel = 0; channel < CHANNELS; ++channel)
        if (groups & GroupOf(channel)) {
            myChannels[myChannelCount++] = channel;
            myLanes[channel / 4][channel % 4] = -1;
            myReadsSpecularOrFog |= channel >= C_SPECULAR_RED;
        }
    const auto linear = [](const uint32_t filter) { return filter != TFG_POINT && filter != 0; };
    for (int s = 0; s < state.myActiveStages; ++s) {
        const Stage& stage = state.myStages[s];
        myViewFixed[s] = stage.myMipFilter == TFP_NONE && linear(stage.myMinFilter) == linear(stage.myMagFilter);
        myWraps |= (stage.myWrap & (WRAP_U | WRAP_V)) != 0;
    }
    const bool textured = state.myActiveStages > 0;
    const PixelRules& rules = myRules;
    if (state.myTarget.myBytes != 4 || !rules.myArgb32 || rules.mySpecular ||
        (textured && rules.myProgram == StageProgram::GENERAL))
        return;
    SpanProgram program = SpanProgram::DIFFUSE;
    if (textured)
        program = rules.myProgram == StageProgram::TEXTURE ? SpanProgram::TEXTURE
                  : rules.myModulateAlpha                  ? SpanProgram::MODULATE_ALPHA
                                                           : SpanProgram::MODULATE;
    myFastRules.myDepthFunc = rules.myDepthFunc;
    myFastRules.myDepthWrite = rules.myDepthWrite;
    myFastRules.mySourceBlend = rules.mySourceBlend;
    myFastRules.myDestinationBlend = rules.myDestinationBlend;
    myFastRules.myAlphaMask = rules.myAlphaMask;
    myFastRules.myFog = rules.myFog;
    myFastRules.myFogColour[0] = rules.myFogColour.myR;
    myFastRules.myFogColour[1] = rules.myFogColour.myG;
    myFastRules.myFogColour[2] = rules.myFogColour.myB;
    myFastRules.myAlphaTest = rules.myAlphaTest;
    myFastRules.myAlphaFunc = rules.myAlphaFunc;
    myFastRules.myAlphaRef = rules.myAlphaRef;
    const bool depth = state.myDepthEnable && state.myDepth.myValues;
    myFast = ChooseSpan(program, textured && state.myPerspective, depth, rules.myBlend, rules.mySourceBlend,
                        rules.myDestinationBlend);
    // Textured, the loop waits for the first stage's view (none without a texture).
    if (!textured) {
        myFastForView = myFast;
        myFastRulesForView = myFastRules;
    }
}

const TextureView& DrawShared::View(const int stage, const float texelsPerPixelSquared)
{
    LastView& last = myViews[stage];
    if (myViewFixed[stage] && last.myLevel >= 0)
        return last.myView;
    const Stage& of = myState.myStages[stage];
    const int level = LevelOf(of, texelsPerPixelSquared);
    const bool minified = Minified(texelsPerPixelSquared);
    if (last.myLevel != level || last.myMinified != minified) {
        last.myLevel = level;
        last.myMinified = minified;
        last.myView = ViewOf(of, level, minified);
        if (stage == 0)
            ChooseFastSpan(last.myView);
    }
    return last.myView;
}

PixelRules DrawShared::Rules(const TextureView* const views) const
{
    PixelRules rules = myRules;
    if (myState.myActiveStages > 0)
        rules.myView = views[0];
    return rules;
}

void DrawShared::ChooseFastSpan(const TextureView& view)
{
    myFastForView = nullptr;
    if (!myFast || !(view.myMasked || (view.myClamped && !myState.myPerspective)) || view.myLinear)
        return;
    myFastForView = myFast;
    SpanRules& rules = myFastRulesForView;
    rules = myFastRules;
    rules.myClamped = !view.myMasked;
    rules.myWidth = view.myWidth;
    rules.myTexels = view.myTexels;
    rules.myWidthMask = static_cast<uint32_t>(view.myWidth - 1);
    rules.myHeightMask = static_cast<uint32_t>(view.myHeight - 1);
    rules.myWidthShift = view.myWidthShift;
}

// The span functions inline into the row loop, which holds the pixel rules.
#define SORVANTO_SPAN_INLINE [[gnu::always_inline]] inline

// What a triangle's set-up works out that only the spans that take their own ways read (see
// Triangle::KeepOwnWays).
struct OwnWays {
    Planes myChannels[2];  // the diffuse colour, the specular and the fog
    F4 mySteps[2];         // their steps in fixed point, where they vary
    F4 myFixed[2];         // in fixed point where they do not
    int myVarying[2];      // the lanes that vary
    bool myReadsSpecularOrFog;
    Plane myZ;             // the depth's plane, level at myZ.myBase when it does not vary
    bool myDepthValues;    // the depth is kept
    Planes myCoordinates;  // the stages' coordinates side by side
    Plane myQ;             // 1 / w
};

class Triangle {
public:
    // One triangle serves every triangle of a draw in turn: what does not change from one to the
    // next is set here once.
    Triangle();
    // False when nothing of it can be drawn.
    bool Setup(DrawShared& shared, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& provoking);
    void Draw(const DrawShared& shared, const Rect& clip) const;

private:
    // How the spans are drawn: by the general per-pixel rules, by the short per-pixel loop of
    // untextured or short-way draws without specular or fog, or by the eight-pixel loops.
    enum Kind { GENERAL_PIXELS, PLAIN_PIXELS, EIGHT_PIXELS };

    // The spans of the rows within clip, top to bottom: action(row, left, right).
    template <class Action>
    SORVANTO_SPAN_INLINE void WalkRows(const Rect& clip, Action&& action) const;
    // TEX: 0 untextured, 1 affine, 2 perspective-correct.
    template <uint32_t BYTES, bool DEPTH, int TEX, Kind KIND>
    void DrawRows(const State& state, const Rect& clip, const PixelRules& rules) const;
    template <uint32_t BYTES, bool DEPTH, int TEX>
    void DrawRowsByEights(const DrawShared& shared, const Rect& clip, SpanFunction fast) const;
    // A span by the per-pixel rules of the kind.
    template <uint32_t BYTES, bool DEPTH, int TEX, Kind KIND>
    SORVANTO_SPAN_INLINE void DrawSpan(const State& state, const PixelRules& rules, int32_t row, int32_t left,
                                       int32_t right) const;
    // What StartSpan did with a row.
    enum Started {
        DRAWN,        // by the general rules instead
        PLANE_STEPS,  // queued: the triangle's planes' steps serve it
        OWN_STEPS,    // queued: it takes steps of its own, given
    };
    // A span's start for the eight-pixel loops, at pixels and depth (the row's first); its steps
    // (red, green, blue, alpha, fog, depth) unless PLANE_STEPS_SERVE (the planes' own serve
    // every span).
    template <uint32_t BYTES, bool DEPTH, int TEX, bool PLANE_STEPS_SERVE>
    SORVANTO_SPAN_INLINE Started StartSpan(const DrawShared& shared, const SpanRules& fastRules,
                                           int32_t clipRight, int32_t row, int32_t left, int32_t right,
                                           uint8_t* pixels, uint16_t* depth, SpanStart& span, uint32_t* steps) const;
    template <uint32_t BYTES, bool DEPTH, int TEX, bool PLANE_STEPS_SERVE>
    SORVANTO_SPAN_INLINE void WalkSpans(const DrawShared& shared, const Rect& clip, SpanFunction fast,
                                        SpanSteps& steps) const;
    // The steps of the coordinates in the eight-pixel loops.
    template <int TEX>
    void CoordinateSteps(SpanSteps& steps) const;
    // Whether every span of the triangle steps its colour, fog and depth by the planes' own steps
    // (their values at both ends of every span lie within range), as StartSpan would find row by
    // row, for the lanes needed (bits in the loops' order) on sides from the first corner (dx1,
    // dy1, dx2, dy2).
    bool PlaneStepsServe(int needed, F4 sides) const;
    // The row planes, the lists of what varies, the values that do not, and the coordinates' planes,
    // for the spans that work out their own steps or take the general rules.
    void KeepOwnWays(const State& state, const OwnWays& ways);
    // A span by the general rules, for a row the eight-pixel loop cannot take.
    template <uint32_t BYTES, bool DEPTH, int TEX>
    [[gnu::noinline]] void DrawSpanGenerally(const DrawShared& shared, int32_t row, int32_t left,
                                             int32_t right) const
    {
        const PixelRules rules = shared.Rules(myViews);
        DrawSpan<BYTES, DEPTH, TEX, GENERAL_PIXELS>(shared.StateOf(), rules, row, left, right);
    }
    // Whether any of the triangle's rows lies within the clip.
    bool ReachesRows(const Rect& clip) const;
    template <uint32_t BYTES, bool DEPTH, int TEX>
    SORVANTO_SPAN_INLINE void DrawPlainPixels(const State& state, const PixelRules& rules, int32_t count,
                                              const int64_t* channels, const int64_t* channelSteps, int64_t z,
                                              int64_t zStep, int64_t u, int64_t v, uint8_t* pixel,
                                              uint16_t* depth) const;
    template <uint32_t BYTES, bool DEPTH>
    void DrawWithTextures(const DrawShared& shared, const Rect& clip) const;

    int32_t myX[3] = {};
    int32_t myY[3] = {};
    float myX0 = 0;
    float myY0 = 0;
    bool myLongEdgeLeft = false;
    // Set up for what the state uses, and left as they come otherwise. The row planes, the lists
    // of what varies, the values that do not and the coordinates' planes only for a triangle some
    // span of which may take its own way (see KeepOwnWays).
    RowPlane myZ;
    bool myZVarying;                  // otherwise myZFixed throughout
    int64_t myZFixed;
    RowPlane myChannels[CHANNELS];
    int64_t myFixed[CHANNELS];        // the channels that are not interpolated, throughout
    int myVarying[CHANNELS];          // the interpolated ones, in order
    int myVaryingCount;
    // For the eight-pixel loops: the span's channels and coordinates lane by lane, and the
    // lanes that vary with their row planes.
    RowLanes myLanes;
    int myVaryingLanes[SPAN_CHANNELS + 1];
    const RowPlane* myVaryingRows[SPAN_CHANNELS + 1];
    int myVaryingLaneCount;
    // The colour lanes and the fog and depth lanes: whether any of them varies, otherwise their
    // values throughout.
    bool myColourVaries;
    bool myFogDepthVaries;
    U4 myFixedColour;
    U4 myFixedFogDepth;
    Plane myS[STAGES];
    Plane myT[STAGES];
    Plane myQ;
    int64_t myUStep[STAGES];          // affine steps a pixel
    int64_t myVStep[STAGES];
    TextureView myViews[STAGES];
    // For the eight-pixel loops: whether the planes' own steps serve every span (see
    // PlaneStepsServe), and then those steps in the loops' lane order (red, green, blue, alpha,
    // fog, depth).
    bool myPlaneStepsServe;
    uint32_t myPlaneSteps[8];
    // The stages whose view is the same for every triangle of the draw and in myViews already.
    bool myViewKept[STAGES] = {};
#ifndef NDEBUG
    bool myOwnWays = true; // some span may take its own way (see KeepOwnWays)
#endif
};

// The lanes whose planes keep the values at both ends of every span of the triangle within
// range, and whose steps fit, so that a span steps by the plane's own step (see StepOnRow).
// The rows' values come from pixels inside the triangle taken a little right and below, and
// lie between the plane's values at the corners so moved; the bound widens that by far more
// than the rounding of the plane's sums and of the fixed point (relative 2^-16 where it is a
// few 2^-24) and by a unit a pixel for the truncated step. Each lane is worked out alone, from
// its plane (base, px, py), its top and its unit (one over its scale); corners: the sides from
// the first corner (dx1, dy1, dx2, dy2); extent: how far the triangle reaches from its first
// corner, in pixels, one more each way.
[[gnu::always_inline]] inline int LanesServe(const F4 base, const F4 px, const F4 py, const F4 corners,
                                             const F4 extent, const F4 high, const F4 unit)
{
    constexpr float ROUNDING = 1.0f / (1 << 16);
    const auto lower = [](const F4 a, const F4 b) {
        return std::bit_cast<F4>(_mm_min_ps(std::bit_cast<__m128>(a), std::bit_cast<__m128>(b)));
    };
    const auto upper = [](const F4 a, const F4 b) {
        return std::bit_cast<F4>(_mm_max_ps(std::bit_cast<__m128>(a), std::bit_cast<__m128>(b)));
    };
    const F4 at1 = base + px * corners[0] + py * corners[1];
    const F4 at2 = base + px * corners[2] + py * corners[3];
    const F4 moved = (px + py) * SAMPLE_OFFSET;
    const F4 ax = Magnitude(px);
    const F4 reach = Magnitude(base) + ax * extent[0] + Magnitude(py) * extent[1];
    const F4 low = lower(base, lower(at1, at2)) + moved - reach * ROUNDING;
    const F4 top = upper(base, upper(at1, at2)) + moved + reach * ROUNDING;
    const F4 slack = (extent[0] + 1.0f) * (unit + ax * ROUNDING) + Magnitude(top) * ROUNDING + 5.0f * unit;
    const I4 serves = (low - slack >= 0.0f) & (top + slack <= high) & (ax <= high * (1.0f - ROUNDING));
    return _mm_movemask_ps(std::bit_cast<__m128>(serves));
}

// The units of the lanes' fixed points: of the colour's, of the fog's and the depth's (none for
// the lanes that are not used), and of the colour's red, green and blue with the depth.
constexpr F4 COLOUR_UNIT = {1.0f / 65536.0f, 1.0f / 65536.0f, 1.0f / 65536.0f, 1.0f / 65536.0f};
constexpr F4 FOG_DEPTH_UNIT = {1.0f / (255.0f * 65536.0f), 1.0f / Z_SCALE, INFINITY, INFINITY};
constexpr F4 RGB_DEPTH_HIGH = {255.0f, 255.0f, 255.0f, 1.0f};
constexpr F4 RGB_DEPTH_UNIT = {1.0f / 65536.0f, 1.0f / 65536.0f, 1.0f / 65536.0f, 1.0f / Z_SCALE};

bool Triangle::PlaneStepsServe(const int needed, const F4 sides) const
{
    if (needed == 0)
        return true;
    const F4 magnitude = Magnitude(sides);
    const F4 extent = std::bit_cast<F4>(_mm_max_ps(std::bit_cast<__m128>(magnitude),
                                                   _mm_movehl_ps(std::bit_cast<__m128>(magnitude),
                                                                 std::bit_cast<__m128>(magnitude)))) +
                      1.0f;
    // Beyond this the sample positions themselves are rounded.
    if (extent[0] > 65536.0f || extent[1] > 65536.0f)
        return false;
    constexpr int COLOUR = 0xF;
    constexpr int RGB = 0x7;
    constexpr int FOG_DEPTH = 0x3 << SPAN_FOG;
    constexpr int DEPTH = 1 << (SPAN_FOG + 1);
    const RowLanes& lanes = myLanes;
    // Red, green and blue with the depth take one set of lanes, each lane worked out as alone.
    if ((needed & ~(RGB | DEPTH)) == 0) {
        const auto withDepth = [](const F4 colour, const F4 fogDepth) {
            return __builtin_shuffle(colour, fogDepth, I4{0, 1, 2, 5});
        };
        const int serving = LanesServe(withDepth(lanes.myBase[0], lanes.myBase[1]),
                                       withDepth(lanes.myDx[0], lanes.myDx[1]),
                                       withDepth(lanes.myDy[0], lanes.myDy[1]), sides, extent, RGB_DEPTH_HIGH,
                                       RGB_DEPTH_UNIT);
        const int served = (serving & RGB) | (serving & 8) << 2;
        return (served & needed) == needed;
    }
    int serving = 0;
    if (needed & COLOUR)
        serving |= LanesServe(lanes.myBase[0], lanes.myDx[0], lanes.myDy[0], sides, extent, COLOUR_HIGH, COLOUR_UNIT);
    if (needed & FOG_DEPTH)
        serving |= LanesServe(lanes.myBase[1], lanes.myDx[1], lanes.myDy[1], sides, extent, FOG_DEPTH_HIGH,
                              FOG_DEPTH_UNIT)
                   << SPAN_FOG;
    return (serving & needed) == needed;
}

Triangle::Triangle()
{
    SetRange(myZ, 1.0f, Z_SCALE);
    for (int channel = 0; channel < CHANNELS; ++channel)
        SetRange(myChannels[channel], channel == C_FOG ? 1.0f : 255.0f,
                 channel == C_FOG ? 255.0f * 65536.0f : 65536.0f);
}

bool Triangle::Setup(DrawShared& shared, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& provoking)
{
    const State& state = shared.StateOf();
    // The corners' positions, drawable, in 28.4 fixed point rounded to nearest as std::lrint.
    const F4 ab{a.myX, a.myY, b.myX, b.myY};
    const F4 cc{c.myX, c.myY, c.myX, c.myY};
    const F4 limit = Splat(MAX_COORDINATE);
    const I4 drawable = (Magnitude(ab) < limit) & (Magnitude(cc) < limit);
    if (_mm_movemask_ps(std::bit_cast<__m128>(drawable)) != 0xF)
        return false;
    const auto toSubpixels = [](const F4 at) {
        return std::bit_cast<I4>(_mm_cvtps_epi32(std::bit_cast<__m128>(at * Splat(SUBPIXELS))));
    };
    const I4 abFixed = toSubpixels(ab);
    const I4 cFixed = toSubpixels(cc);
    int32_t x0 = abFixed[0], y0 = abFixed[1], x1 = abFixed[2], y1 = abFixed[3], x2 = cFixed[0], y2 = cFixed[1];
    const Vertex* p0 = &a;
    const Vertex* p1 = &b;
    const Vertex* p2 = &c;
    // Top to bottom, keeping the order of equal rows: the exchanges of a bubble sort, without
    // branches (and in registers: a whole load of values just stored one by one waits for them).
    const auto exchange = [](int32_t& xi, int32_t& yi, const Vertex*& pi, int32_t& xj, int32_t& yj,
                             const Vertex*& pj) {
        const bool swap = yi > yj;
        const int32_t x = xi, y = yi;
        const Vertex* const p = pi;
        xi = swap ? xj : x;
        yi = swap ? yj : y;
        pi = swap ? pj : p;
        xj = swap ? x : xj;
        yj = swap ? y : yj;
        pj = swap ? p : pj;
    };
    exchange(x0, y0, p0, x1, y1, p1);
    exchange(x1, y1, p1, x2, y2, p2);
    exchange(x0, y0, p0, x1, y1, p1);
    const int64_t cross = int64_t{x1 - x0} * (y2 - y0) - int64_t{x2 - x0} * (y1 - y0);
    if (cross == 0)
        return false;
    myX[0] = x0;
    myX[1] = x1;
    myX[2] = x2;
    myY[0] = y0;
    myY[1] = y1;
    myY[2] = y2;
    myLongEdgeLeft = cross > 0;

    const float scale = 1.0f / SUBPIXELS;
    myX0 = static_cast<float>(x0) * scale;
    myY0 = static_cast<float>(y0) * scale;
    // The sides from the first corner in pixels: dx1, dy1, dx2, dy2.
    const F4 sides = __builtin_convertvector((I4{x1, y1, x2, y2} - I4{x0, y0, x0, y0}), F4) * scale;
    const float dx1 = sides[0];
    const float dy1 = sides[1];
    const float dx2 = sides[2];
    const float dy2 = sides[3];
    const float area = dx1 * dy2 - dx2 * dy1;
    const float inverseArea = 1.0f / area;
    const Shape shape{Broadcast<0>(sides), Broadcast<1>(sides), Broadcast<2>(sides), Broadcast<3>(sides),
                      Splat(inverseArea)};
    const Vertex& v0 = *p0;
    const Vertex& v1 = *p1;
    const Vertex& v2 = *p2;
    // A value the same at the three corners lies on a level plane: every span starts with it and
    // steps by nothing, so it is taken once here.
    const I4 finiteArea = std::isfinite(inverseArea) ? I4{-1, -1, -1, -1} : I4{};
    myFixedColour = U4{};
    myFixedFogDepth = U4{};

    // The depth and 1 / w side by side (with two attributes that are not used).
    const auto depthAndW = [](const Vertex& v) {
        F4 zw;
        std::memcpy(&zw, reinterpret_cast<const std::byte*>(&v) + offsetof(Vertex, myZ), sizeof zw);
        return Clamp(zw, F4{0.0f, -INFINITY, 0.0f, 0.0f}, F4{1.0f, INFINITY, 0.0f, 0.0f});
    };
    const F4 zw0 = depthAndW(v0);
    const F4 zw1 = depthAndW(v1);
    const F4 zw2 = depthAndW(v2);
    const Planes zw = MakePlanes(zw0, zw1, zw2, shape);
    OwnWays ways;
    Plane& zLane = ways.myZ;
    zLane = Plane{0.0f, 0.0f, 0.0f};
    if (state.myDepthEnable) {
        myZVarying = !(LevelLanes(zw0, zw1, zw2) & finiteArea)[0];
        zLane.myBase = zw0[0];
        if (myZVarying)
            zLane = zw.Lane(0);
    }
    const bool zVaries = state.myDepthEnable && myZVarying;
    ways.myDepthValues = state.myDepth.myValues != nullptr;

    // The channels four attributes at a time: the diffuse colour, then the specular and the fog;
    // each the value it keeps throughout or its plane, the lanes that vary and their steps.
    Planes* const channels = ways.myChannels;
    int* const varying = ways.myVarying;
    const auto channelsOf = [&](const int group, const I4 used, const F4 high,
                                const F4 scale) __attribute__((always_inline)) {
        const F4 a0 = Load(v0.myA + 4 * group);
        const F4 a1 = Load(v1.myA + 4 * group);
        const F4 a2 = Load(v2.myA + 4 * group);
        const Planes planes = MakePlanes(a0, a1, a2, shape);
        const I4 fixed = used & (state.myFlat ? used : LevelLanes(a0, a1, a2) & finiteArea);
        const I4 varies = used & ~fixed;
        const F4 values = state.myFlat ? Load(provoking.myA + 4 * group) : a0;
        channels[group] = Planes{Keep(values, used), Keep(planes.myDx, varies), Keep(planes.myDy, varies)};
        ways.myFixed[group] = Keep(Clamp(values, F4{}, high) * scale, fixed);
        varying[group] = _mm_movemask_ps(std::bit_cast<__m128>(varies));
        ways.mySteps[group] = Clamp(planes.myDx * scale, F4{} - 1.0e18f, F4{} + 1.0e18f);
    };
    channelsOf(0, shared.ColourLanes(), COLOUR_HIGH, COLOUR_SCALE);
    ways.myReadsSpecularOrFog = shared.ReadsSpecularOrFog();
    if (ways.myReadsSpecularOrFog) {
        channelsOf(1, shared.SpecularFogLanes(), SPECULAR_FOG_HIGH, SPECULAR_FOG_SCALE);
    } else {
        channels[1] = Planes{};
        varying[1] = 0;
    }
    // The eight-pixel loops' lanes that vary, by their order: the colour's, the fog and the depth
    // (where it is kept); the loops take no specular.
    constexpr int DEPTH_LANE = 1 << (SPAN_FOG + 1);
    const int needed = varying[0] | (varying[1] & 8) << 1 | (zVaries && state.myDepth.myValues ? DEPTH_LANE : 0);
    bool colourVaries = varying[0] != 0;
    bool fogDepthVaries = (needed & ~0xF) != 0;
    myLanes.myBase[0] = channels[0].myBase;
    myLanes.myDx[0] = channels[0].myDx;
    myLanes.myDy[0] = channels[0].myDy;
    myLanes.myBase[1] = F4{channels[1].myBase[3], zLane.myBase, 0.0f, 0.0f};
    myLanes.myDx[1] = F4{channels[1].myDx[3], zLane.myDx, 0.0f, 0.0f};
    myLanes.myDy[1] = F4{channels[1].myDy[3], zLane.myDy, 0.0f, 0.0f};

    Plane& qLane = ways.myQ;
    qLane = state.myPerspective ? zw.Lane(1) : Plane{0.0f, 0.0f, 0.0f};
    const int stages = state.myActiveStages;
    if (stages > 0) {
        // Each stage's coordinates side by side, the wrapped ones taken the short way from the
        // first vertex's.
        F4 c0 = Load(v0.myA + U0);
        F4 c1 = Load(v1.myA + U0);
        F4 c2 = Load(v2.myA + U0);
        if (shared.Wraps()) {
            for (int s = 0; s < stages; ++s) {
                const uint32_t wrap = state.myStages[s].myWrap;
                for (const int i : {2 * s, 2 * s + 1}) {
                    if (wrap & (i % 2 ? WRAP_V : WRAP_U)) {
                        c1[i] = ShortWay(c1[i], c0[i]);
                        c2[i] = ShortWay(c2[i], c0[i]);
                    }
                }
            }
        }
        const auto viewOf = [&](const int s) __attribute__((always_inline)) {
            const Stage& stage = state.myStages[s];
            if (stage.myLevelCount <= 0) {
                myViews[s] = TextureView();
                return;
            }
            // A view that is the same for every triangle of the draw is kept from the first.
            if (myViewKept[s])
                return;
            // Texels per pixel from the triangle's area in both spaces, on the largest level.
            float texelsSquared = 0;
            if (!shared.ViewFixed(s)) {
                const float w = static_cast<float>(stage.myLevels[0].myWidth);
                const float h = static_cast<float>(stage.myLevels[0].myHeight);
                const float du1 = (c1[2 * s] - c0[2 * s]) * w;
                const float dv1 = (c1[2 * s + 1] - c0[2 * s + 1]) * h;
                const float du2 = (c2[2 * s] - c0[2 * s]) * w;
                const float dv2 = (c2[2 * s + 1] - c0[2 * s + 1]) * h;
                texelsSquared = std::fabs((du1 * dv2 - du2 * dv1) / area);
            }
            myViews[s] = shared.View(s, texelsSquared);
            myViewKept[s] = shared.ViewFixed(s);
        };
        viewOf(0);
        if (stages > 1)
            viewOf(1);
        // Built in registers: a whole load of lanes just stored one by one waits for them.
        const F4 size{static_cast<float>(myViews[0].myWidth), static_cast<float>(myViews[0].myHeight),
                      stages > 1 ? static_cast<float>(myViews[1].myWidth) : 0.0f,
                      stages > 1 ? static_cast<float>(myViews[1].myHeight) : 0.0f};
        c0 *= size;
        c1 *= size;
        c2 *= size;
        if (state.myPerspective) {
            c0 *= Splat(v0.myRhw);
            c1 *= Splat(v1.myRhw);
            c2 *= Splat(v2.myRhw);
        }
        const Planes& st = ways.myCoordinates = MakePlanes(c0, c1, c2, shape);
        if (!state.myPerspective)
            for (int s = 0; s < stages; ++s) {
                myUStep[s] = ToFixed(st.myDx[2 * s]);
                myVStep[s] = ToFixed(st.myDx[2 * s + 1]);
            }
        myLanes.myBase[2] = F4{st.myBase[0], st.myBase[1], qLane.myBase, 0.0f};
        myLanes.myDx[2] = F4{st.myDx[0], st.myDx[1], qLane.myDx, 0.0f};
        myLanes.myDy[2] = F4{st.myDy[0], st.myDy[1], qLane.myDy, 0.0f};
    } else {
        myLanes.myBase[2] = F4{0.0f, 0.0f, qLane.myBase, 0.0f};
        myLanes.myDx[2] = F4{0.0f, 0.0f, qLane.myDx, 0.0f};
        myLanes.myDy[2] = F4{0.0f, 0.0f, qLane.myDy, 0.0f};
    }
    // Level lanes take their values once (a value that is not a number the spans' own way).
    if (!colourVaries)
        colourVaries = !LanesFixed<false>(myLanes.myBase[0], COLOUR_HIGH, COLOUR_SCALE, myFixedColour);
    if (!fogDepthVaries)
        fogDepthVaries = !LanesFixed<true>(myLanes.myBase[1], FOG_DEPTH_HIGH, FOG_DEPTH_SCALE, myFixedFogDepth);
    myColourVaries = colourVaries;
    myFogDepthVaries = fogDepthVaries;
    // Only the eight-pixel loops step by the planes' own steps.
    myPlaneStepsServe = shared.FastSpan() && PlaneStepsServe(needed, sides);
    if (myPlaneStepsServe) {
        // Steps that serve fit the 32 bits of the loops, but the depth's only unsigned.
        const I4 colour = __builtin_convertvector(channels[0].myDx * COLOUR_SCALE, I4);
        std::memcpy(myPlaneSteps, &colour, sizeof colour);
        myPlaneSteps[SPAN_FOG] = static_cast<uint32_t>(static_cast<int32_t>(channels[1].myDx[3] * FOG_DEPTH_SCALE[0]));
        myPlaneSteps[SPAN_FOG + 1] = needed & DEPTH_LANE ? static_cast<uint32_t>(StepOf(zLane, Z_SCALE)) : 0;
        myPlaneSteps[6] = 0;
        myPlaneSteps[7] = 0;
    }
    // The row planes serve the spans that work out their own steps, those that take a value that
    // is not a number (which is at the corners, where it does not vary, or on a depth that the
    // loops do not check) and those the general rules draw (affine clamped coordinates beyond
    // the loops' 32 bits): a triangle whose spans take none of those ways has no need of them.
    const bool ownWays = !myPlaneStepsServe || HasNaN(myLanes.myBase[0]) || HasNaN(myLanes.myBase[1]) ||
                         (zVaries && !state.myDepth.myValues) ||
                         (stages > 0 && !state.myPerspective && shared.FastRules().myClamped);
#ifndef NDEBUG
    // The tests' build checks the planes' steps against the rows', and that no span takes its own
    // way where that was ruled out.
    constexpr bool CHECKED = true;
    myOwnWays = ownWays;
#else
    constexpr bool CHECKED = false;
#endif
    if (ownWays || CHECKED)
        KeepOwnWays(state, ways);
    return true;
}

void Triangle::KeepOwnWays(const State& state, const OwnWays& ways)
{
    int varyingLanes = 0;
    int varyingCount = 0;
    // A varying plane among the eight-pixel loops' varying lanes.
    const auto varyingLane = [&](const int lane, const RowPlane* row) {
        myVaryingLanes[varyingLanes] = lane;
        myVaryingRows[varyingLanes++] = row;
    };
    if (state.myDepthEnable) {
        if (!myZVarying) {
            myZFixed = static_cast<int64_t>(ways.myZ.myBase * Z_SCALE);
        } else {
            SetPlane(myZ, ways.myZ, StepOf(ways.myZ, Z_SCALE));
            if (ways.myDepthValues)
                varyingLane(SPAN_FOG + 1, &myZ);
        }
    }
    for (int group = 0; group < 2; ++group) {
        int64_t* const to = myFixed + 4 * group;
        if (group == 1 && !ways.myReadsSpecularOrFog) {
            std::memset(to, 0, 4 * sizeof *to);
            break;
        }
        // The fixed values below 2^31 as they convert, none that is not a number.
        const F4 fixed = ways.myFixed[group];
        if (HasNaN(fixed)) {
            for (int i = 0; i < 4; ++i)
                to[i] = static_cast<int64_t>(fixed[i]);
        } else {
            const __m128i whole = _mm_cvttps_epi32(std::bit_cast<__m128>(fixed));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi32(whole, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2), _mm_unpackhi_epi32(whole, _mm_setzero_si128()));
        }
        const int varying = ways.myVarying[group];
        for (int lane = 0; lane < 4; ++lane) {
            if (!(varying & (1 << lane)))
                continue;
            const int channel = 4 * group + lane;
            myVarying[varyingCount++] = channel;
            RowPlane& row = myChannels[channel];
            SetPlane(row, ways.myChannels[group].Lane(lane), static_cast<int64_t>(ways.mySteps[group][lane]));
            // Only the colour and fog have lanes: the eight-pixel loops take no specular.
            if (channel < C_SPECULAR_RED)
                varyingLane(channel, &row);
            else if (channel == C_FOG)
                varyingLane(SPAN_FOG, &row);
        }
    }
    myVaryingCount = varyingCount;
    myVaryingLaneCount = varyingLanes;
    myQ = ways.myQ;
    for (int s = 0; s < state.myActiveStages; ++s) {
        myS[s] = ways.myCoordinates.Lane(2 * s);
        myT[s] = ways.myCoordinates.Lane(2 * s + 1);
    }
}

template <uint32_t BYTES, bool DEPTH, int TEX>
void Triangle::DrawPlainPixels(const State& state, const PixelRules& rules, const int32_t count,
                               const int64_t* const channels, const int64_t* const channelSteps, int64_t z,
                               const int64_t zStep, int64_t u, int64_t v, uint8_t* pixel, uint16_t* depth) const
{
    int64_t red = channels[C_RED];
    int64_t green = channels[C_GREEN];
    int64_t blue = channels[C_BLUE];
    int64_t alpha = channels[C_ALPHA];
    const int64_t uStep = myUStep[0];
    const int64_t vStep = myVStep[0];
    for (int32_t i = 0; i < count; ++i) {
        const auto pixelZ = static_cast<uint32_t>(z >> 16);
        if (DepthPasses<DEPTH>(rules, pixelZ, depth)) {
            const Colour diffuse{static_cast<int32_t>(red >> 16), static_cast<int32_t>(green >> 16),
                                 static_cast<int32_t>(blue >> 16), static_cast<int32_t>(alpha >> 16)};
            Colour colour = diffuse;
            if (TEX) {
                const Colour texel = Sample(rules.myView, u, v);
                colour = rules.myProgram == StageProgram::TEXTURE
                             ? texel
                             : Colour{Mul(texel.myR, diffuse.myR), Mul(texel.myG, diffuse.myG),
                                      Mul(texel.myB, diffuse.myB),
                                      rules.myModulateAlpha ? Mul(texel.myA, diffuse.myA) : texel.myA};
            }
            WritePixel<BYTES, DEPTH>(state, rules, colour, pixelZ, pixel, depth);
        }
        pixel += BYTES;
        if (DEPTH) {
            ++depth;
            z += zStep;
        }
        red += channelSteps[C_RED];
        green += channelSteps[C_GREEN];
        blue += channelSteps[C_BLUE];
        alpha += channelSteps[C_ALPHA];
        if (TEX) {
            u += uStep;
            v += vStep;
        }
    }
}

// A span's first affine coordinates in 16.16 fixed point, as ToFixed gives each: both at once
// while they convert in 32 bits.
[[gnu::always_inline]] inline void CoordinatesFixed(const F4 coordinates, int64_t& u, int64_t& v)
{
    const F4 scaled = coordinates * 65536.0f;
    const I4 converts = (scaled >= -2147483648.0f) & (scaled < 2147483648.0f);
    if ((_mm_movemask_ps(std::bit_cast<__m128>(converts)) & 3) != 3) {
        u = ToFixed(coordinates[0]);
        v = ToFixed(coordinates[1]);
        return;
    }
    const I4 whole = __builtin_convertvector(scaled, I4);
    const I4 floored = whole + (__builtin_convertvector(whole, F4) > scaled); // a true lane is -1
    u = floored[0];
    v = floored[1];
}

template <uint32_t BYTES, bool DEPTH, int TEX, bool PLANE_STEPS_SERVE>
Triangle::Started Triangle::StartSpan(const DrawShared& shared, const SpanRules& fastRules,
                                      const int32_t clipRight, const int32_t row, const int32_t left,
                                      const int32_t right, uint8_t* const pixels, uint16_t* const depth,
                                      SpanStart& span, uint32_t* const steps) const
{
    const int32_t count = right - left;
    const float fy = static_cast<float>(row) - myY0 + SAMPLE_OFFSET;
    const float first = static_cast<float>(left) - myX0 + SAMPLE_OFFSET;
    const auto last = [&] { return static_cast<float>(right - 1) - myX0 + SAMPLE_OFFSET; };
    // Clamped coordinates take the eight-pixel loop while they stay within its 32 bits.
    const auto fits = [count](const int64_t start, const int64_t step) {
        constexpr int64_t LIMIT = int64_t{1} << 31;
        if (step <= -LIMIT || step >= LIMIT)
            return false;
        const int64_t end = start + step * (count - 1);
        return std::min(start, end) >= -LIMIT && std::max(start, end) < LIMIT;
    };
    const F4 x = Splat(first);
    const F4 y = Splat(fy);
    const F4 coordinates = LanesAt(myLanes, 2, x, y);
    int64_t u = 0;
    int64_t v = 0;
    if (TEX == 1) {
        CoordinatesFixed(coordinates, u, v);
        if (fastRules.myClamped && !(fits(u, myUStep[0]) && fits(v, myVStep[0]))) {
            DrawSpanGenerally<BYTES, DEPTH, TEX>(shared, row, left, right);
            return DRAWN;
        }
    }
    U4 colour = myFixedColour;
    U4 fogDepth = myFixedFogDepth;
    I4 notNumbers = {};
    if (myColourVaries)
        notNumbers |= LanesToFixed<false>(LanesAt(myLanes, 0, x, y), COLOUR_HIGH, COLOUR_SCALE, colour);
    if (myFogDepthVaries)
        notNumbers |= LanesToFixed<true>(LanesAt(myLanes, 1, x, y), FOG_DEPTH_HIGH, FOG_DEPTH_SCALE, fogDepth);
    const bool numbers = Numbers(notNumbers);
    // A span of one pixel takes any steps.
    Started started = PLANE_STEPS_SERVE || count == 1 ? PLANE_STEPS : OWN_STEPS;
    if (numbers) {
        std::memcpy(span.myChannel, &colour, sizeof colour);
        span.myChannel[SPAN_FOG] = static_cast<int32_t>(fogDepth[0]);
        span.myZ = fogDepth[1];
        // The steps in the 32 bits the loops keep.
        if (started == OWN_STEPS) {
            std::memset(steps, 0, 8 * sizeof *steps);
            for (int k = 0; k < myVaryingLaneCount; ++k) {
                const int lane = myVaryingLanes[k];
                const uint32_t value = lane < 4 ? colour[lane] : fogDepth[lane - 4];
                steps[lane] = static_cast<uint32_t>(StepOnRow(*myVaryingRows[k], value, last(), fy, count));
            }
        }
#ifndef NDEBUG
        if (PLANE_STEPS_SERVE && count > 1)
            for (int k = 0; k < myVaryingLaneCount; ++k) {
                const int lane = myVaryingLanes[k];
                const uint32_t value = lane < 4 ? colour[lane] : fogDepth[lane - 4];
                assert(StepOnRow(*myVaryingRows[k], value, last(), fy, count) == myVaryingRows[k]->myStep);
            }
#endif
    } else {
        assert(myOwnWays);
        // A value that is not a number: plane by plane, from the values that do not vary.
        span.myZ = DEPTH && !myZVarying ? static_cast<uint32_t>(myZFixed) : 0;
        for (int c = 0; c < 4; ++c)
            span.myChannel[c] = static_cast<int32_t>(myFixed[c]);
        span.myChannel[SPAN_FOG] = static_cast<int32_t>(myFixed[C_FOG]);
        std::memset(steps, 0, 8 * sizeof *steps);
        started = OWN_STEPS;
        int64_t value = 0;
        int64_t step = 0;
        if (DEPTH && myZVarying) {
            StartOnRow(myZ, first, last(), fy, count, value, step);
            span.myZ = static_cast<uint32_t>(value);
            steps[SPAN_CHANNELS] = static_cast<uint32_t>(step);
        }
        for (int k = 0; k < myVaryingCount; ++k) {
            const int channel = myVarying[k];
            StartOnRow(myChannels[channel], first, last(), fy, count, value, step);
            // Only the colour and fog vary on the triangles of these loops.
            const int slot = channel < C_SPECULAR_RED ? channel : SPAN_FOG;
            span.myChannel[slot] = static_cast<int32_t>(value);
            steps[slot] = static_cast<uint32_t>(step);
        }
    }
    // The coordinates in one store, their fourth lane in the padding after them.
    static_assert(offsetof(SpanStart, myT) == offsetof(SpanStart, myS) + 4 &&
                  offsetof(SpanStart, myQ) == offsetof(SpanStart, myS) + 8 &&
                  offsetof(SpanStart, myS) + sizeof(F4) <= sizeof(SpanStart));
    std::memcpy(reinterpret_cast<std::byte*>(&span) + offsetof(SpanStart, myS), &coordinates, sizeof coordinates);
    span.myU = static_cast<uint32_t>(u);
    span.myV = static_cast<uint32_t>(v);
    span.myPixels = pixels + static_cast<ptrdiff_t>(left) * BYTES;
    span.myDepth = DEPTH ? depth + left : nullptr;
    span.myCount = count;
    span.myRoom = clipRight - left;
    return started;
}

template <uint32_t BYTES, bool DEPTH, int TEX, Triangle::Kind KIND>
void Triangle::DrawSpan(const State& state, const PixelRules& rules, const int32_t row, const int32_t left,
                        const int32_t right) const
{
    assert(myOwnWays);
    const int32_t count = right - left;
    const float fy = static_cast<float>(row) - myY0 + SAMPLE_OFFSET;
    const float first = static_cast<float>(left) - myX0 + SAMPLE_OFFSET;
    const float last = static_cast<float>(right - 1) - myX0 + SAMPLE_OFFSET;
    int64_t z = 0;
    int64_t zStep = 0;
    if (DEPTH && myZVarying)
        StartOnRow(myZ, first, last, fy, count, z, zStep);
    else if (DEPTH)
        z = myZFixed;
    constexpr int USED = KIND == PLAIN_PIXELS ? C_SPECULAR_RED : CHANNELS;
    int64_t channels[CHANNELS];
    int64_t channelSteps[CHANNELS] = {};
    std::memcpy(channels, myFixed, sizeof channels);
    for (int k = 0; k < myVaryingCount; ++k) {
        const int channel = myVarying[k];
        if (channel < USED)
            StartOnRow(myChannels[channel], first, last, fy, count, channels[channel], channelSteps[channel]);
    }
    const int stages = TEX ? state.myActiveStages : 0;
    int64_t u[STAGES] = {};
    int64_t v[STAGES] = {};
    float s[STAGES] = {};
    float t[STAGES] = {};
    float q = 0;
    for (int i = 0; i < stages; ++i) {
        if (TEX == 2) {
            s[i] = myS[i].At(first, fy);
            t[i] = myT[i].At(first, fy);
        } else {
            u[i] = ToFixed(myS[i].At(first, fy));
            v[i] = ToFixed(myT[i].At(first, fy));
        }
    }
    if (TEX == 2)
        q = myQ.At(first, fy);

    uint8_t* pixel = state.myTarget.myPixels + static_cast<ptrdiff_t>(row) * state.myTarget.myPitch +
                     static_cast<ptrdiff_t>(left) * BYTES;
    uint16_t* depth = DEPTH ? state.myDepth.myValues + static_cast<ptrdiff_t>(row) * state.myDepth.myPitch + left
                            : nullptr;
    if (KIND == PLAIN_PIXELS) {
        DrawPlainPixels<BYTES, DEPTH, TEX>(state, rules, count, channels, channelSteps, z, zStep, u[0], v[0], pixel,
                                           depth);
        return;
    }
    Fragment fragment;
    for (int32_t i = 0; i < count; ++i) {
        if (DEPTH)
            fragment.myZ = static_cast<uint32_t>(z >> 16);
        fragment.myDiffuse = Colour{static_cast<int32_t>(channels[C_RED] >> 16),
                                    static_cast<int32_t>(channels[C_GREEN] >> 16),
                                    static_cast<int32_t>(channels[C_BLUE] >> 16),
                                    static_cast<int32_t>(channels[C_ALPHA] >> 16)};
        fragment.mySpecular = Colour{static_cast<int32_t>(channels[C_SPECULAR_RED] >> 16),
                                     static_cast<int32_t>(channels[C_SPECULAR_GREEN] >> 16),
                                     static_cast<int32_t>(channels[C_SPECULAR_BLUE] >> 16), 0};
        fragment.myFog = static_cast<int32_t>(channels[C_FOG] >> 16);
        // Written out for each stage: a loop over them would copy the arrays whole.
        if (TEX == 2) {
            const float w = q != 0 ? 1.0f / q : 0.0f;
            fragment.myU[0] = ToFixed(s[0] * w);
            fragment.myV[0] = ToFixed(t[0] * w);
            s[0] += myS[0].myDx;
            t[0] += myT[0].myDx;
            if (stages > 1) {
                fragment.myU[1] = ToFixed(s[1] * w);
                fragment.myV[1] = ToFixed(t[1] * w);
                s[1] += myS[1].myDx;
                t[1] += myT[1].myDx;
            }
            q += myQ.myDx;
        } else if (TEX == 1) {
            fragment.myU[0] = u[0];
            fragment.myV[0] = v[0];
            u[0] += myUStep[0];
            v[0] += myVStep[0];
            if (stages > 1) {
                fragment.myU[1] = u[1];
                fragment.myV[1] = v[1];
                u[1] += myUStep[1];
                v[1] += myVStep[1];
            }
        }
        ShadeFragment<BYTES, DEPTH, TEX != 0>(state, rules, myViews, fragment, pixel, depth);
        pixel += BYTES;
        if (DEPTH) {
            ++depth;
            z += zStep;
        }
        for (int channel = 0; channel < CHANNELS; ++channel)
            channels[channel] += channelSteps[channel];
    }
}

bool Triangle::ReachesRows(const Rect& clip) const
{
    const int32_t top = FirstPixel(myY[0]);
    const int32_t bottom = FirstPixel(myY[2]);
    return std::max(top, clip.myTop) < std::min(bottom, clip.myBottom);
}

template <int TEX>
void Triangle::CoordinateSteps(SpanSteps& steps) const
{
    if (TEX == 2) {
        steps.mySStep = myLanes.myDx[2][0];
        steps.myTStep = myLanes.myDx[2][1];
        steps.myQStep = myLanes.myDx[2][2];
    } else if (TEX == 1) {
        steps.myUStep = static_cast<uint32_t>(myUStep[0]);
        steps.myVStep = static_cast<uint32_t>(myVStep[0]);
    }
}

template <class Action>
SORVANTO_SPAN_INLINE void Triangle::WalkRows(const Rect& clip, Action&& action) const
{
    const int32_t top = FirstPixel(myY[0]);
    const int32_t middle = FirstPixel(myY[1]);
    const int32_t bottom = FirstPixel(myY[2]);
    const int32_t first = std::max(top, clip.myTop);
    const int32_t end = std::min(bottom, clip.myBottom);
    if (first >= end)
        return;
    Edge longEdge;
    longEdge.Start(myX[0], myY[0], myX[2], myY[2], first);
    Edge shortEdge;
    bool upper = first < middle;
    if (upper)
        shortEdge.Start(myX[0], myY[0], myX[1], myY[1], first);
    else
        shortEdge.Start(myX[1], myY[1], myX[2], myY[2], first);
    for (int32_t row = first; row < end; ++row) {
        if (upper && row >= middle) {
            upper = false;
            shortEdge.Start(myX[1], myY[1], myX[2], myY[2], row);
        }
        const int64_t a = longEdge.Column();
        const int64_t b = shortEdge.Column();
        const int64_t left = std::max<int64_t>(myLongEdgeLeft ? a : b, clip.myLeft);
        const int64_t right = std::min<int64_t>(myLongEdgeLeft ? b : a, clip.myRight);
        if (left < right)
            action(row, static_cast<int32_t>(left), static_cast<int32_t>(right));
        longEdge.Step();
        shortEdge.Step();
    }
}

template <uint32_t BYTES, bool DEPTH, int TEX, Triangle::Kind KIND>
void Triangle::DrawRows(const State& state, const Rect& clip, const PixelRules& rules) const
{
    WalkRows(clip, [&](const int32_t row, const int32_t left, const int32_t right) {
        DrawSpan<BYTES, DEPTH, TEX, KIND>(state, rules, row, left, right);
    });
}

// Steps in the loops' lane order (red, green, blue, alpha, fog, depth) into the loops' own.
void UseLaneSteps(SpanSteps& steps, const uint32_t* const lanes)
{
    std::memcpy(steps.myChannelStep, lanes, sizeof steps.myChannelStep);
    steps.myZStep = lanes[SPAN_CHANNELS];
}

template <uint32_t BYTES, bool DEPTH, int TEX>
void Triangle::DrawRowsByEights(const DrawShared& shared, const Rect& clip, const SpanFunction fast) const
{
    SpanSteps steps;
    CoordinateSteps<TEX>(steps);
    // The spans go to the loop a few rows at a time, all of one call with the same steps: the
    // planes' own when they serve every row, otherwise those of the rows, a call whenever they
    // change.
    if (myPlaneStepsServe) {
        UseLaneSteps(steps, myPlaneSteps);
        WalkSpans<BYTES, DEPTH, TEX, true>(shared, clip, fast, steps);
    } else {
        WalkSpans<BYTES, DEPTH, TEX, false>(shared, clip, fast, steps);
    }
}

template <uint32_t BYTES, bool DEPTH, int TEX, bool PLANE_STEPS_SERVE>
void Triangle::WalkSpans(const DrawShared& shared, const Rect& clip, const SpanFunction fast, SpanSteps& steps) const
{
    const SpanRules& fastRules = shared.FastRules();
    const State& state = shared.StateOf();
    uint8_t* const pixels = state.myTarget.myPixels;
    const ptrdiff_t pitch = state.myTarget.myPitch;
    uint16_t* const depth = state.myDepth.myValues;
    const ptrdiff_t depthPitch = state.myDepth.myPitch;
    // The steps of the call in the loops' order (red, green, blue, alpha, fog, depth).
    uint32_t current[8] = {};
    // The spans' storage is written before it is read.
    constexpr int BATCH = 8;
    alignas(SpanStart) std::byte storage[BATCH * sizeof(SpanStart)];
    auto* const batch = reinterpret_cast<SpanStart*>(storage);
    int queued = 0;
    WalkRows(clip, [&](const int32_t row, const int32_t left, const int32_t right) {
        uint32_t own[8];
        const Started started = StartSpan<BYTES, DEPTH, TEX, PLANE_STEPS_SERVE>(
            shared, fastRules, clip.myRight, row, left, right, pixels + row * pitch,
            DEPTH ? depth + row * depthPitch : nullptr, batch[queued], own);
        if (started == DRAWN)
            return;
        if (!PLANE_STEPS_SERVE && started == OWN_STEPS && std::memcmp(own, current, sizeof current) != 0) {
            if (queued > 0) {
                fast(fastRules, steps, batch, queued);
                batch[0] = batch[queued];
                queued = 0;
            }
            std::memcpy(current, own, sizeof current);
            UseLaneSteps(steps, current);
        }
        if (++queued == BATCH) {
            fast(fastRules, steps, batch, queued);
            queued = 0;
        }
    });
    if (queued > 0)
        fast(fastRules, steps, batch, queued);
}

template <uint32_t BYTES, bool DEPTH>
void Triangle::DrawWithTextures(const DrawShared& shared, const Rect& clip) const
{
    const State& state = shared.StateOf();
    const bool textured = state.myActiveStages > 0;
    const int tex = !textured ? 0 : state.myPerspective ? 2 : 1;
    if constexpr (BYTES == 4) {
        if (const SpanFunction fast = shared.FastSpan()) {
            if (tex == 0)
                DrawRowsByEights<BYTES, DEPTH, 0>(shared, clip, fast);
            else if (tex == 1)
                DrawRowsByEights<BYTES, DEPTH, 1>(shared, clip, fast);
            else
                DrawRowsByEights<BYTES, DEPTH, 2>(shared, clip, fast);
            return;
        }
    }
    const PixelRules rules = shared.Rules(myViews);
    const bool plain = !state.mySpecular && !state.myFog && (!textured || state.myProgram != StageProgram::GENERAL);
    if (tex == 0)
        plain ? DrawRows<BYTES, DEPTH, 0, PLAIN_PIXELS>(state, clip, rules)
              : DrawRows<BYTES, DEPTH, 0, GENERAL_PIXELS>(state, clip, rules);
    else if (tex == 1)
        plain ? DrawRows<BYTES, DEPTH, 1, PLAIN_PIXELS>(state, clip, rules)
              : DrawRows<BYTES, DEPTH, 1, GENERAL_PIXELS>(state, clip, rules);
    else
        DrawRows<BYTES, DEPTH, 2, GENERAL_PIXELS>(state, clip, rules);
}

void Triangle::Draw(const DrawShared& shared, const Rect& clip) const
{
    if (!ReachesRows(clip))
        return;
    const State& state = shared.StateOf();
    const bool depth = state.myDepthEnable && state.myDepth.myValues;
    if (state.myTarget.myBytes == 2)
        depth ? DrawWithTextures<2, true>(shared, clip) : DrawWithTextures<2, false>(shared, clip);
    else
        depth ? DrawWithTextures<4, true>(shared, clip) : DrawWithTextures<4, false>(shared, clip);
}

#undef SORVANTO_SPAN_INLINE

// The fragment of a vertex or of a point between two, for lines and points (affine textures).
Fragment FragmentOf(const State& state, const Vertex& a, const Vertex& b, const float t, const TextureView* views)
{
    const auto mix = [t](const float from, const float to) { return from + (to - from) * t; };
    const auto channel = [&](const int attribute) {
        return static_cast<int32_t>(std::clamp(mix(a.myA[attribute], b.myA[attribute]), 0.0f, 255.0f));
    };
    Fragment fragment;
    fragment.myZ = static_cast<uint32_t>(std::clamp(mix(a.myZ, b.myZ), 0.0f, 1.0f) * 65535.0f);
    fragment.myDiffuse = Colour{channel(RED), channel(GREEN), channel(BLUE), channel(ALPHA)};
    fragment.mySpecular = Colour{channel(SPECULAR_RED), channel(SPECULAR_GREEN), channel(SPECULAR_BLUE), 0};
    fragment.myFog = static_cast<int32_t>(std::clamp(mix(a.myA[FOG], b.myA[FOG]), 0.0f, 1.0f) * 255.0f);
    const Vertex* const ends[2] = {&a, &b};
    for (int s = 0; s < state.myActiveStages; ++s) {
        float us[2];
        float vs[2];
        StageCoordinates(state.myStages[s], s == 0 ? U0 : U1, s == 0 ? V0 : V1, ends, 2, us, vs);
        fragment.myU[s] = ToFixed(mix(us[0], us[1]) * views[s].myWidth);
        fragment.myV[s] = ToFixed(mix(vs[0], vs[1]) * views[s].myHeight);
    }
    return fragment;
}

bool InsideClip(const State& state, const int32_t x, const int32_t y)
{
    return x >= state.myClip.myLeft && x < state.myClip.myRight && y >= state.myClip.myTop && y < state.myClip.myBottom;
}

void ShadeAt(const State& state, const TextureView* views, const Fragment& fragment, const int32_t x, const int32_t y)
{
    uint8_t* const pixel = state.myTarget.myPixels + static_cast<ptrdiff_t>(y) * state.myTarget.myPitch +
                           static_cast<ptrdiff_t>(x) * state.myTarget.myBytes;
    const bool depth = state.myDepthEnable && state.myDepth.myValues;
    uint16_t* const z = depth ? state.myDepth.myValues + static_cast<ptrdiff_t>(y) * state.myDepth.myPitch + x : nullptr;
    const PixelRules rules = MakeRules(state, views);
    if (state.myTarget.myBytes == 2)
        depth ? ShadeFragment<2, true, true>(state, rules, views, fragment, pixel, z)
              : ShadeFragment<2, false, true>(state, rules, views, fragment, pixel, z);
    else
        depth ? ShadeFragment<4, true, true>(state, rules, views, fragment, pixel, z)
              : ShadeFragment<4, false, true>(state, rules, views, fragment, pixel, z);
}

void StageViews(const State& state, TextureView* views)
{
    for (int s = 0; s < state.myActiveStages; ++s)
        views[s] = ChooseLevel(state.myStages[s], 0.0f);
}

bool Drawable(const Vertex& v)
{
    return std::fabs(v.myX) < MAX_COORDINATE && std::fabs(v.myY) < MAX_COORDINATE;
}

// A polygon of the draw whose shared work and triangle are given (see DrawPolygon).
void DrawSharing(DrawShared& shared, Triangle& triangle, const Rect& clip, const Vertex* const* const vertices,
                 const int count, const Vertex& provoking)
{
    const State& state = shared.StateOf();
    if (count < 3 || count > MAX_POLYGON)
        return;
    // Twice the signed area on the screen: positive runs clockwise (y grows downwards).
    const auto edge = [](const Vertex& a, const Vertex& b) {
        return static_cast<double>(a.myX) * b.myY - static_cast<double>(b.myX) * a.myY;
    };
    double area = 0;
    if (count == 3) {
        // Started from the first edge rather than from 0: only a -0 for +0 differs, which culls the
        // same.
        area = edge(*vertices[0], *vertices[1]);
        area += edge(*vertices[1], *vertices[2]);
        area += edge(*vertices[2], *vertices[0]);
    } else {
        for (int i = 0; i < count; ++i)
            area += edge(*vertices[i], *vertices[i + 1 < count ? i + 1 : 0]);
    }
    if (area == 0 || (state.myCull == CULL_CW && area > 0) || (state.myCull == CULL_CCW && area < 0))
        return;
    if (state.myFill == FILL_POINT || state.myFill == FILL_WIREFRAME) {
        State clipped = state;
        clipped.myClip = clip;
        for (int i = 0; i < count; ++i) {
            if (state.myFill == FILL_POINT)
                DrawPoint(clipped, *vertices[i]);
            else
                DrawLine(clipped, *vertices[i], *vertices[(i + 1) % count]);
        }
        return;
    }
    for (int i = 1; i + 1 < count; ++i) {
        if (triangle.Setup(shared, *vertices[0], *vertices[i], *vertices[i + 1], provoking))
            triangle.Draw(shared, clip);
    }
}

} // namespace

void ClassifyStages(State& state)
{
    state.myProgram = StageProgram::GENERAL;
    state.myModulateAlpha = false;
    if (state.myActiveStages != 1)
        return;
    const Stage& stage = state.myStages[0];
    // Arguments as they are: the first the texture, the second the diffuse colour (which is
    // also what the first stage's current colour is).
    const auto isTexture = [](const uint32_t argument) { return argument == TA_TEXTURE; };
    const auto isDiffuse = [](const uint32_t argument) { return argument == TA_DIFFUSE || argument == TA_CURRENT; };
    const bool textureAlpha = stage.myAlphaOp == TOP_SELECTARG1 && isTexture(stage.myAlphaArg1);
    const bool modulateAlpha =
        stage.myAlphaOp == TOP_MODULATE && isTexture(stage.myAlphaArg1) && isDiffuse(stage.myAlphaArg2);
    if (stage.myColourOp == TOP_SELECTARG1 && isTexture(stage.myColourArg1) && textureAlpha) {
        state.myProgram = StageProgram::TEXTURE;
    } else if (stage.myColourOp == TOP_MODULATE && isTexture(stage.myColourArg1) && isDiffuse(stage.myColourArg2) &&
               (textureAlpha || modulateAlpha)) {
        state.myProgram = StageProgram::MODULATE_DIFFUSE;
        state.myModulateAlpha = modulateAlpha;
    }
}

void DrawPoint(const State& state, const Vertex& vertex)
{
    if (!Drawable(vertex))
        return;
    const int32_t x = static_cast<int32_t>(std::floor(vertex.myX + 0.5f));
    const int32_t y = static_cast<int32_t>(std::floor(vertex.myY + 0.5f));
    if (!InsideClip(state, x, y))
        return;
    TextureView views[STAGES];
    StageViews(state, views);
    ShadeAt(state, views, FragmentOf(state, vertex, vertex, 0.0f, views), x, y);
}

void DrawLine(const State& state, const Vertex& from, const Vertex& to)
{
    if (!Drawable(from) || !Drawable(to))
        return;
    TextureView views[STAGES];
    StageViews(state, views);
    const float dx = to.myX - from.myX;
    const float dy = to.myY - from.myY;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float major0 = xMajor ? from.myX : from.myY;
    const float major1 = xMajor ? to.myX : to.myY;
    if (major0 == major1)
        return;
    // Pixel centres from the start up to, but not including, the end.
    const float direction = major1 > major0 ? 1.0f : -1.0f;
    const float length = std::fabs(major1 - major0);
    const int32_t steps = static_cast<int32_t>(std::ceil(length));
    const float firstCentre = direction > 0 ? std::ceil(major0) : std::floor(major0);
    for (int32_t i = 0; i <= steps; ++i) {
        const float major = firstCentre + direction * static_cast<float>(i);
        const float t = (major - major0) / (major1 - major0);
        if (t < 0.0f || t >= 1.0f)
            continue;
        const float minor = xMajor ? from.myY + dy * t : from.myX + dx * t;
        const int32_t a = static_cast<int32_t>(major);
        const int32_t b = static_cast<int32_t>(std::floor(minor + 0.5f));
        const int32_t x = xMajor ? a : b;
        const int32_t y = xMajor ? b : a;
        if (InsideClip(state, x, y))
            ShadeAt(state, views, FragmentOf(state, from, to, t, views), x, y);
    }
}

void DrawPolygon(const State& state, const Vertex* const* const vertices, const int count, const Vertex& provoking)
{
    DrawPolygon(state, state.myClip, vertices, count, provoking);
}

void DrawPolygon(const State& state, const Rect& clip, const Vertex* const* const vertices, const int count,
                 const Vertex& provoking)
{
    DrawShared shared(state);
    Triangle triangle;
    DrawSharing(shared, triangle, clip, vertices, count, provoking);
}

void DrawPolygons(const State& state, const Rect& clip, const int count, const PolygonSource source,
                  const void* const context)
{
    DrawShared shared(state);
    Triangle triangle;
    // Each polygon's vertices are asked for while the one before is drawn, so that they are on
    // their way to the cache by the time it is set up.
    const Vertex* buffers[2][MAX_POLYGON];
    const Vertex** vertices = buffers[0];
    const Vertex** next = buffers[1];
    const Vertex* provoking = nullptr;
    const Vertex* nextProvoking = nullptr;
    int corners = count > 0 ? source(context, 0, vertices, provoking) : 0;
    for (int i = 0; i < count; ++i) {
        int nextCorners = 0;
        if (i + 1 < count) {
            nextCorners = source(context, i + 1, next, nextProvoking);
            for (int k = 0; k < nextCorners; ++k) {
                const char* const from = reinterpret_cast<const char*>(next[k]);
                __builtin_prefetch(from);
                __builtin_prefetch(from + sizeof(Vertex) - 1);
            }
        }
        if (corners > 0)
            DrawSharing(shared, triangle, clip, vertices, corners, *provoking);
        std::swap(vertices, next);
        provoking = nextProvoking;
        corners = nextCorners;
    }
}

} // namespace Platform::DDraw7::Raster
