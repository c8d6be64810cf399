// Transform, lighting, fog, texture coordinates and clipping of the software device.
#include "Platform/DDraw7/VertexPipeline.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <type_traits>
#include <xmmintrin.h>

namespace Platform::DDraw7 {

namespace {

using namespace Raster;

// The lit colours are stored four lanes at a time.
static_assert(GREEN == RED + 1 && BLUE == RED + 2 && ALPHA == RED + 3);
static_assert(SPECULAR_GREEN == SPECULAR_RED + 1 && SPECULAR_BLUE == SPECULAR_RED + 2 && FOG == SPECULAR_RED + 3);

// Transformed geometry is kept within this many viewport half-sizes of the viewport's
// centre, so that screen positions stay small while little is clipped.
constexpr float GUARD_BAND = 16.0f;
// The last clipping plane keeps w at or above this, so that the division by w in Place meets
// neither zero nor a negative w from behind the eye.
constexpr float MIN_W = 1.0e-6f;

// Copied byte by byte in meaning, because a vertex is a plain byte pointer that need not be
// aligned for a float, and reading it through a float pointer would break the aliasing rules.
float ReadFloat(const uint8_t* const at)
{
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

uint32_t ReadWord(const uint8_t* const at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// in x m for a row vector (in[0], in[1], in[2], w): the four columns side by side, each summed
// in the order x, y, z, w. Inlined: a vertex takes it up to four times.
[[gnu::always_inline]] inline __m128 TransformLanes(const float* in, const float w, const Matrix& m)
{
    // ProcessFoursOf repeats these additions in this order. Float addition depends on its
    // grouping, so changing one place alone could give a vertex slightly different positions
    // depending on which path it took.
    __m128 sum = _mm_mul_ps(_mm_set1_ps(in[0]), _mm_loadu_ps(m.myM[0]));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(in[1]), _mm_loadu_ps(m.myM[1])));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(in[2]), _mm_loadu_ps(m.myM[2])));
    return _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(w), _mm_loadu_ps(m.myM[3])));
}

// Reads three floats but writes four, so out needs room for four even where the caller wants only
// a direction or a position.
[[gnu::always_inline]] inline void Transform(const float* in, const float w, const Matrix& m, float* out)
{
    _mm_storeu_ps(out, TransformLanes(in, w, m));
}

float Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A zero vector stays zero instead of becoming not-a-number. ProcessFoursOf keeps the same rule
// with a mask.
void Normalise(float* v)
{
    const float length = std::sqrt(Dot(v, v));
    if (length > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}

// Channels stay on the 0 to 255 scale of the screen attributes. Alpha is left to the caller, since
// the float after blue is ALPHA for the first colour but FOG for the second.
void SetArgb(float* at, const uint32_t argb)
{
    at[0] = static_cast<float>((argb >> 16) & 0xFF);
    at[1] = static_cast<float>((argb >> 8) & 0xFF);
    at[2] = static_cast<float>(argb & 0xFF);
}

struct Rgba {
    float myR = 0;
    float myG = 0;
    float myB = 0;
    float myA = 0;
};

Rgba FromValue(const ColourValue& c) { return Rgba{c.myRed, c.myGreen, c.myBlue, c.myAlpha}; }

// Gives fractions for the lighting sums: 0xFF804000 becomes red 128/255, about 0.502, green
// 64/255, about 0.251, blue 0 and alpha 1.
Rgba FromArgbWord(const uint32_t argb)
{
    return Rgba{((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                (argb >> 24) / 255.0f};
}

// A colour word's red, green, blue and alpha over 255, side by side.
[[gnu::always_inline]] inline __m128 ArgbLanes(const uint32_t argb)
{
    // The arguments go into the lanes in memory order, so red is lane 0 and a plain store lands on
    // RED, GREEN, BLUE and ALPHA.
    const __m128 bytes = _mm_setr_ps(static_cast<float>((argb >> 16) & 0xFF), static_cast<float>((argb >> 8) & 0xFF),
                                     static_cast<float>(argb & 0xFF), static_cast<float>(argb >> 24));
    return _mm_div_ps(bytes, _mm_set1_ps(255.0f));
}

// std::clamp(value, 0, 1) x 255 in each lane (a value that is not a number stays as it is).
[[gnu::always_inline]] inline __m128 ToBytes(const __m128 value)
{
    // The operand order matters: both instructions return their second operand when either one is
    // not a number, so value must come second to pass through unchanged, as it does with
    // std::clamp.
    const __m128 clamped = _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), value));
    return _mm_mul_ps(clamped, _mm_set1_ps(255.0f));
}

float Lane(const __m128 lanes, const int i)
{
    alignas(16) float values[4];
    _mm_store_ps(values, lanes);
    return values[i];
}

// The signed distance inside each clipping plane: 0 <= z <= w, |x|, |y| <= guard band x w, w > 0.
// Inlined, so that a known plane takes its own line.
[[gnu::always_inline]] inline float PlaneDistance(const ClipVertex& v, const int plane)
{
    // The plane numbers are also the bit numbers of Outcode and the order of the distances in
    // ProcessFoursOf, so all three must change together. For x = 20 and w = 1, plane 3 gives 16 -
    // 20 = -4, which is outside; a distance of 0 counts as inside.
    switch (plane) {
    case 0: return v.myZ;
    case 1: return v.myW - v.myZ;
    case 2: return GUARD_BAND * v.myW + v.myX;
    case 3: return GUARD_BAND * v.myW - v.myX;
    case 4: return GUARD_BAND * v.myW + v.myY;
    case 5: return GUARD_BAND * v.myW - v.myY;
    default: return v.myW - MIN_W;
    }
}

// Sets bit n when the vertex lies outside plane n, so 0 means wholly inside. For x = -20, w = 1
// and the rest inside, only plane 2 is negative (16 - 20), giving 0x4.
template <class Position>
uint32_t Outcode(const Position& v)
{
    // The planes' distances four at a time, each as PlaneDistance gives it (a - b being
    // a + -b, and z + -0 being z).
    const float guard = GUARD_BAND * v.myW;
    const __m128 near = _mm_add_ps(_mm_setr_ps(v.myZ, v.myW, guard, guard), _mm_setr_ps(-0.0f, -v.myZ, v.myX, -v.myX));
    const __m128 far = _mm_add_ps(_mm_setr_ps(guard, guard, v.myW, 0.0f), _mm_setr_ps(v.myY, -v.myY, -MIN_W, 0.0f));
    const int low = _mm_movemask_ps(_mm_cmplt_ps(near, _mm_setzero_ps()));
    // The fourth lane is padding, and the mask drops it so that only planes 4 to 6 remain.
    const int high = _mm_movemask_ps(_mm_cmplt_ps(far, _mm_setzero_ps())) & 7;
    return static_cast<uint32_t>(low | high << 4);
}

// Works on clip coordinates before the division by w, where positions and attributes both change
// evenly along an edge. The outcode is taken afresh, because a point put on one plane may still be
// outside another.
ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, const float t)
{
    ClipVertex out;
    out.myX = a.myX + (b.myX - a.myX) * t;
    out.myY = a.myY + (b.myY - a.myY) * t;
    out.myZ = a.myZ + (b.myZ - a.myZ) * t;
    out.myW = a.myW + (b.myW - a.myW) * t;
    for (int i = 0; i < ATTRIBUTE_COUNT; ++i)
        out.myA[i] = a.myA[i] + (b.myA[i] - a.myA[i]) * t;
    out.myOutside = Outcode(out);
    return out;
}

} // namespace

// Gathers the device states that the vertex work depends on, which the VertexPipeline constructor
// then turns into values ready for a draw.
void VertexStates::Read(const DeviceStates& states)
{
    const auto& rs = states.myRenderStates;
    myWorld = states.myWorld;
    myView = states.myView;
    myProjection = states.myProjection;
    myMaterial = states.myMaterial;
    myLighting = rs[RS_LIGHTING] != 0;
    myLightCount = 0;
    // Enabled lights are packed together, so an index here is not the device's light index, though
    // their order is kept. With lighting off the list stays empty.
    for (uint32_t i = 0; myLighting && i < DeviceStates::LIGHTS; ++i)
        if (states.myLightEnabled[i])
            myLights[myLightCount++] = states.myLights[i];
    myNormalise = rs[RS_NORMALIZENORMALS] != 0;
    mySpecular = rs[RS_SPECULARENABLE] != 0;
    // Both conditions are needed: with fog enabled but no vertex mode, vertices get no fog worked
    // out here.
    myFog = rs[RS_FOGENABLE] != 0 && rs[RS_FOGVERTEXMODE] != FOG_NONE;
    myRangeFog = rs[RS_RANGEFOGENABLE] != 0;
    myColourVertex = rs[RS_COLORVERTEX] != 0;
    myFogStart = states.Float(RS_FOGSTART);
    myFogEnd = states.Float(RS_FOGEND);
    myAmbient = rs[RS_AMBIENT];
    // The order ambient, diffuse, specular, emissive must match the material colours listed in the
    // VertexPipeline constructor, which pairs the two by index.
    const RenderState sources[] = {RS_AMBIENTMATERIALSOURCE, RS_DIFFUSEMATERIALSOURCE, RS_SPECULARMATERIALSOURCE,
                                   RS_EMISSIVEMATERIALSOURCE};
    for (int i = 0; i < 4; ++i)
        myMaterialSources[i] = rs[sources[i]];
    for (int s = 0; s < STAGES; ++s) {
        myColourOps[s] = states.myStageStates[s][TSS_COLOROP];
        myCoordinateIndices[s] = states.myStageStates[s][TSS_TEXCOORDINDEX];
        myTransformFlags[s] = states.myStageStates[s][TSS_TEXTURETRANSFORMFLAGS];
        myTextureMatrices[s] = states.myTextureMatrices[s];
    }
}

void VertexPipeline::NormalMatrix()
{
    // Normals go by the inverse transpose of the world-view rotation and scale.
    const auto& m = myWorldView.myM;
    const float cofactor[3][3] = {{m[1][1] * m[2][2] - m[1][2] * m[2][1], m[1][2] * m[2][0] - m[1][0] * m[2][2],
                                   m[1][0] * m[2][1] - m[1][1] * m[2][0]},
                                  {m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][0] * m[2][2] - m[0][2] * m[2][0],
                                   m[0][1] * m[2][0] - m[0][0] * m[2][1]},
                                  {m[0][1] * m[1][2] - m[0][2] * m[1][1], m[0][2] * m[1][0] - m[0][0] * m[1][2],
                                   m[0][0] * m[1][1] - m[0][1] * m[1][0]}};
    // Expands along the first row, reusing the cofactors already worked out above.
    const float determinant = m[0][0] * cofactor[0][0] + m[0][1] * cofactor[0][1] + m[0][2] * cofactor[0][2];
    // A world-view matrix that flattens space has no inverse. Zero then makes all normals zero, so
    // no light faces them and only ambient and emissive colour remain, instead of a division by
    // zero spreading through the colours.
    const float inverse = determinant != 0 ? 1.0f / determinant : 0.0f;
    // Kept by columns, so that a normal's three components are worked out side by side.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            myNormalColumns[j][i] = cofactor[i][j] * inverse;
}

// Does once for a draw what would otherwise be repeated for each vertex: matrices are multiplied,
// lights moved into camera space, and colour sources and texture offsets resolved. Later steps
// read members set by earlier ones, so their order matters.
VertexPipeline::VertexPipeline(const VertexStates& states, const VertexLayout& layout, const Viewport& viewport)
    : myLayout(layout), myViewport(viewport)
{
    myPower = states.myMaterial.myPower;
    for (int s = 0; s < STAGES; ++s) {
        myCoordinateIndices[s] = states.myCoordinateIndices[s];
        myTransformFlags[s] = states.myTransformFlags[s];
        myTextureMatrices[s] = states.myTextureMatrices[s];
    }
    // Pre-transformed vertices take no matrix, and only vertices with normals the normals'.
    if (!layout.myTransformed) {
        // Vertices are row vectors multiplied from the left, so the matrix written first is
        // applied first: world, then view, then projection.
        myWorldView = Multiply(states.myWorld, states.myView);
        myWorldViewProjection = Multiply(myWorldView, states.myProjection);
    }
    if (!layout.myTransformed && layout.myNormal >= 0)
        NormalMatrix();

    // Pre-transformed vertices have no camera position to light, so they keep their own colours
    // whatever the lighting state says.
    myLighting = states.myLighting && !layout.myTransformed;
    myNormalise = states.myNormalise;
    mySpecularLighting = states.mySpecular;
    myFog = states.myFog;
    myRangeFog = states.myRangeFog;
    myFogStart = states.myFogStart;
    myFogEnd = states.myFogEnd;
    for (uint32_t i = 0; myLighting && i < states.myLightCount; ++i) {
        CameraLight& light = myLights[myLightCount++];
        const Light& source = states.myLights[i];
        light.myType = source.myType;
        // This list and the one below are paired by index, so diffuse, specular and ambient must
        // stand in the same order in both.
        const ColourValue* const colours[3] = {&source.myDiffuse, &source.mySpecular, &source.myAmbient};
        float* const lanes[3] = {light.myDiffuse, light.mySpecular, light.myAmbient};
        for (int c = 0; c < 3; ++c) {
            const float channels[4] = {colours[c]->myRed, colours[c]->myGreen, colours[c]->myBlue, colours[c]->myAlpha};
            std::copy(channels, channels + 4, lanes[c]);
        }
        light.myRange = source.myRange;
        light.myFalloff = source.myFalloff;
        light.myAttenuation[0] = source.myAttenuation0;
        light.myAttenuation[1] = source.myAttenuation1;
        light.myAttenuation[2] = source.myAttenuation2;
        const float position[3] = {source.myPosition.myX, source.myPosition.myY, source.myPosition.myZ};
        const float direction[3] = {source.myDirection.myX, source.myDirection.myY, source.myDirection.myZ};
        float moved[4];
        // With w = 1 the view's translation applies, as a position needs; the direction below
        // takes w = 0, so it is only rotated and scaled. Lighting then compares both with
        // camera-space vertices.
        Transform(position, 1.0f, states.myView, moved);
        std::copy(moved, moved + 3, light.myPosition);
        Transform(direction, 0.0f, states.myView, moved);
        std::copy(moved, moved + 3, light.myDirection);
        Normalise(light.myDirection);
        // A directional light's vector is turned round to point towards the light, so that its dot
        // product with a normal is positive on lit faces. A spot's vector keeps pointing away from
        // the light, and LightEach negates there instead.
        if (source.myType == LIGHT_DIRECTIONAL)
            for (float& c : light.myDirection)
                c = -c;
        // Only spots read their cone.
        light.myCosTheta = source.myType == LIGHT_SPOT ? std::cos(source.myTheta * 0.5f) : 1.0f;
        // The angle spans the whole cone, so half of it is measured from the axis: 90 degrees
        // gives cos 45, about 0.707.
        light.myCosPhi = source.myType == LIGHT_SPOT ? std::cos(source.myPhi * 0.5f) : 1.0f;
    }
    // Directional lights shine alike on every vertex: their ambient parts are summed once a draw,
    // in the same order.
    myDirectionalOnly = true;
    // Also stays true when there are no lights at all, since nothing contradicts it.
    for (int i = 0; i < myLightCount; ++i)
        myDirectionalOnly = myDirectionalOnly && myLights[i].myType == LIGHT_DIRECTIONAL;
    // The first disabled stage ends the chain; stages after it are not counted even if their own
    // operation is set.
    for (int s = 0; s < STAGES && states.myColourOps[s] != TOP_DISABLE; ++s)
        ++myStageCount;
    // Stages that read a coordinate set of the vertex as it is (no generation, no transform)
    // take it straight from its place.
    myPlainCoordinates = true;
    for (int s = 0; s < myStageCount; ++s) {
        // The index state packs two values: the upper half chooses generated coordinates and the
        // lower half names the vertex's set. A value of 0x00020001 splits into generation 0x20000
        // and set 1.
        const uint32_t generation = myCoordinateIndices[s] & 0xFFFF0000u;
        const uint32_t set = myCoordinateIndices[s] & 0xFFFF;
        // The low byte is the number of coordinates to transform; 1 to 4 switch the texture matrix
        // on, and other values leave the coordinates alone.
        const uint32_t count = myTransformFlags[s] & 0xFF;
        const bool generated = generation == TSS_TCI_CAMERASPACENORMAL || generation == TSS_TCI_CAMERASPACEPOSITION ||
                               generation == TSS_TCI_CAMERASPACEREFLECTIONVECTOR;
        if (generated || (count >= 1 && count <= 4))
            myPlainCoordinates = false;
        // With the first set at byte 24, set 1 begins at 24 + 8 = 32. A set that the vertex lacks
        // becomes -1, which the plain paths read as coordinates 0, 0.
        myStageSets[s] = set < layout.myTextureSets ? layout.myTexture + static_cast<int32_t>(set * 8) : -1;
    }
    const Material& material = states.myMaterial;
    const ColourValue* const colours[SOURCES] = {&material.myAmbient, &material.myDiffuse, &material.mySpecular,
                                                 &material.myEmissive};
    for (int i = 0; i < SOURCES; ++i) {
        const uint32_t source = states.myMaterialSources[i];
        // A vertex colour serves only when the state allows it and the layout really has it;
        // otherwise the material's colour steps in, so later code need not check the layout again.
        mySources[i] = states.myColourVertex && source == MCS_COLOR1 && layout.myDiffuse >= 0    ? FROM_DIFFUSE
                       : states.myColourVertex && source == MCS_COLOR2 && layout.mySpecular >= 0 ? FROM_SPECULAR
                                                                                                  : FROM_MATERIAL;
        const Rgba colour = FromValue(*colours[i]);
        const float channels[4] = {colour.myR, colour.myG, colour.myB, colour.myA};
        std::copy(channels, channels + 4, myMaterialColours[i]);
    }
    const Rgba ambient = FromArgbWord(states.myAmbient);
    const float ambientChannels[4] = {ambient.myR, ambient.myG, ambient.myB, ambient.myA};
    std::copy(ambientChannels, ambientChannels + 4, myAmbient);
    __m128 lit = _mm_loadu_ps(myAmbient);
    // Adds in the same order, and with the same multiplication by an attenuation of 1, as
    // LightEach, so that both ways of lighting reach the same bits. With other kinds of light the
    // loop is skipped and LightVertex starts from myAmbient instead.
    for (int i = 0; myDirectionalOnly && i < myLightCount; ++i)
        lit = _mm_add_ps(lit, _mm_mul_ps(_mm_loadu_ps(myLights[i].myAmbient), _mm_set1_ps(1.0f)));
    _mm_storeu_ps(myDirectionalAmbient, lit);
    // Comes last because it reads the light, stage, source and material members filled above.
    PrepareFours();
}

// Decides whether this draw may take four vertices at once, and if so spreads each constant over
// four lanes, one for each vertex. When it declines, the lanes are left unfilled and ProcessRange
// keeps to single vertices.
void VertexPipeline::PrepareFours()
{
    const bool highlights = mySpecularLighting && myPower > 0;
    const bool directionalLighting = myDirectionalOnly && !highlights;
    // Camera-space positions are worked out only for fog, for lighting that depends on where the
    // vertex is (highlights, point and spot lights), and for texture coordinates that are
    // generated or transformed.
    myNeedsCamera = myFog || (myLighting && !directionalLighting) || !myPlainCoordinates;
    myFourAtOnce = !myLayout.myTransformed && !myNeedsCamera;
    if (!myFourAtOnce)
        return;
    // Positions and normals are read sixteen bytes at a time.
    myFourReach = std::max(16u, myLayout.myStride);
    // Three floats are fetched with a 16-byte load, which may run past the vertex. With the normal
    // at 12 and a stride of 24, the reach is 28, four bytes more than the vertex itself, and the
    // loop in ProcessFoursOf must leave room for them.
    if (myLayout.myNormal >= 0)
        myFourReach = std::max(myFourReach, static_cast<uint32_t>(myLayout.myNormal) + 16u);
    // Without highlights the specular sum stays 0, so the lit specular colour is the same for
    // every vertex (a vertex's colour, over 255, times 0 being 0).
    const __m128 specularSource =
        mySources[SPECULAR_SOURCE] == FROM_MATERIAL ? _mm_loadu_ps(myMaterialColours[SPECULAR_SOURCE]) : _mm_setzero_ps();
    // Multiplied out instead of written as 0, so that a material value that is not finite ends up
    // as it does in FinishColours.
    _mm_storeu_ps(myFourSpecular, ToBytes(_mm_mul_ps(_mm_setzero_ps(), specularSource)));
    // This lane lands on FOG, where 1 means no fog; a draw with fog does not take the path of
    // fours.
    myFourSpecular[3] = 1.0f;
    myFourAlpha = std::clamp(myMaterialColours[DIFFUSE_SOURCE][3], 0.0f, 1.0f) * 255.0f;
    // True only when none of the four sources is a vertex colour, which lets ProcessFours choose
    // the loop that uses the ready-made ambient product.
    myFourMaterial = true;
    for (const Source source : mySources)
        myFourMaterial = myFourMaterial && source == FROM_MATERIAL;

    FourLanes& lanes = myFour;
    // Each matrix element gets a register of its own, since the path of fours holds one coordinate
    // of four vertices in a register instead of one whole vertex.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lanes.myTransform[r][c] = _mm_set1_ps(myWorldViewProjection.myM[r][c]);
    const Viewport& viewport = myViewport;
    lanes.myViewportX = _mm_set1_ps(static_cast<float>(viewport.myX));
    lanes.myViewportY = _mm_set1_ps(static_cast<float>(viewport.myY));
    lanes.myWidth = _mm_set1_ps(static_cast<float>(viewport.myWidth));
    lanes.myHeight = _mm_set1_ps(static_cast<float>(viewport.myHeight));
    lanes.myMinZ = _mm_set1_ps(viewport.myMinZ);
    lanes.myDepthRange = _mm_set1_ps(viewport.myMaxZ - viewport.myMinZ);
    // What follows is read only by the lit loops.
    if (!myLighting)
        return;
    // Without normals no light can face a vertex, so neither the normal matrix nor the light
    // directions are needed.
    if (myLayout.myNormal >= 0) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                lanes.myNormal[i][j] = _mm_set1_ps(myNormalColumns[i][j]);
        for (int i = 0; i < myLightCount; ++i)
            for (int c = 0; c < 3; ++c) {
                lanes.myDirections[i][c] = _mm_set1_ps(myLights[i].myDirection[c]);
                lanes.myDiffuse[i][c] = _mm_set1_ps(myLights[i].myDiffuse[c]);
            }
    }
    // The ambient sum times a material's ambient colour is the same for every vertex.
    alignas(16) float litAmbient[4];
    _mm_store_ps(litAmbient,
                 _mm_mul_ps(_mm_loadu_ps(myDirectionalAmbient), _mm_loadu_ps(myMaterialColours[AMBIENT_SOURCE])));
    for (int c = 0; c < 3; ++c) {
        // The plain sum serves loops where the ambient source may be a vertex colour; the product
        // beside it serves the loop where all sources are the material's.
        lanes.myAmbient[c] = _mm_set1_ps(myDirectionalAmbient[c]);
        lanes.myLitAmbient[c] = _mm_set1_ps(litAmbient[c]);
        for (int s = 0; s < SOURCES; ++s)
            lanes.myMaterial[s][c] = _mm_set1_ps(myMaterialColours[s][c]);
    }
}

// Inlined: Process alone calls it.
[[gnu::always_inline]] inline void VertexPipeline::LightVertex(const float* position, const float* normal,
                                                             const uint32_t diffuse, const uint32_t specular,
                                                             float* colours) const
{
    // Red, green, blue and alpha side by side, each channel worked out as on its own.
    const auto source = [&](const int i) {
        // The colour words already carry their defaults when the layout lacks a colour, but a
        // vertex source is chosen in the constructor only when that colour exists.
        if (mySources[i] == FROM_DIFFUSE)
            return ArgbLanes(diffuse);
        if (mySources[i] == FROM_SPECULAR)
            return ArgbLanes(specular);
        return _mm_loadu_ps(myMaterialColours[i]);
    };
    const __m128 ambientSource = source(AMBIENT_SOURCE);
    const __m128 diffuseSource = source(DIFFUSE_SOURCE);
    const __m128 specularSource = source(SPECULAR_SOURCE);
    const __m128 emissiveSource = source(EMISSIVE_SOURCE);

    __m128 lit = _mm_setzero_ps();
    __m128 shine = _mm_setzero_ps();
    // Only highlights look towards the eye.
    const bool highlights = mySpecularLighting && myPower > 0;
    // The camera sits at the origin of camera space, so the way to the eye is the negated
    // position.
    float towardsEye[3] = {-position[0], -position[1], -position[2]};
    if (highlights)
        Normalise(towardsEye);
    __m128 ambient;
    // The shortcut leaves position unread for lighting, which is why Process may pass a camera
    // position of zeros when myNeedsCamera is false.
    if (myDirectionalOnly && !highlights) {
        ambient = _mm_loadu_ps(myDirectionalAmbient);
        // What the loop below does for directional lights (whose attenuation is 1) without
        // highlights.
        for (int i = 0; i < myLightCount && normal; ++i) {
            const CameraLight& light = myLights[i];
            const float facing = Dot(normal, light.myDirection);
            // Written as a negated test so that a facing that is not a number is added, just as
            // LightEach adds it by not skipping it. The plainer facing > 0 would drop it and make
            // the paths differ.
            if (!(facing <= 0))
                lit = _mm_add_ps(lit, _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(light.myDiffuse), _mm_set1_ps(facing)),
                                                 _mm_set1_ps(1.0f)));
        }
    } else {
        // Starts from the scene's ambient alone, because LightEach adds the ambient part of each
        // light itself, scaled by its attenuation.
        ambient = _mm_loadu_ps(myAmbient);
        LightEach(position, normal, towardsEye, highlights, ambient, lit, shine);
    }
    FinishColours(ambientSource, diffuseSource, specularSource, emissiveSource, ambient, lit, shine, colours);
}

// Adds the lights one by one into three running sums that the caller has started: ambient, diffuse
// light and highlights. A null normal still collects ambient light but no diffuse or highlight.
void VertexPipeline::LightEach(const float* position, const float* normal, const float* towardsEye,
                               const bool highlights, __m128& ambient, __m128& lit, __m128& shine) const
{
    for (int i = 0; i < myLightCount; ++i) {
        const CameraLight& light = myLights[i];
        float towards[3];
        float attenuation = 1.0f;
        if (light.myType == LIGHT_DIRECTIONAL) {
            std::copy(light.myDirection, light.myDirection + 3, towards);
        } else {
            for (int c = 0; c < 3; ++c)
                towards[c] = light.myPosition[c] - position[c];
            const float distance = std::sqrt(Dot(towards, towards));
            // Beyond its range a light gives nothing, not even its ambient part.
            if (distance > light.myRange)
                continue;
            // The distance has to be measured first, as this makes the vector one unit long.
            Normalise(towards);
            // With factors 1, 0 and 0.25 at distance 2, the falloff is 1 + 0 + 0.25 x 4 = 2, so
            // the light arrives at half strength.
            const float falloff = light.myAttenuation[0] + light.myAttenuation[1] * distance +
                                  light.myAttenuation[2] * distance * distance;
            // Factors that sum to zero or less would divide by zero or turn the light negative, so
            // the light then keeps its full strength.
            attenuation = falloff > 0 ? 1.0f / falloff : 1.0f;
            if (light.myType == LIGHT_SPOT) {
                // The cosine of the angle between the spot's axis and the line from light to
                // vertex. The sign turns round because towards runs from the vertex to the light.
                const float rho = -Dot(towards, light.myDirection);
                // At or outside the outer cone there is no light, and inside the inner cone full
                // light. Between them it fades: with cosines 0.5 outer and 0.9 inner, a rho of 0.7
                // gives 0.2 / 0.4 = 0.5, which a falloff of 2 turns into 0.25.
                if (rho <= light.myCosPhi)
                    attenuation = 0;
                else if (rho < light.myCosTheta && light.myCosTheta > light.myCosPhi)
                    attenuation *= std::pow((rho - light.myCosPhi) / (light.myCosTheta - light.myCosPhi),
                                            light.myFalloff);
            }
        }
        if (attenuation <= 0)
            continue;
        const __m128 attenuationLanes = _mm_set1_ps(attenuation);
        // Added before the facing test, so that surfaces turned away from the light still receive
        // its ambient part.
        ambient = _mm_add_ps(ambient, _mm_mul_ps(_mm_loadu_ps(light.myAmbient), attenuationLanes));
        const float facing = normal ? Dot(normal, towards) : 0.0f;
        // Also ends the work for highlights, so a light behind the surface cannot make it shine.
        if (facing <= 0)
            continue;
        lit = _mm_add_ps(lit, _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(light.myDiffuse), _mm_set1_ps(facing)),
                                         attenuationLanes));
        if (highlights) {
            // Both vectors are one unit long, so their sum points halfway between light and eye;
            // the closer the normal is to it, the stronger the highlight.
            float half[3] = {towards[0] + towardsEye[0], towards[1] + towardsEye[1], towards[2] + towardsEye[2]};
            Normalise(half);
            // The base is held at 0 or above, since a negative base with a fractional power is not
            // a number.
            const float highlight = std::pow(std::max(0.0f, Dot(normal, half)), myPower) * attenuation;
            shine = _mm_add_ps(shine, _mm_mul_ps(_mm_loadu_ps(light.mySpecular), _mm_set1_ps(highlight)));
        }
    }
}

[[gnu::always_inline]] inline void VertexPipeline::FinishColours(const __m128 ambientSource,
                                                               const __m128 diffuseSource,
                                                               const __m128 specularSource,
                                                               const __m128 emissiveSource, const __m128 ambient,
                                                               const __m128 lit, const __m128 shine, float* colours)
{
    // The diffuse lanes' alpha is overwritten by the source's alone, the specular lanes' fourth
    // (the fog's place) by the caller.
    const __m128 colour =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(ambient, ambientSource), _mm_mul_ps(lit, diffuseSource)), emissiveSource);
    // Stores four lanes over RED to ALPHA, so the alpha line must come after it. Lighting does not
    // change alpha, which is the diffuse source's own.
    _mm_storeu_ps(colours + RED, ToBytes(colour));
    colours[ALPHA] = std::clamp(Lane(diffuseSource, 3), 0.0f, 1.0f) * 255.0f;
    // This store also covers FOG, which is why Process sets the fog only after lighting.
    _mm_storeu_ps(colours + SPECULAR_RED, ToBytes(_mm_mul_ps(shine, specularSource)));
}

// Inlined: a vertex takes it once.
[[gnu::always_inline]] inline void VertexPipeline::TextureCoordinates(const uint8_t* const vertex,
                                                                    const float* const cameraPosition,
                                                                    const float* const cameraNormal,
                                                                    float* const attributes) const
{
    if (myPlainCoordinates) {
        for (int s = 0; s < myStageCount; ++s) {
            const int32_t at = myStageSets[s];
            // Stage 0 writes the first pair of coordinates and the next stage the second; a set
            // that the vertex lacks reads as 0, 0.
            attributes[s == 0 ? U0 : U1] = at >= 0 ? ReadFloat(vertex + at) : 0.0f;
            attributes[s == 0 ? V0 : V1] = at >= 0 ? ReadFloat(vertex + at + 4) : 0.0f;
        }
        return;
    }
    for (int s = 0; s < std::min(myStageCount, STAGES); ++s) {
        const uint32_t index = myCoordinateIndices[s];
        const uint32_t generation = index & 0xFFFF0000u;
        const uint32_t set = index & 0xFFFF;
        // The third value is 1 so that, for a set of two floats, the matrix's third row acts as a
        // translation: u becomes u x m00 + v x m10 + m20. The fourth row has no effect on them.
        float in[4] = {0, 0, 1, 0};
        // Each generated kind needs its inputs. When they are null, as for pre-transformed
        // vertices, the chain falls through to the vertex's own set, or to 0, 0 if there is none.
        if (generation == TSS_TCI_CAMERASPACENORMAL && cameraNormal) {
            std::copy(cameraNormal, cameraNormal + 3, in);
            in[3] = 1;
        } else if (generation == TSS_TCI_CAMERASPACEPOSITION && cameraPosition) {
            std::copy(cameraPosition, cameraPosition + 3, in);
            in[3] = 1;
        } else if (generation == TSS_TCI_CAMERASPACEREFLECTIONVECTOR && cameraPosition && cameraNormal) {
            float eye[3] = {cameraPosition[0], cameraPosition[1], cameraPosition[2]};
            Normalise(eye);
            // Mirrors the line of sight about the normal. With the eye vector (0, 0, 1) and a
            // normal of (0, 0, -1) the dot product is -1, twice it is -2, and the result is (0, 0,
            // -1), straight back at the camera.
            const float twice = 2.0f * Dot(cameraNormal, eye);
            for (int c = 0; c < 3; ++c)
                in[c] = eye[c] - twice * cameraNormal[c];
            in[3] = 1;
        } else if (set < myLayout.myTextureSets) {
            const uint8_t* const at = vertex + myLayout.myTexture + set * 8;
            in[0] = ReadFloat(at);
            in[1] = ReadFloat(at + 4);
        }
        const uint32_t flags = myTransformFlags[s];
        const uint32_t count = flags & 0xFF;
        float out[4] = {in[0], in[1], in[2], in[3]};
        if (count >= 1 && count <= 4) {
            Transform(in, in[3], myTextureMatrices[s], out);
            // One coordinate means that the texture is addressed by u alone, so v is cleared.
            if (count == 1)
                out[1] = 0;
            // The last counted coordinate is the divisor: with count 3, an output of (4, 2, 2)
            // becomes (2, 1). A divisor of 0 leaves the coordinates undivided.
            if ((flags & TTFF_PROJECTED) && count >= 2 && out[count - 1] != 0) {
                // Kept in a variable because with count 2 the divisor is out[1] itself, which the
                // second division overwrites.
                const float divisor = out[count - 1];
                out[0] /= divisor;
                out[1] /= divisor;
            }
        }
        attributes[s == 0 ? U0 : U1] = out[0];
        attributes[s == 0 ? V0 : V1] = out[1];
    }
}

// Works out one vertex that still needs its matrices: clip position and outcode go to place,
// colours, fog and texture coordinates to attributes. The screen position is left to the caller,
// since it needs a division by w that makes sense only for vertices inside the planes.
void VertexPipeline::Process(const uint8_t* const vertex, ClipPosition& place, float* const attributes) const
{
    const float position[3] = {ReadFloat(vertex), ReadFloat(vertex + 4), ReadFloat(vertex + 8)};
    float clip[4];
    Transform(position, 1.0f, myWorldViewProjection, clip);
    place.myX = clip[0];
    place.myY = clip[1];
    place.myZ = clip[2];
    place.myW = clip[3];
    place.myOutside = Outcode(place);

    const bool hasDiffuse = myLayout.myDiffuse >= 0;
    const bool hasSpecular = myLayout.mySpecular >= 0;
    // A vertex without colours counts as opaque white, with a specular colour of black.
    const uint32_t diffuse = hasDiffuse ? ReadWord(vertex + myLayout.myDiffuse) : 0xFFFFFFFFu;
    const uint32_t specular = hasSpecular ? ReadWord(vertex + myLayout.mySpecular) : 0u;
    // Stays zero when nothing reads it, which saves a second matrix product for simple draws.
    float camera[4] = {};
    if (myNeedsCamera)
        Transform(position, 1.0f, myWorldView, camera);
    float normal[3] = {0, 0, 0};
    const bool hasNormal = myLayout.myNormal >= 0;
    if (hasNormal) {
        const float n[3] = {ReadFloat(vertex + myLayout.myNormal), ReadFloat(vertex + myLayout.myNormal + 4),
                            ReadFloat(vertex + myLayout.myNormal + 8)};
        alignas(16) float lanes[4];
        // Summed x, then y, then z, as the path of fours does it, to keep the results equal to the
        // bit. The aligned loads need each column to begin on a 16-byte boundary.
        _mm_store_ps(lanes, _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(n[0]), _mm_load_ps(myNormalColumns[0])),
                                                  _mm_mul_ps(_mm_set1_ps(n[1]), _mm_load_ps(myNormalColumns[1]))),
                                       _mm_mul_ps(_mm_set1_ps(n[2]), _mm_load_ps(myNormalColumns[2]))));
        std::copy(lanes, lanes + 3, normal);
        if (myNormalise)
            Normalise(normal);
    }
    if (myLighting) {
        LightVertex(camera, hasNormal ? normal : nullptr, diffuse, specular, attributes);
    } else {
        // Without lighting the vertex colours go through unchanged, already on the 0 to 255 scale.
        SetArgb(attributes + RED, diffuse);
        attributes[ALPHA] = static_cast<float>(diffuse >> 24);
        SetArgb(attributes + SPECULAR_RED, specular);
    }
    // Must follow the colours, because lighting stores a fourth specular lane over this place.
    attributes[FOG] = 1.0f;
    if (myFog) {
        // Range fog measures the straight distance from the eye, other fog only the depth. Dot
        // reads three components, so the fourth float of camera does not count.
        const float distance = myRangeFog ? std::sqrt(Dot(camera, camera)) : camera[2];
        // 1 is clear and 0 is full fog: with start 10 and end 50, a distance of 30 gives 20 / 40 =
        // 0.5. When the end is not beyond the start, the division is avoided and the fog sets in
        // abruptly at the start.
        attributes[FOG] = myFogEnd > myFogStart ? std::clamp((myFogEnd - distance) / (myFogEnd - myFogStart), 0.0f, 1.0f)
                                             : (distance < myFogStart ? 1.0f : 0.0f);
    }
    TextureCoordinates(vertex, camera, hasNormal ? normal : nullptr, attributes);
}

// These vertices already carry screen coordinates and 1/w, so they skip matrices, lighting and
// outcodes and go straight to the screen vertex.
void VertexPipeline::Transformed(const uint8_t* const vertex, Raster::Vertex& out) const
{
    out.myX = ReadFloat(vertex);
    out.myY = ReadFloat(vertex + 4);
    out.myZ = ReadFloat(vertex + 8);
    out.myRhw = ReadFloat(vertex + 12);
    const uint32_t diffuse = myLayout.myDiffuse >= 0 ? ReadWord(vertex + myLayout.myDiffuse) : 0xFFFFFFFFu;
    const uint32_t specular = myLayout.mySpecular >= 0 ? ReadWord(vertex + myLayout.mySpecular) : 0u;
    SetArgb(out.myA + RED, diffuse);
    out.myA[ALPHA] = static_cast<float>(diffuse >> 24);
    SetArgb(out.myA + SPECULAR_RED, specular);
    // The fog of a pre-transformed vertex is its specular alpha.
    out.myA[FOG] = myFog ? static_cast<float>(specular >> 24) / 255.0f : 1.0f;
    // Null camera vectors switch off generated coordinates, so each stage falls back to the
    // vertex's own sets.
    TextureCoordinates(vertex, nullptr, nullptr, out.myA);
}

// Divides by w and fits the result to the viewport. In a viewport at 0, 0 of 640 x 480, x/w = 0
// lands on 320 and y/w = 1 on 0, since clip y points up and screen y down. The vertex must have w
// above zero, and ProcessFoursOf has to repeat the same arithmetic.
template <class Position>
[[gnu::always_inline]] inline void VertexPipeline::Place(const Position& vertex, Raster::Vertex& out) const
{
    const float rhw = 1.0f / vertex.myW;
    out.myX = static_cast<float>(myViewport.myX) + (1.0f + vertex.myX * rhw) * 0.5f * myViewport.myWidth;
    out.myY = static_cast<float>(myViewport.myY) + (1.0f - vertex.myY * rhw) * 0.5f * myViewport.myHeight;
    // Clip depth runs from 0 to 1 after the division, and this squeezes it into the viewport's own
    // depth range.
    out.myZ = myViewport.myMinZ + vertex.myZ * rhw * (myViewport.myMaxZ - myViewport.myMinZ);
    out.myRhw = rhw;
}

// For vertices that carry their attributes with them, such as those clipping has made; w must be
// above zero, as the clipping planes ensure.
void VertexPipeline::ToScreen(const ClipVertex& vertex, Raster::Vertex& out) const
{
    Place(vertex, out);
    std::copy(vertex.myA, vertex.myA + ATTRIBUTE_COUNT, out.myA);
}

// Puts back together what ProcessRange stores in two arrays, ready for clipping. Only the
// attributes of the screen vertex are read, so it also works for a vertex outside the planes,
// whose screen position means nothing.
ClipVertex VertexPipeline::Joined(const ClipPosition& place, const Raster::Vertex& screen)
{
    ClipVertex vertex;
    vertex.myX = place.myX;
    vertex.myY = place.myY;
    vertex.myZ = place.myZ;
    vertex.myW = place.myW;
    std::copy(screen.myA, screen.myA + ATTRIBUTE_COUNT, vertex.myA);
    vertex.myOutside = place.myOutside;
    return vertex;
}

namespace {

// Four vertices' words at offset, side by side.
[[gnu::always_inline]] inline __m128i FourWords(const uint8_t* const vertex, const size_t stride, const int32_t offset)
{
    // Lane k belongs to vertex k, the order that all the registers of the path of fours share.
    return _mm_setr_epi32(static_cast<int32_t>(ReadWord(vertex + offset)),
                          static_cast<int32_t>(ReadWord(vertex + stride + offset)),
                          static_cast<int32_t>(ReadWord(vertex + 2 * stride + offset)),
                          static_cast<int32_t>(ReadWord(vertex + 3 * stride + offset)));
}

// A colour channel of four colour words as numbers 0 to 255 (SHIFT 16 red, 8 green, 0 blue,
// 24 alpha).
template <int SHIFT>
[[gnu::always_inline]] inline __m128 ChannelLanes(const __m128i words)
{
    return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(words, SHIFT), _mm_set1_epi32(0xFF)));
}

// The lanes of yes where mask is set, of no elsewhere.
[[gnu::always_inline]] inline __m128 Choose(const __m128 mask, const __m128 yes, const __m128 no)
{
    // Works bit by bit, so a lane of mask must be all ones or all zeros, as the comparison
    // instructions leave it.
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// The step from one screen vertex to the next, counted in floats because StoreFour writes through
// a float pointer.
constexpr size_t VERTEX_FLOATS = sizeof(Raster::Vertex) / sizeof(float);

// Four values, one a vertex, transposed into each vertex's four and stored at its own place
// in four screen vertices.
[[gnu::always_inline]] inline void StoreFour(__m128 a, __m128 b, __m128 c, __m128 d, float* const first)
{
    // Arrives as one register for each value and leaves as one for each vertex. Each store covers
    // four floats in a row, so the four values must be neighbours in the vertex, in the order a,
    // b, c, d.
    _MM_TRANSPOSE4_PS(a, b, c, d);
    _mm_storeu_ps(first, a);
    _mm_storeu_ps(first + VERTEX_FLOATS, b);
    _mm_storeu_ps(first + 2 * VERTEX_FLOATS, c);
    _mm_storeu_ps(first + 3 * VERTEX_FLOATS, d);
}

// The first three floats at offset of four vertices, each of the three side by side.
[[gnu::always_inline]] inline void LoadFour(const uint8_t* const vertex, const size_t stride, const size_t offset,
                                            __m128& a, __m128& b, __m128& c)
{
    // Each load takes 16 bytes although only 12 are wanted. The extra float ends up in the fourth
    // register after the transposition and is dropped, but its bytes must be readable, which
    // myFourReach accounts for.
    __m128 v0 = _mm_loadu_ps(reinterpret_cast<const float*>(vertex + offset));
    __m128 v1 = _mm_loadu_ps(reinterpret_cast<const float*>(vertex + stride + offset));
    __m128 v2 = _mm_loadu_ps(reinterpret_cast<const float*>(vertex + 2 * stride + offset));
    __m128 v3 = _mm_loadu_ps(reinterpret_cast<const float*>(vertex + 3 * stride + offset));
    _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
    a = v0;
    b = v1;
    c = v2;
}

} // namespace

// Picks the loop compiled for this draw's kind of lighting, so that the choice is made once and
// not for each vertex. Returns the index of the first vertex left undone; call it only when
// PrepareFours has set myFourAtOnce.
uint32_t VertexPipeline::ProcessFours(const uint8_t* const bytes, const uint32_t first, const uint32_t end,
                                      ClipPosition* const clip, Raster::Vertex* const screen) const
{
    if (!myLighting)
        return ProcessFoursOf<false, false>(bytes, first, end, clip, screen);
    if (myFourMaterial)
        return ProcessFoursOf<true, true>(bytes, first, end, clip, screen);
    return ProcessFoursOf<true, false>(bytes, first, end, clip, screen);
}

// Each value worked out by the operations, in the order, that Process and Place use for a
// vertex alone, so that the results are the same to the bit.
template <bool LIT, bool MATERIAL>
uint32_t VertexPipeline::ProcessFoursOf(const uint8_t* const bytes, const uint32_t first, const uint32_t end,
                                        ClipPosition* const clip, Raster::Vertex* const screen) const
{
    // The draw's values, apart from what is written.
    const size_t stride = myLayout.myStride;
    const size_t limit = static_cast<size_t>(end) * stride;
    const size_t reach = myFourReach;
    const int32_t normalAt = myLayout.myNormal;
    const int32_t diffuseAt = myLayout.myDiffuse;
    const int32_t specularAt = myLayout.mySpecular;
    const bool normalise = myNormalise;
    const int lightCount = myLightCount;
    const int stageCount = myStageCount;
    // Lists the stages by hand, so it has to grow if STAGES does; entries left out would be 0, a
    // valid offset, and not -1.
    const int32_t sets[STAGES] = {myStageSets[0], myStageSets[1]};
    const Source sources[SOURCES] = {mySources[0], mySources[1], mySources[2], mySources[3]};
    const float fourAlpha = myFourAlpha;
    const FourLanes& lanes = myFour;
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 byte = _mm_set1_ps(255.0f);

    uint32_t i = first;
    // The second test keeps the wide loads inside the vertex data. With stride 24, reach 28 and
    // end 8, the group at 0 needs 72 + 28 = 100 of 192 bytes and runs, while the group at 4 needs
    // 168 + 28 = 196, so the loop returns 4 and the rest go one at a time.
    for (; i + 4 <= end && static_cast<size_t>(i + 3) * stride + reach <= limit; i += 4) {
        const uint8_t* const vertex = bytes + static_cast<size_t>(i) * stride;
        ClipPosition* const places = clip + i;
        Raster::Vertex* const out = screen + i;
        __m128 x;
        __m128 y;
        __m128 z;
        LoadFour(vertex, stride, 0, x, y, z);
        __m128 place[4];
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c) {
            // Column c of the product for four vertices at once, added up in the order of
            // TransformLanes.
            const auto& m = lanes.myTransform;
            __m128 sum = _mm_mul_ps(x, m[0][c]);
            sum = _mm_add_ps(sum, _mm_mul_ps(y, m[1][c]));
            sum = _mm_add_ps(sum, _mm_mul_ps(z, m[2][c]));
            place[c] = _mm_add_ps(sum, _mm_mul_ps(one, m[3][c]));
        }
        // The outcodes: a plane's bit where its distance is below 0, each distance as
        // Outcode takes it.
        const __m128 guard = _mm_mul_ps(_mm_set1_ps(GUARD_BAND), place[3]);
        // Listed by plane number, since the position in this array becomes the bit in the outcode.
        const __m128 distances[CLIP_PLANES] = {
            place[2], _mm_sub_ps(place[3], place[2]), _mm_add_ps(guard, place[0]), _mm_sub_ps(guard, place[0]),
            _mm_add_ps(guard, place[1]), _mm_sub_ps(guard, place[1]), _mm_sub_ps(place[3], _mm_set1_ps(MIN_W))};
        // A comparison fills a lane with ones where the vertex is outside, and the mask then
        // leaves just that plane's bit in the lane.
        __m128i codes = _mm_setzero_si128();
#pragma GCC unroll 8
        for (int plane = 0; plane < CLIP_PLANES; ++plane)
            codes = _mm_or_si128(codes, _mm_and_si128(_mm_castps_si128(_mm_cmplt_ps(distances[plane], zero)),
                                                      _mm_set1_epi32(1 << plane)));
        // The transposition overwrites its arguments, and place is still needed by columns for the
        // screen positions below.
        __m128 p0 = place[0];
        __m128 p1 = place[1];
        __m128 p2 = place[2];
        __m128 p3 = place[3];
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        // One store fills x, y, z and w, which relies on the four being adjacent and in this order
        // in ClipPosition.
        _mm_storeu_ps(&places[0].myX, p0);
        _mm_storeu_ps(&places[1].myX, p1);
        _mm_storeu_ps(&places[2].myX, p2);
        _mm_storeu_ps(&places[3].myX, p3);
        places[0].myOutside = static_cast<uint32_t>(_mm_cvtsi128_si32(codes));
        places[1].myOutside = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(codes, 1)));
        places[2].myOutside = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(codes, 2)));
        places[3].myOutside = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(codes, 3)));
        // A vertex outside the view volume takes a place on the screen too; nothing reads it.
        const __m128 rhw = _mm_div_ps(one, place[3]);
        const __m128 half = _mm_set1_ps(0.5f);
        // Grouped as in Place, adding 1, halving and then scaling by the width, because another
        // grouping could round differently.
        const __m128 screenX =
            _mm_add_ps(lanes.myViewportX,
                       _mm_mul_ps(_mm_mul_ps(_mm_add_ps(one, _mm_mul_ps(place[0], rhw)), half), lanes.myWidth));
        const __m128 screenY =
            _mm_add_ps(lanes.myViewportY,
                       _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(one, _mm_mul_ps(place[1], rhw)), half), lanes.myHeight));
        const __m128 screenZ = _mm_add_ps(lanes.myMinZ, _mm_mul_ps(_mm_mul_ps(place[2], rhw), lanes.myDepthRange));
        StoreFour(screenX, screenY, screenZ, rhw, &out[0].myX);

        // All bits set is opaque white, the same default that Process uses.
        const __m128i diffuse = diffuseAt >= 0 ? FourWords(vertex, stride, diffuseAt) : _mm_set1_epi32(-1);
        const __m128i specular = specularAt >= 0 ? FourWords(vertex, stride, specularAt) : _mm_setzero_si128();
        __m128 colours[4];
        if (LIT) {
            // A channel of a colour source: the material's, or a vertex colour's over 255.
            const auto source = [&](const int s, const int channel, const auto shift) {
                // The shift travels as a type so that it is known at compile time, as the template
                // argument of ChannelLanes requires.
                constexpr int SHIFT = decltype(shift)::value;
                if (!MATERIAL && sources[s] == FROM_DIFFUSE)
                    return _mm_div_ps(ChannelLanes<SHIFT>(diffuse), byte);
                if (!MATERIAL && sources[s] == FROM_SPECULAR)
                    return _mm_div_ps(ChannelLanes<SHIFT>(specular), byte);
                return lanes.myMaterial[s][channel];
            };
            // Without normals these stay zero, which leaves ambient and emissive colour only.
            __m128 lit[3] = {zero, zero, zero};
            if (normalAt >= 0) {
                __m128 nx;
                __m128 ny;
                __m128 nz;
                LoadFour(vertex, stride, static_cast<size_t>(normalAt), nx, ny, nz);
                __m128 normal[3];
#pragma GCC unroll 3
                for (int j = 0; j < 3; ++j)
                    normal[j] = _mm_add_ps(
                        _mm_add_ps(_mm_mul_ps(nx, lanes.myNormal[0][j]), _mm_mul_ps(ny, lanes.myNormal[1][j])),
                        _mm_mul_ps(nz, lanes.myNormal[2][j]));
                if (normalise) {
                    const __m128 length = _mm_sqrt_ps(
                        _mm_add_ps(_mm_add_ps(_mm_mul_ps(normal[0], normal[0]), _mm_mul_ps(normal[1], normal[1])),
                                   _mm_mul_ps(normal[2], normal[2])));
                    // A zero normal divides to a value that is not a number, but this mask then
                    // picks the undivided normal, matching Normalise.
                    const __m128 positive = _mm_cmpgt_ps(length, zero);
#pragma GCC unroll 3
                    for (__m128& n : normal)
                        n = Choose(positive, _mm_div_ps(n, length), n);
                }
                for (int l = 0; l < lightCount; ++l) {
                    const auto& direction = lanes.myDirections[l];
                    const __m128 facing =
                        _mm_add_ps(_mm_add_ps(_mm_mul_ps(normal[0], direction[0]), _mm_mul_ps(normal[1], direction[1])),
                                   _mm_mul_ps(normal[2], direction[2]));
                    // True for "not less or equal", so a facing that is not a number counts as
                    // lit, as in LightVertex. Lanes turned away keep their previous sum.
                    const __m128 towards = _mm_cmpnle_ps(facing, zero);
#pragma GCC unroll 3
                    for (int c = 0; c < 3; ++c)
                        lit[c] = Choose(towards,
                                        _mm_add_ps(lit[c], _mm_mul_ps(_mm_mul_ps(lanes.myDiffuse[l][c], facing), one)),
                                        lit[c]);
                }
            }
            const auto colour = [&](const int c, const auto shift) {
                const __m128 ambient = MATERIAL ? lanes.myLitAmbient[c]
                                                : _mm_mul_ps(lanes.myAmbient[c], source(AMBIENT_SOURCE, c, shift));
                return ToBytes(_mm_add_ps(_mm_add_ps(ambient, _mm_mul_ps(lit[c], source(DIFFUSE_SOURCE, c, shift))),
                                          source(EMISSIVE_SOURCE, c, shift)));
            };
            // Channel and shift go in pairs: red 0 with 16, green 1 with 8, blue 2 with 0. A wrong
            // pair would mix one channel's light with another's vertex colour.
            colours[0] = colour(0, std::integral_constant<int, 16>());
            colours[1] = colour(1, std::integral_constant<int, 8>());
            colours[2] = colour(2, std::integral_constant<int, 0>());
            // Alpha comes from the diffuse source alone; when that is the material, PrepareFours
            // has already clamped and scaled it.
            if (MATERIAL || sources[DIFFUSE_SOURCE] == FROM_MATERIAL) {
                colours[3] = _mm_set1_ps(fourAlpha);
            } else {
                // std::clamp (value, 0, 1) x 255.
                const __m128 value = sources[DIFFUSE_SOURCE] == FROM_DIFFUSE ? ChannelLanes<24>(diffuse)
                                                                             : ChannelLanes<24>(specular);
                const __m128 over = _mm_div_ps(value, byte);
                const __m128 low = Choose(_mm_cmplt_ps(over, zero), zero, over);
                colours[3] = _mm_mul_ps(Choose(_mm_cmplt_ps(one, low), one, low), byte);
            }
            // Without highlights the specular colour is one constant for the draw, and its fourth
            // lane puts 1, no fog, into FOG.
            const __m128 shine = _mm_load_ps(myFourSpecular);
            _mm_storeu_ps(out[0].myA + SPECULAR_RED, shine);
            _mm_storeu_ps(out[1].myA + SPECULAR_RED, shine);
            _mm_storeu_ps(out[2].myA + SPECULAR_RED, shine);
            _mm_storeu_ps(out[3].myA + SPECULAR_RED, shine);
        } else {
            colours[0] = ChannelLanes<16>(diffuse);
            colours[1] = ChannelLanes<8>(diffuse);
            colours[2] = ChannelLanes<0>(diffuse);
            colours[3] = _mm_cvtepi32_ps(_mm_srli_epi32(diffuse, 24));
            // The fourth value fills FOG with 1, since draws with fog are not handled here.
            StoreFour(ChannelLanes<16>(specular), ChannelLanes<8>(specular), ChannelLanes<0>(specular), one,
                      out[0].myA + SPECULAR_RED);
        }
        StoreFour(colours[0], colours[1], colours[2], colours[3], out[0].myA + RED);
        for (int s = 0; s < stageCount; ++s) {
            const int32_t at = sets[s];
            const int attribute = s == 0 ? U0 : U1;
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                float* const coordinates = out[k].myA + attribute;
                if (at >= 0) {
                    // Copies u and v together, so each V attribute must directly follow its U.
                    std::memcpy(coordinates, vertex + k * stride + at, 2 * sizeof(float));
                } else {
                    coordinates[0] = 0.0f;
                    coordinates[1] = 0.0f;
                }
            }
        }
    }
    // The group that did not fit begins here, and ProcessRange carries on from it.
    return i;
}

// Turns vertices first to end - 1 into entries at the same indices of clip and screen. It takes
// groups of four where the draw allows and finishes one by one, so a vertex gets the same result
// whichever way it went.
void VertexPipeline::ProcessRange(const uint8_t* const bytes, const uint32_t first, const uint32_t end,
                                  ClipPosition* const clip, Raster::Vertex* const screen) const
{
    const uint32_t from = myFourAtOnce ? ProcessFours(bytes, first, end, clip, screen) : first;
    const uint8_t* vertex = bytes + static_cast<size_t>(from) * myLayout.myStride;
    for (uint32_t i = from; i < end; ++i, vertex += myLayout.myStride) {
        if (myLayout.myTransformed) {
            // Nothing is written to clip for a pre-transformed vertex, so its entry there must not
            // be read.
            Transformed(vertex, screen[i]);
        } else {
            Process(vertex, clip[i], screen[i].myA);
            // Only a vertex inside all planes is sure to have a w fit to divide by. The others
            // keep their attributes in screen, from which Joined builds the vertices to clip.
            if (!clip[i].myOutside)
                Place(clip[i], screen[i]);
        }
    }
}

// Cuts the polygon by one plane after another, each pass reading one buffer and writing the other.
// Cutting one corner off a triangle gives four vertices, so out needs room for more than count,
// while count itself must fit in MAX_CLIPPED. Returns 0 when nothing is left.
int VertexPipeline::ClipPolygon(const ClipVertex* const polygon, const int count, ClipVertex* const out)
{
    ClipVertex buffers[2][MAX_CLIPPED];
    uint32_t outside = 0;
    for (int i = 0; i < count; ++i) {
        buffers[0][i] = polygon[i];
        outside |= polygon[i].myOutside;
    }
    int current = 0;
    int size = count;
    for (int plane = 0; plane < CLIP_PLANES && size > 0; ++plane) {
        // A plane that no vertex is outside of would copy the polygon unchanged, so it is passed
        // over.
        if (!(outside & (1u << plane)))
            continue;
        const ClipVertex* const in = buffers[current];
        ClipVertex* const next = buffers[1 - current];
        int kept = 0;
        for (int i = 0; i < size; ++i) {
            const ClipVertex& a = in[i];
            // The remainder joins the last vertex to the first, closing the polygon.
            const ClipVertex& b = in[(i + 1) % size];
            const float da = PlaneDistance(a, plane);
            const float db = PlaneDistance(b, plane);
            if (da >= 0)
                next[kept++] = a;
            // The edge crosses the plane where the distance reaches 0: with da = 1 and db = -3
            // that is 1 / 4 = 0.25 of the way from a to b. The signs differ here, so the divisor
            // is not 0. A vertex exactly on the plane can come out twice.
            if ((da >= 0) != (db >= 0) && kept < MAX_CLIPPED)
                next[kept++] = Lerp(a, b, da / (da - db));
        }
        size = kept;
        current = 1 - current;
        // Gathered again from the new vertices, as a cut may have removed all that was outside the
        // later planes.
        outside = 0;
        for (int i = 0; i < size; ++i)
            outside |= buffers[current][i].myOutside;
    }
    // Rounding may leave a vertex a hair outside a plane it was clipped to; what remains of
    // it lies on the plane for drawing purposes.
    std::copy(buffers[current], buffers[current] + size, out);
    return size;
}

// Narrows the line to the part inside all planes, kept as two fractions of its length. On false
// both ends are left as they were; on true an end changes only if it was cut.
bool VertexPipeline::ClipLine(ClipVertex& from, ClipVertex& to)
{
    // Both ends beyond the same plane means that no part of the line can be inside.
    if (from.myOutside & to.myOutside)
        return false;
    float enter = 0;
    float leave = 1;
    for (int plane = 0; plane < CLIP_PLANES; ++plane) {
        const float da = PlaneDistance(from, plane);
        const float db = PlaneDistance(to, plane);
        if (da < 0 && db < 0)
            return false;
        // The line comes in through this plane, and the latest entry counts: da = -1 and db = 3
        // give 0.25. In the other branch it goes out, and the earliest exit counts: da = 3 and db
        // = -1 give 0.75.
        if (da < 0)
            enter = std::max(enter, da / (da - db));
        else if (db < 0)
            leave = std::min(leave, da / (da - db));
    }
    // The line leaves through one plane before it has entered through another, so it passes by a
    // corner of the volume without touching it.
    if (enter > leave)
        return false;
    // Both fractions are measured along the whole line, so the second cut needs the original ends
    // after the first has overwritten from.
    const ClipVertex a = from;
    const ClipVertex b = to;
    if (enter > 0)
        from = Lerp(a, b, enter);
    if (leave < 1)
        to = Lerp(a, b, leave);
    return true;
}

} // namespace Platform::DDraw7
