// The game's world maths, evaluated in single precision with float constants.
#include "Code/World/GameMaths.h"

#include "Code/World/LevelGlobals.h"
#include "Technology/Code/Base/Geometry/CRand.h"

#include <cmath>

namespace {
constexpr float PI = 3.1415927f;
constexpr float ONE_OVER_180 = 0.0055555557f;
constexpr float FULL_TURN = 360.0f;
// Below this size the add and subtract loops take at most two rounds.
constexpr float LOOP_LIMIT = 720.0f;
} // namespace

float NormaliseDegrees(float a)
{
    // Infinity would become NaN in fmod, and NaN fails every comparison below, so either would be
    // returned as NaN.
    if (!std::isfinite(a))
        return 0.0f;
    // fmod keeps the sign: -1000 becomes -280, which the first loop lifts to 80.
    if (std::fabs(a) >= LOOP_LIMIT)
        a = std::fmod(a, FULL_TURN);
    while (a < 0.0f)
        a += FULL_TURN;
    // This loop has to come second: a tiny negative angle plus 360 rounds to exactly 360 in single
    // precision, and is brought to 0 here.
    while (a >= FULL_TURN)
        a -= FULL_TURN;
    return a;
}

float DegToRad(const float degrees)
{
    return degrees * PI * ONE_OVER_180;
}

float RadToDeg(const float radians)
{
    return radians * 180.0f / PI;
}

float SinDegrees(const float degrees)
{
    return std::sin(DegToRad(degrees));
}

float CosDegrees(const float degrees)
{
    return std::cos(DegToRad(degrees));
}

float HeadingDegrees(const float x, const float y, float)
{
    // With x as the first argument the angle is measured from +y: (1, 0) gives 90 and (-1, 0)
    // gives -90.
    return RadToDeg(std::atan2(x, y));
}

float HeadingDegreesXZ(const float x, float, const float z)
{
    return RadToDeg(std::atan2(x, z));
}

Vector HeadingVector(const float degrees)
{
    return Vector(SinDegrees(degrees), CosDegrees(degrees), 0.0f);
}

float RandomPercent()
{
    // 1 is never reached, so a test for less than 1 always passes.
    return static_cast<float>(Maths::CRand() % 100) * 0.01f;
}

Vector NegatedProjection(const Vector& a, const Vector& b)
{
    // b need not be a unit vector but must not be zero: a = (3, 4, 0) and b = (2, 0, 0) give (-3,
    // 0, 0).
    return b * -(a.Dot(b) / b.Dot(b));
}

Vector PerpendicularXY(const Vector& v)
{
    return Vector(v.y, -v.x, v.z);
}

Vector ClosestPointOnTriangleEdges(const Vector& a, const Vector& b, const Vector& c, const Vector& p)
{
    return NearestOfEdgePoints(ClosestPointOnSegment(a, b, p), ClosestPointOnSegment(b, c, p),
        ClosestPointOnSegment(c, a, p), p);
}

Vector NearestOfEdgePoints(const Vector& q1, const Vector& q2, const Vector& q3, const Vector& p)
{
    const float d1 = Distance(q1, p);
    const float d2 = Distance(q2, p);
    const float d3 = Distance(q3, p);
    // Distances 2, 2 and 5 give the second point, since the first is not strictly nearest.
    if (d1 < d2 && d1 < d3)
        return q1;
    return d3 <= d2 ? q3 : q2;
}

float RaySphereDistance(const Vector& centre, const float radius, const Vector& origin, const Vector& direction)
{
    return RaySphereDistanceUnit(centre, radius, origin, GameMathsDetail::Normalised(direction));
}

float RaySphereDistanceUnit(const Vector& centre, const float radius, const Vector& origin, const Vector& u)
{
    const Vector v = centre - origin;
    const float r = v.Dot(u);
    const float length = v.Length();
    // The bracket is the squared distance from the centre to the ray, and w the square of half the
    // chord. Radius 5 with the centre 10 ahead and 3 aside gives 25 - 9 = 16, so the hit is at 10
    // - 4 = 6.
    const float w = radius * radius - (length * length - r * r);
    if (w < 0.0f)
        return RAY_MISSED;
    // A sphere behind the origin also gives a negative distance, so callers need to check the
    // sign.
    return r - std::sqrt(w);
}

Vector GameToScene(const Vector& p)
{
    // In a level 200 wide, x = 150 becomes (150 - 100) * 0.05 = 2.5.
    return Vector((p.x - LevelSize.x / 2.0f) * SCENE_SCALE, (p.y - LevelSize.y / 2.0f) * SCENE_SCALE, -(p.z * SCENE_SCALE));
}

Vector SceneToGame(const Vector& p)
{
    return Vector(p.x / SCENE_SCALE + LevelSize.x / 2.0f, p.y / SCENE_SCALE + LevelSize.y / 2.0f, -(p.z / SCENE_SCALE));
}

Vector LayoutToGame(const int row, const int column, const int width, const int height)
{
    // The casts select the float overload; with whole numbers this would call itself.
    return LayoutToGame(static_cast<float>(row), static_cast<float>(column), width, height);
}

Vector LayoutToGame(const float row, const float column, const int width, const int height)
{
    const Vector& low = LevelBounds.myMin;
    // Rows count down from the high y side: in a 10 by 10 layout row 0 lies at low.y + LevelSize.y
    // and row 10 at low.y.
    return Vector(low.x + column * LevelSize.x / static_cast<float>(width),
        low.y + (static_cast<float>(width) - row) * LevelSize.y / static_cast<float>(height), low.z);
}
