// The CPU rasteriser behind the software device: convex polygons, lines and points in screen
// space, drawn by spans with the top-left fill rule (pixel centres at whole coordinates), a
// 16-bit depth buffer, flat or Gouraud colours, two texture stages sampled point or linear,
// perspective-correct or affine, with coordinates wrapped round or not, specular, fog, alpha
// test and blending, into 16- or 32-bit targets.
#pragma once
#include <cstdint>
#include "Platform/DDraw7/DDraw7Types.h"
#include "Platform/DDraw7/PixelLayout.h"

namespace Platform::DDraw7::Raster {

// What a vertex carries besides its position.
enum Attribute {
    RED, GREEN, BLUE, ALPHA,           // diffuse, 0..255
    SPECULAR_RED, SPECULAR_GREEN, SPECULAR_BLUE,
    FOG,                               // 1 unfogged .. 0 all fog colour
    U0, V0, U1, V1,                    // each stage's coordinates, 1.0 across its texture
    ATTRIBUTE_COUNT
};

struct Vertex {
    float myX = 0;   // pixels; the centre of pixel (i, j) is (i, j)
    float myY = 0;
    float myZ = 0;   // 0..1
    float myRhw = 1; // 1 / w
    float myA[ATTRIBUTE_COUNT] = {};
};

struct Target {
    uint8_t* myPixels = nullptr;
    int32_t myPitch = 0;
    uint32_t myBytes = 4; // 2 or 4
    const PixelLayout* myLayout = nullptr;
};

struct DepthBuffer {
    uint16_t* myValues = nullptr; // null: no depth buffer
    int32_t myPitch = 0;          // in values
};

// One level of a texture as A8R8G8B8 texels, rows packed.
struct TextureLevel {
    const uint32_t* myTexels = nullptr;
    int32_t myWidth = 0;
    int32_t myHeight = 0;
};

constexpr int MAX_LEVELS = 16;
constexpr int STAGES = 2;

// Bits of a coordinate set's wrap state: the coordinates that wrap round, interpolated between
// two vertices the shorter way round the unit circle (through the seam at the whole numbers
// when they lie more than half apart).
constexpr uint32_t WRAP_U = 1;
constexpr uint32_t WRAP_V = 2;

struct Stage {
    uint32_t myColourOp = TOP_DISABLE;
    uint32_t myColourArg1 = TA_TEXTURE;
    uint32_t myColourArg2 = TA_CURRENT;
    uint32_t myAlphaOp = TOP_DISABLE;
    uint32_t myAlphaArg1 = TA_TEXTURE;
    uint32_t myAlphaArg2 = TA_CURRENT;
    uint32_t myAddressU = TADDRESS_WRAP;
    uint32_t myAddressV = TADDRESS_WRAP;
    uint32_t myWrap = 0; // WRAP_U, WRAP_V
    uint32_t myMagFilter = TFG_POINT;
    uint32_t myMinFilter = TFN_POINT;
    uint32_t myMipFilter = TFP_NONE;
    int myMaxMipLevel = 0;
    int myLevelCount = 0; // 0: no texture; the texture argument reads opaque black
    TextureLevel myLevels[MAX_LEVELS];
};

// What the texture stages do, when it is one of the common set-ups that have a short way.
enum class StageProgram {
    GENERAL,          // anything: the stages run as they are
    TEXTURE,          // colour and alpha of stage 0's texture
    MODULATE_DIFFUSE, // stage 0's texture times the diffuse colour, alpha of the texture or of both
};

// Everything a draw needs, resolved from the device's states.
struct State {
    Target myTarget;
    DepthBuffer myDepth;
    Rect myClip;                 // the viewport: nothing is drawn outside it
    bool myDepthEnable = false;  // test and (with write) update the depth buffer
    uint32_t myDepthFunc = CMP_LESSEQUAL;
    bool myDepthWrite = true;
    uint32_t myCull = CULL_CCW;
    uint32_t myFill = FILL_SOLID;
    bool myFlat = false;         // colours of the provoking vertex
    bool myPerspective = true;   // textures perspective-correct; colours always follow the screen
    bool myBlend = false;
    uint32_t mySourceBlend = BLEND_ONE;
    uint32_t myDestinationBlend = BLEND_ZERO;
    bool myAlphaTest = false;
    uint32_t myAlphaFunc = CMP_ALWAYS;
    uint32_t myAlphaRef = 0;
    bool mySpecular = false;
    bool myFog = false;
    uint32_t myFogColour = 0;     // X8R8G8B8
    uint32_t myTextureFactor = 0xFFFFFFFF;
    int myActiveStages = 0;       // stages before the first disabled one
    Stage myStages[STAGES];
    StageProgram myProgram = StageProgram::GENERAL; // set by ClassifyStages
    bool myModulateAlpha = false;                   // MODULATE_DIFFUSE: alpha of both
};

// Finds the short way for the state's stages (after every change of them).
void ClassifyStages(State& state);

constexpr int MAX_POLYGON = 16;

// Fills with the state's fill mode after culling; a polygon of up to MAX_POLYGON vertices,
// convex and in order. provoking gives the colours of flat shading.
void DrawPolygon(const State& state, const Vertex* const* vertices, int count, const Vertex& provoking);
// The same within clip (inside the state's own), for draws shared out by bands of rows.
void DrawPolygon(const State& state, const Rect& clip, const Vertex* const* vertices, int count,
                 const Vertex& provoking);

// The polygons of one state that source gives, drawn as DrawPolygon draws each within clip,
// with the work they share done once: source(context, i, vertices, provoking) fills in polygon
// i's vertices (up to MAX_POLYGON) and the vertex of its flat colours, and answers how many
// vertices it has (0: none to draw).
using PolygonSource = int (*)(const void* context, int i, const Vertex** vertices, const Vertex*& provoking);
void DrawPolygons(const State& state, const Rect& clip, int count, PolygonSource source, const void* context);

// A line without its last pixel.
void DrawLine(const State& state, const Vertex& from, const Vertex& to);

// The pixel whose centre is nearest.
void DrawPoint(const State& state, const Vertex& vertex);

} // namespace Platform::DDraw7::Raster
