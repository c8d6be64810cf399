// Where each part of a vertex lies, from its vertex-format code: position (plain, with blend
// weights, or pre-transformed with its reciprocal w), normal, the two colours and up to eight
// sets of two texture coordinates.
#pragma once
#include <cstdint>

namespace Platform::DDraw7 {

// Vertex-format code parts.
constexpr uint32_t FVF_POSITION_MASK = 0xE;
constexpr uint32_t FVF_XYZ = 0x2;
constexpr uint32_t FVF_XYZRHW = 0x4;
constexpr uint32_t FVF_NORMAL = 0x10;
constexpr uint32_t FVF_DIFFUSE = 0x40;
constexpr uint32_t FVF_SPECULAR = 0x80;
constexpr uint32_t FVF_TEXCOUNT_SHIFT = 8;

struct VertexLayout {
    // False for a code without a position or with more than eight texture sets.
    bool Read(uint32_t vertexFormat);

    uint32_t myStride = 0;
    bool myTransformed = false; // x, y, z, 1/w in screen space
    int32_t myNormal = -1;      // byte offsets, -1 when absent
    int32_t myDiffuse = -1;
    int32_t mySpecular = -1;
    uint32_t myTextureSets = 0;
    int32_t myTexture = -1;     // the first set; two floats per set
};

} // namespace Platform::DDraw7
