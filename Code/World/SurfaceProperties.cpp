// The question the land and the objects ask of a surface's properties.
#include "Code/World/SurfaceProperties.h"

#include <algorithm>

bool SurfaceProperties::Holds(const int32_t code) const
{
    return std::any_of(myProperties.begin(), myProperties.end(), [code](const PropertyRecord& r) { return r.myCode == code; });
}
