// The land types that surfaces carry in their property files, and the keyword table that names them.
#pragma once
#include <cstdint>
#include <string>

// Codes 1 to 31 are land types the physics acts on; 100 to 110 and 200 are surface flags.
enum LandType : int32_t {
    LAND_NONE = -1,
    SPRINGBOARD = 1,
    MUDDY = 2,
    SAFE = 3,
    SPINNER = 4,
    MAGNET = 5,
    PIT = 6,
    CONVEYER = 7,
    FAN = 8,
    BUMPER = 9,
    SPEEDUP = 10,
    WALL_AREA = 11,
    GUB_SPAWN = 12,
    GHOST_SPAWN = 13,
    ICE = 14,
    UPDRAFT = 15,
    ANIMATED_SCENERY = 16,
    TELEPORTER1 = 17,
    TELEPORTER2 = 18,
    TELEPORTER3 = 19,
    GLUE = 20,
    LIFT = 21,
    DRONE_GHOST_PATH = 22,
    SNOW = 23,
    NO_CONTROL = 24,
    NO_CONTROL_BELOW_ME = 25,
    WARP1 = 26,
    WARP2 = 27,
    WARP3 = 28,
    DEAD_ZONE = 29,
    RESPAWN_ZONE = 30,
    WATER = 31,
    NON_PHYSICAL = 100,
    INVISIBLE = 101,
    AI_NON_TRAVERSABLE = 102,
    LINK = 103,
    SCENERY = 104,
    BOX = 105,
    AI_TRAVERSABLE = 106,
    NO_LINK = 107,
    TWO_WAY_LINK = 108,
    NO_TWO_WAY_LINK = 109,
    PRETEND_TO_BE_REGION = 110,
    NOT_LIGHTMAPPED = 200,
};

namespace LandTypes {

// How many keywords the table holds.
constexpr int KEYWORD_COUNT = 43;

// The code of keyword, matched exactly (upper case); LAND_NONE when there is none.
int32_t FromName(const std::string& keyword);
// The codes whose property lines name another object's surface.
bool IsLinkStyle(int32_t code);

} // namespace LandTypes
