// The installation's default levels: a swamp of pellet waves with teleporters and a castle on
// the clock with warps and a dead zone, each a map of two floor heights joined by ramps.
#include "tools/InstallGen/GenLevels.h"
#include "tools/InstallGen/InstallGen.h"

namespace {

using namespace InstallGen;

constexpr float HIGH = 40.0f;
constexpr float PIT = -40.0f;
constexpr uint32_t WALL_GREY = 0xFF6E6E78;
constexpr uint32_t RING_YELLOW = 0xFFE6D23C;
const char* const TRAVERSABLE = "AI_TRAVERSABLE";
WallPlan WallsOf(const int object)
{
    return { { object, 0 }, 60.0f, 10.0f };
}

// Both levels keep a ground of two regions, the one pretending to be the other, and a raised
// floor linked to the ground both ways.
ObjectPlan Ground(const char* first, uint32_t firstArgb, const char* second, uint32_t secondArgb)
{
    return { "Ground", { { first, firstArgb, { TRAVERSABLE } },
                           { second, secondArgb, { TRAVERSABLE, "PRETEND_TO_BE_REGION Ground 1" } } } };
}

ObjectPlan Raised(const char* name, uint32_t topArgb, uint32_t rampArgb, const char* linkedGround)
{
    return { name, { { "top", topArgb, { TRAVERSABLE, std::string("TWO_WAY_LINK Ground ") + linkedGround } },
                       { "ramps", rampArgb, { TRAVERSABLE } } } };
}

ObjectPlan DronePath(const char* modelKind)
{
    return { "DronePath", { { "ring", RING_YELLOW, { std::string("DRONE_GHOST_PATH 1 ") + modelKind + " 0", "NON_PHYSICAL", "INVISIBLE" } } } };
}

ObjectPlan Walls() { return { "Walls", { { "walls", WALL_GREY, {} } } }; }

LevelPlan Swamp()
{
    LevelPlan plan;
    plan.myPath = "SwampForest/Level1";
    plan.myComment = "The swamp's first level, of two pellet waves";
    enum { GROUND, PLATEAU, PADS, WALLS, DRONE };
    plan.myObjects = { Ground("west", 0xFF3C783C, "east", 0xFF50915A), Raised("Plateau", 0xFF8C6E46, 0xFFA58C5F, "1"),
        { "Pads", { { "teleporter_north", 0xFF32BED2, { "TELEPORTER1", "NON_PHYSICAL" } },
                      { "teleporter_south", 0xFF32BED2, { "TELEPORTER1", "NON_PHYSICAL" } } } },
        Walls(), DronePath("6") };
    plan.myKinds = { { 'g', GROUND, 0, 0.0f }, { 'G', GROUND, 1, 0.0f }, { 'h', PLATEAU, 0, HIGH },
        { '>', PLATEAU, 1, 0.0f, Slope::RISES_EAST, HIGH }, { '<', PLATEAU, 1, 0.0f, Slope::RISES_WEST, HIGH },
        { 'T', GROUND, 0, 0.0f, Slope::FLAT, 0.0f, PADS, 0 }, { 't', GROUND, 0, 0.0f, Slope::FLAT, 0.0f, PADS, 1 } };
    plan.myMap = {
        "gggggGGGG",
        "ggggTGGGG",
        "gghhhhhGG",
        "gghhhhhGG",
        "g>hhhhh<G",
        "gghhhhhGG",
        "gghhhhhGG",
        "ggggtGGGG",
        "gggggGGGG",
    };
    plan.myWalls = WallsOf(WALLS);
    plan.myRing = { { DRONE, 0 }, Vector(450, 450, HIGH), 180.0f, 8 };
    plan.myLayouts = { { "pills_0", "gG" }, { "pills_1", "h<>" }, { "ghost_gang_layout", "gGh<>" }, { "paint_a_pill_layout", "h" } };
    plan.myKeys = { { "FRUIT_POSITION", "450 450 40" }, { "FRUIT_TYPE", "3" }, { "POWERUP_POSITION0", "250 750 0" },
        { "POWERUP_POSITION1", "650 750 0" }, { "POWERUP_POSITION2", "250 150 0" }, { "POWERUP_POSITION3", "650 150 0" },
        { "POWERUP_STUN_AVAIL", "1" }, { "POWERUP_MAGNETIC_AVAIL", "1" }, { "ZANWICKHAT_POSITION", "450 850 0" },
        { "WHICH_STAR_GHOST", "1" }, { "LEVEL_TYPE", "2" }, { "LEVEL_NUMBER_OF_WAVES", "2" } };
    return plan;
}

LevelPlan Castle()
{
    LevelPlan plan;
    plan.myPath = "Castle/Level1";
    plan.myComment = "The castle's first level, against the clock";
    enum { GROUND, KEEP, PADS, MOAT, WALLS, DRONE };
    // A warp's angle (from +x towards +y) points into it: a body is conveyed in, and out of the
    // other warp the opposite way, back into the level.
    plan.myObjects = { Ground("courtyard", 0xFFB4AA96, "north_court", 0xFF9E9682), Raised("Keep", 0xFF82829B, 0xFF9B9BB4, "1"),
        { "Pads", { { "warp_west", 0xFFC83CC8, { "WARP1 1 180", "NON_PHYSICAL" } },
                      { "warp_east", 0xFFC83CC8, { "WARP1 1 0", "NON_PHYSICAL" } },
                      { "respawn", 0xFF3CC85A, { "RESPAWN_ZONE", "NON_PHYSICAL" } } } },
        { "Moat", { { "dead_zone", 0xFFB41E1E, { "DEAD_ZONE" } } } }, Walls(), DronePath("5") };
    plan.myKinds = { { 'g', GROUND, 0, 0.0f }, { 'G', GROUND, 1, 0.0f }, { 'h', KEEP, 0, HIGH },
        { '>', KEEP, 1, 0.0f, Slope::RISES_EAST, HIGH }, { '<', KEEP, 1, 0.0f, Slope::RISES_WEST, HIGH },
        { 'W', GROUND, 0, 0.0f, Slope::FLAT, 0.0f, PADS, 0 }, { 'E', GROUND, 0, 0.0f, Slope::FLAT, 0.0f, PADS, 1 },
        { 'R', KEEP, 0, HIGH, Slope::FLAT, 0.0f, PADS, 2 }, { 'D', MOAT, 0, PIT } };
    plan.myMap = {
        "GGGGGGGGG",
        "GGGDDDGGG",
        "GGGGGGGGG",
        "ggghhhggg",
        "Wg>hRh<gE",
        "ggghhhggg",
        "ggggggggg",
        "ggggggggg",
        "ggggggggg",
    };
    plan.myWalls = WallsOf(WALLS);
    plan.myRing = { { DRONE, 0 }, Vector(450, 150, 0), 100.0f, 8 };
    plan.myLayouts = { { "pills_0", "g" }, { "pills_1", "Gh" }, { "ghost_gang_layout", "gGh<>" }, { "paint_a_pill_layout", "gh" } };
    plan.myKeys = { { "FRUIT_POSITION", "450 850 0" }, { "FRUIT_TYPE", "1" }, { "POWERUP_POSITION0", "150 750 0" },
        { "POWERUP_POSITION1", "750 750 0" }, { "POWERUP_POSITION2", "150 250 0" }, { "POWERUP_POSITION3", "750 250 0" },
        { "POWERUP_THIEF_AVAIL", "1" }, { "POWERUP_STRONG_AVAIL", "1" }, { "ZANWICKHAT_POSITION", "350 350 40" },
        { "WHICH_STAR_GHOST", "2" }, { "LEVEL_TYPE", "0" }, { "LEVEL_TIME", "90" } };
    return plan;
}

void WriteLevels(const std::string& root)
{
    for (const LevelPlan& plan : { Swamp(), Castle() })
        WriteLevel(root, plan);
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(50, "levels", &WriteLevels);

} // namespace
