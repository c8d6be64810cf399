// The engine's matrices in the software layer's form, which is the matrix record both layers
// share (HwTransforms).
#pragma once
#include "Technology/Code/DisplayDevices/Common/HwTransforms.h"

namespace Vandrel::SwTransforms {

inline Platform::Direct3D::Matrix ToSoftware(const Matrix4& matrix) { return HwTransforms::ToPlatform(matrix); }

} // namespace Vandrel::SwTransforms
