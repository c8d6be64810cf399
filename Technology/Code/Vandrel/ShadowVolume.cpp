// Shadow-volume geometry: the cap and walls each triangle contributes for a directional light.
#include "Technology/Code/Vandrel/ShadowVolume.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vandrel {

namespace ShadowVolume {

namespace {

using Triangle = MeshTriangleData::Triangle;

// Writes points and faces of one caster's volume into its output.
class Writer {
public:
    Writer(Output& out, const Vector& extrusion) : myOut(out), myExtrusion(extrusion) { }

    // Writes p, and right after it p + extrusion when extruded; returns p's vertex number, so an
    // extruded point's copy is the number after it.
    uint32_t Point(const Vector& p, const bool extruded)
    {
        const uint32_t number = myOut.myVertexCount;
        Write(p);
        if (extruded)
            Write(p + myExtrusion);
        return number;
    }

    void Face(const uint32_t a, const uint32_t b, const uint32_t c)
    {
        uint16_t* const target = myOut.myIndices + myOut.myIndexCount;
        target[0] = static_cast<uint16_t>(a);
        target[1] = static_cast<uint16_t>(b);
        target[2] = static_cast<uint16_t>(c);
        myOut.myIndexCount += 3;
    }

    // The extruded wall under the segment from a to b, both written extruded.
    void Wall(const uint32_t a, const uint32_t b)
    {
        Face(a, a + 1, b);
        Face(b, a + 1, b + 1);
    }

private:
    void Write(const Vector& p)
    {
        const float position[3] = { p.x, p.y, p.z };
        std::memcpy(myOut.myVertices + static_cast<size_t>(myOut.myVertexCount) * VERTEX_BYTES, position,
            sizeof(position));
        ++myOut.myVertexCount;
    }

    Output& myOut;
    const Vector myExtrusion;
};

// One triangle as the volume sees it: corner positions and facing values, and which edges are
// open (edge k lies opposite corner k).
struct Corners {
    Vector myP[3];
    float myD[3];
    bool myOpen[3];
    int32_t myLitCount = 0;

    // The first corner whose being lit is lit.
    uint32_t First(const bool lit) const
    {
        for (uint32_t k = 0; k < 3; ++k)
            if ((myD[k] < 0.0f) == lit)
                return k;
        return 0;
    }

    // The terminator point on the edge from lit corner l to away corner a.
    Vector Terminator(const uint32_t l, const uint32_t a) const
    {
        const float t = TerminatorWeight(myD[l], myD[a]);
        return myP[l] * (1.0f - t) + myP[a] * t;
    }
};

Corners ReadCorners(const Triangle* const triangles, const Triangle& triangle, const float* const vertices)
{
    Corners c;
    for (uint32_t k = 0; k < 3; ++k) {
        const float* const v = vertices + triangle.myCorners[k];
        c.myD[k] = v[0];
        c.myP[k] = Vector(v[1], v[2], v[3]);
        const int32_t neighbour = triangle.myNeighbours[k];
        c.myOpen[k] = neighbour == MeshTriangleData::NO_NEIGHBOUR || triangles[neighbour].myScratch >= 0.0f;
        if (c.myD[k] < 0.0f)
            ++c.myLitCount;
    }
    return c;
}

// A face turned away with every corner away: itself, with walls under its open edges.
void WholeCap(const Corners& c, Writer& w)
{
    const bool* const open = c.myOpen;
    const uint32_t p0 = w.Point(c.myP[0], open[2] || open[1]);
    const uint32_t p1 = w.Point(c.myP[1], open[2] || open[0]);
    const uint32_t p2 = w.Point(c.myP[2], open[0] || open[1]);
    w.Face(p0, p1, p2);
    if (open[2])
        w.Wall(p0, p1);
    if (open[0])
        w.Wall(p1, p2);
    if (open[1])
        w.Wall(p2, p0);
}

// A face turned away with corner m lit: the away quadrilateral beyond the terminator, with walls.
// Corners a and b follow m in winding order; the edge opposite a is ea, and so on.
void CapWithLitCorner(const Corners& c, const uint32_t m, Writer& w)
{
    const uint32_t a = (m + 1) % 3;
    const uint32_t b = (m + 2) % 3;
    const bool* const open = c.myOpen;
    const uint32_t x0 = w.Point(c.Terminator(m, a), open[b]);
    const uint32_t x1 = w.Point(c.Terminator(m, b), open[a]);
    const uint32_t pa = w.Point(c.myP[a], open[m] || open[b]);
    const uint32_t pb = w.Point(c.myP[b], open[m] || open[a]);
    w.Face(x0, pa, x1);
    w.Face(x1, pa, pb);
    if (open[m])
        w.Wall(pa, pb);
    if (open[b])
        w.Wall(x0, pa);
    if (open[a])
        w.Wall(pb, x1);
}

// A face turned away with only corner m away: the away corner's triangle, with walls.
void CapWithAwayCorner(const Corners& c, const uint32_t m, Writer& w)
{
    const uint32_t a = (m + 1) % 3;
    const uint32_t b = (m + 2) % 3;
    const bool* const open = c.myOpen;
    const uint32_t x0 = w.Point(c.Terminator(a, m), open[b]);
    const uint32_t x1 = w.Point(c.Terminator(b, m), open[a]);
    const uint32_t pm = w.Point(c.myP[m], open[a] || open[b]);
    w.Face(x0, x1, pm);
    if (open[b])
        w.Wall(pm, x0);
    if (open[a])
        w.Wall(x1, pm);
}

// A face turned towards the light whose corners disagree: only the wall under its terminator.
void TerminatorWall(const Corners& c, Writer& w)
{
    if (c.myLitCount == 1) {
        const uint32_t m = c.First(true);
        const uint32_t x0 = w.Point(c.Terminator(m, (m + 1) % 3), true);
        const uint32_t x1 = w.Point(c.Terminator(m, (m + 2) % 3), true);
        w.Wall(x0, x1);
    } else if (c.myLitCount == 2) {
        const uint32_t m = c.First(false);
        // The far terminator point first, so the wall keeps the face's winding.
        const uint32_t x1 = w.Point(c.Terminator((m + 2) % 3, m), true);
        const uint32_t x0 = w.Point(c.Terminator((m + 1) % 3, m), true);
        w.Wall(x1, x0);
    }
}

} // namespace

float TerminatorWeight(const float dLit, const float dAway)
{
    // Rounding may put the ratio a hair past -1 when dAway is 0, where asin has no value.
    const float ratio = std::clamp(dLit / std::sqrt(dLit * dLit + dAway * dAway), -1.0f, 1.0f);
    return -(2.0f / PI) * std::asin(ratio);
}

void ComputeFacing(MeshTriangleData& data, const Vector& light)
{
    float* const vertices = data.GetVertexData();
    for (uint32_t v = 0; v < data.GetVertexCount(); ++v) {
        float* const f = vertices + static_cast<size_t>(v) * MeshTriangleData::FLOATS_PER_VERTEX;
        f[0] = f[4] * light.x + f[5] * light.y + f[6] * light.z;
    }
    Triangle* const triangles = data.GetTriangles();
    for (uint32_t t = 0; t < data.GetTriangleCount(); ++t) {
        const float* const n = triangles[t].myNormal;
        triangles[t].myScratch = n[0] * light.x + n[1] * light.y + n[2] * light.z;
    }
}

void AppendTriangle(const Triangle* const triangles, const uint32_t index, const float* const vertices,
    const Vector& extrusion, Output& out)
{
    const Triangle& triangle = triangles[index];
    const Corners c = ReadCorners(triangles, triangle, vertices);
    Writer w(out, extrusion);
    if (triangle.myScratch >= 0.0f)
        TerminatorWall(c, w);
    else if (c.myLitCount == 0)
        WholeCap(c, w);
    else if (c.myLitCount == 1)
        CapWithLitCorner(c, c.First(true), w);
    else if (c.myLitCount == 2)
        CapWithAwayCorner(c, c.First(false), w);
}

void AppendMesh(MeshTriangleData& data, const Vector& extrusion, Output& out)
{
    const Triangle* const triangles = data.GetTriangles();
    const float* const vertices = data.GetVertexData();
    for (uint32_t t = 0; t < data.GetTriangleCount(); ++t)
        AppendTriangle(triangles, t, vertices, extrusion, out);
}

bool NeedsNewStorage(const uint32_t need, const uint32_t capacity)
{
    return need > capacity || need + need / 2 < capacity;
}

uint32_t CapacityFor(const uint32_t need)
{
    return need + need / 4;
}

} // namespace ShadowVolume

} // namespace Vandrel
