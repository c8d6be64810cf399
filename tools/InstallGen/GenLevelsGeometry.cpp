// The game-space triangles of a level plan: each cell's floor, the step faces where neighbouring
// floors meet at different heights, the outer walls and the drone ring.
#include "tools/InstallGen/GenLevels.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <cmath>

namespace InstallGen {

namespace {

// 900 units. It is the y of the map's north edge as well as the length of a side, so FloorPoint
// subtracts from it to turn rows counted from the north into y growing northward.
constexpr float LEVEL_SIDE = LEVEL_CELL * LEVEL_CELLS;
const Vector UP(0.0f, 0.0f, 1.0f);

// Corners ordered so that the land's normal points along facing; slivers of no area are left out.
void AddTriangle(std::vector<LevelTriangle>& out, const Vector& a, const Vector& b, const Vector& c, const Vector& facing)
{
    const Vector n = LevelNormal({ a, b, c });
    if (n == Vector::ZERO)
        return;
    // Swapping the last two corners reverses the normal, so callers may pass corners in either
    // turning sense. Only the sign of the dot product counts, so facing need not be a unit vector.
    if (n.Dot(facing) > 0.0f)
        out.push_back({ a, b, c });
    else
        out.push_back({ a, c, b });
}

// The corners must go round the outline, since the quad is cut along p0-p2. Each half is turned
// and tested for area separately, so a quad with two coinciding neighbouring corners still yields
// its one real triangle.
void AddQuad(std::vector<LevelTriangle>& out, const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3,
    const Vector& facing)
{
    AddTriangle(out, p0, p1, p2, facing);
    AddTriangle(out, p0, p2, p3, facing);
}

// Reads the plan's map as cells with heights. It keeps a reference, so the plan must outlive it.
// The constructor checks the map's size once, because KindAt indexes rows and columns unchecked.
class Cells {
public:
    explicit Cells(const LevelPlan& plan) : myPlan(plan)
    {
        if (plan.myMap.size() != LEVEL_CELLS)
            THROW_EXCEPTION("Level '%s': the map needs %d rows.", plan.myPath.c_str(), LEVEL_CELLS);
        for (const std::string& row : plan.myMap)
            if (row.size() != LEVEL_CELLS)
                THROW_EXCEPTION("Level '%s': a map row needs %d marks.", plan.myPath.c_str(), LEVEL_CELLS);
    }

    const CellKind& KindAt(const int row, const int column) const
    {
        const char mark = myPlan.myMap[row][column];
        // The first kind with the mark wins, so a later duplicate has no effect. A mark without a
        // kind stops the build.
        for (const CellKind& kind : myPlan.myKinds)
            if (kind.myMark == mark)
                return kind;
        THROW_EXCEPTION("Level '%s': no kind for the mark '%c'.", myPlan.myPath.c_str(), mark);
    }

    // The floor's height at (fx, fy) of the cell, from its south-west corner in cell widths.
    float HeightAt(const int row, const int column, const float fx, const float fy) const
    {
        const CellKind& kind = KindAt(row, column);
        // myHeight is the height at the low edge, so the fraction runs from that edge. With height
        // 0 and rise 40, RISES_EAST gives 0 at fx 0 and 40 at fx 1, and RISES_WEST the reverse.
        switch (kind.mySlope) {
        case Slope::RISES_NORTH:
            return kind.myHeight + kind.myRise * fy;
        case Slope::RISES_SOUTH:
            return kind.myHeight + kind.myRise * (1.0f - fy);
        case Slope::RISES_EAST:
            return kind.myHeight + kind.myRise * fx;
        case Slope::RISES_WEST:
            return kind.myHeight + kind.myRise * (1.0f - fx);
        case Slope::FLAT:
            break;
        }
        return kind.myHeight;
    }

    // The game point of (fx, fy) in the cell, on its floor.
    Vector FloorPoint(const int row, const int column, const float fx, const float fy) const
    {
        // Row 0 is the northernmost, so a cell's south edge lies row + 1 cells below the top. The
        // middle of row 4, column 1 is x 150 and y 900 - 4.5 * 100 = 450.
        return Vector((static_cast<float>(column) + fx) * LEVEL_CELL, LEVEL_SIDE - (static_cast<float>(row) + 1.0f - fy) * LEVEL_CELL,
            HeightAt(row, column, fx, fy));
    }

private:
    const LevelPlan& myPlan;
};

std::vector<LevelTriangle>& SurfaceOf(LevelGeometry& geometry, const SurfaceRef& ref)
{
    // The checked access turns a wrong object or surface number in the plan into an exception; a
    // negative one converts to a huge index and fails too.
    return geometry.at(ref.myObject).at(ref.mySurface);
}

void AddFloor(LevelGeometry& geometry, const Cells& cells, const int row, const int column)
{
    const CellKind& kind = cells.KindAt(row, column);
    AddQuad(SurfaceOf(geometry, { kind.myObject, kind.mySurface }), cells.FloorPoint(row, column, 0, 0),
        cells.FloorPoint(row, column, 0, 1), cells.FloorPoint(row, column, 1, 1), cells.FloorPoint(row, column, 1, 0), UP);
}

// One side of a cell: the neighbour's offset, the side's two ends in the cell and in the neighbour.
struct Side {
    int myRows;
    int myColumns;
    // Each end is an (fx, fy) pair. End i here and end i of myTheirEnds are the same point on the
    // ground, seen from the two cells; AddStep compares heights end by end and relies on it.
    float myEnds[2][2];
    float myTheirEnds[2][2];
    Vector myFacing;
};

// East, west, north, south. North is row -1, because the map's rows run from north to south.
constexpr Side SIDES[] = {
    { 0, 1, { { 1, 0 }, { 1, 1 } }, { { 0, 0 }, { 0, 1 } }, { 1, 0, 0 } },
    { 0, -1, { { 0, 0 }, { 0, 1 } }, { { 1, 0 }, { 1, 1 } }, { -1, 0, 0 } },
    { -1, 0, { { 0, 1 }, { 1, 1 } }, { { 0, 0 }, { 1, 0 } }, { 0, 1, 0 } },
    { 1, 0, { { 0, 0 }, { 1, 0 } }, { { 0, 1 }, { 1, 1 } }, { 0, -1, 0 } },
};

// The face from the lower neighbour's floor up to this cell's, facing the neighbour, where this
// cell stands higher along the whole side.
void AddStep(std::vector<LevelTriangle>& walls, const Cells& cells, const int row, const int column, const Side& side)
{
    const int r = row + side.myRows;
    const int c = column + side.myColumns;
    if (r < 0 || r >= LEVEL_CELLS || c < 0 || c >= LEVEL_CELLS)
        return;
    Vector mine[2];
    Vector theirs[2];
    for (int end = 0; end < 2; ++end) {
        mine[end] = cells.FloorPoint(row, column, side.myEnds[end][0], side.myEnds[end][1]);
        // Copying x and y keeps the face exactly upright; only the height comes from the
        // neighbour.
        theirs[end] = mine[end];
        theirs[end].z = cells.HeightAt(r, c, side.myTheirEnds[end][0], side.myTheirEnds[end][1]);
    }
    // Both cells of a pair come through here, and only the higher one draws, so a face is never
    // doubled. Level sides draw nothing. A raised cell at 40 beside a ramp climbing from 0 to 40
    // meets it at one end, and AddQuad leaves a single triangle there.
    const bool higher = mine[0].z >= theirs[0].z && mine[1].z >= theirs[1].z;
    if (!higher || (mine[0].z == theirs[0].z && mine[1].z == theirs[1].z))
        return;
    AddQuad(walls, theirs[0], theirs[1], mine[1], mine[0], side.myFacing);
}

// A box's sides and top, each facing out.
void AddBox(std::vector<LevelTriangle>& out, const Vector& low, const Vector& high)
{
    // 0 to 3 go round the bottom and 4 to 7 lie directly above them. The underside gets no face.
    const Vector c[8] = { { low.x, low.y, low.z }, { high.x, low.y, low.z }, { high.x, high.y, low.z }, { low.x, high.y, low.z },
        { low.x, low.y, high.z }, { high.x, low.y, high.z }, { high.x, high.y, high.z }, { low.x, high.y, high.z } };
    AddQuad(out, c[4], c[5], c[6], c[7], UP);
    AddQuad(out, c[0], c[1], c[5], c[4], Vector(0, -1, 0));
    AddQuad(out, c[1], c[2], c[6], c[5], Vector(1, 0, 0));
    AddQuad(out, c[2], c[3], c[7], c[6], Vector(0, 1, 0));
    AddQuad(out, c[3], c[0], c[4], c[7], Vector(-1, 0, 0));
}

void AddPad(LevelGeometry& geometry, const Cells& cells, const int row, const int column)
{
    const CellKind& kind = cells.KindAt(row, column);
    if (kind.myVolumeObject < 0)
        return;
    std::vector<LevelTriangle>& out = SurfaceOf(geometry, { kind.myVolumeObject, kind.myVolumeSurface });
    const Vector middle = cells.FloorPoint(row, column, 0.5f, 0.5f);
    // Half a panel's length: 50 - 20 = 30, so in a cell from x 100 to 200 a panel spans 130 to 170
    // at most from the middle 150 less and plus 30, that is 120 to 180.
    const float half = LEVEL_CELL / 2.0f - PAD_INSET;
    const Vector up(0, 0, PAD_HEIGHT);
    for (const Vector& along : { Vector(half, 0, 0), Vector(0, half, 0) }) {
        const Vector a = middle - along;
        const Vector b = middle + along;
        // The facing is along turned a quarter round in the ground plane, hence square to the
        // panel.
        AddQuad(out, a, b, b + up, a + up, Vector(along.y, -along.x, 0));
    }
}

void AddOuterWalls(std::vector<LevelTriangle>& walls, const WallPlan& plan)
{
    const float t = plan.myThickness;
    const float h = plan.myHeight;
    const float s = LEVEL_SIDE;
    // The west and east boxes run on past both ends to fill the corners, and the south and north
    // ones fit between them, so no two boxes overlap. The inner faces lie exactly on 0 and 900,
    // and h is measured from height 0, not from a raised floor.
    AddBox(walls, Vector(-t, -t, 0), Vector(0, s + t, h));
    AddBox(walls, Vector(s, -t, 0), Vector(s + t, s + t, h));
    AddBox(walls, Vector(0, -t, 0), Vector(s, 0, h));
    AddBox(walls, Vector(0, s, 0), Vector(s, s + t, h));
}

// A fan about the centre: the spokes are shared, so the outline is the rim.
void AddRing(std::vector<LevelTriangle>& out, const RingPlan& ring)
{
    std::vector<Vector> rim;
    for (int i = 0; i < ring.mySides; ++i) {
        // The product is a double before the division, so i / mySides is not cut to a whole
        // number. Eight sides give steps of 45 degrees, starting due east.
        const double angle = 2.0 * M_PI * i / ring.mySides;
        rim.emplace_back(ring.myCentre.x + ring.myRadius * static_cast<float>(std::cos(angle)),
            ring.myCentre.y + ring.myRadius * static_cast<float>(std::sin(angle)), ring.myCentre.z);
    }
    // The remainder closes the ring: with eight sides the last triangle joins rim 7 to rim 0.
    for (int i = 0; i < ring.mySides; ++i)
        AddTriangle(out, ring.myCentre, rim[i], rim[(i + 1) % ring.mySides], UP);
}

} // namespace

// AddTriangle orders corners by this normal and the model writer stores it at each vertex, so the
// two agree. Corners (0,0,0), (0,1,0), (1,0,0) give (0,0,1): clockwise seen from above faces up.
Vector LevelNormal(const LevelTriangle& triangle)
{
    Vector n;
    n.Cross(triangle[2] - triangle[0], triangle[1] - triangle[0]);
    n.Normalise();
    return n;
}

// The result has the same object and surface order as the plan, and WriteLevel pairs them by
// index. A surface that gets no triangles keeps an empty list.
LevelGeometry BuildLevelGeometry(const LevelPlan& plan)
{
    LevelGeometry geometry(plan.myObjects.size());
    // All lists are sized before any reference is taken: walls stays in use through the loops, and
    // a later resize of the outer vectors could leave it dangling.
    for (size_t i = 0; i < plan.myObjects.size(); ++i)
        geometry[i].resize(plan.myObjects[i].mySurfaces.size());
    const Cells cells(plan);
    std::vector<LevelTriangle>& walls = SurfaceOf(geometry, plan.myWalls.mySurface);
    for (int row = 0; row < LEVEL_CELLS; ++row) {
        for (int column = 0; column < LEVEL_CELLS; ++column) {
            AddFloor(geometry, cells, row, column);
            AddPad(geometry, cells, row, column);
            for (const Side& side : SIDES)
                AddStep(walls, cells, row, column, side);
        }
    }
    AddOuterWalls(walls, plan.myWalls);
    AddRing(SurfaceOf(geometry, plan.myRing.mySurface), plan.myRing);
    return geometry;
}

} // namespace InstallGen
