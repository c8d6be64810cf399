// The part of the render-state cache's seams both platforms share: the numbers of the states
// and values that make up the default state. Each device's seam (HwStateSeam.h, SwStateSeam.h)
// adds its device, texture objects and matrices, its world-transform and filter numbers, and
// how a state reaches the device.
#pragma once
#include <cstdint>
#include "Platform/Direct3D/Direct3DTypes.h"

namespace Vandrel {

// Republishes the platform's Direct3D numbers as static constants, so that a template taking a
// seam can write S::RS_ZENABLE without naming the platform. Each member forwards to the platform
// constant of the same name, which leaves one place where the number is defined. Nothing here is
// stored per object or decided at run time. ApplyDefaults also uses names that are absent here,
// such as TS_WORLD, FILTER_POINT, MIPFILTER_NONE and HARDWARE, and a seam must supply those
// itself.
struct SharedStateNames {
    // Takes a ZB_ value, not a plain flag, which is why ApplyDefaults picks between ZB_TRUE and
    // ZB_FALSE.
    static constexpr uint32_t RS_ZENABLE = Platform::Direct3D::RS_ZENABLE;
    static constexpr uint32_t RS_ZWRITEENABLE = Platform::Direct3D::RS_ZWRITEENABLE;
    static constexpr uint32_t RS_ZFUNC = Platform::Direct3D::RS_ZFUNC;
    static constexpr uint32_t RS_ZBIAS = Platform::Direct3D::RS_ZBIAS;
    static constexpr uint32_t RS_CLIPPING = Platform::Direct3D::RS_CLIPPING;
    static constexpr uint32_t RS_EDGEANTIALIAS = Platform::Direct3D::RS_EDGEANTIALIAS;
    static constexpr uint32_t RS_CLIPPLANEENABLE = Platform::Direct3D::RS_CLIPPLANEENABLE;
    static constexpr uint32_t RS_VERTEXBLEND = Platform::Direct3D::RS_VERTEXBLEND;
    static constexpr uint32_t RS_FOGVERTEXMODE = Platform::Direct3D::RS_FOGVERTEXMODE;
    static constexpr uint32_t RS_RANGEFOGENABLE = Platform::Direct3D::RS_RANGEFOGENABLE;
    // The four material sources take MCS_ values. Direct3D consults them for lit vertices while
    // RS_COLORVERTEX is on; with it off the material's own colours are used.
    static constexpr uint32_t RS_DIFFUSEMATERIALSOURCE = Platform::Direct3D::RS_DIFFUSEMATERIALSOURCE;
    static constexpr uint32_t RS_SPECULARMATERIALSOURCE = Platform::Direct3D::RS_SPECULARMATERIALSOURCE;
    static constexpr uint32_t RS_AMBIENTMATERIALSOURCE = Platform::Direct3D::RS_AMBIENTMATERIALSOURCE;
    static constexpr uint32_t RS_EMISSIVEMATERIALSOURCE = Platform::Direct3D::RS_EMISSIVEMATERIALSOURCE;
    static constexpr uint32_t RS_AMBIENT = Platform::Direct3D::RS_AMBIENT;
    static constexpr uint32_t RS_COLORVERTEX = Platform::Direct3D::RS_COLORVERTEX;
    static constexpr uint32_t RS_SPECULARENABLE = Platform::Direct3D::RS_SPECULARENABLE;
    static constexpr uint32_t RS_FOGCOLOR = Platform::Direct3D::RS_FOGCOLOR;
    static constexpr uint32_t RS_FOGENABLE = Platform::Direct3D::RS_FOGENABLE;
    // Both fog distances are floats passed as raw bits, so callers convert them with FloatBits
    // first.
    static constexpr uint32_t RS_FOGSTART = Platform::Direct3D::RS_FOGSTART;
    static constexpr uint32_t RS_FOGEND = Platform::Direct3D::RS_FOGEND;
    static constexpr uint32_t RS_ALPHABLENDENABLE = Platform::Direct3D::RS_ALPHABLENDENABLE;
    static constexpr uint32_t RS_ALPHATESTENABLE = Platform::Direct3D::RS_ALPHATESTENABLE;
    // The blend factors count only while RS_ALPHABLENDENABLE is on. BLEND_ONE for the source with
    // BLEND_ZERO for the destination gives the source colour unchanged.
    static constexpr uint32_t RS_SRCBLEND = Platform::Direct3D::RS_SRCBLEND;
    static constexpr uint32_t RS_DESTBLEND = Platform::Direct3D::RS_DESTBLEND;
    // The alpha test compares a pixel's alpha with RS_ALPHAREF by this CMP_ function, and only
    // while RS_ALPHATESTENABLE is on.
    static constexpr uint32_t RS_ALPHAFUNC = Platform::Direct3D::RS_ALPHAFUNC;
    static constexpr uint32_t RS_ALPHAREF = Platform::Direct3D::RS_ALPHAREF;
    static constexpr uint32_t RS_FILLMODE = Platform::Direct3D::RS_FILLMODE;
    static constexpr uint32_t RS_SHADEMODE = Platform::Direct3D::RS_SHADEMODE;
    static constexpr uint32_t RS_CULLMODE = Platform::Direct3D::RS_CULLMODE;
    static constexpr uint32_t RS_LIGHTING = Platform::Direct3D::RS_LIGHTING;
    static constexpr uint32_t RS_NORMALIZENORMALS = Platform::Direct3D::RS_NORMALIZENORMALS;
    static constexpr uint32_t RS_STENCILENABLE = Platform::Direct3D::RS_STENCILENABLE;
    static constexpr uint32_t RS_STENCILFUNC = Platform::Direct3D::RS_STENCILFUNC;
    // Three outcomes have their own operation: the stencil test fails, it passes but the depth
    // test fails, or both pass.
    static constexpr uint32_t RS_STENCILFAIL = Platform::Direct3D::RS_STENCILFAIL;
    static constexpr uint32_t RS_STENCILZFAIL = Platform::Direct3D::RS_STENCILZFAIL;
    static constexpr uint32_t RS_STENCILPASS = Platform::Direct3D::RS_STENCILPASS;
    static constexpr uint32_t RS_STENCILREF = Platform::Direct3D::RS_STENCILREF;
    // This mask is applied to both the reference and the stored value before they are compared;
    // RS_STENCILWRITEMASK limits the bits that are written.
    static constexpr uint32_t RS_STENCILMASK = Platform::Direct3D::RS_STENCILMASK;
    static constexpr uint32_t RS_STENCILWRITEMASK = Platform::Direct3D::RS_STENCILWRITEMASK;
    // The first of eight consecutive numbers; ApplyDefaults adds 0 to 7 to it, so it is a base as
    // well as a state.
    static constexpr uint32_t RS_WRAP0 = Platform::Direct3D::RS_WRAP0;
    // The TSS_ numbers are a separate series from the RS_ numbers and need a stage index too, so
    // the two must not be passed to each other's setters.
    static constexpr uint32_t TSS_COLOROP = Platform::Direct3D::TSS_COLOROP;
    static constexpr uint32_t TSS_COLORARG1 = Platform::Direct3D::TSS_COLORARG1;
    static constexpr uint32_t TSS_COLORARG2 = Platform::Direct3D::TSS_COLORARG2;
    static constexpr uint32_t TSS_ALPHAOP = Platform::Direct3D::TSS_ALPHAOP;
    static constexpr uint32_t TSS_ALPHAARG1 = Platform::Direct3D::TSS_ALPHAARG1;
    static constexpr uint32_t TSS_ALPHAARG2 = Platform::Direct3D::TSS_ALPHAARG2;
    // The values for the three filter states are not shared: each seam brings its own FILTER_ and
    // MIPFILTER_ numbers.
    static constexpr uint32_t TSS_MAGFILTER = Platform::Direct3D::TSS_MAGFILTER;
    static constexpr uint32_t TSS_MINFILTER = Platform::Direct3D::TSS_MINFILTER;
    static constexpr uint32_t TSS_MIPFILTER = Platform::Direct3D::TSS_MIPFILTER;
    static constexpr uint32_t TSS_MIPMAPLODBIAS = Platform::Direct3D::TSS_MIPMAPLODBIAS;
    // Names the largest mipmap level that may be used, level 0 being the full-size image, so 0
    // excludes none.
    static constexpr uint32_t TSS_MAXMIPLEVEL = Platform::Direct3D::TSS_MAXMIPLEVEL;
    static constexpr uint32_t TSS_ADDRESSU = Platform::Direct3D::TSS_ADDRESSU;
    static constexpr uint32_t TSS_ADDRESSV = Platform::Direct3D::TSS_ADDRESSV;
    static constexpr uint32_t TSS_TEXTURETRANSFORMFLAGS = Platform::Direct3D::TSS_TEXTURETRANSFORMFLAGS;
    static constexpr uint32_t TSS_TEXCOORDINDEX = Platform::Direct3D::TSS_TEXCOORDINDEX;
    static constexpr uint32_t TS_VIEW = Platform::Direct3D::TS_VIEW;
    static constexpr uint32_t TS_PROJECTION = Platform::Direct3D::TS_PROJECTION;
    // The base for the texture transforms: stage n uses this number plus n, so stage 2 is
    // TS_TEXTURE0 + 2.
    static constexpr uint32_t TS_TEXTURE0 = Platform::Direct3D::TS_TEXTURE0;
    static constexpr uint32_t ZB_TRUE = Platform::Direct3D::ZB_TRUE;
    static constexpr uint32_t ZB_FALSE = Platform::Direct3D::ZB_FALSE;
    // The CMP_ values serve the depth, alpha and stencil tests alike.
    static constexpr uint32_t CMP_LESSEQUAL = Platform::Direct3D::CMP_LESSEQUAL;
    static constexpr uint32_t CMP_ALWAYS = Platform::Direct3D::CMP_ALWAYS;
    static constexpr uint32_t FOG_LINEAR = Platform::Direct3D::FOG_LINEAR;
    static constexpr uint32_t MCS_MATERIAL = Platform::Direct3D::MCS_MATERIAL;
    static constexpr uint32_t MCS_COLOR1 = Platform::Direct3D::MCS_COLOR1;
    static constexpr uint32_t MCS_COLOR2 = Platform::Direct3D::MCS_COLOR2;
    static constexpr uint32_t BLEND_ONE = Platform::Direct3D::BLEND_ONE;
    static constexpr uint32_t BLEND_ZERO = Platform::Direct3D::BLEND_ZERO;
    static constexpr uint32_t FILL_SOLID = Platform::Direct3D::FILL_SOLID;
    static constexpr uint32_t SHADE_GOURAUD = Platform::Direct3D::SHADE_GOURAUD;
    static constexpr uint32_t CULL_CW = Platform::Direct3D::CULL_CW;
    static constexpr uint32_t STENCILOP_KEEP = Platform::Direct3D::STENCILOP_KEEP;
    // One value turns off either the colour or the alpha operation of a stage.
    static constexpr uint32_t TOP_DISABLE = Platform::Direct3D::TOP_DISABLE;
    static constexpr uint32_t TA_DIFFUSE = Platform::Direct3D::TA_DIFFUSE;
    static constexpr uint32_t TA_CURRENT = Platform::Direct3D::TA_CURRENT;
    // Repeats the texture outside 0 to 1, so coordinate 1.25 samples the same place as 0.25.
    static constexpr uint32_t TADDRESS_WRAP = Platform::Direct3D::TADDRESS_WRAP;
    // With this flag the stage's texture matrix is not applied to its coordinates.
    static constexpr uint32_t TTFF_DISABLE = Platform::Direct3D::TTFF_DISABLE;
};

} // namespace Vandrel
