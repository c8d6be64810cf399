// The matrices of the draw dispatch, built alike by both devices' renderers from a draw's
// camera, placement and material: world, view and projection (with z turned around,
// since the engine is right-handed and the platforms are not), the camera's rotation and the
// environment bias of texture coordinates, and the placement of billboards turned to face the
// camera.
#pragma once
#include "Platform/Direct3D/Direct3DTypes.h"
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/DisplayDevices/Device/MaterialDesc.h"
#include "Technology/Code/DisplayDevices/Device/RenderInfo.h"

namespace Vandrel::DeviceTransforms {

// The matrix record both platforms take.
Platform::Direct3D::Matrix ToPlatform(const Matrix4& matrix);
Matrix4 FromPlatform(const Platform::Direct3D::Matrix& matrix);

// Rows: the scaled right, up and forward axes and the position, each with z negated.
Matrix4 World(const DrawModifiers& placement);
// The camera's perspective with its near plane scaled by nearScale.
Matrix4 Perspective(const Camera& camera, float nearScale);
// The material's orthographic projection with its near plane scaled by nearScale.
Matrix4 Orthographic(const OrthographicBlock& block, float nearScale);
// The camera's rotation: rows of its right axis turned around, its up and forward axes, each
// with z negated.
Matrix4 CameraRotation(const Camera& camera);
// Texture coordinates from -1..1 (y up) to 0..1 (v down).
Matrix4 EnvironmentBias();
// The placement with its axes turned to face the camera: free, or about the billboard's axis
// when it is locked.
DrawModifiers FaceCamera(const DrawModifiers& placement, const Camera& camera, const MaterialParams& billboard);

} // namespace Vandrel::DeviceTransforms
