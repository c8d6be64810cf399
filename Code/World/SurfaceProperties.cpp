// The question the land and the objects ask of a surface's properties.
#include "Code/World/SurfaceProperties.h"

#include "Code/World/LandTypes.h"

#include <algorithm>
#include <utility>

// Looks up a surface's property records by code with linear scans, so an empty list gives false or
// null.
bool SurfaceProperties::Holds(const int32_t code) const
{
    return std::any_of(myProperties.begin(), myProperties.end(), [code](const PropertyRecord& r) { return r.myCode == code; });
}

// A code may occur more than once; the scan runs from the back, so the latest record in file order
// wins.
const PropertyRecord* SurfaceProperties::Find(const int32_t code) const
{
    const auto last = std::find_if(myProperties.rbegin(), myProperties.rend(), [code](const PropertyRecord& r) { return r.myCode == code; });
    return last == myProperties.rend() ? nullptr : &*last;
}

PropertyRecord* SurfaceProperties::Find(const int32_t code)
{
    // Casting const away is allowed because this overload runs only on a non-const object, whose
    // records are writable.
    return const_cast<PropertyRecord*>(std::as_const(*this).Find(code));
}

bool SurfaceProperties::IsTeleportLike() const
{
    return std::any_of(myProperties.begin(), myProperties.end(), [](const PropertyRecord& r) {
        switch (r.myCode) {
        case WARP1: case WARP2: case WARP3: case TELEPORTER1: case TELEPORTER2: case TELEPORTER3: case DEAD_ZONE:
            return true;
        default:
            return false;
        }
    });
}
