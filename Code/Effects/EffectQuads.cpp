// Billboards, streaks, sheet cells and the two vertex layouts of the effects.
#include "Code/Effects/EffectQuads.h"

#include "Technology/Code/Base/Geometry/FastSqrt.h"

#include <algorithm>
#include <cstring>

namespace EffectQuads {

namespace {

// These three belong together: 4 columns of cells 0.25 wide fill the sheet's width, and 16 cells
// make 4 rows.
constexpr int32_t SHEET_CELLS = 16;
constexpr int32_t SHEET_COLUMNS = 4;
constexpr float CELL = 0.25f;

Vector Rotated(Vector v, const Quaternion& q) { return v.RotateByQuaternion(q); }

// right and up are half extents, so each side is twice their length. Corners 1 and 2 lie on the
// diagonal that both triangles of WriteQuadIndices share; reordering the corners would break that
// pattern.
Quad Corners(const Vector& centre, const Vector& right, const Vector& up, const TexRect& area)
{
    Quad quad;
    quad.myCorners[0] = centre - right - up;
    quad.myCorners[1] = centre - right + up;
    quad.myCorners[2] = centre + right - up;
    quad.myCorners[3] = centre + right + up;
    const float u[4] = { area.myLeft, area.myLeft, area.myRight, area.myRight };
    const float v[4] = { area.myTop, area.myBottom, area.myTop, area.myBottom };
    std::copy(u, u + 4, quad.myU);
    std::copy(v, v + 4, quad.myV);
    return quad;
}

// Copies bytes, so out needs no alignment. With a colour a vertex takes 12 + 4 + 8 = 24 bytes,
// without one 12 + 8 = 20, matching COLOURED_BYTES and PLAIN_BYTES.
uint8_t* PutVertex(uint8_t* out, const Vector& p, const uint32_t* colour, const float u, const float v)
{
    const float position[3] = { p.x, p.y, p.z };
    std::memcpy(out, position, sizeof(position));
    out += sizeof(position);
    if (colour) {
        std::memcpy(out, colour, sizeof(*colour));
        out += sizeof(*colour);
    }
    const float uv[2] = { u, v };
    std::memcpy(out, uv, sizeof(uv));
    return out + sizeof(uv);
}

} // namespace

// lifeSpan must not be zero. With 25 of 50 frames left, used is 0.5 and the cell is 8: column 0,
// row 2, so left is 0 and top is 0.5.
TexRect SheetCell(const int32_t life, const int32_t lifeSpan)
{
    const float used = 1.0f - static_cast<float>(life) / static_cast<float>(lifeSpan);
    // A life of 0 would give cell 16, past the sheet, and a life above lifeSpan a negative one;
    // the clamp holds both to the ends.
    const int32_t cell = std::clamp(static_cast<int32_t>(used * SHEET_CELLS), 0, SHEET_CELLS - 1);
    const float left = CELL * static_cast<float>(cell % SHEET_COLUMNS);
    const float top = CELL * static_cast<float>(cell / SHEET_COLUMNS);
    return TexRect { left, top, left + CELL, top + CELL };
}

// Both side axes are negated, so with an unrotated camera corner 0, the texture's left top, lies
// at +x, +y of the centre. myForward keeps unit length because it serves as a rotation axis.
Billboard::Billboard(const Quaternion& camera, const float halfSize)
    : myRight(Rotated(Vector(-halfSize, 0.0f, 0.0f), camera))
    , myUp(Rotated(Vector(0.0f, -halfSize, 0.0f), camera))
    , myForward(Rotated(Vector(0.0f, 0.0f, 1.0f), camera))
{
}

Quad Billboard::At(const Vector& centre, const TexRect& area) const { return Corners(centre, myRight, myUp, area); }

Quad Billboard::At(const Vector& centre, const TexRect& area, const float angle) const
{
    Quaternion turn;
    turn.SetAxisAngle(myForward, angle);
    return Corners(centre, Rotated(myRight, turn), Rotated(myUp, turn), area);
}

// For a unit sight along z, a streak of (3, 0, 4) and halfWidth 0.5, across becomes about (0.5, 0,
// 0) and normal about 0.5 long in y. across follows the streak as seen, so the quad also reaches
// halfWidth beyond both ends.
Quad Streak(const Vector& position, const Vector& streak, const float halfWidth, const Vector& camera)
{
    const Vector tail = position - streak;
    Vector sight = position - camera;
    const float distance = sight.Length();
    // A camera exactly at position leaves sight zero rather than dividing by zero.
    if (distance > 0.0f)
        sight = sight * (1.0f / distance);
    // Removes the part of the streak that runs along the line of sight, which needs sight at unit
    // length.
    Vector across = streak - sight * sight.Dot(streak);
    const float width = FastSqrt(across.LengthSquared());
    across = width > 0.0f ? across * (halfWidth / width) : Vector(0.0f, halfWidth, 0.0f);
    Vector normal;
    normal.Cross(across, sight);
    Quad quad;
    quad.myCorners[0] = position + across + normal;
    quad.myCorners[1] = tail - across + normal;
    quad.myCorners[2] = position + across - normal;
    quad.myCorners[3] = tail - across - normal;
    // u runs across the streak and v along it, 0 at position and 1 at the tail.
    const float u[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
    const float v[4] = { 0.0f, 1.0f, 0.0f, 1.0f };
    std::copy(u, u + 4, quad.myU);
    std::copy(v, v + 4, quad.myV);
    return quad;
}

uint32_t Argb(const int32_t alpha, const int32_t red, const int32_t green, const int32_t blue)
{
    // Clamping first keeps a channel from spilling into its neighbour: a red of 300 becomes 255
    // and a blue of -5 becomes 0.
    const auto byte = [](const int32_t value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

uint32_t Grey(const int32_t level) { return Argb(255, level, level, level); }

uint8_t* WriteColoured(uint8_t* out, const Quad& quad, const uint32_t colour)
{
    for (int corner = 0; corner < 4; ++corner)
        out = PutVertex(out, quad.myCorners[corner], &colour, quad.myU[corner], quad.myV[corner]);
    return out;
}

uint8_t* WritePlain(uint8_t* out, const Quad& quad)
{
    for (int corner = 0; corner < 4; ++corner)
        out = PutVertex(out, quad.myCorners[corner], nullptr, quad.myU[corner], quad.myV[corner]);
    return out;
}

uint8_t* WriteVertex(uint8_t* out, const Vector& position, const uint32_t colour, const float u, const float v)
{
    return PutVertex(out, position, &colour, u, v);
}

int32_t FittingQuads(const int32_t live, const uint32_t vertexCount)
{
    // The division drops a partial quad: room for 10 vertices gives 2 quads.
    return std::min(live, static_cast<int32_t>(vertexCount / 4));
}

void WriteQuadIndices(uint16_t* const out, const uint32_t indexCount)
{
    constexpr uint16_t PATTERN[6] = { 0, 1, 2, 2, 1, 3 };
    // Index 7 is the second of quad 1: 4 * 1 + 1 = 5. The largest quad that 16 bits can address is
    // 16383, whose last index is 65535.
    for (uint32_t i = 0; i < indexCount; ++i)
        out[i] = static_cast<uint16_t>(4 * (i / 6) + PATTERN[i % 6]);
}

} // namespace EffectQuads
