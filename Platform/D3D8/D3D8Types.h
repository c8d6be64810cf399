// The numbers and records of the hardware graphics layer: formats, flags, result codes and
// the plain records that cross its calls, numbered as the hardware device expects them.
#pragma once
#include <cstdint>
#include <string>
#include "Platform/Direct3D/Direct3DTypes.h"

namespace Platform::D3D8 {

// Results, states, state values and the records of transforms, lights and materials are
// numbered as in the software layer.
using namespace Platform::Direct3D;

// Failures.
constexpr Result ERR_OUTOFVIDEOMEMORY = static_cast<Result>(0x8876017Cu);
constexpr Result ERR_DEVICELOST = static_cast<Result>(0x88760868u);
constexpr Result ERR_DEVICENOTRESET = static_cast<Result>(0x88760869u);
constexpr Result ERR_NOTAVAILABLE = static_cast<Result>(0x8876086Au);
constexpr Result ERR_INVALIDCALL = static_cast<Result>(0x8876086Cu);

// The version number the hardware device asks for.
constexpr uint32_t SDK_VERSION = 220;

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
constexpr uint32_t SWAPEFFECT_COPY = 3;
constexpr uint32_t PRESENT_INTERVAL_IMMEDIATE = 0x80000000;
constexpr uint32_t BACKBUFFER_TYPE_MONO = 0;
constexpr uint32_t SGR_NO_CALIBRATION = 0;

// Clear flags.
constexpr uint32_t CLEAR_STENCIL = 4;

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

// Render states of this layer alone.
constexpr RenderState RS_INDEXEDVERTEXBLENDENABLE = 167;

// Transform kinds: the world transform's number.
constexpr TransformKind TS_WORLD = 256;

// Filter values and wrap flags of this layer.
constexpr uint32_t TEXF_NONE = 0;
constexpr uint32_t TEXF_POINT = 1;
constexpr uint32_t TEXF_LINEAR = 2;
constexpr uint32_t TEXF_ANISOTROPIC = 3;
constexpr uint32_t WRAPCOORD_0 = 1;
constexpr uint32_t WRAPCOORD_3 = 8;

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

struct LockedRect {
    int32_t myPitch = 0;
    void* myBits = nullptr;
};

} // namespace Platform::D3D8
