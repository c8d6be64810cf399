// Vertex format words: the flags that say what a vertex holds, and the bytes per vertex they give.
#pragma once
#include <cstdint>

// Every vertex starts with its position, three floats; the flags add the rest.
constexpr uint32_t VERTEX_NORMAL = 0x10;
constexpr uint32_t VERTEX_COLOUR = 0x20;
constexpr uint32_t VERTEX_SECOND_COLOUR = 0x40;
constexpr uint32_t VERTEX_TEXTURE1 = 0x10000;
constexpr uint32_t VERTEX_TEXTURE2 = 0x20000;
constexpr uint32_t VERTEX_TEXTURE3 = 0x40000;
// The lowest four bits: blend data of 8, 12, 16 or 20 bytes.
constexpr uint32_t VERTEX_BLEND_MASK = 0xF;
constexpr uint32_t VERTEX_EXTRA1 = 0x10000000;
constexpr uint32_t VERTEX_EXTRA2 = 0x20000000;
// The format of a surface that has none yet.
constexpr uint32_t VERTEX_FORMAT_UNSET = 0x80000000;
// Position, normal and two texture-coordinate pairs: ten floats, the format of the built-in shapes.
constexpr uint32_t VERTEX_FORMAT_SHAPE = VERTEX_TEXTURE2 | VERTEX_NORMAL;

// The bytes per vertex of the known formats; 0 for any other word.
uint32_t VertexSizeForFormat(const uint32_t* format);
