// The shipping preference lines of the default installation: every registered block with its
// options' names, types and values, in registration order.
//
// The program registers options by position and never by name, so the names live here. A new
// block is one entry below, its lines in the order of its registrations (one "Vector" line
// covers the three floats of a RegisterVector). The tests check this table against the
// registry (PreferenceTableCheck.h).
#pragma once
#include "tools/InstallGen/SoundTags.h"

#include <string>
#include <vector>

namespace InstallGen {

// The preference file a block ships in.
enum class PreferenceFile { BUILD, PREFERENCES, SOUND_NAMES, LEVEL_DEFAULTS };

struct PreferenceLine {
    // "bool", "int", "float", "std::string" or "Vector".
    std::string myType;
    // Upper case with '_' between words; the reader shows "SOME_VALUE" as "Some value".
    std::string myName;
    // A number, "yes" or "no", three numbers for a Vector, one token for a string. Values that
    // begin with an upper-case letter are read as condition names.
    std::string myValue;
    // Limit words written before "is": "percentage", "min 0 max 10"; none means -999 to 999.
    std::string myLimits = std::string();
};

struct PreferenceBlock {
    PreferenceFile myFile;
    std::string myName;
    std::vector<PreferenceLine> myLines;
};

// Every sound tag with its folder and file pattern, the terminator, and unused entries up to
// the block's 87 registrations.
inline std::vector<PreferenceLine> SoundNameLines()
{
    constexpr size_t REGISTERED = 87;
    std::vector<PreferenceLine> lines;
    for (const SoundTag& tag : SoundTags())
        lines.push_back({ "std::string", tag.myTag, SoundFolder(tag.myTag) + "/" + SoundFileStem(tag.myTag) + "*" });
    lines.push_back({ "std::string", "END_OF_SFX_TAG", "ignore" });
    while (lines.size() < REGISTERED)
        lines.push_back({ "std::string", "UNUSED_SFX_TAG_" + std::to_string(lines.size()), "ignore" });
    return lines;
}

inline std::vector<PreferenceLine> MusicLines()
{
    std::vector<PreferenceLine> lines;
    for (const MusicTrack& track : MusicTracks())
        lines.push_back({ "std::string", track.myOption, track.myName });
    return lines;
}

inline const std::vector<PreferenceBlock>& PreferenceBlocks()
{
    static const std::vector<PreferenceBlock> blocks = {
        // The step of the debug browser's edits of float options (ten steps with the big step).
        { PreferenceFile::PREFERENCES, "Option", {
            { "float", "INCREMENT_STEP", "0.1" },
        } },
        // Sound on, and the volume factors of effects, of the unused kind 1 and of jingles.
        { PreferenceFile::PREFERENCES, "Sound", {
            { "bool", "SOUND_ENABLED", "yes" },
            { "float", "SFX_FACTOR", "1.0" },
            { "float", "KIND1_FACTOR", "1.0" },
            { "float", "JINGLE_FACTOR", "1.0" },
        } },
        { PreferenceFile::SOUND_NAMES, "SoundNames", SoundNameLines() },
        // Read by nothing; kept for the positions of the lines.
        { PreferenceFile::PREFERENCES, "WinMain", {
            { "int", "UNUSED_1", "0" },
            { "int", "UNUSED_2", "0" },
        } },
        // The first four are overwritten from the setup file. A frame rate below 1 follows the
        // real clock; 60 steps 1/60 s per tick whatever the time taken.
        { PreferenceFile::PREFERENCES, "Debug", {
            { "bool", "FULLSCREEN", "no" },
            { "bool", "SOFTWARE_RENDERING", "no" },
            { "int", "SCREEN_WIDTH", "640", "min 0 max 8192" },
            { "int", "SCREEN_HEIGHT", "480", "min 0 max 8192" },
            { "int", "FRAME_RATE", "-1" },
            { "bool", "ANIMATION", "yes" },
            { "int", "RENDER_PASSES", "1", "min 0 max 4" },
            { "bool", "UNUSED", "no" },
            { "bool", "OUTLINE_KEY", "no" },
            { "bool", "BROWSER_KEYS", "no" },
            { "bool", "KEY_POOLS", "yes" },
            { "bool", "DECOMPOSE_MATRIX_KEYS", "no" },
            { "bool", "ANIMATION_TRACKS", "yes" },
            { "int", "DROP_PERCENTAGE", "0", "percentage" },
        } },
        // The scene light's position in game space.
        { PreferenceFile::PREFERENCES, "Environment", {
            { "Vector", "LIGHT_POSITION", "450 450 400" },
        } },
        // Frame statistics off; a development build (version texts, default saves, debug keys).
        { PreferenceFile::BUILD, "Build", {
            { "bool", "DEBUG_DISPLAY", "no" },
            { "bool", "RELEASE_BUILD", "no" },
            { "bool", "UNUSED", "no" },
        } },
        // Timed states show 3 s; the UI keeps its keyboard; the quit question is asked; the network
        // polls once a second; F8 does not end a round.
        { PreferenceFile::PREFERENCES, "Game", {
            { "float", "STATE_SECONDS", "3.0" },
            { "bool", "UI_KEYBOARD_OFF", "no" },
            { "bool", "QUIT_AT_ONCE", "no" },
            { "float", "POLL_SECONDS", "1.0" },
            { "float", "UNUSED", "0" },
            { "bool", "DEBUG_END_KEY", "no" },
        } },
        { PreferenceFile::PREFERENCES, "Music", MusicLines() },
        // The in-game texts and the score panels are drawn.
        { PreferenceFile::PREFERENCES, "InGameDisplay", {
            { "bool", "TEXTS_DRAWN", "yes" },
        } },
        { PreferenceFile::PREFERENCES, "Score", {
            { "bool", "TEXTS_DRAWN", "yes" },
            { "bool", "ICONS_DRAWN", "yes" },
        } },
        // At most 8 ghosts; the fruit's and the fairy's models; an ambient sound one frame in 600;
        // the hat keeps its holder 1 s and awards it every 1 s; the camera frames the players,
        // the power-up, the fruit, the flowers and the ghosts, and nothing in clear-the-maze levels.
        { PreferenceFile::PREFERENCES, "Arena", {
            { "int", "MAX_GHOSTS", "8", "min 0 max 12" },
            { "bool", "FRUIT_MODEL", "yes" },
            { "bool", "FAIRY_MODEL", "yes" },
            { "int", "AMBIENCE_ODDS", "600", "min 0 max 99999" },
            { "float", "UNUSED", "0" },
            { "float", "HAT_LOCK_SECONDS", "1.0" },
            { "float", "HAT_AWARD_SECONDS", "1.0" },
            { "bool", "CAMERA_PLAYERS", "yes" },
            { "bool", "CAMERA_POWER_UP", "yes" },
            { "bool", "CAMERA_FRUIT", "yes" },
            { "bool", "CAMERA_FLOWERS", "yes" },
            { "bool", "CAMERA_GHOSTS", "yes" },
            { "bool", "CAMERA_CLEAR_THE_MAZE", "no" },
        } },
        // A power-up is held 10 s; a stun lasts 3 s (and the stun holder's icon as long), a strong
        // holder's hit and a squash 3 s each; the magnet pulls pellets within 80 units at 120
        // units a second; 1.5 s of recovering after a stun; the next fairy 12 s after the last
        // power-up ended.
        { PreferenceFile::PREFERENCES, "PowerUps", {
            { "float", "HELD_SECONDS", "10.0" },
            { "float", "STUN_SECONDS", "3.0" },
            { "float", "STRONG_HIT_SECONDS", "3.0" },
            { "float", "SQUASH_SECONDS", "3.0" },
            { "float", "MAGNET_REACH", "80.0" },
            { "float", "MAGNET_PULL", "120.0" },
            { "float", "RECOVER_SECONDS", "1.5" },
            { "float", "NEXT_FAIRY_SECONDS", "12.0" },
        } },
        // Computer players: half way through the adventure for several players; the rates from
        // the difficulty (a fixed rate of 0 would freeze them); steering every second to every
        // tick, re-planning every fourth to every second tick, quicker later and when harder.
        { PreferenceFile::PREFERENCES, "AI", {
            { "float", "PROGRESS", "0.5" },
            { "float", "FIXED_STEER_RATE", "-1" },
            { "float", "FIXED_REPLAN_RATE", "-1" },
            { "float", "STEER_START_EASY", "0.5" },
            { "float", "STEER_START_NORMAL", "0.75" },
            { "float", "STEER_START_HARD", "1.0" },
            { "float", "STEER_END_EASY", "0.75" },
            { "float", "STEER_END_NORMAL", "1.0" },
            { "float", "STEER_END_HARD", "1.0" },
            { "float", "REPLAN_START_EASY", "0.25" },
            { "float", "REPLAN_START_NORMAL", "0.35" },
            { "float", "REPLAN_START_HARD", "0.5" },
            { "float", "REPLAN_END_EASY", "0.35" },
            { "float", "REPLAN_END_NORMAL", "0.5" },
            { "float", "REPLAN_END_HARD", "0.75" },
        } },
        { PreferenceFile::PREFERENCES, "AiAdjustment", {
            { "float", "REPLAN_SCALE", "1.0" },
            { "float", "STEER_SCALE", "1.0" },
        } },
        { PreferenceFile::PREFERENCES, "Fairy", {
            { "float", "UNUSED", "0" },
        } },
        // Things float at the item size times 1.0; shadows on, models on, flat shadows, two blended
        // animations, shadows shrinking by 0.01 a unit of height.
        { PreferenceFile::PREFERENCES, "Thing", {
            { "float", "FLOAT_HEIGHT_FACTOR", "1.0" },
            { "bool", "SHADOWS", "yes" },
            { "bool", "LOAD_MODELS", "yes" },
            { "float", "SHADOW_ON_TRIANGLE", "0" },
            { "int", "ANIMATION_BLEND_COUNT", "2", "min 1 max 4" },
            { "float", "SHADOW_SHRINK", "0.01" },
        } },
        // Built models: mostly diffuse, a little ambient so that faces away from the lights stay
        // readable, no specular or emissive; frame names, transforms and skinning kept.
        { PreferenceFile::PREFERENCES, "Animation", {
            { "float", "AMBIENT", "0.4" },
            { "float", "DIFFUSE", "0.8" },
            { "float", "SPECULAR", "0" },
            { "float", "EMISSIVE", "0" },
            { "float", "SHARPNESS", "0" },
            { "bool", "HIERARCHY", "yes" },
        } },
        // Scenery loads; no debug drawing; springboard pulses of 0.3 s swelling by a tenth.
        { PreferenceFile::PREFERENCES, "Object", {
            { "bool", "LOAD_OBJECTS", "yes" },
            { "bool", "DEBUG_REGIONS", "no" },
            { "float", "PULSE_DURATION", "0.3" },
            { "float", "PULSE_AMPLITUDE", "0.1" },
            { "bool", "DEBUG_LINK_POINTS", "no" },
            { "bool", "SHOW_INVISIBLE", "no" },
        } },
        // Scene space: 80 units above the level's centre, looking straight down with the level's
        // y on the screen's left, so that the 45-unit level fills seven tenths of the view's
        // height and the corner score panels stand beside it; the game starts framing every
        // camera target, zooming in towards a lone target with the level filling the view the
        // same way, with a margin of a quarter and no perspective in the view plane.
        { PreferenceFile::PREFERENCES, "Camera", {
            { "Vector", "POSITION", "0 0 -80" },
            { "Vector", "ORIENTATION_XYZ", "0 0 0.70710677" },
            { "float", "ORIENTATION_W", "0.70710677" },
            { "float", "FIELD_OF_VIEW", "1.0" },
            { "bool", "DEBUG_FLIGHT", "no" },
            { "float", "FAR_PLANE", "500" },
            { "float", "NEAR_PLANE", "0.5" },
            { "int", "UNUSED_CAMERA_COUNT", "0" },
            { "int", "UNUSED_CAMERA_COUNT_2", "0" },
            { "int", "UNUSED_CAMERA_COUNT_3", "0" },
            { "int", "UNUSED_CAMERA_COUNT_4", "0" },
            { "Vector", "DEFAULT_OFFSET", "0 0 0" },
            { "int", "MODE", "2", "min 0 max 11" },
            { "float", "FIXED_FAR_PLANE", "500" },
            { "float", "FIXED_NEAR_PLANE", "0.5" },
            { "float", "HEIGHT_WEIGHT", "0" },
            { "float", "MARGIN", "1.25" },
            { "float", "DEPTH_SCALE", "1" },
            { "float", "NEAR_HEIGHT", "80" },
            { "float", "FAR_HEIGHT", "80" },
            { "float", "SMOOTHING", "0.1" },
            { "float", "FOLLOW_BOX", "0.3" },
            { "float", "GROUND_X", "1" },
            { "float", "GROUND_PERSPECTIVE", "1" },
            { "float", "VIEW_PERSPECTIVE", "1" },
            { "float", "VIEW_OFFSET", "0" },
        } },
        // The surrounding box reaches twice the scenery's top.
        { PreferenceFile::PREFERENCES, "Bounds", { { "float", "TOP_FACTOR", "2.0" } } },
        // Heights unscaled, octree nodes of 8 or more split 5 deep, route finding on, every
        // object shown, goals undivided and the ghosts roaming the whole level; Grab-a-Hat won at
        // 100 points (the hat earns one a second: a round of minutes), Paint-a-Pellet 120 s long.
        { PreferenceFile::PREFERENCES, "Land", {
            { "float", "HEIGHT_SCALE", "1.0" },
            { "int", "OCTREE_MIN_COUNT", "8" },
            { "int", "OCTREE_DEPTH", "5" },
            { "float", "ROUTE_GAP", "2.0" },
            { "float", "UNUSED_LAND_FLOAT", "0" },
            { "int", "UNUSED_LAND_COUNT", "0" },
            { "int", "UNUSED_LAND_COUNT_2", "0" },
            { "int", "ONLY_OBJECT", "-1" },
            { "bool", "REPORT_SELF_LINK", "no" },
            { "int", "ROUTE_ROUNDS", "3" },
            { "bool", "ROUTE_MARKERS", "no" },
            { "int", "HAT_POINTS_GOAL", "100", "min 0 max 100000" },
            { "int", "PELLET_TIME_LIMIT", "120", "min 0 max 100000" },
            { "int", "GOAL_DIVISOR", "1", "min 1 max 100" },
            { "bool", "ROUTE_FINDING", "yes" },
            { "bool", "HIDE_UNTRAVERSABLE", "no" },
            { "bool", "RANDOM_COLOURS", "no" },
            { "int", "RANDOM_COLOUR_RANGE", "10" },
            { "float", "ROUTE_STEP", "3" },
            { "bool", "MAY_SEVER", "yes" },
            { "float", "LINK_SHIFT", "5" },
            { "bool", "DRAW_ROUTE_MARKS", "no" },
            { "bool", "ZONES_TRAVERSABLE", "yes" },
            { "bool", "HIDE_WATER", "no" },
            { "float", "ROAM_FACTOR", "1.0" },
            { "bool", "CENTRE_MARKER", "no" },
        } },
        // Game units: the level box is 900 across, a player's body 12 in radius; the wizard's hat
        // floats 35 over the floor, 23 over a resting body's centre, within the 8 + 20 it reaches.
        { PreferenceFile::PREFERENCES, "PhysicsConsts_Sizes", {
            { "float", "ITEM_SIZE", "8" },
            { "float", "BODY_RADIUS", "12" },
            { "float", "PELLET_PICKUP_DISTANCE", "6" },
            { "float", "CAGE_PICKUP_DISTANCE", "10" },
            { "float", "FRUIT_PICKUP_DISTANCE", "10" },
            { "float", "POWERUP_PICKUP_DISTANCE", "10" },
            { "float", "HAT_PICKUP_DISTANCE", "20" },
            { "float", "GHOST_RADIUS", "12" },
            { "float", "FAIRY_SIZE", "10" },
            { "float", "GRAVITY", "-0.05" },
            { "float", "NO_GROUND_HEIGHT", "0" },
            { "float", "UNUSED_SIZE", "0" },
            { "int", "UNUSED_COUNT", "0" },
            { "bool", "ROTATIONAL_STEERING", "no" },
        } },
        // Speeds are game units per sub-step; a sub-step is 0.01 s and may never be 0.
        { PreferenceFile::PREFERENCES, "PhysicsConsts_Gub", {
            { "float", "CONTACT_BOUNCE", "0.5" },
            { "float", "THRUST", "0.25" },
            { "float", "BASE_FRICTION", "0.3" },
            { "float", "BRAKE_FRICTION", "0.1" },
            { "float", "FLOOR_DRAG", "0.05" },
            { "float", "AIR_DRAG", "0.005" },
            { "float", "FLOOR_GRIP", "1" },
            { "float", "AIR_GRIP", "0.05" },
            { "float", "TOP_SPEED", "2.5" },
            { "float", "AIR_THRUST", "0.3" },
            { "float", "UPDRAFT_THRUST", "0.5" },
            { "float", "TURN_RATE", "3" },
            { "float", "TURN_DAMPING", "0.5" },
            { "float", "SLOPE_DRIVE_FACTOR", "1" },
            { "bool", "ANALOG_THRUST", "no" },
            { "float", "STUNNED_TURN_FACTOR", "0.2" },
            { "bool", "PUSH_OUT_AFTER_SWEEP", "yes" },
            { "float", "SUB_STEP_SECONDS", "0.01" },
            { "float", "MOST_CATCH_UP_SECONDS", "0.1" },
            { "float", "SUB_STEP_DISPLACEMENT", "1" },
            { "float", "FALL_SOUND_DELAY", "1" },
            { "float", "WALL_HIT_SPEED", "1" },
            { "float", "WALL_STOP_SPEED", "0.1" },
            { "bool", "DEBUG_DRAWING", "no" },
            { "float", "PRUNE_MARGIN", "5" },
            { "bool", "PRUNE_CANDIDATES", "yes" },
            { "float", "FLOOR_THRESHOLD", "0.7" },
            { "float", "JUMP_TOP_ANIM_SPEED", "0.5" },
            { "bool", "CONTACTS_ALWAYS_TRIPLE", "no" },
        } },
        // Ice lowers the friction, so its factor is negative.
        { PreferenceFile::PREFERENCES, "PhysicsConsts_LandTypes", {
            { "float", "ICE_FRICTION", "-0.25" },
            { "float", "GLUE_FRICTION", "0.5" },
            { "float", "MUD_DRAG", "0.1" },
            { "float", "SNOW_DRAG", "0.05" },
            { "float", "SPRINGBOARD_SPEED", "3" },
            { "float", "PUSH", "0.5" },
            { "float", "SPEED_SCALE", "1.05" },
            { "float", "PIT_DELAY", "2" },
            { "float", "JUMP_TOP_SPEED", "0.2" },
            { "float", "MODEL_TURN", "0.2" },
            { "float", "LANDING_HOLD", "0.3" },
            { "float", "LANDING_ANIM_SPEED", "1" },
            { "float", "AFTER_LANDING_ANIM_SPEED", "0.5" },
            { "float", "UPDRAFT_LIFT", "0.1" },
            { "float", "UPDRAFT_VERTICAL", "0.9" },
            { "float", "UPDRAFT_HORIZONTAL", "0.95" },
            { "bool", "UPDRAFT_BY_HEIGHT", "no" },
            { "float", "LIFT_RISE", "0.5" },
            { "float", "WARP_TRIGGER", "5" },
        } },
        // Cars run the physics and start two body radii above the highest scenery, a tenth of
        // the level in from its edges.
        { PreferenceFile::PREFERENCES, "Car", {
            { "float", "MODEL_SCALE", "1.0" },
            { "float", "MODEL_OFFSET_Z", "0" },
            { "bool", "PHYSICS", "yes" },
            { "float", "START_HEIGHT", "2.0" },
            { "float", "SHRUNK_MODEL_OFFSET_Z", "0" },
            { "float", "SHRUNK_MODEL_SCALE", "0.5" },
        } },
        { PreferenceFile::PREFERENCES, "START_POS_DIST_FROM_EDGE", {
            { "float", "START_POS_DIST_FROM_EDGE", "0.1", "min 0 max 0.5" },
        } },
        // Players: multipliers up to 9, computer control on, models drawn and shown, three lives.
        { PreferenceFile::PREFERENCES, "Gub", {
            { "int", "FORCED_ANIMATION", "-1" },
            { "float", "RUN_ANIMATION_FACTOR", "0.1" },
            { "bool", "UNUSED_SWITCH", "no" },
            { "int", "UNUSED_NUMBER", "0" },
            { "int", "HIGHEST_MULTIPLIER", "9", "min 1 max 10" },
            { "bool", "SHOW_DEBUG_TARGET", "no" },
            { "int", "LAUNCH_CHARACTER", "-1" },
            { "float", "BLEND_FACTOR", "0.2" },
            { "float", "GHOST_HIT_VELOCITY_FACTOR", "-0.5" },
            { "bool", "COMPUTER_CONTROL", "yes" },
            { "float", "STUCK_SECONDS", "2" },
            { "float", "STUCK_DISTANCE", "10" },
            { "bool", "COMPUTER_FOR_HUMANS", "no" },
            { "bool", "MODELS_DRAWN", "yes" },
            { "bool", "AIM_STRAIGHT", "no" },
            { "int", "LIVES", "3" },
            { "int", "DRONE_GHOST_POINTS", "200", "min 0 max 30000" },
            { "int", "WIZARD_POINTS", "5000", "min 0 max 30000" },
            { "int", "GHOST_POINTS", "400", "min 0 max 30000" },
            { "bool", "PLAYERS_SHOWN", "yes" },
            { "float", "FLOWER_WEIGHT", "1.0" },
            { "float", "PELLET_WEIGHT", "0.5" },
            { "bool", "ALL_COMPUTER", "no" },
            { "float", "WAYPOINT_DISTANCE_SQUARED", "400" },
            { "bool", "ROUTE_TARGET_CHOICE", "yes" },
            { "float", "SCARED_GHOST_WEIGHT", "2.0" },
            { "float", "POWER_UP_WEIGHT", "10.0" },
            { "float", "FRUIT_WEIGHT", "1.0" },
            { "float", "GHOST_AVOID_DISTANCE", "60" },
            { "bool", "GHOST_AVOIDANCE", "yes" },
        } },
        // Pellets with their models, growing with each flower; a ring of 300 units a second shows a wave.
        { PreferenceFile::PREFERENCES, "Pill", {
            { "bool", "LOAD_MODELS", "yes" },
            { "bool", "UNUSED_SWITCH", "no" },
        } },
        { PreferenceFile::PREFERENCES, "Pills", {
            { "bool", "GROW_WITH_FLOWERS", "yes" },
            { "float", "RING_SPEED", "300", "min 1 max 999" },
        } },
        // The flower's model is built in game units: its stem is the 13 its placement lifts it by.
        // A skinned model draws 6 2/3 scene units a model unit for each unit of this scale, so
        // 0.0075 draws a model unit as a game unit (0.05 scene units).
        { PreferenceFile::PREFERENCES, "Flower", { { "Vector", "SCALE", "0.0075 0.0075 0.0075" } } },
        // Ghosts: a steady chase at 4 units a tick with a fifth of each turn made per tick, a
        // second and a half to emerge or sink 30 units, slower while scared, larger in the
        // wizard's level; the wizard casts every 4 s and shrinks over 8 s.
        { PreferenceFile::PREFERENCES, "Ghost", {
            { "float", "CHARGE_SPEED", "10" },
            { "float", "SPEED", "4", "min 0.01 max 100" },
            { "float", "AMBUSH_LEAD", "60" },
            { "float", "CHARGE_WAIT", "2" },
            { "float", "MODEL_SCALE", "1.0", "min 0.01 max 100" },
            { "bool", "TEMPORARY_MODELS", "no" },
            { "float", "TURN_FRACTION", "0.2", "min 0.01 max 1" },
            { "float", "RISE_SECONDS", "1.5", "min 0.01 max 100" },
            { "float", "RISE_HEIGHT", "30" },
            { "float", "WANDER_TURN_RATE", "0.25" },
            { "float", "SPIN_RATE", "2" },
            { "float", "MODEL_HEIGHT", "0" },
            { "float", "EYES_HEIGHT", "0" },
            { "float", "SCARED_SPEED_FACTOR", "0.6" },
            { "float", "NAMED_SPEED_FACTOR", "1.0" },
            { "float", "GANG_RADIUS_FACTOR", "1.0" },
            { "float", "WIZARD_RADIUS_FACTOR", "1.5" },
            { "float", "HEIGHT_GROWTH", "0.5" },
            { "float", "CAST_SECONDS", "4", "min 0.01 max 100" },
            { "float", "SHRINK_SECONDS", "8", "min 6.01 max 100" },
            { "float", "FIREBALL_SPEED", "0.5", "min 0.01 max 100" },
            { "float", "GROUND_SEARCH_HEIGHT", "2" },
            { "bool", "KEEP_STEP_ON_SLOPES", "no" },
        } },
        // The level keys' defaults: a timed level of two minutes with the speed-up on offer.
        { PreferenceFile::LEVEL_DEFAULTS, "FRUIT_POSITION", { { "Vector", "FRUIT_POSITION", "450 450 0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "FRUIT_TYPE", { { "int", "FRUIT_TYPE", "0", "min 0 max 6" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "POWERUP_POSITION0", { { "Vector", "POWERUP_POSITION0", "225 225 0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "POWERUP_POSITION1", { { "Vector", "POWERUP_POSITION1", "675 225 0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "POWERUP_POSITION2", { { "Vector", "POWERUP_POSITION2", "225 675 0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "POWERUP_POSITION3", { { "Vector", "POWERUP_POSITION3", "675 675 0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "POWERUP_SPEED_AVAIL", { { "int", "POWERUP_SPEED_AVAIL", "1" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "POWERUP_STUN_AVAIL", { { "int", "POWERUP_STUN_AVAIL", "0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "POWERUP_MAGNETIC_AVAIL", { { "int", "POWERUP_MAGNETIC_AVAIL", "0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "POWERUP_STRONG_AVAIL", { { "int", "POWERUP_STRONG_AVAIL", "0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "POWERUP_MULTI_AVAIL", { { "int", "POWERUP_MULTI_AVAIL", "0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "POWERUP_THIEF_AVAIL", { { "int", "POWERUP_THIEF_AVAIL", "0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "POWERUP_POWERPILL_AVAIL", { { "int", "POWERUP_POWERPILL_AVAIL", "0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "ZANWICKHAT_POSITION", { { "Vector", "ZANWICKHAT_POSITION", "450 450 0" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "ZANWICKHAT_TYPE", { { "int", "ZANWICKHAT_TYPE", "0", "min 0 max 8" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "WHICH_STAR_GHOST", { { "int", "WHICH_STAR_GHOST", "0", "min 0 max 4" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "LEVEL_TYPE", { { "int", "LEVEL_TYPE", "0", "min 0 max 7" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "LEVEL_TIME", { { "float", "LEVEL_TIME", "120" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "LEVEL_POINTS", { { "int", "LEVEL_POINTS", "5000", "min 0 max 99999" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "LEVEL_NUMBER_OF_WAVES", { { "int", "LEVEL_NUMBER_OF_WAVES", "3", "min 1 max 6" } } },
        { PreferenceFile::LEVEL_DEFAULTS, "LEVEL_GHOST_GANG_TIME_LIMIT", { { "float", "LEVEL_GHOST_GANG_TIME_LIMIT", "120" } } },
    };
    return blocks;
}

} // namespace InstallGen
