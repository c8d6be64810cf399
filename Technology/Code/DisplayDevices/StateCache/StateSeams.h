// The two platform seams as the render-state cache sees them: their devices, texture
// objects and matrices, how a state reaches the device, and the numbers of the states and
// values that make up the default state.
#pragma once
#include "Platform/D3D8/D3D8.h"
#include "Platform/DDraw7/DDraw7.h"

namespace Vandrel {

// The state and value names of the default state, taken from a seam's own numbering.
#define SORVANTO_STATE_NAMES(ns)                                                                                     \
    static constexpr uint32_t RS_ZENABLE = ns::RS_ZENABLE, RS_ZWRITEENABLE = ns::RS_ZWRITEENABLE,                    \
                              RS_ZFUNC = ns::RS_ZFUNC, RS_ZBIAS = ns::RS_ZBIAS, RS_CLIPPING = ns::RS_CLIPPING,       \
                              RS_EDGEANTIALIAS = ns::RS_EDGEANTIALIAS, RS_CLIPPLANEENABLE = ns::RS_CLIPPLANEENABLE,  \
                              RS_VERTEXBLEND = ns::RS_VERTEXBLEND, RS_FOGVERTEXMODE = ns::RS_FOGVERTEXMODE,          \
                              RS_RANGEFOGENABLE = ns::RS_RANGEFOGENABLE,                                             \
                              RS_DIFFUSEMATERIALSOURCE = ns::RS_DIFFUSEMATERIALSOURCE,                               \
                              RS_SPECULARMATERIALSOURCE = ns::RS_SPECULARMATERIALSOURCE,                             \
                              RS_AMBIENTMATERIALSOURCE = ns::RS_AMBIENTMATERIALSOURCE,                               \
                              RS_EMISSIVEMATERIALSOURCE = ns::RS_EMISSIVEMATERIALSOURCE, RS_AMBIENT = ns::RS_AMBIENT, \
                              RS_COLORVERTEX = ns::RS_COLORVERTEX, RS_SPECULARENABLE = ns::RS_SPECULARENABLE,        \
                              RS_FOGCOLOR = ns::RS_FOGCOLOR, RS_FOGENABLE = ns::RS_FOGENABLE,                        \
                              RS_FOGSTART = ns::RS_FOGSTART, RS_FOGEND = ns::RS_FOGEND,                              \
                              RS_ALPHABLENDENABLE = ns::RS_ALPHABLENDENABLE,                                         \
                              RS_ALPHATESTENABLE = ns::RS_ALPHATESTENABLE, RS_SRCBLEND = ns::RS_SRCBLEND,            \
                              RS_DESTBLEND = ns::RS_DESTBLEND, RS_ALPHAFUNC = ns::RS_ALPHAFUNC,                      \
                              RS_ALPHAREF = ns::RS_ALPHAREF, RS_FILLMODE = ns::RS_FILLMODE,                          \
                              RS_SHADEMODE = ns::RS_SHADEMODE, RS_CULLMODE = ns::RS_CULLMODE,                        \
                              RS_LIGHTING = ns::RS_LIGHTING, RS_NORMALIZENORMALS = ns::RS_NORMALIZENORMALS,          \
                              RS_STENCILENABLE = ns::RS_STENCILENABLE, RS_STENCILFUNC = ns::RS_STENCILFUNC,          \
                              RS_STENCILFAIL = ns::RS_STENCILFAIL, RS_STENCILZFAIL = ns::RS_STENCILZFAIL,            \
                              RS_STENCILPASS = ns::RS_STENCILPASS, RS_STENCILREF = ns::RS_STENCILREF,                \
                              RS_STENCILMASK = ns::RS_STENCILMASK, RS_STENCILWRITEMASK = ns::RS_STENCILWRITEMASK,    \
                              RS_WRAP0 = ns::RS_WRAP0, TSS_COLOROP = ns::TSS_COLOROP,                                \
                              TSS_COLORARG1 = ns::TSS_COLORARG1, TSS_COLORARG2 = ns::TSS_COLORARG2,                  \
                              TSS_ALPHAOP = ns::TSS_ALPHAOP, TSS_ALPHAARG1 = ns::TSS_ALPHAARG1,                      \
                              TSS_ALPHAARG2 = ns::TSS_ALPHAARG2, TSS_MAGFILTER = ns::TSS_MAGFILTER,                  \
                              TSS_MINFILTER = ns::TSS_MINFILTER, TSS_MIPFILTER = ns::TSS_MIPFILTER,                  \
                              TSS_MIPMAPLODBIAS = ns::TSS_MIPMAPLODBIAS, TSS_MAXMIPLEVEL = ns::TSS_MAXMIPLEVEL,       \
                              TSS_ADDRESSU = ns::TSS_ADDRESSU, TSS_ADDRESSV = ns::TSS_ADDRESSV,                      \
                              TSS_TEXTURETRANSFORMFLAGS = ns::TSS_TEXTURETRANSFORMFLAGS,                             \
                              TSS_TEXCOORDINDEX = ns::TSS_TEXCOORDINDEX, TS_WORLD = ns::TS_WORLD,                    \
                              TS_VIEW = ns::TS_VIEW, TS_PROJECTION = ns::TS_PROJECTION,                              \
                              TS_TEXTURE0 = ns::TS_TEXTURE0, ZB_TRUE = ns::ZB_TRUE, ZB_FALSE = ns::ZB_FALSE,         \
                              CMP_LESSEQUAL = ns::CMP_LESSEQUAL, CMP_ALWAYS = ns::CMP_ALWAYS,                        \
                              FOG_LINEAR = ns::FOG_LINEAR, MCS_MATERIAL = ns::MCS_MATERIAL,                          \
                              MCS_COLOR1 = ns::MCS_COLOR1, MCS_COLOR2 = ns::MCS_COLOR2, BLEND_ONE = ns::BLEND_ONE,   \
                              BLEND_ZERO = ns::BLEND_ZERO, FILL_SOLID = ns::FILL_SOLID,                              \
                              SHADE_GOURAUD = ns::SHADE_GOURAUD, CULL_CW = ns::CULL_CW,                              \
                              STENCILOP_KEEP = ns::STENCILOP_KEEP, TOP_DISABLE = ns::TOP_DISABLE,                    \
                              TA_DIFFUSE = ns::TA_DIFFUSE, TA_CURRENT = ns::TA_CURRENT, TADDRESS_WRAP = ns::TADDRESS_WRAP, \
                              TTFF_DISABLE = ns::TTFF_DISABLE

// The hardware seam.
struct HardwareSeam {
    using Device = Platform::D3D8::IDirect3DDevice;
    using Texture = Platform::D3D8::ITexture;
    using Matrix = Platform::D3D8::Matrix;
    static constexpr bool HARDWARE = true;
    SORVANTO_STATE_NAMES(Platform::D3D8);
    static constexpr uint32_t FILTER_POINT = Platform::D3D8::TEXF_POINT;
    static constexpr uint32_t MIPFILTER_NONE = Platform::D3D8::TEXF_NONE;

    static void SendRenderState(Device& device, uint32_t state, uint32_t value) { device.SetRenderState(state, value); }
    static void SendStageState(Device& device, uint32_t stage, uint32_t state, uint32_t value)
    {
        device.SetTextureStageState(stage, state, value);
    }
    static void SendTexture(Device& device, uint32_t stage, Texture* texture) { device.SetTexture(stage, texture); }
    static void SendTransform(Device& device, uint32_t kind, const Matrix& matrix) { device.SetTransform(kind, matrix); }
};

// The software seam: its own world-transform and filter numbers, and texture perspective.
struct SoftwareSeam {
    using Device = Platform::DDraw7::IDirect3DDevice;
    using Texture = Platform::DDraw7::ISurface;
    using Matrix = Platform::DDraw7::Matrix;
    static constexpr bool HARDWARE = false;
    SORVANTO_STATE_NAMES(Platform::DDraw7);
    static constexpr uint32_t RS_TEXTUREPERSPECTIVE = Platform::DDraw7::RS_TEXTUREPERSPECTIVE;
    static constexpr uint32_t FILTER_POINT = Platform::DDraw7::TFG_POINT;
    static constexpr uint32_t MIPFILTER_NONE = Platform::DDraw7::TFP_NONE;

    static void SendRenderState(Device& device, uint32_t state, uint32_t value) { device.SetRenderState(state, value); }
    static void SendStageState(Device& device, uint32_t stage, uint32_t state, uint32_t value)
    {
        device.SetTextureStageState(stage, state, value);
    }
    static void SendTexture(Device& device, uint32_t stage, Texture* texture) { device.SetTexture(stage, texture); }
    static void SendTransform(Device& device, uint32_t kind, const Matrix& matrix) { device.SetTransform(kind, matrix); }
};

#undef SORVANTO_STATE_NAMES

} // namespace Vandrel
