// How the graphics layer's pixel and vertex formats meet OpenGL: the upload form of each
// texture and surface format, and the attribute layout of each vertex-format code.
#pragma once
#include <cstdint>
#include "Platform/D3D8/D3D8Types.h"
#include "Platform/D3D8/GlFunctions.h"

namespace Platform::D3D8 {

// A pixel format as OpenGL stores and transfers it.
struct GlPixelFormat {
    uint32_t myBytesPerPixel = 0;
    GLenum myInternalFormat = 0;
    GLenum myFormat = 0; // of the transfer
    GLenum myType = 0;
    bool myHasAlpha = false;
    bool myPaletteIndices = false; // P8: indices, expanded through a palette before upload
};

// The form of a texture or surface format; null for a format the layer cannot store (the
// compressed formats, depth formats, R8G8B8).
const GlPixelFormat* FindGlPixelFormat(Format format);

// Where each part of a vertex lies, decoded from its vertex-format code.
struct VertexLayout {
    static constexpr uint32_t ABSENT = ~0u;
    static constexpr uint32_t MAX_TEXTURE_SETS = 4;

    bool myValid = false;
    bool myPretransformed = false;  // XYZRHW: screen pixels, depth and reciprocal w
    uint32_t myPositionSize = 3;    // floats read for the position
    uint32_t myNormal = ABSENT;     // byte offsets
    uint32_t myDiffuse = ABSENT;
    uint32_t mySpecular = ABSENT;
    uint32_t myTextureSets = 0;
    uint32_t myTexture[MAX_TEXTURE_SETS] = {ABSENT, ABSENT, ABSENT, ABSENT};
    uint32_t myTextureSize[MAX_TEXTURE_SETS] = {}; // floats per set, 1 to 4
    uint32_t mySize = 0;                           // bytes per vertex
};

// The layout of a vertex-format code; not valid without a position or with more texture sets
// than MAX_TEXTURE_SETS.
VertexLayout DecodeVertexFormat(uint32_t vertexFormat);

} // namespace Platform::D3D8
