// The numbers and records of the software graphics layer (the surface manager and its
// software rasteriser device): flags, result codes and the records crossing its calls.
#pragma once
#include <cstdint>
#include <string>
#include "Platform/Direct3D/Direct3DTypes.h"

namespace Platform::DDraw7 {

// Results, states, state values and the records of transforms, lights and materials are
// numbered as in the hardware layer.
using namespace Platform::Direct3D;

// Failures.
constexpr Result ERR_INVALIDPARAMS = static_cast<Result>(0x80070057u);
constexpr Result ERR_UNSUPPORTED = static_cast<Result>(0x80004001u);
constexpr Result ERR_SURFACELOST = static_cast<Result>(0x887601C2u);
constexpr Result ERR_NOTFOUND = static_cast<Result>(0x887600FFu);

// Device identifiers offered by the rasteriser object.
using DeviceId = uint32_t;
constexpr DeviceId DEVICE_RGB = 1;
constexpr DeviceId DEVICE_HAL = 2;

// Capability flags of surfaces (also the video-memory query).
constexpr uint32_t SCAPS_BACKBUFFER = 0x4;
constexpr uint32_t SCAPS_COMPLEX = 0x8;
constexpr uint32_t SCAPS_FLIP = 0x10;
constexpr uint32_t SCAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t SCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t SCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t SCAPS_TEXTURE = 0x1000;
constexpr uint32_t SCAPS_3DDEVICE = 0x2000;
constexpr uint32_t SCAPS_VIDEOMEMORY = 0x4000;
constexpr uint32_t SCAPS_ZBUFFER = 0x20000;
constexpr uint32_t SCAPS_MIPMAP = 0x400000;
constexpr uint32_t SCAPS_LOCALVIDMEM = 0x10000000;

// Which fields of a surface description are valid.
constexpr uint32_t SD_CAPS = 0x1;
constexpr uint32_t SD_HEIGHT = 0x2;
constexpr uint32_t SD_WIDTH = 0x4;
constexpr uint32_t SD_PITCH = 0x8;
constexpr uint32_t SD_BACKBUFFERCOUNT = 0x20;
constexpr uint32_t SD_LPSURFACE = 0x800;
constexpr uint32_t SD_PIXELFORMAT = 0x1000;
constexpr uint32_t SD_CKSRCBLT = 0x10000;
constexpr uint32_t SD_MIPMAPCOUNT = 0x20000;

// Pixel-format flags.
constexpr uint32_t PF_ALPHAPIXELS = 0x1;
constexpr uint32_t PF_FOURCC = 0x4;
constexpr uint32_t PF_PALETTEINDEXED8 = 0x20;
constexpr uint32_t PF_RGB = 0x40;
constexpr uint32_t PF_ZBUFFER = 0x400;
constexpr uint32_t PF_LUMINANCE = 0x20000;
constexpr uint32_t PF_BUMPLUMINANCE = 0x40000;
constexpr uint32_t PF_BUMPDUDV = 0x80000;

// Cooperative levels.
constexpr uint32_t SCL_FULLSCREEN = 0x1;
constexpr uint32_t SCL_ALLOWREBOOT = 0x2;
constexpr uint32_t SCL_NORMAL = 0x8;
constexpr uint32_t SCL_EXCLUSIVE = 0x10;
constexpr uint32_t SCL_SETFOCUSWINDOW = 0x80;
constexpr uint32_t SCL_SETDEVICEWINDOW = 0x100;
constexpr uint32_t SCL_FPUPRESERVE = 0x1000;

// Blits, flips, locks, colour keys and palettes.
constexpr uint32_t BLT_DDFX = 0x800;
constexpr uint32_t BLT_KEYSRC = 0x8000;
constexpr uint32_t BLT_WAIT = 0x1000000;
constexpr uint32_t BLTFX_MIRRORLEFTRIGHT = 0x2;
constexpr uint32_t BLTFX_MIRRORUPDOWN = 0x4;
constexpr uint32_t FLIP_WAIT = 0x1;
constexpr uint32_t LOCK_WAIT = 0x1;
constexpr uint32_t LOCK_WRITEONLY = 0x20;
constexpr uint32_t LOCK_NOSYSLOCK = 0x800;
constexpr uint32_t LOCK_NOOVERWRITE = 0x1000;
constexpr uint32_t LOCK_DISCARDCONTENTS = 0x2000;
constexpr uint32_t CKEY_SRCBLT = 0x8;
constexpr uint32_t PCAPS_8BIT = 0x4;
constexpr uint32_t PCAPS_ALLOW256 = 0x40;

// Vertex-buffer capabilities.
constexpr uint32_t VBCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t VBCAPS_WRITEONLY = 0x10000;

// Render bit depths a rasteriser device supports.
constexpr uint32_t DEPTH_16 = 0x400;
constexpr uint32_t DEPTH_24 = 0x200;
constexpr uint32_t DEPTH_32 = 0x100;

// Render states of this layer alone.
constexpr RenderState RS_TEXTUREPERSPECTIVE = 4;

// The world transform's number.
constexpr TransformKind TS_WORLD = 1;

// Filter values of this layer.
constexpr uint32_t TFG_POINT = 1; // magnification
constexpr uint32_t TFG_LINEAR = 2;
constexpr uint32_t TFG_ANISOTROPIC = 5;
constexpr uint32_t TFN_POINT = 1; // minification
constexpr uint32_t TFN_LINEAR = 2;
constexpr uint32_t TFN_ANISOTROPIC = 3;
constexpr uint32_t TFP_NONE = 1; // mip
constexpr uint32_t TFP_POINT = 2;
constexpr uint32_t TFP_LINEAR = 3;

struct PixelFormat {
    uint32_t myFlags = 0;
    uint32_t myFourCC = 0;
    uint32_t myBitCount = 0; // RGB bits, or depth bits of a depth format
    uint32_t myRedMask = 0;
    uint32_t myGreenMask = 0;
    uint32_t myBlueMask = 0;
    uint32_t myAlphaMask = 0;
};

struct ColourKey {
    uint32_t myLow = 0;
    uint32_t myHigh = 0;
};

struct SurfaceDesc {
    uint32_t myFlags = 0;
    uint32_t myHeight = 0;
    uint32_t myWidth = 0;
    int32_t myPitch = 0;
    uint32_t myBackBufferCount = 0;
    uint32_t myMipMapCount = 0;
    void* mySurface = nullptr; // the pixels, valid while locked
    ColourKey mySourceKey;
    PixelFormat myPixelFormat;
    uint32_t myCaps = 0;
};

struct Caps {
    uint32_t myCaps = 0;
    uint32_t myCaps2 = 0;
    uint32_t myVidMemTotal = 0;
    uint32_t myVidMemFree = 0;
};

// What the rasteriser object says of one of its devices.
struct DeviceDesc {
    DeviceId myId = 0;
    std::string myName;
    std::string myDescription;
    uint32_t myTriangleRasterCaps = 0;
    uint32_t myRenderBitDepths = 0;
    uint32_t myMaxTextureWidth = 0;
    uint32_t myMaxTextureHeight = 0;
};

struct BltFx {
    uint32_t myEffects = 0;
};

struct VertexBufferDesc {
    uint32_t myCaps = 0;
    uint32_t myVertexFormat = 0;
    uint32_t myVertexCount = 0;
};

} // namespace Platform::DDraw7
