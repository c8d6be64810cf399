// The default levels as plans: a map of 100-unit cells, the scenery objects and surfaces the
// cells' floors belong to, the walls, a drone ring, the pellet layouts and the level keys; and
// the geometry and files a plan becomes.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace InstallGen {

// Game units: the level box is 900 across, nine cells of 100 each way.
constexpr float LEVEL_CELL = 100.0f;
constexpr int LEVEL_CELLS = 9;

// The direction a ramp rises toward; north is +y, east +x.
enum class Slope { FLAT, RISES_NORTH, RISES_SOUTH, RISES_EAST, RISES_WEST };

// What a map mark stands for: the surface that floors its cell and how the floor lies.
struct CellKind {
    char myMark;
    int myObject;
    int mySurface;
    // The flat height, or a ramp's height at its low edge.
    float myHeight;
    Slope mySlope = Slope::FLAT;
    // A ramp's rise across the cell.
    float myRise = 0.0f;
    // The surface of a pad standing on a flat cell, when myVolumeObject is 0 or more.
    int myVolumeObject = -1;
    int myVolumeSurface = -1;
};

// A pad is a gate: two upright panels crossing at its cell's middle, inset from the cell's edges.
// Its surface is not solid, so a body rolls through it and touches it wherever it crosses the
// cell; the gate's centre (the mean of its corners, where a teleporter, warp or dead zone sends a
// body) lies half its height over the floor, just above a resting body's centre, and a body
// sent there touches the gate at once.
constexpr float PAD_INSET = 20.0f;
constexpr float PAD_HEIGHT = 26.0f;

struct SurfacePlan {
    // Names the surface's texture.
    std::string myName;
    uint32_t myArgb;
    // The surface's block of the property file, one keyword line each.
    std::vector<std::string> myProperties;
};

struct ObjectPlan {
    // The file stem: name.extracted.visual, .model and .properties.txt.
    std::string myName;
    std::vector<SurfacePlan> mySurfaces;
};

// A surface's place in the plan's objects.
struct SurfaceRef {
    int myObject;
    int mySurface;
};

// The outer walls stand just outside the level box; the steps between cells of different heights
// join the same surface.
struct WallPlan {
    SurfaceRef mySurface;
    float myHeight;
    float myThickness;
};

// A flat regular polygon, its outline the path a drone ghost patrols.
struct RingPlan {
    SurfaceRef mySurface;
    Vector myCentre;
    float myRadius;
    int mySides;
};

// A pellet layout: the image's name and the marks of the cells that get pellets.
struct LayoutPlan {
    std::string myName;
    std::string myMarks;
};

struct LevelPlan {
    // Under assets/Levels.
    std::string myPath;
    std::string myComment;
    std::vector<ObjectPlan> myObjects;
    std::vector<CellKind> myKinds;
    // LEVEL_CELLS rows of LEVEL_CELLS marks, the north row first, west to east.
    std::vector<std::string> myMap;
    WallPlan myWalls;
    RingPlan myRing;
    std::vector<LayoutPlan> myLayouts;
    // Level keys and their values, as the defaults file writes them.
    std::vector<std::pair<std::string, std::string>> myKeys;
};

// A game-space triangle whose corners A, B, C give the normal (C - A) x (B - A) the land takes.
using LevelTriangle = std::array<Vector, 3>;
// The unit normal the land gives the triangle; zero for one of no area.
Vector LevelNormal(const LevelTriangle& triangle);
// The triangles of every surface, by object and surface.
using LevelGeometry = std::vector<std::vector<std::vector<LevelTriangle>>>;

// The cells' floors, the steps between them, the outer walls and the ring.
LevelGeometry BuildLevelGeometry(const LevelPlan& plan);

// Layout images hold three pixels a cell each way, the cell's image column its map row and its
// image row its map column, as the pellets are placed; pixels on the cells' edges stay dark.
constexpr int LAYOUT_PIXELS_PER_CELL = 3;
constexpr int LAYOUT_SIDE = LEVEL_CELLS * LAYOUT_PIXELS_PER_CELL;

// Every file of the level's folder.
void WriteLevel(const std::string& root, const LevelPlan& plan);

} // namespace InstallGen
