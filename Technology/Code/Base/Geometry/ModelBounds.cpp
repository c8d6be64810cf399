// The model's bounding box and bounding sphere, both built from vertex positions and the origin.
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/FastSqrt.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Geometry/Sphere.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vandrel {

namespace {

// Calls visit (positions) for every frame, each whole vertex of the frame giving one; surfaces of
// an unknown format give none.
template <typename Visit>
void ForEachFramePositions(const std::vector<std::vector<uint8_t>>& frames, uint32_t stride, const Visit& visit)
{
    // The vertex count below divides by the stride, so 0 has to leave here.
    if (stride == 0)
        return;
    for (const auto& frame : frames) {
        std::vector<Vector> positions(frame.size() / stride);
        // Copies straight over a Vector, which relies on its layout matching the position at the
        // start of each vertex.
        for (size_t v = 0; v < positions.size(); ++v)
            std::memcpy(&positions[v], frame.data() + v * stride, sizeof(Vector));
        visit(positions);
    }
}

} // namespace

void Model::GetBoundingBox(Geometry::AABox& box) const
{
    for (const auto& surface : mySurfaces) {
        // Starting from a point at the origin is what makes the bounds include it: positions with
        // x from 2 to 5 give a box from 0 to 5. A surface without vertices adds just the origin.
        Geometry::AABox surfaceBox(Vector::ZERO, Vector::ZERO);
        ForEachFramePositions(surface->myFrames, surface->GetStride(), [&](const std::vector<Vector>& positions) {
            if (positions.empty())
                return;
            // Seeded from a real position, hence the check for an empty frame above.
            Geometry::AABox frameBox(positions[0], positions[0]);
            for (const Vector& p : positions)
                frameBox.Merge(Geometry::AABox(p, p));
            surfaceBox.Merge(frameBox);
        });
        // Merging keeps what the caller's box already enclosed, so it must hold meaningful corners
        // on entry.
        box.Merge(surfaceBox);
    }
}

void Model::GetBoundingSphere(Geometry::Sphere& sphere) const
{
    for (const auto& surface : mySurfaces) {
        Geometry::Sphere surfaceSphere(Vector::ZERO, 0.0f);
        ForEachFramePositions(surface->myFrames, surface->GetStride(), [&](const std::vector<Vector>& positions) {
            // Compares squared lengths and takes one root per frame: (3, 4, 0) gives 25, then a
            // radius of 5. An empty frame gives radius 0.
            float largest = 0.0f;
            for (const Vector& p : positions)
                largest = std::max(largest, p.LengthSquared());
            surfaceSphere.Merge(Geometry::Sphere(Vector::ZERO, FastSqrt(largest)));
        });
        sphere.Merge(surfaceSphere);
    }
}

} // namespace Vandrel
