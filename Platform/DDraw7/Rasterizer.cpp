// Triangles by spans with exact top-left edges in 28.4 fixed point, lines and points.
#include "Platform/DDraw7/Rasterizer.h"
#include <cmath>
#include "Platform/DDraw7/RasterPixels.h"

namespace Platform::DDraw7::Raster {

namespace {

constexpr int SUBPIXEL_BITS = 4;
constexpr int32_t SUBPIXELS = 1 << SUBPIXEL_BITS;
// Screen positions beyond this many pixels from the origin are not drawn (the clipper keeps
// transformed geometry well inside; only pre-transformed vertices can reach it).
constexpr float MAX_COORDINATE = 1 << 20;

int64_t FloorDiv(const int64_t n, const int64_t d) // d > 0
{
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

int64_t CeilDiv(const int64_t n, const int64_t d) { return -FloorDiv(-n, d); } // d > 0

// A fixed-point value of 16 fraction bits from a float, bounded so that it always converts.
int64_t ToFixed(const float value)
{
    const float bounded = std::clamp(value, -1.0e12f, 1.0e12f);
    return static_cast<int64_t>(std::floor(bounded * 65536.0f));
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
        myColumn = CeilDiv(numerator, myDenominator);
        myError = myColumn * myDenominator - numerator;
        const int64_t step = SUBPIXELS * dx;
        myWholeStep = FloorDiv(step, myDenominator);
        myRemainderStep = step - myWholeStep * myDenominator;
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
    float myBase = 0; // at the first vertex
    float myDx = 0;
    float myDy = 0;
    float At(const float dx, const float dy) const { return myBase + myDx * dx + myDy * dy; }
};

// The texture level a stage samples for the triangle: the mip level for its texels per pixel
// and the filter of magnification or minification.
TextureView ChooseLevel(const Stage& stage, const float texelsPerPixelSquared)
{
    TextureView view;
    if (stage.myLevelCount <= 0)
        return view;
    const float lod = texelsPerPixelSquared > 0 ? 0.5f * std::log2(texelsPerPixelSquared) : 0.0f;
    int level = 0;
    if (stage.myMipFilter != TFP_NONE && lod > 0)
        level = static_cast<int>(std::floor(lod + 0.5f));
    level = std::clamp(level, std::min(stage.myMaxMipLevel, stage.myLevelCount - 1), stage.myLevelCount - 1);
    const TextureLevel& chosen = stage.myLevels[level];
    view.myTexels = chosen.myTexels;
    view.myWidth = chosen.myWidth;
    view.myHeight = chosen.myHeight;
    view.myAddressU = stage.myAddressU;
    view.myAddressV = stage.myAddressV;
    const uint32_t filter = lod > 0 ? stage.myMinFilter : stage.myMagFilter;
    view.myLinear = filter != TFG_POINT && filter != 0;
    PrepareView(view);
    return view;
}

// Channels of the span cursor that run in 16.16 fixed point between clamped end values.
enum Channel { C_RED, C_GREEN, C_BLUE, C_ALPHA, C_SPECULAR_RED, C_SPECULAR_GREEN, C_SPECULAR_BLUE, C_FOG, CHANNELS };

class Triangle {
public:
    // False when nothing of it can be drawn.
    bool Setup(const State& state, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& provoking);
    void Draw(const State& state) const;

private:
    // TEX: 0 untextured, 1 affine, 2 perspective-correct.
    template <uint32_t BYTES, bool DEPTH, int TEX>
    void DrawRows(const State& state) const;
    template <uint32_t BYTES, bool DEPTH, int TEX>
    void DrawSpan(const State& state, int32_t row, int32_t left, int32_t right) const;
    template <uint32_t BYTES, bool DEPTH>
    void DrawWithTextures(const State& state) const;

    const Vertex* myV[3] = {};
    int32_t myX[3] = {};
    int32_t myY[3] = {};
    float myX0 = 0;
    float myY0 = 0;
    bool myLongEdgeLeft = false;
    Plane myZ;
    Plane myChannels[CHANNELS];
    float myFlat[CHANNELS] = {};
    bool myFlatChannels = false;
    Plane myS[STAGES];
    Plane myT[STAGES];
    Plane myQ;
    TextureView myViews[STAGES];
};

Plane MakePlane(const float a0, const float a1, const float a2, const float dx1, const float dy1, const float dx2,
                const float dy2, const float inverseArea)
{
    Plane plane;
    plane.myBase = a0;
    plane.myDx = ((a1 - a0) * dy2 - (a2 - a0) * dy1) * inverseArea;
    plane.myDy = ((a2 - a0) * dx1 - (a1 - a0) * dx2) * inverseArea;
    return plane;
}

bool Triangle::Setup(const State& state, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& provoking)
{
    const Vertex* sorted[3] = {&a, &b, &c};
    for (const Vertex* v : sorted)
        if (!(std::fabs(v->myX) < MAX_COORDINATE && std::fabs(v->myY) < MAX_COORDINATE))
            return false;
    int32_t x[3];
    int32_t y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = static_cast<int32_t>(std::lrint(sorted[i]->myX * SUBPIXELS));
        y[i] = static_cast<int32_t>(std::lrint(sorted[i]->myY * SUBPIXELS));
    }
    // Top to bottom.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2 - i; ++j)
            if (y[j] > y[j + 1]) {
                std::swap(y[j], y[j + 1]);
                std::swap(x[j], x[j + 1]);
                std::swap(sorted[j], sorted[j + 1]);
            }
    const int64_t cross = int64_t{x[1] - x[0]} * (y[2] - y[0]) - int64_t{x[2] - x[0]} * (y[1] - y[0]);
    if (cross == 0)
        return false;
    for (int i = 0; i < 3; ++i) {
        myV[i] = sorted[i];
        myX[i] = x[i];
        myY[i] = y[i];
    }
    myLongEdgeLeft = cross > 0;

    const float scale = 1.0f / SUBPIXELS;
    myX0 = x[0] * scale;
    myY0 = y[0] * scale;
    const float dx1 = (x[1] - x[0]) * scale;
    const float dy1 = (y[1] - y[0]) * scale;
    const float dx2 = (x[2] - x[0]) * scale;
    const float dy2 = (y[2] - y[0]) * scale;
    const float area = dx1 * dy2 - dx2 * dy1;
    const float inverseArea = 1.0f / area;
    const auto plane = [&](const float v0, const float v1, const float v2) {
        return MakePlane(v0, v1, v2, dx1, dy1, dx2, dy2, inverseArea);
    };
    const Vertex& v0 = *sorted[0];
    const Vertex& v1 = *sorted[1];
    const Vertex& v2 = *sorted[2];
    myZ = plane(std::clamp(v0.myZ, 0.0f, 1.0f), std::clamp(v1.myZ, 0.0f, 1.0f), std::clamp(v2.myZ, 0.0f, 1.0f));
    myFlatChannels = state.myFlat;
    for (int channel = 0; channel < CHANNELS; ++channel) {
        const int attribute = channel; // the channels are the first attributes, in order
        if (myFlatChannels)
            myFlat[channel] = provoking.myA[attribute];
        else
            myChannels[channel] = plane(v0.myA[attribute], v1.myA[attribute], v2.myA[attribute]);
    }
    myQ = plane(v0.myRhw, v1.myRhw, v2.myRhw);
    for (int s = 0; s < state.myActiveStages; ++s) {
        const int u = s == 0 ? U0 : U1;
        const int v = s == 0 ? V0 : V1;
        // Texels per pixel from the triangle's area in both spaces, on the largest level.
        const Stage& stage = state.myStages[s];
        float texelsSquared = 0;
        if (stage.myLevelCount > 0) {
            const float w = static_cast<float>(stage.myLevels[0].myWidth);
            const float h = static_cast<float>(stage.myLevels[0].myHeight);
            const float du1 = (v1.myA[u] - v0.myA[u]) * w;
            const float dv1 = (v1.myA[v] - v0.myA[v]) * h;
            const float du2 = (v2.myA[u] - v0.myA[u]) * w;
            const float dv2 = (v2.myA[v] - v0.myA[v]) * h;
            texelsSquared = std::fabs((du1 * dv2 - du2 * dv1) / area);
        }
        myViews[s] = ChooseLevel(stage, texelsSquared);
        const float w = static_cast<float>(myViews[s].myWidth);
        const float h = static_cast<float>(myViews[s].myHeight);
        if (state.myPerspective) {
            myS[s] = plane(v0.myA[u] * w * v0.myRhw, v1.myA[u] * w * v1.myRhw, v2.myA[u] * w * v2.myRhw);
            myT[s] = plane(v0.myA[v] * h * v0.myRhw, v1.myA[v] * h * v1.myRhw, v2.myA[v] * h * v2.myRhw);
        } else {
            myS[s] = plane(v0.myA[u] * w, v1.myA[u] * w, v2.myA[u] * w);
            myT[s] = plane(v0.myA[v] * h, v1.myA[v] * h, v2.myA[v] * h);
        }
    }
    return true;
}

template <uint32_t BYTES, bool DEPTH, int TEX>
void Triangle::DrawSpan(const State& state, const int32_t row, const int32_t left, const int32_t right) const
{
    const int32_t count = right - left;
    const float fy = static_cast<float>(row) - myY0;
    const float first = static_cast<float>(left) - myX0;
    const float last = static_cast<float>(right - 1) - myX0;
    const auto between = [count](const float from, const float to, const float low, const float high,
                                 const float scale, int64_t& value, int64_t& step) {
        const int64_t a = static_cast<int64_t>(std::clamp(from, low, high) * scale);
        const int64_t b = static_cast<int64_t>(std::clamp(to, low, high) * scale);
        value = a;
        step = count > 1 ? (b - a) / (count - 1) : 0;
    };

    int64_t z = 0;
    int64_t zStep = 0;
    if (DEPTH)
        between(myZ.At(first, fy), myZ.At(last, fy), 0.0f, 1.0f, 65535.0f * 65536.0f, z, zStep);
    // Diffuse always; specular and fog only when the state uses them.
    const int channelCount = state.myFog ? CHANNELS : state.mySpecular ? C_FOG : C_SPECULAR_RED;
    int64_t channels[CHANNELS] = {};
    int64_t channelSteps[CHANNELS] = {};
    for (int channel = 0; channel < channelCount; ++channel) {
        const float high = channel == C_FOG ? 1.0f : 255.0f;
        const float scale = channel == C_FOG ? 255.0f * 65536.0f : 65536.0f;
        if (myFlatChannels)
            between(myFlat[channel], myFlat[channel], 0.0f, high, scale, channels[channel], channelSteps[channel]);
        else
            between(myChannels[channel].At(first, fy), myChannels[channel].At(last, fy), 0.0f, high, scale,
                    channels[channel], channelSteps[channel]);
    }
    int64_t u[STAGES] = {};
    int64_t v[STAGES] = {};
    int64_t uStep[STAGES] = {};
    int64_t vStep[STAGES] = {};
    float s[STAGES] = {};
    float t[STAGES] = {};
    float q = 0;
    const int stages = TEX ? state.myActiveStages : 0;
    for (int i = 0; i < stages; ++i) {
        if (TEX == 2) {
            s[i] = myS[i].At(first, fy);
            t[i] = myT[i].At(first, fy);
        } else {
            u[i] = ToFixed(myS[i].At(first, fy));
            v[i] = ToFixed(myT[i].At(first, fy));
            uStep[i] = ToFixed(myS[i].myDx);
            vStep[i] = ToFixed(myT[i].myDx);
        }
    }
    if (TEX == 2)
        q = myQ.At(first, fy);

    uint8_t* pixel = state.myTarget.myPixels + static_cast<ptrdiff_t>(row) * state.myTarget.myPitch +
                     static_cast<ptrdiff_t>(left) * BYTES;
    uint16_t* depth = DEPTH ? state.myDepth.myValues + static_cast<ptrdiff_t>(row) * state.myDepth.myPitch + left
                            : nullptr;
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
        for (int k = 0; k < stages; ++k) {
            if (TEX == 2) {
                const float w = q != 0 ? 1.0f / q : 0.0f;
                fragment.myU[k] = ToFixed(s[k] * w);
                fragment.myV[k] = ToFixed(t[k] * w);
                s[k] += myS[k].myDx;
                t[k] += myT[k].myDx;
            } else {
                fragment.myU[k] = u[k];
                fragment.myV[k] = v[k];
                u[k] += uStep[k];
                v[k] += vStep[k];
            }
        }
        if (TEX == 2)
            q += myQ.myDx;
        ShadeFragment<BYTES, DEPTH, TEX != 0>(state, myViews, fragment, pixel, depth);
        pixel += BYTES;
        if (DEPTH) {
            ++depth;
            z += zStep;
        }
        for (int channel = 0; channel < channelCount; ++channel)
            channels[channel] += channelSteps[channel];
    }
}

template <uint32_t BYTES, bool DEPTH, int TEX>
void Triangle::DrawRows(const State& state) const
{
    const Rect& clip = state.myClip;
    const int32_t top = static_cast<int32_t>(CeilDiv(myY[0], SUBPIXELS));
    const int32_t middle = static_cast<int32_t>(CeilDiv(myY[1], SUBPIXELS));
    const int32_t bottom = static_cast<int32_t>(CeilDiv(myY[2], SUBPIXELS));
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
            DrawSpan<BYTES, DEPTH, TEX>(state, row, static_cast<int32_t>(left), static_cast<int32_t>(right));
        longEdge.Step();
        shortEdge.Step();
    }
}

template <uint32_t BYTES, bool DEPTH>
void Triangle::DrawWithTextures(const State& state) const
{
    if (state.myActiveStages == 0)
        DrawRows<BYTES, DEPTH, 0>(state);
    else if (state.myPerspective)
        DrawRows<BYTES, DEPTH, 2>(state);
    else
        DrawRows<BYTES, DEPTH, 1>(state);
}

void Triangle::Draw(const State& state) const
{
    const bool depth = state.myDepthEnable && state.myDepth.myValues;
    if (state.myTarget.myBytes == 2)
        depth ? DrawWithTextures<2, true>(state) : DrawWithTextures<2, false>(state);
    else
        depth ? DrawWithTextures<4, true>(state) : DrawWithTextures<4, false>(state);
}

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
    for (int s = 0; s < state.myActiveStages; ++s) {
        const int u = s == 0 ? U0 : U1;
        const int v = s == 0 ? V0 : V1;
        fragment.myU[s] = ToFixed(mix(a.myA[u], b.myA[u]) * views[s].myWidth);
        fragment.myV[s] = ToFixed(mix(a.myA[v], b.myA[v]) * views[s].myHeight);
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
    if (state.myTarget.myBytes == 2)
        depth ? ShadeFragment<2, true, true>(state, views, fragment, pixel, z)
              : ShadeFragment<2, false, true>(state, views, fragment, pixel, z);
    else
        depth ? ShadeFragment<4, true, true>(state, views, fragment, pixel, z)
              : ShadeFragment<4, false, true>(state, views, fragment, pixel, z);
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
    if (count < 3 || count > MAX_POLYGON)
        return;
    // Twice the signed area on the screen: positive runs clockwise (y grows downwards).
    double area = 0;
    for (int i = 0; i < count; ++i) {
        const Vertex& a = *vertices[i];
        const Vertex& b = *vertices[(i + 1) % count];
        area += static_cast<double>(a.myX) * b.myY - static_cast<double>(b.myX) * a.myY;
    }
    if (area == 0 || (state.myCull == CULL_CW && area > 0) || (state.myCull == CULL_CCW && area < 0))
        return;
    if (state.myFill == FILL_POINT) {
        for (int i = 0; i < count; ++i)
            DrawPoint(state, *vertices[i]);
        return;
    }
    if (state.myFill == FILL_WIREFRAME) {
        for (int i = 0; i < count; ++i)
            DrawLine(state, *vertices[i], *vertices[(i + 1) % count]);
        return;
    }
    for (int i = 1; i + 1 < count; ++i) {
        Triangle triangle;
        if (triangle.Setup(state, *vertices[0], *vertices[i], *vertices[i + 1], provoking))
            triangle.Draw(state);
    }
}

} // namespace Platform::DDraw7::Raster
