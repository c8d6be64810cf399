// The numbers and records that the two Direct3D-shaped graphics layers (the hardware one and
// the software rasteriser's) share: results, the render-state and texture-stage numbering, state
// values, and the plain records of transforms, lights, materials, viewports and palettes.
#pragma once
#include <cstdint>

namespace Platform::Direct3D {

// Call results: 0 is success, negative values are failures.
using Result = int32_t;
constexpr Result OK = 0;
// The top bit is set, so as an int32_t this is -2147467259 and Failed is true for it.
constexpr Result FAIL = static_cast<Result>(0x80004005u);
// Only the sign decides, so a positive code also counts as success.
inline bool Succeeded(Result result) { return result >= 0; }
inline bool Failed(Result result) { return result < 0; }

// The window a layer draws in, as the window layer hands it out; opaque here.
using WindowHandle = void*;

// Render states (the index of a state in the device's state table).
using RenderState = uint32_t;
// These numbers index the 256 entries of RecordedDevice::myRenderStates, so a state must stay
// below 256. The numbering has gaps and cannot be walked as a dense range.
constexpr RenderState RS_ZENABLE = 7;
constexpr RenderState RS_FILLMODE = 8;
constexpr RenderState RS_SHADEMODE = 9;
constexpr RenderState RS_ZWRITEENABLE = 14;
constexpr RenderState RS_ALPHATESTENABLE = 15;
constexpr RenderState RS_SRCBLEND = 19;
constexpr RenderState RS_DESTBLEND = 20;
constexpr RenderState RS_CULLMODE = 22;
constexpr RenderState RS_ZFUNC = 23;
constexpr RenderState RS_ALPHAREF = 24;
constexpr RenderState RS_ALPHAFUNC = 25;
constexpr RenderState RS_ALPHABLENDENABLE = 27;
constexpr RenderState RS_FOGENABLE = 28;
constexpr RenderState RS_SPECULARENABLE = 29;
constexpr RenderState RS_FOGCOLOR = 34;
// In Direct3D the fog distances are floats passed as their bits in the uint32_t: 1.0f goes in as
// 0x3F800000, not as 1.
constexpr RenderState RS_FOGSTART = 36;
constexpr RenderState RS_FOGEND = 37;
constexpr RenderState RS_EDGEANTIALIAS = 40;
constexpr RenderState RS_ZBIAS = 47;
constexpr RenderState RS_RANGEFOGENABLE = 48;
constexpr RenderState RS_STENCILENABLE = 52;
constexpr RenderState RS_STENCILFAIL = 53;
constexpr RenderState RS_STENCILZFAIL = 54;
constexpr RenderState RS_STENCILPASS = 55;
constexpr RenderState RS_STENCILFUNC = 56;
// The test compares (reference & mask) with (stored value & mask), the reference on the left: with
// CMP_LESS, reference 1 passes where the buffer holds 2.
constexpr RenderState RS_STENCILREF = 57;
constexpr RenderState RS_STENCILMASK = 58;
constexpr RenderState RS_STENCILWRITEMASK = 59;
// One packed colour for all stages, read through TA_TFACTOR; its alpha also drives
// TOP_BLENDFACTORALPHA.
constexpr RenderState RS_TEXTUREFACTOR = 60;
// Coordinate set n uses RS_WRAP0 + n, so the eight take 128 to 135 and end just before
// RS_CLIPPING.
constexpr RenderState RS_WRAP0 = 128; // WRAP1 to WRAP7 follow
constexpr RenderState RS_CLIPPING = 136;
constexpr RenderState RS_LIGHTING = 137;
constexpr RenderState RS_AMBIENT = 139;
constexpr RenderState RS_FOGVERTEXMODE = 140;
constexpr RenderState RS_COLORVERTEX = 141;
constexpr RenderState RS_NORMALIZENORMALS = 143;
// The four material-source states take an MCS_ value: the material itself or one of the two vertex
// colours.
constexpr RenderState RS_DIFFUSEMATERIALSOURCE = 145;
constexpr RenderState RS_SPECULARMATERIALSOURCE = 146;
constexpr RenderState RS_AMBIENTMATERIALSOURCE = 147;
constexpr RenderState RS_EMISSIVEMATERIALSOURCE = 148;
constexpr RenderState RS_VERTEXBLEND = 151;
constexpr RenderState RS_CLIPPLANEENABLE = 152;

// Texture-stage states.
using StageState = uint32_t;
// Kept per stage: RecordedDevice holds 256 of these for each of its 8 stages.
constexpr StageState TSS_COLOROP = 1;
constexpr StageState TSS_COLORARG1 = 2;
constexpr StageState TSS_COLORARG2 = 3;
constexpr StageState TSS_ALPHAOP = 4;
constexpr StageState TSS_ALPHAARG1 = 5;
constexpr StageState TSS_ALPHAARG2 = 6;
constexpr StageState TSS_TEXCOORDINDEX = 11;
constexpr StageState TSS_ADDRESSU = 13;
constexpr StageState TSS_ADDRESSV = 14;
constexpr StageState TSS_MAGFILTER = 16;
constexpr StageState TSS_MINFILTER = 17;
constexpr StageState TSS_MIPFILTER = 18;
// Another float passed as its bits, like the fog distances.
constexpr StageState TSS_MIPMAPLODBIAS = 19;
constexpr StageState TSS_MAXMIPLEVEL = 20;
constexpr StageState TSS_TEXTURETRANSFORMFLAGS = 24;

// Transform kinds (each layer numbers its world transform its own way).
using TransformKind = uint32_t;
// RecordedDevice keeps transforms in a map, not a table, so a layer's world transform may have any
// number.
constexpr TransformKind TS_VIEW = 2;
constexpr TransformKind TS_PROJECTION = 3;
// Stage n uses TS_TEXTURE0 + n, so stage 7 is 23.
constexpr TransformKind TS_TEXTURE0 = 16; // TEXTURE1 to TEXTURE7 follow

// State values.
constexpr uint32_t ZB_FALSE = 0;
constexpr uint32_t ZB_TRUE = 1;
constexpr uint32_t FILL_POINT = 1;
constexpr uint32_t FILL_WIREFRAME = 2;
constexpr uint32_t FILL_SOLID = 3;
constexpr uint32_t SHADE_FLAT = 1;
constexpr uint32_t SHADE_GOURAUD = 2;
constexpr uint32_t CULL_NONE = 1;
// The name gives the winding that is dropped, not the one that is kept.
constexpr uint32_t CULL_CW = 2;
constexpr uint32_t CULL_CCW = 3;
// Shared by the depth, alpha and stencil tests. Each value less one is a set of bits, 1 for less,
// 2 for equal and 4 for greater: CMP_LESSEQUAL is 4, and 4 - 1 = 3 = less | equal.
constexpr uint32_t CMP_NEVER = 1;
constexpr uint32_t CMP_LESS = 2;
constexpr uint32_t CMP_EQUAL = 3;
constexpr uint32_t CMP_LESSEQUAL = 4;
constexpr uint32_t CMP_GREATER = 5;
constexpr uint32_t CMP_NOTEQUAL = 6;
constexpr uint32_t CMP_GREATEREQUAL = 7;
constexpr uint32_t CMP_ALWAYS = 8;
constexpr uint32_t BLEND_ZERO = 1;
constexpr uint32_t BLEND_ONE = 2;
constexpr uint32_t BLEND_SRCCOLOR = 3;
constexpr uint32_t BLEND_INVSRCCOLOR = 4;
// With BLEND_INVSRCALPHA as the destination factor this is ordinary transparency: a source alpha
// of 0.25 gives 0.25 of the source plus 0.75 of the destination.
constexpr uint32_t BLEND_SRCALPHA = 5;
constexpr uint32_t BLEND_INVSRCALPHA = 6;
constexpr uint32_t BLEND_DESTALPHA = 7;
constexpr uint32_t BLEND_INVDESTALPHA = 8;
constexpr uint32_t BLEND_DESTCOLOR = 9;
constexpr uint32_t BLEND_INVDESTCOLOR = 10;
constexpr uint32_t BLEND_SRCALPHASAT = 11;
// Given as the source factor, this sets both factors, and the destination factor is ignored.
constexpr uint32_t BLEND_BOTHSRCALPHA = 12;
constexpr uint32_t BLEND_BOTHINVSRCALPHA = 13;
constexpr uint32_t STENCILOP_KEEP = 1;
constexpr uint32_t STENCILOP_ZERO = 2;
constexpr uint32_t STENCILOP_REPLACE = 3;
constexpr uint32_t STENCILOP_INCRSAT = 4;
constexpr uint32_t STENCILOP_DECRSAT = 5;
constexpr uint32_t STENCILOP_INVERT = 6;
// Wraps where STENCILOP_INCRSAT clamps: in an 8-bit stencil buffer 255 becomes 0 here but stays
// 255 there.
constexpr uint32_t STENCILOP_INCR = 7;
constexpr uint32_t STENCILOP_DECR = 8;
constexpr uint32_t FOG_NONE = 0;
constexpr uint32_t FOG_LINEAR = 3;
constexpr uint32_t MCS_MATERIAL = 0;
constexpr uint32_t MCS_COLOR1 = 1;
constexpr uint32_t MCS_COLOR2 = 2;
// As a stage's colour operation this ends the chain: that stage and the later ones take no part.
constexpr uint32_t TOP_DISABLE = 1;
constexpr uint32_t TOP_SELECTARG1 = 2;
constexpr uint32_t TOP_SELECTARG2 = 3;
constexpr uint32_t TOP_MODULATE = 4;
// The product is doubled, so two inputs of 0.5 give 0.5 where TOP_MODULATE gives 0.25.
constexpr uint32_t TOP_MODULATE2X = 5;
constexpr uint32_t TOP_MODULATE4X = 6;
constexpr uint32_t TOP_ADD = 7;
// Adds, then subtracts 0.5, so an input of 0.5 is neutral: 0.75 + 0.5 - 0.5 = 0.75.
constexpr uint32_t TOP_ADDSIGNED = 8;
constexpr uint32_t TOP_ADDSIGNED2X = 9;
constexpr uint32_t TOP_SUBTRACT = 10;
// The sum less the product, which stays within 1 for inputs from 0 to 1: 0.5 + 0.5 - 0.25 = 0.75.
constexpr uint32_t TOP_ADDSMOOTH = 11;
constexpr uint32_t TOP_BLENDDIFFUSEALPHA = 12;
constexpr uint32_t TOP_BLENDTEXTUREALPHA = 13;
constexpr uint32_t TOP_BLENDFACTORALPHA = 14;
// 15 is skipped, so a table or range check over the operations has to allow for the gap.
constexpr uint32_t TOP_BLENDCURRENTALPHA = 16;
constexpr uint32_t TA_DIFFUSE = 0;
constexpr uint32_t TA_CURRENT = 1;
constexpr uint32_t TA_TEXTURE = 2;
constexpr uint32_t TA_TFACTOR = 3;
constexpr uint32_t TA_SPECULAR = 4;
// A modifier or'ed onto a source, whose number is in the low four bits: TA_TEXTURE | TA_COMPLEMENT
// is 0x12, one minus the texture's value.
constexpr uint32_t TA_COMPLEMENT = 0x10;
constexpr uint32_t TA_ALPHAREPLICATE = 0x20;
constexpr uint32_t TADDRESS_WRAP = 1;
constexpr uint32_t TADDRESS_MIRROR = 2;
constexpr uint32_t TADDRESS_CLAMP = 3;
constexpr uint32_t TADDRESS_BORDER = 4;
constexpr uint32_t TTFF_DISABLE = 0;
constexpr uint32_t TTFF_COUNT1 = 1;
constexpr uint32_t TTFF_COUNT2 = 2;
constexpr uint32_t TTFF_COUNT3 = 3;
constexpr uint32_t TTFF_COUNT4 = 4;
// A flag or'ed onto a count: TTFF_COUNT3 | TTFF_PROJECTED is 259, and the first two coordinates
// are divided by the third.
constexpr uint32_t TTFF_PROJECTED = 256;
constexpr uint32_t TSS_TCI_PASSTHRU = 0;
// The generated-coordinate modes sit above the low 16 bits of TSS_TEXCOORDINDEX, which hold the
// coordinate set: camera-space position with set 1 is 0x20001.
constexpr uint32_t TSS_TCI_CAMERASPACENORMAL = 0x10000;
constexpr uint32_t TSS_TCI_CAMERASPACEPOSITION = 0x20000;
constexpr uint32_t TSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;

// Capability bits.
constexpr uint32_t PRASTERCAPS_FOGRANGE = 0x10000;

// Clear flags.
constexpr uint32_t CLEAR_TARGET = 1;
// Bits that combine: 3 clears both the target and the depth buffer.
constexpr uint32_t CLEAR_ZBUFFER = 2;

// Primitive types.
constexpr uint32_t PT_POINTLIST = 1;
constexpr uint32_t PT_LINELIST = 2;
constexpr uint32_t PT_LINESTRIP = 3;
constexpr uint32_t PT_TRIANGLELIST = 4;
// Each triangle after the first reuses two vertices, so n triangles need n + 2 vertices here and
// in a fan, against 3n in a list.
constexpr uint32_t PT_TRIANGLESTRIP = 5;
constexpr uint32_t PT_TRIANGLEFAN = 6;

// Light types.
constexpr uint32_t LIGHT_POINT = 1;
constexpr uint32_t LIGHT_SPOT = 2;
constexpr uint32_t LIGHT_DIRECTIONAL = 3;

struct Vector3 {
    float myX = 0;
    float myY = 0;
    float myZ = 0;
};

// The default is black with zero alpha, so an opaque colour has to set myAlpha.
struct ColourValue {
    float myRed = 0;
    float myGreen = 0;
    float myBlue = 0;
    float myAlpha = 0;
};

// Row-major 4x4, points as row vectors.
struct Matrix {
    // With row vectors a translation sits in the last row, myM[3][0] to myM[3][2]. The default is
    // all zeros, not the identity.
    float myM[4][4] = {};
};

struct Rect {
    int32_t myLeft = 0;
    int32_t myTop = 0;
    int32_t myRight = 0;
    int32_t myBottom = 0;
};

struct Viewport {
    uint32_t myX = 0;
    uint32_t myY = 0;
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    float myMinZ = 0;
    // The default depth range is the full 0 to 1, but the default area is empty until a width and
    // height are set.
    float myMaxZ = 1;
};

struct Material {
    ColourValue myDiffuse;
    ColourValue myAmbient;
    ColourValue mySpecular;
    ColourValue myEmissive;
    float myPower = 0;
};

// The type decides which fields count: a directional light uses its direction but no position,
// range or attenuation, and the cone fields matter only for a spot.
struct Light {
    uint32_t myType = LIGHT_DIRECTIONAL;
    ColourValue myDiffuse;
    ColourValue mySpecular;
    ColourValue myAmbient;
    Vector3 myPosition;
    Vector3 myDirection;
    float myRange = 0;
    float myFalloff = 0;
    // Light at distance d is divided by a0 + a1 * d + a2 * d * d: with 1, 0.5 and 0, a distance of
    // 2 halves it. The zero defaults make that divisor 0, so a point or spot light must set at
    // least one.
    float myAttenuation0 = 0;
    float myAttenuation1 = 0;
    float myAttenuation2 = 0;
    // The full angle of the bright inner cone, in radians; myPhi is that of the outer cone, beyond
    // which a spot gives no light.
    float myTheta = 0;
    float myPhi = 0;
};

struct PaletteEntry {
    uint8_t myRed = 0;
    uint8_t myGreen = 0;
    uint8_t myBlue = 0;
    uint8_t myFlags = 0;
};

// All red entries, then green, then blue.
struct GammaRamp {
    // Indexed by an 8-bit level and giving a 16-bit one. An unchanged ramp holds i * 257, so entry
    // 255 is 65535; the zero default would turn every level black.
    uint16_t myRed[256] = {};
    uint16_t myGreen[256] = {};
    uint16_t myBlue[256] = {};
};

} // namespace Platform::Direct3D
