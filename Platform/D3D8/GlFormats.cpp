// The OpenGL forms of the layer's pixel formats and the decoding of vertex-format codes.
#include "Platform/D3D8/GlFormats.h"

namespace Platform::D3D8 {

const GlPixelFormat* FindGlPixelFormat(Format format)
{
    // Packed formats keep their bit layout: the REV types read alpha (or the unused bits)
    // from the top, as the formats name them; the X formats store no alpha, so it reads 1.
    static const GlPixelFormat theA8R8G8B8{4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true, false};
    static const GlPixelFormat theX8R8G8B8{4, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, false};
    static const GlPixelFormat theR5G6B5{2, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false, false};
    static const GlPixelFormat theX1R5G5B5{2, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false, false};
    static const GlPixelFormat theA1R5G5B5{2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true, false};
    static const GlPixelFormat theA4R4G4B4{2, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true, false};
    static const GlPixelFormat theX4R4G4B4{2, GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false, false};
    static const GlPixelFormat theP8{1, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true, true};
    switch (format) {
    case FMT_A8R8G8B8:
        return &theA8R8G8B8;
    case FMT_X8R8G8B8:
        return &theX8R8G8B8;
    case FMT_R5G6B5:
        return &theR5G6B5;
    case FMT_X1R5G5B5:
        return &theX1R5G5B5;
    case FMT_A1R5G5B5:
        return &theA1R5G5B5;
    case FMT_A4R4G4B4:
        return &theA4R4G4B4;
    case FMT_X4R4G4B4:
        return &theX4R4G4B4;
    case FMT_P8:
        return &theP8;
    default:
        return nullptr;
    }
}

VertexLayout DecodeVertexFormat(uint32_t vertexFormat)
{
    constexpr uint32_t POSITION_MASK = 0x00E;
    constexpr uint32_t PSIZE = 0x020;
    constexpr uint32_t TEXTURE_COUNT_SHIFT = 8;
    constexpr uint32_t TEXTURE_SIZE_SHIFT = 16;

    VertexLayout layout;
    const uint32_t position = vertexFormat & POSITION_MASK;
    if (position == 0)
        return layout;
    uint32_t offset = 0;
    if (position == FVF_XYZRHW) {
        layout.myPretransformed = true;
        layout.myPositionSize = 4;
        offset = 16;
    } else {
        // XYZ, then 1 to 5 blend weights that the layer does not use (no vertex blending).
        const uint32_t weights = position == FVF_XYZ ? 0 : (position - FVF_XYZB1) / 2 + 1;
        offset = 12 + 4 * weights;
    }
    if (vertexFormat & FVF_NORMAL) {
        layout.myNormal = offset;
        offset += 12;
    }
    if (vertexFormat & PSIZE)
        offset += 4;
    if (vertexFormat & FVF_DIFFUSE) {
        layout.myDiffuse = offset;
        offset += 4;
    }
    if (vertexFormat & FVF_SPECULAR) {
        layout.mySpecular = offset;
        offset += 4;
    }
    layout.myTextureSets = (vertexFormat >> TEXTURE_COUNT_SHIFT) & 0xF;
    if (layout.myTextureSets > VertexLayout::MAX_TEXTURE_SETS)
        return layout;
    for (uint32_t set = 0; set < layout.myTextureSets; ++set) {
        // Size codes: 0 two floats, 1 three, 2 four, 3 one.
        static constexpr uint32_t SIZES[4] = {2, 3, 4, 1};
        layout.myTextureSize[set] = SIZES[(vertexFormat >> (TEXTURE_SIZE_SHIFT + 2 * set)) & 3];
        layout.myTexture[set] = offset;
        offset += 4 * layout.myTextureSize[set];
    }
    layout.mySize = offset;
    layout.myValid = true;
    return layout;
}

} // namespace Platform::D3D8
