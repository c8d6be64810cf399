// The hardware platform's numbers of the engine's settings.
#include "Technology/Code/DisplayDevices/Common/HwMappings.h"
#include "Platform/D3D8/D3D8Types.h"

namespace Vandrel::HwMappings {

namespace D3D8 = Platform::D3D8;

namespace {

// The value's entry of a table indexed from 0, or the fallback.
template <size_t N>
uint32_t Lookup(const uint32_t (&table)[N], int32_t value, uint32_t fallback)
{
    // The sign is tested before the cast, which would turn a negative value into a huge index.
    return value >= 0 && static_cast<size_t>(value) < N ? table[value] : fallback;
}

uint32_t ArgumentFlags(int32_t value)
{
    // The two flags sit above the low 16 bits that select the argument, so they combine with any
    // selector.
    const auto bits = static_cast<uint32_t>(value);
    return (bits & 0x10000 ? D3D8::TA_ALPHAREPLICATE : 0u) | (bits & 0x20000 ? D3D8::TA_COMPLEMENT : 0u);
}

} // namespace

// The position in the table is the engine's number, so the order must stay: PassFog's tests count
// on 2 being the source colour and 6 the destination colour.
uint32_t BlendFactor(int32_t value)
{
    static constexpr uint32_t TABLE[] = {D3D8::BLEND_ZERO,      D3D8::BLEND_ONE,         D3D8::BLEND_SRCCOLOR,
                                         D3D8::BLEND_INVSRCCOLOR, D3D8::BLEND_SRCALPHA,  D3D8::BLEND_INVSRCALPHA,
                                         D3D8::BLEND_DESTCOLOR, D3D8::BLEND_INVDESTCOLOR, D3D8::BLEND_DESTALPHA,
                                         D3D8::BLEND_INVDESTALPHA};
    return Lookup(TABLE, value, D3D8::BLEND_ONE);
}

// The table ends at 6, so 7 reaches CMP_ALWAYS through the fallback, as does any number out of
// range: an unknown comparison lets every pixel pass.
uint32_t AlphaCompare(int32_t value)
{
    static constexpr uint32_t TABLE[] = {D3D8::CMP_NEVER,   D3D8::CMP_LESS,     D3D8::CMP_EQUAL,       D3D8::CMP_LESSEQUAL,
                                         D3D8::CMP_GREATER, D3D8::CMP_NOTEQUAL, D3D8::CMP_GREATEREQUAL};
    return Lookup(TABLE, value, D3D8::CMP_ALWAYS);
}

// Numbered like AlphaCompare, but 7 has its own entry here because the fallback is the usual depth
// test, CMP_LESSEQUAL.
uint32_t DepthCompare(int32_t value)
{
    static constexpr uint32_t TABLE[] = {D3D8::CMP_NEVER,   D3D8::CMP_LESS,     D3D8::CMP_EQUAL,        D3D8::CMP_LESSEQUAL,
                                         D3D8::CMP_GREATER, D3D8::CMP_NOTEQUAL, D3D8::CMP_GREATEREQUAL, D3D8::CMP_ALWAYS};
    return Lookup(TABLE, value, D3D8::CMP_LESSEQUAL);
}

// 3 and 4 stop at the ends of the stencil range, while 6 and 7 wrap around. An unknown number
// leaves the stencil value as it was.
uint32_t StencilOperation(int32_t value)
{
    static constexpr uint32_t TABLE[] = {D3D8::STENCILOP_KEEP,    D3D8::STENCILOP_ZERO,    D3D8::STENCILOP_REPLACE,
                                         D3D8::STENCILOP_INCRSAT, D3D8::STENCILOP_DECRSAT, D3D8::STENCILOP_INVERT,
                                         D3D8::STENCILOP_INCR,    D3D8::STENCILOP_DECR};
    return Lookup(TABLE, value, D3D8::STENCILOP_KEEP);
}

uint32_t Fill(int32_t value)
{
    return value == 0 ? D3D8::FILL_POINT : value == 1 ? D3D8::FILL_WIREFRAME : D3D8::FILL_SOLID;
}

uint32_t Shade(int32_t value) { return value == 0 ? D3D8::SHADE_FLAT : D3D8::SHADE_GOURAUD; }

uint32_t Cull(int32_t value) { return value == 0 ? D3D8::CULL_NONE : value == 1 ? D3D8::CULL_CCW : D3D8::CULL_CW; }

// An unknown operation disables the stage, and in Direct3D a disabled colour operation also ends
// the stages after it.
uint32_t TextureOperation(int32_t value)
{
    static constexpr uint32_t TABLE[] = {D3D8::TOP_DISABLE,    D3D8::TOP_SELECTARG1, D3D8::TOP_SELECTARG2,
                                         D3D8::TOP_MODULATE,   D3D8::TOP_MODULATE2X, D3D8::TOP_ADD,
                                         D3D8::TOP_SUBTRACT};
    return Lookup(TABLE, value, D3D8::TOP_DISABLE);
}

uint32_t FirstArgument(int32_t value)
{
    static constexpr uint32_t TABLE[] = {D3D8::TA_CURRENT, D3D8::TA_DIFFUSE, D3D8::TA_TEXTURE, D3D8::TA_TFACTOR,
                                         D3D8::TA_SPECULAR};
    // The mask takes the flags off before the lookup, or they would push the index out of the
    // table. 0x20002 looks up entry 2, the texture, and then gets TA_COMPLEMENT.
    return Lookup(TABLE, value & 0xFFFF, D3D8::TA_TEXTURE) | ArgumentFlags(value);
}

uint32_t SecondArgument(int32_t value)
{
    static constexpr uint32_t TABLE[] = {D3D8::TA_CURRENT, D3D8::TA_DIFFUSE, D3D8::TA_TEXTURE, D3D8::TA_TFACTOR,
                                         D3D8::TA_SPECULAR};
    // Differs from FirstArgument only in the fallback: selector 9 gives the current colour here
    // and the texture there.
    return Lookup(TABLE, value & 0xFFFF, D3D8::TA_CURRENT) | ArgumentFlags(value);
}

uint32_t Filter(int32_t value)
{
    // 0 and 1 both mean point; 2 and every number not named here give linear.
    return value == 0 || value == 1 ? D3D8::TEXF_POINT : value == 3 ? D3D8::TEXF_ANISOTROPIC : D3D8::TEXF_LINEAR;
}

uint32_t MipFilter(int32_t value)
{
    // Not the numbering of Filter's fallback: 0 turns mipmapping off, and so does 3, which is
    // anisotropic in Filter; unknown numbers give point.
    return value == 0 || value == 3 ? D3D8::TEXF_NONE : value == 2 ? D3D8::TEXF_LINEAR : D3D8::TEXF_POINT;
}

uint32_t Address(int32_t value)
{
    return value == 1 ? D3D8::TADDRESS_MIRROR : value == 2 ? D3D8::TADDRESS_CLAMP : D3D8::TADDRESS_WRAP;
}

uint32_t CoordinateIndex(int32_t generation, int32_t coordinateSet)
{
    uint32_t mode = D3D8::TSS_TCI_PASSTHRU;
    if (generation == 1 || generation == 4)
        mode = D3D8::TSS_TCI_CAMERASPACENORMAL;
    else if (generation == 2)
        mode = D3D8::TSS_TCI_CAMERASPACEPOSITION;
    else if (generation == 3 || generation == 5)
        mode = D3D8::TSS_TCI_CAMERASPACEREFLECTIONVECTOR;
    // Direct3D takes both in one value, the generation mode in the high 16 bits and the coordinate
    // set in the low 16. Generation 3 with set 1 gives the reflection vector mode | 1.
    return mode | (static_cast<uint32_t>(coordinateSet) & 0xFFFF);
}

uint32_t TransformFlags(int32_t value)
{
    // 1 to 4 are already Direct3D's own coordinate counts, so they pass unchanged.
    if (value >= 1 && value <= 4)
        return static_cast<uint32_t>(value);
    return value == 256 ? D3D8::TTFF_PROJECTED : D3D8::TTFF_DISABLE;
}

} // namespace Vandrel::HwMappings
