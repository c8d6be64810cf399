// The shared platform numbers of the engine's settings.
#include "Technology/Code/DisplayDevices/Common/DeviceMappings.h"
#include <cstddef>
#include "Platform/Direct3D/Direct3DTypes.h"

namespace Vandrel::DeviceMappings {

namespace Direct3D = Platform::Direct3D;

namespace {

// The value's entry of a table indexed from 0, or the fallback.
template <size_t N>
uint32_t Lookup(const uint32_t (&table)[N], int32_t value, uint32_t fallback)
{
    // The sign is tested before the cast, so a negative value takes the fallback. With ten
    // entries, 9 gives the last one and 10 the fallback.
    return value >= 0 && static_cast<size_t>(value) < N ? table[value] : fallback;
}

// The two modifier bits sit above the low 16 bits that choose the argument, and either, both or
// neither may be set.
uint32_t ArgumentFlags(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    return (bits & 0x10000 ? Direct3D::TA_ALPHAREPLICATE : 0u) | (bits & 0x20000 ? Direct3D::TA_COMPLEMENT : 0u);
}

} // namespace

// The position in the table is the engine's number, so the order of the entries must not change: 4
// gives BLEND_SRCALPHA. Values outside 0 to 9 give BLEND_ONE.
uint32_t BlendFactor(int32_t value)
{
    static constexpr uint32_t TABLE[] = {Direct3D::BLEND_ZERO,      Direct3D::BLEND_ONE,         Direct3D::BLEND_SRCCOLOR,
                                         Direct3D::BLEND_INVSRCCOLOR, Direct3D::BLEND_SRCALPHA,  Direct3D::BLEND_INVSRCALPHA,
                                         Direct3D::BLEND_DESTCOLOR, Direct3D::BLEND_INVDESTCOLOR, Direct3D::BLEND_DESTALPHA,
                                         Direct3D::BLEND_INVDESTALPHA};
    return Lookup(TABLE, value, Direct3D::BLEND_ONE);
}

// The table stops at 6; 7 and everything else outside it reach CMP_ALWAYS through the fallback, so
// an unknown value lets every pixel pass.
uint32_t AlphaCompare(int32_t value)
{
    static constexpr uint32_t TABLE[] = {Direct3D::CMP_NEVER,   Direct3D::CMP_LESS,     Direct3D::CMP_EQUAL,       Direct3D::CMP_LESSEQUAL,
                                         Direct3D::CMP_GREATER, Direct3D::CMP_NOTEQUAL, Direct3D::CMP_GREATEREQUAL};
    return Lookup(TABLE, value, Direct3D::CMP_ALWAYS);
}

// Numbered as in AlphaCompare, but 7 needs its own entry here because the fallback is
// CMP_LESSEQUAL.
uint32_t DepthCompare(int32_t value)
{
    static constexpr uint32_t TABLE[] = {Direct3D::CMP_NEVER,   Direct3D::CMP_LESS,     Direct3D::CMP_EQUAL,        Direct3D::CMP_LESSEQUAL,
                                         Direct3D::CMP_GREATER, Direct3D::CMP_NOTEQUAL, Direct3D::CMP_GREATEREQUAL, Direct3D::CMP_ALWAYS};
    return Lookup(TABLE, value, Direct3D::CMP_LESSEQUAL);
}

uint32_t StencilOperation(int32_t value)
{
    static constexpr uint32_t TABLE[] = {Direct3D::STENCILOP_KEEP,    Direct3D::STENCILOP_ZERO,    Direct3D::STENCILOP_REPLACE,
                                         Direct3D::STENCILOP_INCRSAT, Direct3D::STENCILOP_DECRSAT, Direct3D::STENCILOP_INVERT,
                                         Direct3D::STENCILOP_INCR,    Direct3D::STENCILOP_DECR};
    // An unknown value leaves the stencil buffer's contents alone.
    return Lookup(TABLE, value, Direct3D::STENCILOP_KEEP);
}

// Anything but 0 and 1, negative values included, fills solid.
uint32_t Fill(int32_t value)
{
    return value == 0 ? Direct3D::FILL_POINT : value == 1 ? Direct3D::FILL_WIREFRAME : Direct3D::FILL_SOLID;
}

uint32_t Shade(int32_t value) { return value == 0 ? Direct3D::SHADE_FLAT : Direct3D::SHADE_GOURAUD; }

// Only 0 turns culling off; a value other than 0 and 1 culls clockwise faces.
uint32_t Cull(int32_t value) { return value == 0 ? Direct3D::CULL_NONE : value == 1 ? Direct3D::CULL_CCW : Direct3D::CULL_CW; }

uint32_t TextureOperation(int32_t value)
{
    static constexpr uint32_t TABLE[] = {Direct3D::TOP_DISABLE,    Direct3D::TOP_SELECTARG1, Direct3D::TOP_SELECTARG2,
                                         Direct3D::TOP_MODULATE,   Direct3D::TOP_MODULATE2X, Direct3D::TOP_ADD,
                                         Direct3D::TOP_SUBTRACT};
    // An unknown operation disables its stage, and in Direct3D that also ends the chain of stages
    // after it.
    return Lookup(TABLE, value, Direct3D::TOP_DISABLE);
}

uint32_t FirstArgument(int32_t value)
{
    static constexpr uint32_t TABLE[] = {Direct3D::TA_CURRENT, Direct3D::TA_DIFFUSE, Direct3D::TA_TEXTURE, Direct3D::TA_TFACTOR,
                                         Direct3D::TA_SPECULAR};
    // The mask keeps the modifier bits out of the lookup: 0x20001 looks up 1 and gives TA_DIFFUSE
    // with TA_COMPLEMENT. The modifiers are added even when the lookup falls back.
    return Lookup(TABLE, value & 0xFFFF, Direct3D::TA_TEXTURE) | ArgumentFlags(value);
}

// Differs from FirstArgument only in the fallback: 5 gives TA_CURRENT here and TA_TEXTURE there.
uint32_t SecondArgument(int32_t value)
{
    static constexpr uint32_t TABLE[] = {Direct3D::TA_CURRENT, Direct3D::TA_DIFFUSE, Direct3D::TA_TEXTURE, Direct3D::TA_TFACTOR,
                                         Direct3D::TA_SPECULAR};
    return Lookup(TABLE, value & 0xFFFF, Direct3D::TA_CURRENT) | ArgumentFlags(value);
}

uint32_t Address(int32_t value)
{
    // Wrapping is the result for 0 and for any unknown value.
    return value == 1 ? Direct3D::TADDRESS_MIRROR : value == 2 ? Direct3D::TADDRESS_CLAMP : Direct3D::TADDRESS_WRAP;
}

uint32_t CoordinateIndex(int32_t generation, int32_t coordinateSet)
{
    // Generation 0 and unknown values keep this mode, which uses the vertex's own coordinates.
    uint32_t mode = Direct3D::TSS_TCI_PASSTHRU;
    // Two generations share the normal and two share the reflection vector; what tells them apart
    // is not part of this number.
    if (generation == 1 || generation == 4)
        mode = Direct3D::TSS_TCI_CAMERASPACENORMAL;
    else if (generation == 2)
        mode = Direct3D::TSS_TCI_CAMERASPACEPOSITION;
    else if (generation == 3 || generation == 5)
        mode = Direct3D::TSS_TCI_CAMERASPACEREFLECTIONVECTOR;
    // Direct3D takes the mode in the high 16 bits and the coordinate set in the low 16, so the
    // mask keeps a large or negative set from altering the mode.
    return mode | (static_cast<uint32_t>(coordinateSet) & 0xFFFF);
}

uint32_t TransformFlags(int32_t value)
{
    // Direct3D numbers its coordinate counts 1 to 4 as well, so these pass straight through.
    if (value >= 1 && value <= 4)
        return static_cast<uint32_t>(value);
    // Only exactly 256 gives projection, and without a count; a combination such as 256 + 3 = 259
    // disables the transform.
    return value == 256 ? Direct3D::TTFF_PROJECTED : Direct3D::TTFF_DISABLE;
}

} // namespace Vandrel::DeviceMappings
