// The eight-corner box.
#include "Common/UI/PC/OBox.h"

#include <algorithm>

namespace Ui {

// Keeps a box as eight separate corners, so that it can be turned and moved and then measured
// again along the axes. The changing methods work in place and return the box for chaining; their
// order matters, since rotation is about the origin.
OBox::OBox(const Geometry::AABox& box)
{
    // For example k = 5, binary 101, takes the maximum x, minimum y and maximum z.
    for (int k = 0; k < CORNERS; ++k)
        myCorners[k].Set(k & 4 ? box.myMax.x : box.myMin.x, k & 2 ? box.myMax.y : box.myMin.y,
            k & 1 ? box.myMax.z : box.myMin.z);
}

OBox& OBox::Assign(const OBox& other)
{
    std::copy(std::begin(other.myCorners), std::end(other.myCorners), std::begin(myCorners));
    return *this;
}

OBox& OBox::Rotate(const Quaternion& q)
{
    for (Vector& corner : myCorners)
        corner.RotateByQuaternion(q);
    return *this;
}

OBox& OBox::Transform(const Matrix4& m)
{
    for (Vector& corner : myCorners)
        corner.Transform(m);
    return *this;
}

OBox& OBox::Translate(const Vector& offset)
{
    for (Vector& corner : myCorners)
        corner += offset;
    return *this;
}

Geometry::AABox& OBox::GetScreenBounds(Geometry::AABox& out) const
{
    out.myMin.Set(myCorners[0].x, myCorners[0].y, myCorners[0].z);
    // Starting from a corner instead of 0 keeps the bounds tight for a box away from the origin.
    out.myMax = out.myMin;
    for (const Vector& corner : myCorners) {
        out.myMin.x = std::min(out.myMin.x, corner.x);
        out.myMin.y = std::min(out.myMin.y, corner.y);
        out.myMax.x = std::max(out.myMax.x, corner.x);
        out.myMax.y = std::max(out.myMax.y, corner.y);
    }
    return out;
}

} // namespace Ui
