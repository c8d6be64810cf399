// The collide-and-slide sweep of a body's sphere and the push-out that frees a sphere from the land.
#include "Code/World/SphereSweep.h"

#include "Code/World/GameMaths.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/PhysicsOptions.h"

namespace {

// Ray distances past this (either way) mean the ray runs along the plane.
constexpr float NEVER = 9999999.0f;
constexpr float NO_CONTACT = 999.0f;

Vector OfLength(const Vector& v, const float length)
{
    return MakeVectorOfLength(v.x, v.y, v.z, length);
}

Vector Normalised(Vector v)
{
    v.Normalise();
    return v;
}

// The point of the triangle's plane that a point reaches, kept on the triangle.
Vector OntoTriangle(const LandTriangle& triangle, const Vector& onPlane)
{
    return triangle.Contains(onPlane) ? onPlane : triangle.ClosestEdgePoint(onPlane);
}

void NoteFloor(const LandTriangle& triangle, bool& onFloor, const LandTriangle*& floorTriangle)
{
    if (triangle.GetNormal().z >= GubPhysics::FloorThreshold()) {
        floorTriangle = &triangle;
        onFloor = true;
    }
}

// A friction factor 1 - loss, floored at 0; a loss that is not a number stops the motion too.
float FrictionFactor(const float loss)
{
    const float k = 1.0f - loss;
    return k >= 0.0f ? k : 0.0f;
}

struct Contact {
    const LandTriangle* myTriangle = nullptr;
    Vector myPoint;
    float myDistance = NO_CONTACT;
};

// The first solid triangle the sphere meets along the displacement within its length; every
// triangle that was the nearest on the way there goes into touched.
Contact FirstContact(const LandCandidates& candidates, const Vector& position, const Vector& d, const float length,
    TouchedSurfaces& touched)
{
    const float r = PhysicsSizes::BodyRadius();
    const Vector along = Normalised(d);
    const Vector back = Normalised(-d);
    Contact nearest;
    for (const LandTriangle* triangle : candidates) {
        if (triangle->myNonPhysical)
            continue;
        const float t = triangle->PlaneDistance(position);
        // Behind the plane, or already reaching it: the push-out's case.
        if (t < 0.0f || t <= r)
            continue;
        const Vector s = position - triangle->GetNormal() * r;
        const float u = RayPlaneDistanceUnit(triangle->GetVertex(0), triangle->GetUnitNormal(), s, along);
        if (u < 0.0f || u > NEVER)
            continue;
        const Vector p = OntoTriangle(*triangle, s + along * u);
        const float h = RaySphereDistanceUnit(position, r, p, back);
        if (h < 0.0f)
            continue;
        if (h <= length && (nearest.myTriangle == nullptr || h < nearest.myDistance)) {
            nearest = { triangle, p, h };
            if (triangle->mySurface != nullptr)
                touched.insert(triangle->mySurface);
        }
    }
    return nearest;
}

} // namespace

namespace Physics {

void SweepSphere(const LandCandidates& candidates, Vector& position, const Vector displacement, Vector& bodyVelocity,
    const float friction, bool& onFloor, TouchedSurfaces& touched, const LandTriangle*& floorTriangle, const int depth)
{
    if (depth == 1) {
        floorTriangle = nullptr;
        onFloor = false;
    } else if (depth > MAX_DEPTH) {
        return;
    }
    const Vector& d = displacement;
    const float length = d.Length();
    if (length < SKIN)
        return;
    const Vector destination = position + d;
    const Contact contact = candidates.empty() ? Contact() : FirstContact(candidates, position, d, length, touched);
    if (contact.myTriangle == nullptr) {
        position = destination;
        return;
    }

    NoteFloor(*contact.myTriangle, onFloor, floorTriangle);
    position += OfLength(d, contact.myDistance - SKIN);
    const Vector n = Normalised(contact.myPoint - position);
    const Vector slideDestination = destination + OfLength(n, RayPlaneDistance(contact.myPoint, n, destination, n));
    Vector slide = slideDestination - contact.myPoint;

    const Vector oldVelocity = bodyVelocity;
    bodyVelocity -= n * bodyVelocity.Dot(n);
    slide *= FrictionFactor((slide - d).Length() * friction / length);
    bodyVelocity *= FrictionFactor(friction * (bodyVelocity - oldVelocity).Length() / oldVelocity.Length());

    SweepSphere(candidates, position, slide, bodyVelocity, friction, onFloor, touched, floorTriangle, depth + 1);
}

void PushOutSphere(const LandCandidates& candidates, Vector& position, TouchedSurfaces& touched, int& pushCount,
    bool& onFloor, const LandTriangle*& floorTriangle, const int depth)
{
    if (depth > MAX_DEPTH || candidates.empty())
        return;
    const float r = PhysicsSizes::BodyRadius();
    const LandTriangle* best = nullptr;
    float bestDepth = NO_CONTACT;
    Vector bestPoint;
    for (const LandTriangle* triangle : candidates) {
        const Vector n = triangle->GetNormal();
        const float t = triangle->PlaneDistance(position);
        if (r < t)
            continue;
        const Vector p = OntoTriangle(*triangle, position - n * t);
        const float dist = Distance(p, position);
        if (dist > r)
            continue;
        const float overlap = dist - r;
        if (triangle->myNonPhysical) {
            if (triangle->mySurface != nullptr)
                touched.insert(triangle->mySurface);
            continue;
        }
        if (t < 0.0f)
            continue;
        if (best == nullptr || overlap < bestDepth) {
            best = triangle;
            bestDepth = overlap;
            bestPoint = p;
        }
    }
    if (best == nullptr)
        return;

    NoteFloor(*best, onFloor, floorTriangle);
    ++pushCount;
    // A centre on the plane itself has no direction to its contact: out along the face then.
    const Vector toContact = bestPoint - position;
    const Vector u = toContact == Vector::ZERO ? -best->GetNormal() : Normalised(toContact);
    position -= u * (-toContact.Dot(u) + r + SKIN);
    PushOutSphere(candidates, position, touched, pushCount, onFloor, floorTriangle, depth + 1);
}

} // namespace Physics
