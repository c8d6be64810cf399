// The engine's values of pass, stage and raster settings in the numbering both Direct3D-shaped
// platforms share. Values the engine does not define map to the platform's default named for
// each. The filters are numbered by each platform its own way (HwMappings, SwMappings), and the
// software renderer has its own texture operations on top of these.
#pragma once
#include <cstdint>

namespace Vandrel::DeviceMappings {


// 0 ZERO, 1 ONE, 2 SRCCOLOR, 3 INVSRCCOLOR, 4 SRCALPHA, 5 INVSRCALPHA, 6 DESTCOLOR,
// 7 INVDESTCOLOR, 8 DESTALPHA, 9 INVDESTALPHA; others ONE.
uint32_t BlendFactor(int32_t value);
// 0 NEVER, 1 LESS, 2 EQUAL, 3 LESSEQUAL, 4 GREATER, 5 NOTEQUAL, 6 GREATEREQUAL; others ALWAYS.
uint32_t AlphaCompare(int32_t value);
// Depth and stencil: 0 NEVER, 1 LESS, 2 EQUAL, 4 GREATER, 5 NOTEQUAL, 6 GREATEREQUAL,
// 7 ALWAYS; 3 and others LESSEQUAL.
uint32_t DepthCompare(int32_t value);
// 1 ZERO, 2 REPLACE, 3 INCRSAT, 4 DECRSAT, 5 INVERT, 6 INCR, 7 DECR; others KEEP.
uint32_t StencilOperation(int32_t value);
// 0 POINT, 1 WIREFRAME, others SOLID.
uint32_t Fill(int32_t value);
// 0 FLAT, others GOURAUD.
uint32_t Shade(int32_t value);
// 0 NONE, 1 CCW, others CW.
uint32_t Cull(int32_t value);
// 1 SELECTARG1, 2 SELECTARG2, 3 MODULATE, 4 MODULATE2X, 5 ADD, 6 SUBTRACT; others DISABLE.
uint32_t TextureOperation(int32_t value);
// Arguments: the low 16 bits name the source, bit 16 adds ALPHAREPLICATE, bit 17 COMPLEMENT.
// First: 0 CURRENT, 1 DIFFUSE, 3 TFACTOR, 4 SPECULAR, others TEXTURE.
uint32_t FirstArgument(int32_t value);
// Second: 1 DIFFUSE, 2 TEXTURE, 3 TFACTOR, 4 SPECULAR, others CURRENT.
uint32_t SecondArgument(int32_t value);
// 1 MIRROR, 2 CLAMP, others WRAP.
uint32_t Address(int32_t value);
// The coordinate index of a stage: 1 and 4 CAMERASPACENORMAL, 2 CAMERASPACEPOSITION, 3 and 5
// CAMERASPACEREFLECTIONVECTOR, others none, combined with the coordinate set.
uint32_t CoordinateIndex(int32_t generation, int32_t coordinateSet);
// 1 to 4 COUNT1 to COUNT4, 256 PROJECTED, others DISABLE.
uint32_t TransformFlags(int32_t value);

} // namespace Vandrel::DeviceMappings
