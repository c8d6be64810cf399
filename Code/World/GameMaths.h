// The small maths of the game's world: angles in degrees, headings, vector and segment helpers,
// ray distances and the conversions between game space and scene space.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

// Every function works in single precision; lengths come from FastSqrt unless said otherwise.

// a moved into [0, 360). A value that is not finite gives 0, so that no peer's value can hold
// the loop; from |a| >= 720 the whole turns are taken off with fmod first.
float NormaliseDegrees(float a);
float DegToRad(float degrees);
float RadToDeg(float radians);
float SinDegrees(float degrees);
float CosDegrees(float degrees);
// 0 along +y, 90 along +x; not normalised into [0, 360).
float HeadingDegrees(float x, float y, float z);
float HeadingDegreesXZ(float x, float y, float z);
// The unit vector of heading degrees in the x-y plane.
Vector HeadingVector(float degrees);
// 0.00 to 0.99 in steps of 0.01, from the 15-bit generator.
float RandomPercent();

// Inline, since the physics asks them of every triangle near a body.
namespace GameMathsDetail {
constexpr float ZERO_DENOMINATOR_NUDGE = 0.00000001f;

inline Vector Normalised(Vector v)
{
    v.Normalise();
    return v;
}
} // namespace GameMathsDetail

inline float Distance(const Vector& a, const Vector& b)
{
    return (a - b).Length();
}
// (x, y, z) scaled to length; a zero vector stays zero.
inline Vector MakeVectorOfLength(const float x, const float y, const float z, const float length)
{
    return GameMathsDetail::Normalised(Vector(x, y, z)) * length;
}
// The component of a along b, reversed: -(a.b / b.b) b.
Vector NegatedProjection(const Vector& a, const Vector& b);
// v turned a quarter turn about z: (v.y, -v.x, v.z).
Vector PerpendicularXY(const Vector& v);
// The point of segment a-b nearest p, given the segment's unit direction and length as
// ClosestPointOnSegment computes them; t equal to the length counts as inside.
inline Vector ClosestPointAlong(const Vector& a, const Vector& b, const Vector& direction, const float length,
    const Vector& p)
{
    const float t = (p - a).Dot(direction);
    if (t < 0.0f)
        return a;
    if (t > length)
        return b;
    return a + direction * t;
}
// The point of segment a-b nearest p.
inline Vector ClosestPointOnSegment(const Vector& a, const Vector& b, const Vector& p)
{
    return ClosestPointAlong(a, b, GameMathsDetail::Normalised(b - a), Distance(a, b), p);
}
// The nearest of the points on edges a-b, b-c and c-a: the first only when strictly nearest,
// the third before the second on a tie.
Vector ClosestPointOnTriangleEdges(const Vector& a, const Vector& b, const Vector& c, const Vector& p);
// The same from the points each edge's ClosestPointAlong gives.
Vector NearestOfEdgePoints(const Vector& q1, const Vector& q2, const Vector& q3, const Vector& p);
// The distance along the unit direction u from origin to the plane of unit normal n; a direction
// parallel to the plane gives a huge value rather than a failure.
inline float RayPlaneDistanceUnit(const Vector& planePoint, const Vector& n, const Vector& origin, const Vector& u)
{
    float denominator = n.Dot(u);
    if (denominator == 0.0f)
        denominator += GameMathsDetail::ZERO_DENOMINATOR_NUDGE;
    return -(n.Dot(origin) - n.Dot(planePoint)) / denominator;
}
// The same with the normal and the direction normalised first.
inline float RayPlaneDistance(const Vector& planePoint, const Vector& planeNormal, const Vector& origin,
    const Vector& direction)
{
    return RayPlaneDistanceUnit(planePoint, GameMathsDetail::Normalised(planeNormal), origin,
        GameMathsDetail::Normalised(direction));
}
// The distance along the normalised direction to the sphere's near side (negative from inside);
// RAY_MISSED when the ray passes beside it.
float RaySphereDistance(const Vector& centre, float radius, const Vector& origin, const Vector& direction);
// The same with the direction already normalised.
float RaySphereDistanceUnit(const Vector& centre, float radius, const Vector& origin, const Vector& u);
constexpr float RAY_MISSED = 9999999.0f;

// One scene unit is 20 game units; the level box's centre is the scene's origin in x and y,
// and scene z is game z reversed.
constexpr float SCENE_SCALE = 0.05f;
Vector GameToScene(const Vector& p);
Vector SceneToGame(const Vector& p);
// The game point of cell (row, column) of a layout image of width by height cells: with whole
// numbers a corner of the cell, not its middle. The row is taken from the width, which agrees
// with the height for the square layouts the levels use.
Vector LayoutToGame(int row, int column, int width, int height);
// The same at a point inside the cells, such as a cell's centre (row + 0.5, column + 0.5).
Vector LayoutToGame(float row, float column, int width, int height);
