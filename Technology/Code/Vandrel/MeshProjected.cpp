// The projected mesh: the part of a model surface under a rectangular projector, clipped and textured.
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/VertexFormat.h"
#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/Mesh.h"

#include <algorithm>
#include <cstring>

namespace Vandrel {

namespace {

// The format of projected meshes: position, normal, one texture pair.
constexpr uint32_t PROJECTED_FORMAT = VERTEX_TEXTURE1 | VERTEX_NORMAL;
constexpr size_t PROJECTED_FLOATS = 8;

// A frame of axes and an origin.
struct Frame {
    // The frame's local x, y and z directions, each given in world space.
    Vector myAxes[3];
    Vector myOrigin;
};

// Rotates the three unit axes into world space. With a unit quaternion they stay perpendicular and
// of length 1, and WorldToLocal depends on that when it uses the transpose as the inverse.
Frame MakeFrame(const Vector& origin, const Quaternion& orientation)
{
    Frame frame;
    frame.myAxes[0] = Vector(1.0f, 0.0f, 0.0f).RotateByQuaternion(orientation);
    frame.myAxes[1] = Vector(0.0f, 1.0f, 0.0f).RotateByQuaternion(orientation);
    frame.myAxes[2] = Vector(0.0f, 0.0f, 1.0f).RotateByQuaternion(orientation);
    frame.myOrigin = origin;
    return frame;
}

// Local to world: the axes and the origin as rows.
Matrix4 LocalToWorld(const Frame& frame, const bool withTranslation)
{
    Matrix4 matrix;
    for (int row = 0; row < 3; ++row) {
        matrix.m[row][0] = frame.myAxes[row].x;
        matrix.m[row][1] = frame.myAxes[row].y;
        matrix.m[row][2] = frame.myAxes[row].z;
    }
    // Left out for matrices that turn directions, since a normal or an axis must not be shifted by
    // the origin.
    if (withTranslation) {
        matrix.m[3][0] = frame.myOrigin.x;
        matrix.m[3][1] = frame.myOrigin.y;
        matrix.m[3][2] = frame.myOrigin.z;
    }
    return matrix;
}

// World to local: the axes as columns, row 3 minus each axis dotted with the origin.
Matrix4 WorldToLocal(const Frame& frame, const bool withTranslation)
{
    Matrix4 matrix;
    // Transposing the rotation inverts it. For an unrotated frame at (10, 0, 0), row 3 becomes
    // (-10, 0, 0), so world x 12 comes out as local x 2.
    for (int column = 0; column < 3; ++column) {
        matrix.m[0][column] = frame.myAxes[column].x;
        matrix.m[1][column] = frame.myAxes[column].y;
        matrix.m[2][column] = frame.myAxes[column].z;
        if (withTranslation)
            matrix.m[3][column] = -frame.myAxes[column].Dot(frame.myOrigin);
    }
    return matrix;
}

} // namespace

// Takes the normal from the winding, (B - A) x (C - A), not from the stored vertex normals. The
// axis must be in the same space as the corners. Corners (0,0,0), (0,1,0), (1,0,0) give (0,0,-1),
// which passes against the axis (0,0,1); a triangle seen edge-on gives 0 and fails.
bool Mesh::FacesAgainst(const WorkVertex (&corners)[3], const Vector& axis)
{
    Vector normal;
    normal.Cross(corners[1].myPosition - corners[0].myPosition, corners[2].myPosition - corners[0].myPosition);
    normal.Normalise();
    return normal.Dot(axis) < 0.0f;
}

// A point exactly on the plane counts as inside, so a polygon that only touches the plane is not
// cut there.
bool Mesh::IsInside(const ClipPlane& plane, const Vector& point)
{
    return plane.myNormal.Dot(point) + plane.myDistance <= 0.0f;
}

// Solves normal . (from + along * t) + distance = 0 for t. With from at -2 and to at 6 from the
// plane, t is 2 / 8 = 0.25. The ends must lie on different sides, as an edge parallel to the plane
// would divide by zero. The normal is blended without being normalised again, and u and v stay 0
// until InitProjected fills them in after clipping.
Mesh::WorkVertex Mesh::IntersectEdge(const ClipPlane& plane, const WorkVertex& from, const WorkVertex& to)
{
    const Vector along = to.myPosition - from.myPosition;
    const float t = (-plane.myNormal.Dot(from.myPosition) - plane.myDistance) / plane.myNormal.Dot(along);
    WorkVertex result;
    result.myPosition = from.myPosition + along * t;
    result.myNormal = from.myNormal * (1.0f - t) + to.myNormal * t;
    return result;
}

// Walks the edges in order, adding the crossing point first and then the edge's end if that is
// inside, so the winding is kept. With A and C inside and B outside, the result is AB's crossing,
// BC's crossing, C, A: four vertices. A count of 0 skips the loop and returns 0.
int Mesh::ClipPolygon(const ClipPlane& plane, WorkVertex (&polygon)[MAX_CLIPPED], const int count)
{
    WorkVertex clipped[MAX_CLIPPED];
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const WorkVertex& current = polygon[i];
        const WorkVertex& next = polygon[(i + 1) % count];
        const bool currentInside = IsInside(plane, current.myPosition);
        const bool nextInside = IsInside(plane, next.myPosition);
        // A convex polygon gains at most one vertex a plane; the bound holds against rounding.
        if (currentInside != nextInside && kept < MAX_CLIPPED)
            clipped[kept++] = IntersectEdge(plane, current, next);
        if (nextInside && kept < MAX_CLIPPED)
            clipped[kept++] = next;
    }
    // Copied back only now because the last edge still reads polygon[0] as its end.
    std::copy(clipped, clipped + kept, polygon);
    return kept;
}

// Works in model space: the projector's side planes and axis are brought there once, so the
// vertices need no transform before culling and clipping. Each surviving triangle is clipped by
// the four planes in turn, given texture coordinates and written out as a fan. The planes bound
// only the sides; depth along the axis is not limited.
bool Mesh::InitProjected(ResourceManager* const manager, IDevice* const device, const Vector& position,
    const Quaternion& orientation, const float width, const float height, const Model& model, const uint32_t surface,
    const Vector& modelPosition, const Quaternion& modelOrientation)
{
    myManager = manager;
    myDevice = device;

    const Frame projector = MakeFrame(position, orientation);
    const Frame modelFrame = MakeFrame(modelPosition, modelOrientation);
    Matrix4 projectorToModel;
    // Points are row vectors, so the left matrix applies first: projector to world, then world to
    // model.
    projectorToModel.Multiply(LocalToWorld(projector, true), WorldToLocal(modelFrame, true));
    Matrix4 projectorToModelRotation;
    projectorToModelRotation.Multiply(LocalToWorld(projector, false), WorldToLocal(modelFrame, false));
    Matrix4 modelToProjector;
    modelToProjector.Multiply(LocalToWorld(modelFrame, true), WorldToLocal(projector, true));

    // Left, top, right, bottom, from projector-local points and normals.
    const float halfWidth = width / 2.0f;
    const float halfHeight = height / 2.0f;
    const Vector planePoints[4] = { { -halfWidth, 0, 0 }, { 0, halfHeight, 0 }, { halfWidth, 0, 0 }, { 0, -halfHeight, 0 } };
    // The normals point out of the rectangle, because IsInside keeps the side where the result is
    // not positive.
    const Vector planeNormals[4] = { { -1, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 }, { 0, -1, 0 } };
    ClipPlane planes[4];
    for (int i = 0; i < 4; ++i) {
        Vector point = planePoints[i];
        point.Transform(projectorToModel);
        planes[i].myNormal = planeNormals[i];
        planes[i].myNormal.Transform(projectorToModelRotation);
        // Makes the plane pass through the moved point. In projector space, with a width of 4, the
        // right plane has distance -2: x = 1 gives -1 and is inside, x = 3 gives 1 and is outside.
        planes[i].myDistance = -planes[i].myNormal.Dot(point);
    }
    Vector axis(0.0f, 0.0f, 1.0f);
    axis.Transform(projectorToModelRotation);

    const Model::Surface& source = *model.GetSurface(surface);
    const uint8_t* const frame = source.GetFrameData(0);
    const uint16_t* const indices = source.GetIndexData();
    const size_t stride = source.GetStride();
    // Position then normal; a format without room for a normal reads inside its vertex only.
    const size_t copied = std::min<size_t>(stride, 6 * sizeof(float));
    // Without vertices or indices the loop does not run, and a mesh of one surface with no
    // vertices is still made.
    const uint32_t triangleCount = frame && indices ? source.GetTriangleCount() : 0;

    std::vector<float> vertices;
    uint32_t emitted = 0;
    for (uint32_t triangle = 0; triangle < triangleCount; ++triangle) {
        WorkVertex corners[3];
        for (int corner = 0; corner < 3; ++corner) {
            // Cleared for every corner, so whatever the copy does not cover reads as 0: a 12-byte
            // stride leaves the normal at (0, 0, 0).
            float floats[6] = {};
            std::memcpy(floats, frame + static_cast<size_t>(indices[triangle * 3 + corner]) * stride, copied);
            corners[corner].myPosition.Set(floats[0], floats[1], floats[2]);
            corners[corner].myNormal.Set(floats[3], floats[4], floats[5]);
        }
        if (!FacesAgainst(corners, axis))
            continue;
        WorkVertex polygon[MAX_CLIPPED];
        std::copy(corners, corners + 3, polygon);
        int count = 3;
        for (const ClipPlane& plane : planes)
            count = ClipPolygon(plane, polygon, count);
        if (count < 3)
            continue;
        // A polygon of n corners makes n - 2 triangles with no shared vertices: 5 corners give 9
        // vertices, and the largest, 7, gives 15.
        const uint32_t fanVertices = static_cast<uint32_t>(count - 2) * 3;
        // Checked before anything is written, so a polygon is emitted whole or not at all. The
        // first that does not fit ends the whole loop, even if a later one would be small enough.
        if (emitted + fanVertices > MAX_PROJECTED_VERTICES)
            break;
        for (int i = 0; i < count; ++i) {
            WorkVertex& vertex = polygon[i];
            // A copy is transformed, so the emitted position stays in model space. Across the
            // rectangle u and v run from 0 to 1: with a width of 4, local x = 1 gives (1 + 2) / 4
            // = 0.75. Width and height must not be 0.
            Vector local = vertex.myPosition;
            local.Transform(modelToProjector);
            vertex.myU = (local.x + halfWidth) / width;
            vertex.myV = (local.y + halfHeight) / height;
        }
        // Fans out from polygon[0], which is valid because the clipped polygon is convex: five
        // corners give (0,1,2), (0,2,3), (0,3,4), all with the source winding.
        for (int k = 1; k + 1 < count; ++k)
            for (const WorkVertex* vertex : { &polygon[0], &polygon[k], &polygon[k + 1] })
                vertices.insert(vertices.end(), { vertex->myPosition.x, vertex->myPosition.y, vertex->myPosition.z,
                    vertex->myNormal.x, vertex->myNormal.y, vertex->myNormal.z, vertex->myU, vertex->myV });
        emitted += fanVertices;
    }

    // Every vertex is used once, so the indices simply count up. The cap above keeps them within
    // 16 bits.
    std::vector<uint16_t> fanIndices(emitted);
    for (uint32_t i = 0; i < emitted; ++i)
        fanIndices[i] = static_cast<uint16_t>(i);

    MeshDesc desc;
    desc.myVertexFormat = PROJECTED_FORMAT;
    desc.myVertexCount = emitted;
    desc.myFrameCount = 1;
    desc.myIndexCount = emitted;
    const MeshHandle handle = myDevice->CreateMesh(desc);
    myDeviceMeshes.assign(1, handle);
    // Kept parallel to the device meshes: the null entry lets GetTriangleData(0) return null
    // instead of reading past an empty list.
    myTriangleData.clear();
    myTriangleData.push_back(nullptr);
    myDevice->SetMeshVertices(handle, static_cast<int32_t>(emitted), vertices.data(), 0);
    myDevice->SetMeshIndices(handle, static_cast<int32_t>(emitted), fanIndices.data());
    return true;
}

} // namespace Vandrel
