// What the world's objects ask of the arena that owns them and of its land. The arena and the
// land implement these; every later caller extends them here rather than declaring its own.
#pragma once
#include "Code/World/SurfaceProperties.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <string>
#include <vector>

// A route-finding link between two surfaces, as the debug drawing shows it.
struct RegionLinkView {
    bool myConnected = false;
    Vector myFirstPoint;
    Vector mySecondPoint;
};

// The level's land, as things and property files query it.
class ILand {
public:
    // The height of the highest land triangle below limit at position's x and y.
    virtual float GroundHeight(const Vector& position, float limit) const = 0;
    // The nearest triangle straight below (or above, when upward) position: true with its height
    // and normal; false when there is none.
    virtual bool TriangleBelow(const Vector& position, bool upward, bool skipNonPhysical, float& height,
        Vector& normal) const = 0;
    // The index of the first object whose model path is the level folder + "/" + name +
    // ".extracted.visual"; -1 when none is.
    virtual int FindObjectIndex(const std::string& name) const = 0;
    // The factor the land scales scenery heights by.
    virtual float GetHeightFactor() const = 0;
    // The scenery objects and their surfaces, for the debug drawing; null outside the list.
    virtual int GetObjectCount() const = 0;
    virtual const std::vector<SurfaceProperties>* GetObjectSurfaces(int object) const = 0;
    // The link from surface (fromObject, fromSurface) to (toObject, toSurface): false when none.
    virtual bool FindRegionLink(int fromObject, int fromSurface, int toObject, int toSurface, RegionLinkView& out) const = 0;

protected:
    ~ILand() = default;
};

// The arena that owns a thing.
class IArena {
public:
    // Null until the arena has made its land.
    virtual const ILand* GetLand() const = 0;
    // The arena that decides the rules; it drops the state records it is sent.
    virtual bool IsServerSide() const = 0;

protected:
    ~IArena() = default;
};
