// The numbers and records of the hardware graphics layer: formats, flags, result codes and
// the plain records that cross its calls, numbered as the hardware device expects them.
#pragma once
#include <cstdint>
#include <string>

namespace Platform::D3D8 {

// Call results: 0 is success, negative values are failures.
using Result = int32_t;
constexpr Result OK = 0;
constexpr Result FAIL = static_cast<Result>(0x80004005u);
constexpr Result ERR_OUTOFVIDEOMEMORY = static_cast<Result>(0x8876017Cu);
constexpr Result ERR_DEVICELOST = static_cast<Result>(0x88760868u);
constexpr Result ERR_DEVICENOTRESET = static_cast<Result>(0x88760869u);
constexpr Result ERR_NOTAVAILABLE = static_cast<Result>(0x8876086Au);
constexpr Result ERR_INVALIDCALL = static_cast<Result>(0x8876086Cu);
inline bool Succeeded(Result result) { return result >= 0; }
inline bool Failed(Result result) { return result < 0; }

// The version number the hardware device asks for.
constexpr uint32_t SDK_VERSION = 220;

// The window the layer draws in, as the window layer hands it out; opaque here.
using WindowHandle = void*;

// Surface and texture formats.
using Format = uint32_t;
constexpr Format FMT_UNKNOWN = 0;
constexpr Format FMT_R8G8B8 = 20;
constexpr Format FMT_A8R8G8B8 = 21;
constexpr Format FMT_X8R8G8B8 = 22;
constexpr Format FMT_R5G6B5 = 23;
constexpr Format FMT_X1R5G5B5 = 24;
constexpr Format FMT_A1R5G5B5 = 25;
constexpr Format FMT_A4R4G4B4 = 26;
constexpr Format FMT_X4R4G4B4 = 30;
constexpr Format FMT_P8 = 41;
constexpr Format FMT_D15S1 = 73;
constexpr Format FMT_D24S8 = 75;
constexpr Format FMT_D24X4S4 = 79;
constexpr Format FMT_D16 = 80;
constexpr Format FMT_INDEX16 = 101;
constexpr Format FourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}
constexpr Format FMT_DXT1 = FourCC('D', 'X', 'T', '1');
constexpr Format FMT_DXT2 = FourCC('D', 'X', 'T', '2');
constexpr Format FMT_DXT3 = FourCC('D', 'X', 'T', '3');
constexpr Format FMT_DXT4 = FourCC('D', 'X', 'T', '4');
constexpr Format FMT_DXT5 = FourCC('D', 'X', 'T', '5');

// Device types.
constexpr uint32_t DEVTYPE_HAL = 1;
constexpr uint32_t DEVTYPE_REF = 2;

// Adapter identifier flag: no driver certification query.
constexpr uint32_t ENUM_NO_WHQL_LEVEL = 2;

// Capability bits the devices read.
constexpr uint32_t CAPS2_CANRENDERWINDOWED = 0x80000;
constexpr uint32_t DEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr uint32_t DEVCAPS_PUREDEVICE = 0x100000;
constexpr uint32_t PRASTERCAPS_FOGRANGE = 0x10000;
constexpr uint32_t PCMPCAPS_GREATER = 0x10;
constexpr uint32_t PCMPCAPS_GREATEREQUAL = 0x40;
constexpr uint32_t VS_VERSION_1_0 = 0xFFFE0100;

// Device creation behaviour.
constexpr uint32_t CREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t CREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr uint32_t CREATE_PUREDEVICE = 0x10;

// Usages, resource types and pools.
constexpr uint32_t USAGE_RENDERTARGET = 1;
constexpr uint32_t USAGE_DEPTHSTENCIL = 2;
constexpr uint32_t USAGE_WRITEONLY = 8;
constexpr uint32_t USAGE_DYNAMIC = 0x200;
constexpr uint32_t RTYPE_SURFACE = 1;
constexpr uint32_t RTYPE_TEXTURE = 3;
constexpr uint32_t POOL_DEFAULT = 0;
constexpr uint32_t POOL_MANAGED = 1;
constexpr uint32_t POOL_SYSTEMMEM = 2;

// Lock flags.
constexpr uint32_t LOCK_NOOVERWRITE = 0x1000;
constexpr uint32_t LOCK_DISCARD = 0x2000;

// Presentation.
constexpr uint32_t SWAPEFFECT_DISCARD = 1;
constexpr uint32_t PRESENT_INTERVAL_IMMEDIATE = 0x80000000;
constexpr uint32_t BACKBUFFER_TYPE_MONO = 0;
constexpr uint32_t SGR_NO_CALIBRATION = 0;

// Clear flags.
constexpr uint32_t CLEAR_TARGET = 1;
constexpr uint32_t CLEAR_ZBUFFER = 2;
constexpr uint32_t CLEAR_STENCIL = 4;

// Primitive types.
constexpr uint32_t PT_LINELIST = 2;
constexpr uint32_t PT_TRIANGLELIST = 4;

// Vertex-format codes.
constexpr uint32_t FVF_XYZ = 0x002;
constexpr uint32_t FVF_XYZRHW = 0x004;
constexpr uint32_t FVF_XYZB1 = 0x006;
constexpr uint32_t FVF_XYZB2 = 0x008;
constexpr uint32_t FVF_XYZB3 = 0x00A;
constexpr uint32_t FVF_XYZB4 = 0x00C;
constexpr uint32_t FVF_XYZB5 = 0x00E;
constexpr uint32_t FVF_NORMAL = 0x010;
constexpr uint32_t FVF_DIFFUSE = 0x040;
constexpr uint32_t FVF_SPECULAR = 0x080;
constexpr uint32_t FVF_TEX1 = 0x100;
constexpr uint32_t FVF_TEX2 = 0x200;
constexpr uint32_t FVF_TEX3 = 0x300;

// Render states (the index of a state in the device's state table).
using RenderState = uint32_t;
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
constexpr RenderState RS_STENCILREF = 57;
constexpr RenderState RS_STENCILMASK = 58;
constexpr RenderState RS_STENCILWRITEMASK = 59;
constexpr RenderState RS_TEXTUREFACTOR = 60;
constexpr RenderState RS_WRAP0 = 128; // WRAP1 to WRAP7 follow
constexpr RenderState RS_CLIPPING = 136;
constexpr RenderState RS_LIGHTING = 137;
constexpr RenderState RS_AMBIENT = 139;
constexpr RenderState RS_FOGVERTEXMODE = 140;
constexpr RenderState RS_COLORVERTEX = 141;
constexpr RenderState RS_NORMALIZENORMALS = 143;
constexpr RenderState RS_DIFFUSEMATERIALSOURCE = 145;
constexpr RenderState RS_SPECULARMATERIALSOURCE = 146;
constexpr RenderState RS_AMBIENTMATERIALSOURCE = 147;
constexpr RenderState RS_EMISSIVEMATERIALSOURCE = 148;
constexpr RenderState RS_VERTEXBLEND = 151;
constexpr RenderState RS_CLIPPLANEENABLE = 152;
constexpr RenderState RS_INDEXEDVERTEXBLENDENABLE = 167;

// Texture-stage states.
using StageState = uint32_t;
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
constexpr StageState TSS_MIPMAPLODBIAS = 19;
constexpr StageState TSS_MAXMIPLEVEL = 20;
constexpr StageState TSS_TEXTURETRANSFORMFLAGS = 24;

// Transform kinds.
using TransformKind = uint32_t;
constexpr TransformKind TS_VIEW = 2;
constexpr TransformKind TS_PROJECTION = 3;
constexpr TransformKind TS_TEXTURE0 = 16; // TEXTURE1 to TEXTURE7 follow
constexpr TransformKind TS_WORLD = 256;

// State values.
constexpr uint32_t ZB_FALSE = 0;
constexpr uint32_t ZB_TRUE = 1;
constexpr uint32_t FILL_POINT = 1;
constexpr uint32_t FILL_WIREFRAME = 2;
constexpr uint32_t FILL_SOLID = 3;
constexpr uint32_t SHADE_FLAT = 1;
constexpr uint32_t SHADE_GOURAUD = 2;
constexpr uint32_t CULL_NONE = 1;
constexpr uint32_t CULL_CW = 2;
constexpr uint32_t CULL_CCW = 3;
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
constexpr uint32_t BLEND_SRCALPHA = 5;
constexpr uint32_t BLEND_INVSRCALPHA = 6;
constexpr uint32_t BLEND_DESTALPHA = 7;
constexpr uint32_t BLEND_INVDESTALPHA = 8;
constexpr uint32_t BLEND_DESTCOLOR = 9;
constexpr uint32_t BLEND_INVDESTCOLOR = 10;
constexpr uint32_t STENCILOP_KEEP = 1;
constexpr uint32_t STENCILOP_ZERO = 2;
constexpr uint32_t STENCILOP_REPLACE = 3;
constexpr uint32_t STENCILOP_INCRSAT = 4;
constexpr uint32_t STENCILOP_DECRSAT = 5;
constexpr uint32_t STENCILOP_INVERT = 6;
constexpr uint32_t STENCILOP_INCR = 7;
constexpr uint32_t STENCILOP_DECR = 8;
constexpr uint32_t FOG_NONE = 0;
constexpr uint32_t FOG_LINEAR = 3;
constexpr uint32_t MCS_MATERIAL = 0;
constexpr uint32_t MCS_COLOR1 = 1;
constexpr uint32_t MCS_COLOR2 = 2;
constexpr uint32_t TOP_DISABLE = 1;
constexpr uint32_t TOP_SELECTARG1 = 2;
constexpr uint32_t TOP_SELECTARG2 = 3;
constexpr uint32_t TOP_MODULATE = 4;
constexpr uint32_t TOP_MODULATE2X = 5;
constexpr uint32_t TOP_ADD = 7;
constexpr uint32_t TOP_SUBTRACT = 10;
constexpr uint32_t TA_DIFFUSE = 0;
constexpr uint32_t TA_CURRENT = 1;
constexpr uint32_t TA_TEXTURE = 2;
constexpr uint32_t TA_TFACTOR = 3;
constexpr uint32_t TA_SPECULAR = 4;
constexpr uint32_t TA_COMPLEMENT = 0x10;
constexpr uint32_t TA_ALPHAREPLICATE = 0x20;
constexpr uint32_t TEXF_NONE = 0;
constexpr uint32_t TEXF_POINT = 1;
constexpr uint32_t TEXF_LINEAR = 2;
constexpr uint32_t TEXF_ANISOTROPIC = 3;
constexpr uint32_t TADDRESS_WRAP = 1;
constexpr uint32_t TADDRESS_MIRROR = 2;
constexpr uint32_t TADDRESS_CLAMP = 3;
constexpr uint32_t TTFF_DISABLE = 0;
constexpr uint32_t TTFF_COUNT1 = 1;
constexpr uint32_t TTFF_COUNT2 = 2;
constexpr uint32_t TTFF_COUNT3 = 3;
constexpr uint32_t TTFF_COUNT4 = 4;
constexpr uint32_t TTFF_PROJECTED = 256;
constexpr uint32_t TSS_TCI_PASSTHRU = 0;
constexpr uint32_t TSS_TCI_CAMERASPACENORMAL = 0x10000;
constexpr uint32_t TSS_TCI_CAMERASPACEPOSITION = 0x20000;
constexpr uint32_t TSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;
constexpr uint32_t WRAPCOORD_0 = 1;
constexpr uint32_t WRAPCOORD_3 = 8;

// Light types.
constexpr uint32_t LIGHT_POINT = 1;
constexpr uint32_t LIGHT_SPOT = 2;
constexpr uint32_t LIGHT_DIRECTIONAL = 3;

struct Vector3 {
    float myX = 0;
    float myY = 0;
    float myZ = 0;
};

struct ColourValue {
    float myRed = 0;
    float myGreen = 0;
    float myBlue = 0;
    float myAlpha = 0;
};

// Row-major 4x4, points as row vectors.
struct Matrix {
    float myM[4][4] = {};
};

struct Rect {
    int32_t myLeft = 0;
    int32_t myTop = 0;
    int32_t myRight = 0;
    int32_t myBottom = 0;
};

struct Point {
    int32_t myX = 0;
    int32_t myY = 0;
};

struct DisplayMode {
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    uint32_t myRefreshRate = 0;
    Format myFormat = FMT_UNKNOWN;
};

struct AdapterIdentifier {
    std::string myDriver;
    std::string myDescription;
    uint32_t myVendorId = 0;
    uint32_t myDeviceId = 0;
};

// The capability fields the devices read.
struct Caps {
    uint32_t myDeviceType = 0;
    uint32_t myAdapterOrdinal = 0;
    uint32_t myCaps2 = 0;
    uint32_t myPresentationIntervals = 0;
    uint32_t myDevCaps = 0;
    uint32_t myRasterCaps = 0;
    uint32_t myAlphaCmpCaps = 0;
    uint32_t myMaxTextureWidth = 0;
    uint32_t myMaxTextureHeight = 0;
    uint32_t myMaxTextureBlendStages = 0;
    uint32_t myVertexShaderVersion = 0;
};

struct PresentParameters {
    uint32_t myBackBufferWidth = 0;
    uint32_t myBackBufferHeight = 0;
    Format myBackBufferFormat = FMT_UNKNOWN;
    uint32_t myBackBufferCount = 0;
    uint32_t myMultiSampleType = 0;
    uint32_t mySwapEffect = 0;
    WindowHandle myDeviceWindow = nullptr;
    bool myWindowed = false;
    bool myEnableAutoDepthStencil = false;
    Format myAutoDepthStencilFormat = FMT_UNKNOWN;
    uint32_t myFlags = 0;
    uint32_t myFullScreenRefreshRate = 0;
    uint32_t myFullScreenPresentationInterval = 0;
};

struct SurfaceDesc {
    Format myFormat = FMT_UNKNOWN;
    uint32_t myType = 0;
    uint32_t myUsage = 0;
    uint32_t myPool = 0;
    uint32_t mySize = 0;
    uint32_t myMultiSampleType = 0;
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
};

struct Viewport {
    uint32_t myX = 0;
    uint32_t myY = 0;
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    float myMinZ = 0;
    float myMaxZ = 1;
};

struct LockedRect {
    int32_t myPitch = 0;
    void* myBits = nullptr;
};

struct Material {
    ColourValue myDiffuse;
    ColourValue myAmbient;
    ColourValue mySpecular;
    ColourValue myEmissive;
    float myPower = 0;
};

struct Light {
    uint32_t myType = LIGHT_DIRECTIONAL;
    ColourValue myDiffuse;
    ColourValue mySpecular;
    ColourValue myAmbient;
    Vector3 myPosition;
    Vector3 myDirection;
    float myRange = 0;
    float myFalloff = 0;
    float myAttenuation0 = 0;
    float myAttenuation1 = 0;
    float myAttenuation2 = 0;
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
    uint16_t myRed[256] = {};
    uint16_t myGreen[256] = {};
    uint16_t myBlue[256] = {};
};

} // namespace Platform::D3D8
