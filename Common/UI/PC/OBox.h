// The eight-corner box with which rotated widgets find their axis-aligned bounds.
#pragma once
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"

namespace Ui {

// Corner k takes x from the maximum when bit 2 of k is set, y when bit 1 is, z when bit 0 is.
class OBox {
public:
    static constexpr int CORNERS = 8;

    explicit OBox(const Geometry::AABox& box);
    virtual ~OBox() = default;

    virtual OBox& Assign(const OBox& other);
    // By the unit quaternion q.
    virtual OBox& Rotate(const Quaternion& q);
    // Every corner as the row (x, y, z, 1) times m.
    virtual OBox& Transform(const Matrix4& m);
    virtual OBox& Translate(const Vector& offset);

    // The x and y extremes of the corners; both z values are corner 0's.
    Geometry::AABox& GetScreenBounds(Geometry::AABox& out) const;
    const Vector& GetCorner(int k) const { return myCorners[k]; }

private:
    Vector myCorners[CORNERS];
};

} // namespace Ui
