// Collide and slide: a body's sphere moved among the land's triangles, and pushed back out of them.
#pragma once
#include "Code/World/LandTriangle.h"
#include "Code/World/Octree.h"
#include "Code/World/SurfaceProperties.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <set>

// Both iterate in pointer order, which is triangle order and surface order within the land.
using LandCandidates = LandTriangleList;
using TouchedSurfaces = std::set<const SurfaceProperties*>;

namespace Physics {

// The sweep stops this short of a contact and the push-out leaves the sphere this far out.
constexpr float SKIN = 0.01f;
// Contacts resolved in one sweep, and push-outs in one push-out, at most.
constexpr int MAX_DEPTH = 9;

// Moves the sphere (the body radius) at position along displacement, stopping short of the first
// solid candidate it meets and sliding the rest along it, up to nine contacts; bodyVelocity loses
// its part into each contact, and friction shortens both the slide and the velocity. Call with
// depth 1, which clears onFloor and floorTriangle first; the surfaces met go into touched. The
// displacement is a copy, so the body's velocity may be passed as both.
void SweepSphere(const LandCandidates& candidates, Vector& position, Vector displacement, Vector& bodyVelocity,
    float friction, bool& onFloor, TouchedSurfaces& touched, const LandTriangle*& floorTriangle, int depth);

// Moves a sphere that reaches into solid candidates out of the deepest one, repeatedly; the
// non-solid ones it overlaps only go into touched. Call with depth 1 and pushCount 0; onFloor and
// floorTriangle are only ever set, never cleared.
void PushOutSphere(const LandCandidates& candidates, Vector& position, TouchedSurfaces& touched, int& pushCount,
    bool& onFloor, const LandTriangle*& floorTriangle, int depth);

} // namespace Physics
