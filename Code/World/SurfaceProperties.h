// The properties of a scenery object's surfaces, as its property file gives them.
#pragma once
#include "Code/World/RegionKey.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <vector>

// One property line: a land-type code with up to three numbers, or a link to another object's surface.
struct PropertyRecord {
    static constexpr uint8_t NO_LINK_TARGET = 255;

    int32_t myCode = 0;
    float myA = 1.0f;
    float myB = -999.0f;
    float myC = 1.0f;
    // For link-style codes: the linked object's index and its zero-based surface.
    uint8_t myLinkObject = NO_LINK_TARGET;
    uint8_t myLinkIndex = NO_LINK_TARGET;
};

struct SurfaceProperties {
    // Filled by the land.
    std::vector<Vector> myPoints;
    // In file order.
    std::vector<PropertyRecord> myProperties;
    // The surface's centre in game space, filled by the land.
    Vector myCentre;
    // This surface's own key, and the region it counts as (its own, or the one it pretends to be).
    RegionKey myKey;
    RegionKey myRegionKey;

    bool Holds(int32_t code) const;
    // The last property with the code; null when none.
    PropertyRecord* Find(int32_t code);
    const PropertyRecord* Find(int32_t code) const;
    // A teleporter, a warp or a dead zone.
    bool IsTeleportLike() const;
};
