// The keyword table of the land types, complete before any level loads.
#include "Code/World/LandTypes.h"

#include <map>

namespace {

// Property keywords become numeric codes through one constant table, which FromName searches and
// IsLinkStyle does not need, since it works on the code. The table is a local static, built on the
// first call, so a caller in another file's static initialisation still finds it complete. A new
// land type needs an entry here as well as in the enum, or its keyword yields LAND_NONE.
const std::map<std::string, int32_t>& Keywords()
{
    static const std::map<std::string, int32_t> table = {
        { "SPRINGBOARD", SPRINGBOARD }, { "MUDDY", MUDDY }, { "SAFE", SAFE }, { "SPINNER", SPINNER },
        { "MAGNET", MAGNET }, { "PIT", PIT }, { "CONVEYER", CONVEYER }, { "FAN", FAN }, { "BUMPER", BUMPER },
        { "SPEEDUP", SPEEDUP }, { "WALL_AREA", WALL_AREA }, { "GUB_SPAWN", GUB_SPAWN },
        { "GHOST_SPAWN", GHOST_SPAWN }, { "ICE", ICE }, { "UPDRAFT", UPDRAFT },
        { "ANIMATED_SCENERY", ANIMATED_SCENERY }, { "TELEPORTER1", TELEPORTER1 }, { "TELEPORTER2", TELEPORTER2 },
        { "TELEPORTER3", TELEPORTER3 }, { "GLUE", GLUE }, { "LIFT", LIFT }, { "DRONE_GHOST_PATH", DRONE_GHOST_PATH },
        { "SNOW", SNOW }, { "NO_CONTROL", NO_CONTROL }, { "NO_CONTROL_BELOW_ME", NO_CONTROL_BELOW_ME },
        { "WARP1", WARP1 }, { "WARP2", WARP2 }, { "WARP3", WARP3 }, { "DEAD_ZONE", DEAD_ZONE },
        { "RESPAWN_ZONE", RESPAWN_ZONE }, { "WATER", WATER }, { "NON_PHYSICAL", NON_PHYSICAL },
        { "INVISIBLE", INVISIBLE }, { "AI_NON_TRAVERSABLE", AI_NON_TRAVERSABLE }, { "LINK", LINK },
        { "SCENERY", SCENERY }, { "BOX", BOX }, { "AI_TRAVERSABLE", AI_TRAVERSABLE }, { "NO_LINK", NO_LINK },
        { "TWO_WAY_LINK", TWO_WAY_LINK }, { "NO_TWO_WAY_LINK", NO_TWO_WAY_LINK },
        { "PRETEND_TO_BE_REGION", PRETEND_TO_BE_REGION }, { "NOT_LIGHTMAPPED", NOT_LIGHTMAPPED },
    };
    return table;
}

// Filled during static initialisation, so that the table exists before anything asks.
[[maybe_unused]] const bool theFilled = !Keywords().empty();

} // namespace

namespace LandTypes {

int32_t FromName(const std::string& keyword)
{
    // A find leaves the table unchanged when the keyword is unknown, and the end iterator is
    // tested before it is read.
    const auto found = Keywords().find(keyword);
    return found == Keywords().end() ? LAND_NONE : found->second;
}

bool IsLinkStyle(const int32_t code)
{
    // PRETEND_TO_BE_REGION counts as well, though its name does not mention a link.
    return code == LINK || code == NO_LINK || code == TWO_WAY_LINK || code == NO_TWO_WAY_LINK || code == PRETEND_TO_BE_REGION;
}

} // namespace LandTypes
