// The geometry every effect draws its records with: camera-facing quads (billboards), quads
// stretched along a motion (streaks), sprite-sheet cells, and the vertex and index layouts.
#pragma once
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>

namespace EffectQuads {

constexpr float TWO_PI = 6.2831855f;
constexpr float HALF_PI = 1.5707964f;

// Position, 32-bit ARGB colour, one texture pair.
constexpr uint32_t FORMAT_COLOURED = 0x10020;
constexpr uint32_t COLOURED_BYTES = 24;
// Position and one texture pair.
constexpr uint32_t FORMAT_PLAIN = 0x10000;
constexpr uint32_t PLAIN_BYTES = 20;

// A texture area: left, top, right, bottom.
struct TexRect {
    float myLeft = 0.0f;
    float myTop = 0.0f;
    float myRight = 1.0f;
    float myBottom = 1.0f;
};
constexpr TexRect WHOLE_TEXTURE { 0.0f, 0.0f, 1.0f, 1.0f };
constexpr TexRect FIRST_CELL { 0.0f, 0.0f, 0.25f, 0.25f };

// The cell of a 4 x 4 sheet for a record with life frames left of lifeSpan: the 16 cells play
// once, row by row, over the life (cell 0 at full life, cell 15 at life 1).
TexRect SheetCell(int32_t life, int32_t lifeSpan);

// Four corners in drawing order with their texture coordinates.
struct Quad {
    Vector myCorners[4];
    float myU[4] = {};
    float myV[4] = {};
};

// The camera's side, up (both of half-size length) and forward axes, taken once per draw.
struct Billboard {
    Billboard(const Quaternion& camera, float halfSize);

    // The quad about centre, turned by angle about the view axis when turned is set.
    Quad At(const Vector& centre, const TexRect& area) const;
    Quad At(const Vector& centre, const TexRect& area, float angle) const;

    Vector myRight;
    Vector myUp;
    Vector myForward;
};

// A quad from position back to position - streak, halfWidth wide across the line of sight from
// camera; a streak seen end on keeps the width along y.
Quad Streak(const Vector& position, const Vector& streak, float halfWidth, const Vector& camera);

// ARGB with full alpha and three equal channels.
uint32_t Grey(int32_t level);
uint32_t Argb(int32_t alpha, int32_t red, int32_t green, int32_t blue);

// Writes the quad's four vertices at out: FORMAT_COLOURED with colour, or FORMAT_PLAIN; returns
// the byte after them.
uint8_t* WriteColoured(uint8_t* out, const Quad& quad, uint32_t colour);
uint8_t* WritePlain(uint8_t* out, const Quad& quad);
// One FORMAT_COLOURED vertex.
uint8_t* WriteVertex(uint8_t* out, const Vector& position, uint32_t colour, float u, float v);

// How many of live quads fit in room for vertexCount vertices.
int32_t FittingQuads(int32_t live, uint32_t vertexCount);

// Quad k's six indices 4k, 4k+1, 4k+2, 4k+2, 4k+1, 4k+3, for quads from first, as many as fit
// in indexCount.
void WriteQuadIndices(uint16_t* out, uint32_t indexCount);

} // namespace EffectQuads
