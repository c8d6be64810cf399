// The renderers' matrices.
#include "Technology/Code/DisplayDevices/Common/DeviceTransforms.h"
#include <cmath>
#include <cstring>

namespace Vandrel::DeviceTransforms {

namespace {

// Builds the matrices and billboard axes of a draw from its camera, placement and material.
// Vectors are rows: the basis sits in rows 0 to 2 and the translation in row 3. World and
// CameraRotation write their rows through SetRow, which negates z, and the projections then map
// the near plane to depth 0 and the far plane to 1. FaceCamera works on axes whose z is not yet
// negated, so its result can go to World like another placement.
void SetRow(Matrix4& matrix, int row, const Vector& axis, float scale, float w)
{
    matrix.m[row][0] = scale * axis.x;
    matrix.m[row][1] = scale * axis.y;
    matrix.m[row][2] = -scale * axis.z;
    matrix.m[row][3] = w;
}

// Zero when v has no length.
Vector Normalised(Vector v)
{
    v.Normalise();
    return v;
}

Vector Crossed(const Vector& a, const Vector& b)
{
    Vector c;
    return c.Cross(a, b);
}

// axis x rows: the axis turned into the basis.
Vector Rotated(const Vector& axis, const Vector& row0, const Vector& row1, const Vector& row2)
{
    return Normalised(Vector(axis.x * row0.x + axis.y * row1.x + axis.z * row2.x,
                             axis.x * row0.y + axis.y * row1.y + axis.z * row2.y,
                             axis.x * row0.z + axis.y * row1.z + axis.z * row2.z));
}

} // namespace

Platform::Direct3D::Matrix ToPlatform(const Matrix4& matrix)
{
    Platform::Direct3D::Matrix out;
    // Copied element for element without transposing, so both types must keep the same row order
    // and element size.
    std::memcpy(out.myM, matrix.m, sizeof out.myM);
    return out;
}

Matrix4 FromPlatform(const Platform::Direct3D::Matrix& matrix)
{
    Matrix4 out;
    std::memcpy(out.m, matrix.myM, sizeof out.m);
    return out;
}

Matrix4 World(const DrawModifiers& placement)
{
    Matrix4 world;
    SetRow(world, 0, placement.myAxisX, placement.myScale.x, 0.0f);
    SetRow(world, 1, placement.myAxisY, placement.myScale.y, 0.0f);
    SetRow(world, 2, placement.myAxisZ, placement.myScale.z, 0.0f);
    // The position is not scaled, but its z is negated like that of the axes; w 1 makes the row a
    // translation.
    SetRow(world, 3, placement.myPosition, 1.0f, 1.0f);
    return world;
}

Matrix4 Perspective(const Camera& camera, float nearScale)
{
    const float n = camera.myNearDistance * nearScale;
    const float f = camera.myFarDistance;
    Matrix4 projection;
    projection.m[0][0] = 1.0f / std::tan(camera.myFovX / 2.0f);
    projection.m[1][1] = 1.0f / std::tan(camera.myFovY / 2.0f);
    // With n 1 and f 101 the two depth terms are 1.01 and -1.01: z 1 gives 0, and z 101 gives 101,
    // which divided by w 101 is 1. The scaled near distance must differ from f.
    projection.m[2][2] = f / (f - n);
    // Puts view z into w, which the perspective divide needs.
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -n * f / (f - n);
    projection.m[3][3] = 0.0f;
    return projection;
}

Matrix4 Orthographic(const OrthographicBlock& block, float nearScale)
{
    const float n = block.myNear * nearScale;
    const float f = block.myFar;
    Matrix4 projection;
    projection.m[0][0] = 2.0f / block.myWidth;
    projection.m[1][1] = 2.0f / block.myHeight;
    // Depth is linear here, with no divide by z: z at n gives 0 and z at f gives 1.
    projection.m[2][2] = 1.0f / (f - n);
    projection.m[3][2] = -n / (f - n);
    return projection;
}

Matrix4 CameraRotation(const Camera& camera)
{
    Matrix4 rotation;
    // SetRow negates z a second time, so the row holds -x, -y and the unchanged z.
    SetRow(rotation, 0, Vector(-camera.myRight.x, -camera.myRight.y, -camera.myRight.z), 1.0f, 0.0f);
    SetRow(rotation, 1, camera.myUp, 1.0f, 0.0f);
    SetRow(rotation, 2, camera.myForward, 1.0f, 0.0f);
    return rotation;
}

Matrix4 EnvironmentBias()
{
    Matrix4 bias;
    bias.m[0][0] = 0.5f;
    // y 1 gives v 0 and y -1 gives v 1, with the 0.5 of row 3 added.
    bias.m[1][1] = -0.5f;
    bias.m[2][2] = 0.0f;
    bias.m[3][0] = 0.5f;
    bias.m[3][1] = 0.5f;
    return bias;
}

DrawModifiers FaceCamera(const DrawModifiers& placement, const Camera& camera, const MaterialParams& billboard)
{
    Vector toCamera = camera.myPosition;
    toCamera -= placement.myPosition;
    const Vector v = Normalised(toCamera);
    Vector rows[3];
    if (billboard.myAxisLocked) {
        // The locked axis stays a row as given, so the turn is about it alone; the third row is
        // the part of the view direction at right angles to it.
        const Vector& axis = billboard.myAxis;
        const Vector w = Normalised(Crossed(axis, v));
        rows[0] = w;
        rows[1] = axis;
        rows[2] = Normalised(Crossed(w, axis));
    } else {
        const Vector w = Normalised(Crossed(camera.myUp, v));
        rows[0] = w;
        // Needs w first: this is the camera's up with its part along v removed.
        rows[1] = Normalised(Crossed(v, w));
        rows[2] = v;
    }
    DrawModifiers faced = placement;
    faced.myAxisX = Rotated(placement.myAxisX, rows[0], rows[1], rows[2]);
    faced.myAxisY = Rotated(placement.myAxisY, rows[0], rows[1], rows[2]);
    faced.myAxisZ = Rotated(placement.myAxisZ, rows[0], rows[1], rows[2]);
    return faced;
}

} // namespace Vandrel::DeviceTransforms
