// The engine's matrices in the software layer's form.
#pragma once
#include <cstring>
#include "Platform/DDraw7/DDraw7Types.h"
#include "Technology/Code/Base/Geometry/Matrix4.h"

namespace Vandrel::SwTransforms {

inline Platform::DDraw7::Matrix ToSoftware(const Matrix4& matrix)
{
    Platform::DDraw7::Matrix out;
    static_assert(sizeof out.myM == sizeof matrix.m);
    std::memcpy(out.myM, matrix.m, sizeof out.myM);
    return out;
}

} // namespace Vandrel::SwTransforms
