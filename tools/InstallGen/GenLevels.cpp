// The installation's default levels, four for each of the six worlds: in turn a plateau with
// teleporters and a keep with warps and a dead zone, each a map of two floor heights joined by
// ramps, in the world's colours, its ground in regions a computer player can cross; pellet waves,
// points totals and timed levels in turn.
#include "tools/InstallGen/GenLevels.h"
#include "tools/InstallGen/InstallGen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace InstallGen;

constexpr float HIGH = 40.0f;
constexpr float PIT = -40.0f;
constexpr uint32_t RING_YELLOW = 0xFFE6D23C;
constexpr uint32_t TELEPORTER_CYAN = 0xFF32BED2;
constexpr uint32_t WARP_MAGENTA = 0xFFC83CC8;
constexpr uint32_t DEAD_RED = 0xFFB41E1E;
constexpr uint32_t RESPAWN_GREEN = 0xFF3CC85A;
const char* const TRAVERSABLE = "AI_TRAVERSABLE";

// A world's folder, its colours and the model kind of its drone ghosts.
struct WorldLook {
    const char* myFolder;
    const char* myName;
    uint32_t myGround;
    uint32_t mySecondGround;
    uint32_t myRaised;
    uint32_t myRamps;
    uint32_t myWalls;
    const char* myDroneKind;
    // 0: the world's first level is the plateau, 1: the keep.
    int myFirstMap;
};

// In the level table's order.
const WorldLook WORLDS[] = {
    { "SwampForest", "swamp", 0xFF3C783C, 0xFF50915A, 0xFF8C6E46, 0xFFA58C5F, 0xFF6E6E78, "6", 0 },
    { "Mine", "mine", 0xFF6E5A46, 0xFF82644B, 0xFFB4963C, 0xFFC8AA5A, 0xFF463C32, "8", 1 },
    { "SnowyMountain", "snowy mountain", 0xFFE6EBF0, 0xFFD2DCE6, 0xFF8CAAD2, 0xFFA5BEDC, 0xFF78828C, "9", 0 },
    { "Graveyard", "graveyard", 0xFF55735A, 0xFF4B6450, 0xFF8C8C82, 0xFFA0A096, 0xFF50505A, "7", 1 },
    { "ZanwicksLab", "wizard's lab", 0xFF5A3C78, 0xFF6E4B8C, 0xFF3CA0A0, 0xFF5AB4B4, 0xFF3C3246, "10", 0 },
    { "Castle", "castle", 0xFFB4AA96, 0xFF9E9682, 0xFF82829B, 0xFF9B9BB4, 0xFF5A5A64, "5", 1 },
};
constexpr int LEVELS_PER_WORLD = 4;

WallPlan WallsOf(const int object)
{
    return { { object, 0 }, 60.0f, 10.0f };
}

// The ground is cut into regions that each lie in one piece of open floor, so that a computer
// player goes straight for a goal in its own region without meeting a wall, and round the raised
// floor from region to region; the regions alternate the world's two ground colours.
ObjectPlan Ground(const std::vector<const char*>& regions, const WorldLook& look)
{
    ObjectPlan ground { "Ground", {} };
    for (size_t i = 0; i < regions.size(); ++i)
        ground.mySurfaces.push_back({ regions[i], i % 2 == 0 ? look.myGround : look.mySecondGround, { TRAVERSABLE } });
    return ground;
}

// Each ramp is a region of its own, so that a computer player's waypoints onto and off a ramp lie
// at that ramp's ends and not between the two.
ObjectPlan Raised(const char* name, const WorldLook& look)
{
    return { name, { { "top", look.myRaised, { TRAVERSABLE } }, { "ramp_west", look.myRamps, { TRAVERSABLE } },
                       { "ramp_east", look.myRamps, { TRAVERSABLE } } } };
}

ObjectPlan DronePath(const WorldLook& look)
{
    return { "DronePath",
        { { "ring", RING_YELLOW, { std::string("DRONE_GHOST_PATH 1 ") + look.myDroneKind + " 0", "NON_PHYSICAL", "INVISIBLE" } } } };
}

ObjectPlan Walls(const WorldLook& look) { return { "Walls", { { "walls", look.myWalls, {} } } }; }

// A raised floor in the middle with ramps from the west and the east, and a teleporter gate
// north and south of it. The raised floor flanks each ramp: a ramp is climbed from its foot, and
// no side of it drops to the ground, where a computer player would take the drop for the way on.
void Plateau(LevelPlan& plan, const WorldLook& look)
{
    enum { GROUND, PLATEAU, PADS, WALLS, DRONE };
    enum { NORTH, SOUTH, WEST, EAST };
    plan.myObjects = { Ground({ "north", "south", "west", "east" }, look), Raised("Plateau", look),
        { "Pads", { { "teleporter_north", TELEPORTER_CYAN, { "TELEPORTER1", "NON_PHYSICAL" } },
                      { "teleporter_south", TELEPORTER_CYAN, { "TELEPORTER1", "NON_PHYSICAL" } } } },
        Walls(look), DronePath(look) };
    plan.myKinds = { { 'n', GROUND, NORTH, 0.0f }, { 's', GROUND, SOUTH, 0.0f }, { 'w', GROUND, WEST, 0.0f },
        { 'e', GROUND, EAST, 0.0f }, { 'h', PLATEAU, 0, HIGH }, { '>', PLATEAU, 1, 0.0f, Slope::RISES_EAST, HIGH },
        { '<', PLATEAU, 2, 0.0f, Slope::RISES_WEST, HIGH }, { 'T', GROUND, NORTH, 0.0f, Slope::FLAT, 0.0f, PADS, 0 },
        { 't', GROUND, SOUTH, 0.0f, Slope::FLAT, 0.0f, PADS, 1 } };
    plan.myMap = {
        "nnnnnnnnn",
        "nnnnTnnnn",
        "whhhhhhhe",
        "whhhhhhhe",
        "w>hhhhh<e",
        "whhhhhhhe",
        "whhhhhhhe",
        "sssstssss",
        "sssssssss",
    };
    plan.myWalls = WallsOf(WALLS);
    plan.myRing = { { DRONE, 0 }, Vector(450, 450, HIGH), 180.0f, 8 };
    plan.myLayouts = { { "pills_0", "nswe" }, { "pills_1", "h<>" }, { "ghost_gang_layout", "nsweh<>" }, { "paint_a_pill_layout", "h" } };
    plan.myKeys = { { "FRUIT_POSITION", "450 450 60" }, { "POWERUP_POSITION0", "250 750 0" }, { "POWERUP_POSITION1", "650 750 0" },
        { "POWERUP_POSITION2", "250 150 0" }, { "POWERUP_POSITION3", "650 150 0" }, { "POWERUP_STUN_AVAIL", "1" },
        { "POWERUP_MAGNETIC_AVAIL", "1" }, { "ZANWICKHAT_POSITION", "450 850 0" }, { "WHICH_STAR_GHOST", "1" } };
}

// A keep in the middle with ramps from the west and the east, flanked as the plateau's are, and a
// respawn gate on top, a pit of the dead zone to the north, and a warp gate by each of the west
// and east walls. The ground north of the keep is cut round the pit as well.
void Keep(LevelPlan& plan, const WorldLook& look)
{
    enum { GROUND, KEEP, PADS, MOAT, WALLS, DRONE };
    enum { NORTH, SOUTH, WEST, EAST, NORTH_WEST, NORTH_EAST, NORTH_MIDDLE };
    // A warp's angle (from +x towards +y) points into it: a body is conveyed in, and out of the
    // other warp the opposite way, back into the level.
    plan.myObjects = { Ground({ "north", "south", "west", "east", "north_west", "north_east", "north_middle" }, look),
        Raised("Keep", look),
        { "Pads", { { "warp_west", WARP_MAGENTA, { "WARP1 1 180", "NON_PHYSICAL" } },
                      { "warp_east", WARP_MAGENTA, { "WARP1 1 0", "NON_PHYSICAL" } },
                      { "respawn", RESPAWN_GREEN, { "RESPAWN_ZONE", "NON_PHYSICAL" } } } },
        { "Moat", { { "dead_zone", DEAD_RED, { "DEAD_ZONE" } } } }, Walls(look), DronePath(look) };
    plan.myKinds = { { 'n', GROUND, NORTH, 0.0f }, { 's', GROUND, SOUTH, 0.0f }, { 'w', GROUND, WEST, 0.0f },
        { 'e', GROUND, EAST, 0.0f }, { 'a', GROUND, NORTH_WEST, 0.0f }, { 'b', GROUND, NORTH_EAST, 0.0f },
        { 'm', GROUND, NORTH_MIDDLE, 0.0f }, { 'h', KEEP, 0, HIGH }, { '>', KEEP, 1, 0.0f, Slope::RISES_EAST, HIGH },
        { '<', KEEP, 2, 0.0f, Slope::RISES_WEST, HIGH }, { 'W', GROUND, SOUTH, 0.0f, Slope::FLAT, 0.0f, PADS, 0 },
        { 'E', GROUND, SOUTH, 0.0f, Slope::FLAT, 0.0f, PADS, 1 }, { 'R', KEEP, 0, HIGH, Slope::FLAT, 0.0f, PADS, 2 },
        { 'D', MOAT, 0, PIT } };
    // The warps stand off the middle row: the camera shows the middles of the west and east walls
    // at the top and bottom of the screen, and the time is written over the top one.
    plan.myMap = {
        "nnnnnnnnn",
        "aaaDDDbbb",
        "aaammmbbb",
        "wwhhhhhee",
        "ww>hRh<ee",
        "wwhhhhhee",
        "WsssssssE",
        "sssssssss",
        "sssssssss",
    };
    plan.myWalls = WallsOf(WALLS);
    plan.myRing = { { DRONE, 0 }, Vector(450, 150, 0), 100.0f, 8 };
    plan.myLayouts = { { "pills_0", "swe" }, { "pills_1", "nabmh" }, { "ghost_gang_layout", "nsweabmh<>" },
        { "paint_a_pill_layout", "sweh" } };
    plan.myKeys = { { "FRUIT_POSITION", "450 850 20" }, { "POWERUP_POSITION0", "150 750 0" }, { "POWERUP_POSITION1", "750 750 0" },
        { "POWERUP_POSITION2", "150 250 0" }, { "POWERUP_POSITION3", "750 250 0" }, { "POWERUP_THIEF_AVAIL", "1" },
        { "POWERUP_STRONG_AVAIL", "1" }, { "ZANWICKHAT_POSITION", "350 350 40" }, { "WHICH_STAR_GHOST", "2" } };
}

// Level i of the table (0 to 23) is won by pellet waves, a points total or the clock in turn.
void AddGoal(LevelPlan& plan, const int index)
{
    plan.myKeys.push_back({ "ZANWICKHAT_TYPE", std::to_string(index % 9) });
    switch (index % 3) {
    case 0:
        plan.myKeys.push_back({ "LEVEL_TYPE", "2" });
        plan.myKeys.push_back({ "LEVEL_NUMBER_OF_WAVES", "2" });
        plan.myComment += ", of two pellet waves";
        break;
    case 1:
        plan.myKeys.push_back({ "LEVEL_TYPE", "1" });
        plan.myKeys.push_back({ "LEVEL_POINTS", "1000" });
        plan.myComment += ", first to 1000 points";
        break;
    default:
        plan.myKeys.push_back({ "LEVEL_TYPE", "0" });
        plan.myKeys.push_back({ "LEVEL_TIME", "90" });
        plan.myComment += ", against the clock";
        break;
    }
}

// The level keys that offer each power-up kind, in the kinds' order.
const char* const POWER_UP_KEYS[] = { "POWERUP_SPEED_AVAIL", "POWERUP_STUN_AVAIL", "POWERUP_MAGNETIC_AVAIL",
    "POWERUP_STRONG_AVAIL", "POWERUP_MULTI_AVAIL", "POWERUP_THIEF_AVAIL", "POWERUP_POWERPILL_AVAIL" };

// Besides its map's two kinds, level i offers kind i mod 7, so that the table offers every kind.
void OfferPowerUp(LevelPlan& plan, const int index)
{
    const std::string key = POWER_UP_KEYS[index % std::size(POWER_UP_KEYS)];
    for (const auto& [name, value] : plan.myKeys)
        if (name == key)
            return;
    plan.myKeys.push_back({ key, "1" });
}

// The brightest a level's surface may be (relative luminance) for the darkest text drawn over
// it to read at 4.5 : 1: the pale blue of the first world's font, which a launched level shows
// too, and on the third world the software device's green tint.
float FloorLuminanceLimit(const int world)
{
    return world == 2 ? 0.05f : 0.11f;
}

float ToLinear(const uint32_t channel)
{
    const float c = static_cast<float>(channel) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

uint32_t FromLinear(const float linear)
{
    const float c = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return static_cast<uint32_t>(std::clamp(std::lround(c * 255.0f), 0L, 255L));
}

float Luminance(const uint32_t argb)
{
    return 0.2126f * ToLinear((argb >> 16) & 0xFF) + 0.7152f * ToLinear((argb >> 8) & 0xFF) + 0.0722f * ToLinear(argb & 0xFF);
}

uint32_t ScaledLight(const uint32_t argb, const float factor)
{
    return (argb & 0xFF000000u) | FromLinear(ToLinear((argb >> 16) & 0xFF) * factor) << 16 |
        FromLinear(ToLinear((argb >> 8) & 0xFF) * factor) << 8 | FromLinear(ToLinear(argb & 0xFF) * factor);
}

// Every surface of the level darkened by one factor of light, so that the brightest stays under
// the world's limit and the surfaces keep their hues and their contrast with each other.
void KeepTextsReadable(LevelPlan& plan, const int world)
{
    float brightest = 0.0f;
    for (const ObjectPlan& object : plan.myObjects)
        for (const SurfacePlan& surface : object.mySurfaces)
            brightest = std::max(brightest, Luminance(surface.myArgb));
    // Rounding to whole channel values may brighten a channel by half a step.
    const float limit = FloorLuminanceLimit(world) * 0.98f;
    if (brightest <= limit)
        return;
    for (ObjectPlan& object : plan.myObjects)
        for (SurfacePlan& surface : object.mySurfaces)
            surface.myArgb = ScaledLight(surface.myArgb, limit / brightest);
}

LevelPlan TableLevel(const int world, const int level)
{
    const WorldLook& look = WORLDS[world];
    const int index = world * LEVELS_PER_WORLD + level;
    LevelPlan plan;
    plan.myPath = std::string(look.myFolder) + "/Level" + std::to_string(level + 1);
    plan.myComment = std::string("Level ") + std::to_string(level + 1) + " of the " + look.myName;
    if ((level + look.myFirstMap) % 2 == 0)
        Plateau(plan, look);
    else
        Keep(plan, look);
    plan.myKeys.push_back({ "FRUIT_TYPE", std::to_string(index % 7) });
    OfferPowerUp(plan, index);
    AddGoal(plan, index);
    KeepTextsReadable(plan, world);
    return plan;
}

void WriteLevels(const std::string& root)
{
    for (int world = 0; world < static_cast<int>(std::size(WORLDS)); ++world)
        for (int level = 0; level < LEVELS_PER_WORLD; ++level)
            WriteLevel(root, TableLevel(world, level));
}

[[maybe_unused]] const bool theRegistered = InstallGen::RegisterStep(50, "levels", &WriteLevels);

} // namespace
