// The built-in shapes of the model: quad, box and subdivided-octahedron sphere.
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <array>
#include <cmath>
#include <cstring>

namespace Vandrel {

namespace {

// Position, normal, first and second texture pair: one vertex of VERTEX_FORMAT_SHAPE.
using ShapeVertex = std::array<float, 10>;
using ShapeTriangle = std::array<uint16_t, 3>;

// One texture pair fills both texture slots, so the two start out identical, and EdgeVertex later
// averages each on its own.
ShapeVertex MakeVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    return { x, y, z, nx, ny, nz, u, v, u, v };
}

// A vertex whose normal is its own corner position.
ShapeVertex Corner(float x, float y, float z, float u, float v)
{
    return MakeVertex(x, y, z, x, y, z, u, v);
}

// Makes the model one surface holding the shape: positions scaled per axis, and turned inside out
// unless facing is 1.
void FillShape(Model& model, const std::vector<ShapeVertex>& vertices, const std::vector<ShapeTriangle>& triangles,
    const float scale[3], uint8_t facing)
{
    // The calls build on one another: the surface has to exist before it is fetched, its format
    // and vertex count are set before indices and a frame are added, and the frame number is
    // needed to address the vertices.
    model.SetSurfaceCount(1);
    Model::Surface& surface = *model.GetSurface(0);
    surface.Set(VERTEX_FORMAT_SHAPE, static_cast<uint32_t>(vertices.size()));

    std::vector<uint16_t> indices;
    indices.reserve(triangles.size() * 3);
    for (const ShapeTriangle& t : triangles) {
        // Swapping the last two indices reverses the winding: (0, 3, 1) becomes (0, 1, 3). Every
        // facing value other than 1 takes the second branch, and normalSign below must follow the
        // same test so that normals and winding agree.
        if (facing == 1)
            indices.insert(indices.end(), { t[0], t[1], t[2] });
        else
            indices.insert(indices.end(), { t[0], t[2], t[1] });
    }
    surface.SetIndices(static_cast<uint32_t>(indices.size()), indices.data());

    const uint32_t frame = surface.AddFrame();
    const float normalSign = facing == 1 ? 1.0f : -1.0f;
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Elements 0 to 2 are scaled and 3 to 5 get the sign, while the texture pairs pass
        // through. The shapes span -0.5 to 0.5, so a scale of 4 puts a corner at 2 and the full
        // extent is 4.
        ShapeVertex vertex = vertices[i];
        for (int axis = 0; axis < 3; ++axis) {
            vertex[axis] *= scale[axis];
            vertex[3 + axis] *= normalSign;
        }
        // Copies all ten floats in ShapeVertex order, so that order and VERTEX_FORMAT_SHAPE have
        // to change together.
        std::memcpy(surface.GetVertex(frame, static_cast<uint32_t>(i)), vertex.data(), sizeof vertex);
    }
}

// The vertex in the middle of the edge (a, b), pushed out onto the sphere of radius 0.5.
ShapeVertex EdgeVertex(const ShapeVertex& a, const ShapeVertex& b)
{
    // The midpoint lies inside the sphere, so its direction becomes the normal and half of that
    // the position. Between (-0.5, 0, 0) and (0, -0.5, 0) the midpoint is (-0.25, -0.25, 0) with
    // length 0.354, giving the position (-0.354, -0.354, 0). Opposite ends would give length 0,
    // but no edge of the octahedron joins opposite corners.
    const float mx = (a[0] + b[0]) * 0.5f, my = (a[1] + b[1]) * 0.5f, mz = (a[2] + b[2]) * 0.5f;
    const float length = std::sqrt(mx * mx + my * my + mz * mz);
    const float nx = mx / length, ny = my / length, nz = mz / length;
    const float u1 = (a[6] + b[6]) * 0.5f, v1 = (a[7] + b[7]) * 0.5f;
    const float u2 = (a[8] + b[8]) * 0.5f, v2 = (a[9] + b[9]) * 0.5f;
    return { nx * 0.5f, ny * 0.5f, nz * 0.5f, nx, ny, nz, u1, v1, u2, v2 };
}

// Splits every triangle into four, adding one vertex per edge.
void Subdivide(std::vector<ShapeVertex>& vertices, std::vector<ShapeTriangle>& triangles)
{
    struct Edge {
        uint16_t myA, myB, myMiddle;
    };
    std::vector<Edge> edges;
    // Creates an edge's middle vertex on first request and returns the same index afterwards.
    // Neighbouring triangles walk their shared edge in opposite directions, so both orders must
    // match, or the vertex would be duplicated and the count would outgrow the index limit that
    // MakeSphere relies on. The octahedron's 12 edges take it from 6 to 18 vertices. The search is
    // linear, so the cost grows with the square of the edge count.
    const auto middle = [&](uint16_t a, uint16_t b) {
        for (const Edge& edge : edges)
            if ((edge.myA == a && edge.myB == b) || (edge.myA == b && edge.myB == a))
                return edge.myMiddle;
        vertices.push_back(EdgeVertex(vertices[a], vertices[b]));
        edges.push_back(Edge { a, b, static_cast<uint16_t>(vertices.size() - 1) });
        return edges.back().myMiddle;
    };
    std::vector<ShapeTriangle> finer;
    finer.reserve(triangles.size() * 4);
    for (const ShapeTriangle& t : triangles) {
        const uint16_t m01 = middle(t[0], t[1]);
        const uint16_t m12 = middle(t[1], t[2]);
        const uint16_t m20 = middle(t[2], t[0]);
        // Three corner triangles and the central one, each wound like t, so that FillShape can
        // still flip them all with one swap.
        finer.push_back({ t[0], m01, m20 });
        finer.push_back({ m01, m12, m20 });
        finer.push_back({ t[1], m12, m01 });
        finer.push_back({ m12, t[2], m20 });
    }
    triangles = std::move(finer);
}

} // namespace

void Model::MakeQuad(float size, uint8_t facing)
{
    const std::vector<ShapeVertex> vertices = {
        Corner(-0.5f, 0.5f, 0.0f, 0.0f, 0.0f),
        Corner(0.5f, 0.5f, 0.0f, 1.0f, 0.0f),
        Corner(-0.5f, -0.5f, 0.0f, 0.0f, 1.0f),
        Corner(0.5f, -0.5f, 0.0f, 1.0f, 1.0f),
    };
    const float scale[3] = { size, size, size };
    // With facing 1 both triangles run counterclockwise when seen from +z with y up.
    FillShape(*this, vertices, { { 0, 3, 1 }, { 0, 2, 3 } }, scale, facing);
}

void Model::MakeBox(float sizeX, float sizeY, float sizeZ, uint8_t facing)
{
    // Four corners per face, in the order that the texture pairs (0,0), (1,0), (0,1), (1,1) follow.
    static constexpr float FACES[6][4][3] = {
        { { -0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f }, { -0.5f, -0.5f, 0.5f }, { 0.5f, -0.5f, 0.5f } },
        { { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, -0.5f }, { 0.5f, -0.5f, 0.5f }, { 0.5f, -0.5f, -0.5f } },
        { { 0.5f, 0.5f, -0.5f }, { -0.5f, 0.5f, -0.5f }, { 0.5f, -0.5f, -0.5f }, { -0.5f, -0.5f, -0.5f } },
        { { -0.5f, 0.5f, -0.5f }, { -0.5f, 0.5f, 0.5f }, { -0.5f, -0.5f, -0.5f }, { -0.5f, -0.5f, 0.5f } },
        { { -0.5f, 0.5f, -0.5f }, { 0.5f, 0.5f, -0.5f }, { -0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f } },
        { { 0.5f, -0.5f, 0.5f }, { -0.5f, -0.5f, 0.5f }, { 0.5f, -0.5f, -0.5f }, { -0.5f, -0.5f, -0.5f } },
    };
    static constexpr float TEXTURE[4][2] = { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 0.0f, 1.0f }, { 1.0f, 1.0f } };
    std::vector<ShapeVertex> vertices;
    std::vector<ShapeTriangle> triangles;
    for (uint16_t face = 0; face < 6; ++face) {
        for (int corner = 0; corner < 4; ++corner) {
            const float* const p = FACES[face][corner];
            vertices.push_back(Corner(p[0], p[1], p[2], TEXTURE[corner][0], TEXTURE[corner][1]));
        }
        // Faces share no vertices, because a corner needs different texture pairs on different
        // faces; face 2, for example, owns vertices 8 to 11.
        const uint16_t f = static_cast<uint16_t>(face * 4);
        // The last face lists its corners mirrored, seen from outside, compared with the other
        // five. The common pattern would give (20, 23, 21), which faces +y into the box; (20, 23,
        // 22) faces -y, outward.
        if (face < 5) {
            triangles.push_back({ f, uint16_t(f + 3), uint16_t(f + 1) });
            triangles.push_back({ f, uint16_t(f + 2), uint16_t(f + 3) });
        } else {
            triangles.push_back({ 20, 23, 22 });
            triangles.push_back({ 20, 21, 23 });
        }
    }
    const float scale[3] = { sizeX, sizeY, sizeZ };
    FillShape(*this, vertices, triangles, scale, facing);
}

void Model::MakeSphere(float size, uint8_t facing, uint32_t levels)
{
    // Level L has 4^(L + 1) + 2 vertices: level 7 is the first past what 16-bit indices reach.
    if (levels > MAX_SPHERE_LEVELS)
        THROW_EXCEPTION("A sphere of %u levels has more vertices than 16-bit indices reach (at most %u levels)", levels,
            MAX_SPHERE_LEVELS);
    std::vector<ShapeVertex> vertices = {
        MakeVertex(-0.5f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.5f),
        MakeVertex(0.0f, -0.5f, 0.0f, 0.0f, -1.0f, 0.0f, 0.5f, 0.0f),
        MakeVertex(0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f),
        MakeVertex(0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.5f),
        MakeVertex(0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f),
        MakeVertex(0.0f, 0.0f, -0.5f, 0.0f, 0.0f, -1.0f, 0.5f, 0.5f),
    };
    std::vector<ShapeTriangle> triangles = {
        { 0, 1, 2 }, { 2, 1, 3 }, { 0, 2, 4 }, { 2, 3, 4 }, { 0, 4, 5 }, { 0, 5, 1 }, { 1, 5, 3 }, { 5, 4, 3 },
    };
    // Level 0 keeps the plain octahedron; two passes give 66 vertices and 128 triangles.
    for (uint32_t level = 0; level < levels; ++level)
        Subdivide(vertices, triangles);
    const float scale[3] = { size, size, size };
    FillShape(*this, vertices, triangles, scale, facing);
}

} // namespace Vandrel
