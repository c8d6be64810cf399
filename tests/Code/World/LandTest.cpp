// Land: surfaces turned into triangles with their flags and lists, drone outlines, the faults of
// damaged models, hand-worked ground and triangle-below cases, and the server arena's land.
#include "Code/World/Land.h"

#include "Code/World/ArenaLand.h"
#include "Code/World/LandTypes.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/PhysicsConsts.h"
#include "Technology/Code/Base/Geometry/AABox.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <list>

namespace {

using WorldTests::OptionScope;

// A model surface from collision-model positions (game z is the negated model z) and corners.
void AddSurface(Vandrel::Model& model, const std::vector<Vector>& positions, const std::vector<uint16_t>& corners)
{
    // The frame has to be added before its vertices are set, since they are written to frame 0 of
    // this surface.
    Vandrel::Model::Surface& surface = *model.AddSurface();
    surface.SetVertexFormat(0);
    surface.AddFrame();
    // Each position becomes three floats in a row, so four positions give twelve floats while the
    // count passed on stays four.
    std::vector<float> data;
    for (const Vector& p : positions)
        data.insert(data.end(), { p.x, p.y, p.z });
    surface.SetFrameVertices(0, static_cast<uint32_t>(positions.size()), data.data());
    surface.SetIndices(static_cast<uint32_t>(corners.size()), corners.data());
}

// A floor square from (x0, y0) to (x1, y1) at game height h, wound to face up.
void AddFloor(Vandrel::Model& model, const float x0, const float y0, const float x1, const float y1, const float h)
{
    // Height 10 is stored as -10. The two triangles share the diagonal between corners 0 and 2 and
    // run along it in opposite directions, which lets the drone outline drop it and keep the four
    // sides.
    AddSurface(model, { { x0, y0, -h }, { x0, y1, -h }, { x1, y1, -h }, { x1, y0, -h } }, { 0, 1, 2, 0, 2, 3 });
}

PropertyRecord Property(const int32_t code)
{
    PropertyRecord record;
    record.myCode = code;
    return record;
}

// The codes keep their order. An empty list gives a surface without properties, and both keys stay
// at their defaults unless the test sets them.
SurfaceProperties Record(const std::vector<int32_t>& codes)
{
    SurfaceProperties record;
    for (const int32_t code : codes)
        record.myProperties.push_back(Property(code));
    return record;
}

class LandTest : public ::testing::Test {
protected:
    // The level bounds and the no-ground height are shared by the whole process, so the old values
    // are kept before they are replaced and TearDown puts them back for the tests that follow.
    void SetUp() override
    {
        myOptions.SetFloat("Land", 1, 1.0f);
        myOptions.SetInt("Land", 2, 2);
        myOptions.SetInt("Land", 3, 4);
        myOptions.SetFloat("Bounds", 1, 2.0f);
        myBounds = LevelBounds;
        LevelBounds = Geometry::AABox(Vector(0, 0, 0), Vector(900, 900, 60));
        myNoGround = PhysicsSizes::NoGroundHeight();
        // No floor in these tests lies at this height, so an answer of -777 can only mean that no
        // ground was found.
        PhysicsSizes::SetNoGroundHeight(-777.0f);
    }
    void TearDown() override
    {
        LevelBounds = myBounds;
        PhysicsSizes::SetNoGroundHeight(myNoGround);
    }

    // The records move into the list before the land sees them. Passing the parameter itself would
    // leave the land pointing into a vector that ends with this call. Fewer records than surfaces,
    // even none, are accepted.
    void Add(const Vandrel::Model& model, std::vector<SurfaceProperties> records)
    {
        myRecords.push_back(std::move(records));
        myLand.AddSurfaces("scenery", model, 0, myRecords.back());
    }

    OptionScope myOptions;
    Land myLand { nullptr };
    // Stable: the land points into the records.
    std::list<std::vector<SurfaceProperties>> myRecords;
    Geometry::AABox myBounds;
    float myNoGround = 0.0f;
};

// With floors at 10 and 50, a limit of 50 already rules out the upper one, because a floor has to
// lie strictly below it, and the answer is 10. A limit of 50.5 lets it back in. A limit of 10
// rules out both and gives the no-ground height.
TEST_F(LandTest, GroundOverTwoFloorsTakesTheHighestBelowTheLimit)
{
    Vandrel::Model model;
    AddFloor(model, 0, 0, 100, 100, 10);
    AddFloor(model, 0, 0, 100, 100, 50);
    Add(model, {});
    myLand.BuildOctree();
    const Vector above(50, 50, 80);
    struct Case {
        float myLimit;
        float myHeight;
    };
    // The default limit is the level's top 60 times 2 less 1; the comparisons are strict.
    for (const Case& c : { Case { Land::DEFAULT_LIMIT, 50 }, Case { 119, 50 }, Case { 50, 10 }, Case { 30, 10 },
             Case { 10, -777 } })
        EXPECT_FLOAT_EQ(myLand.GroundHeight(above, c.myLimit), c.myHeight) << c.myLimit;
    EXPECT_FLOAT_EQ(myLand.GroundHeight(Vector(500, 500, 80), Land::DEFAULT_LIMIT), -777.0f);
    EXPECT_FLOAT_EQ(myLand.GroundHeight(Vector(50, 50, 80), 50.5f), 50.0f);
}

TEST_F(LandTest, GroundOnASlope)
{
    // The plane z = x, facing up.
    Vandrel::Model model;
    // The third corner is stored with z -100, which is height 100 at x 100, while the other two
    // lie at height 0. The height therefore equals x: 30 at (30, 20) and 60 at (60, 10).
    AddSurface(model, { { 0, 0, 0 }, { 0, 100, 0 }, { 100, 0, -100 } }, { 0, 1, 2 });
    Add(model, {});
    myLand.BuildOctree();
    EXPECT_NEAR(myLand.GroundHeight(Vector(30, 20, 90), Land::DEFAULT_LIMIT), 30.0f, 0.01f);
    float height = 0.0f;
    const LandTriangle* below = myLand.TriangleBelow(Vector(60, 10, 90), false, true, height);
    ASSERT_NE(below, nullptr);
    EXPECT_NEAR(height, 60.0f, 0.01f);
    // The normal of z = x is (-1, 0, 1) scaled to length one, so its parts are 0.7071 in size and
    // z is positive because the triangle faces up.
    EXPECT_NEAR(below->GetNormal().z, 0.70710678f, 1e-4f);
    EXPECT_NEAR(below->GetNormal().x, -0.70710678f, 1e-4f);
}

TEST_F(LandTest, NonPhysicalVisibleCountsForTheGroundButNotTheSkippingTriangleBelow)
{
    Vandrel::Model model;
    AddFloor(model, 0, 0, 100, 100, 10);
    AddFloor(model, 0, 0, 100, 100, 20);
    AddFloor(model, 0, 0, 100, 100, 30);
    AddFloor(model, 0, 0, 100, 100, 50);
    // Records match surfaces by position: plain at 10, non-physical but visible at 20,
    // non-physical and invisible at 30, plain at 50.
    Add(model, { Record({}), Record({ NON_PHYSICAL }), Record({ NON_PHYSICAL, INVISIBLE }), Record({}) });
    myLand.BuildOctree();
    // The non-physical invisible floor at 30 is ignored by the ground, the visible one at 20 is not.
    EXPECT_FLOAT_EQ(myLand.GroundHeight(Vector(50, 50, 45), 45.0f), 20.0f);
    float height = 0.0f;
    // Skipping passes over both non-physical floors, at 30 and at 20, and lands on the plain one
    // at 10.
    const LandTriangle* skipping = myLand.TriangleBelow(Vector(50, 50, 45), false, true, height);
    ASSERT_NE(skipping, nullptr);
    EXPECT_FLOAT_EQ(height, 10.0f);
    EXPECT_FALSE(skipping->myNonPhysical);
    // Without skipping, the nearest floor below 45 wins whatever its flags, which is the invisible
    // one at 30.
    const LandTriangle* any = myLand.TriangleBelow(Vector(50, 50, 45), false, false, height);
    ASSERT_NE(any, nullptr);
    EXPECT_FLOAT_EQ(height, 30.0f);
    EXPECT_TRUE(any->myInvisible);
    // The first flag turns the search upwards. From 25 the floor at 30 comes first but is
    // non-physical, so the answer is the one at 50.
    const LandTriangle* up = myLand.TriangleBelow(Vector(50, 50, 25), true, true, height);
    ASSERT_NE(up, nullptr);
    EXPECT_FLOAT_EQ(height, 50.0f);
    // The height is written even when no triangle is found. A caller who ignores the null gets the
    // marker for that direction and not the height of an earlier query.
    EXPECT_EQ(myLand.TriangleBelow(Vector(50, 50, 55), true, false, height), nullptr);
    EXPECT_FLOAT_EQ(height, Land::NOTHING_ABOVE);
    EXPECT_EQ(myLand.TriangleBelow(Vector(50, 50, 5), false, false, height), nullptr);
    EXPECT_FLOAT_EQ(height, Land::NOTHING_BELOW);
}

TEST_F(LandTest, RegionBelowIsTheSurfacesRegion)
{
    Vandrel::Model model;
    AddFloor(model, 0, 0, 100, 100, 10);
    AddFloor(model, 200, 0, 300, 100, 10);
    // The second surface keeps its own key {0, 1} but counts as part of region {3, 4}. The region
    // query has to give the latter.
    SurfaceProperties pretending;
    pretending.myKey = RegionKey { 0, 1 };
    pretending.myRegionKey = RegionKey { 3, 4 };
    Add(model, { Record({}), pretending });
    myLand.BuildOctree();
    EXPECT_EQ(myLand.RegionBelow(Vector(250, 50, 20)), (RegionKey { 3, 4 }));
    EXPECT_TRUE(myLand.RegionBelow(Vector(500, 50, 20)).IsNone());
    // A region key need not name a surface of the land: no object 3 was added, so the lookup gives
    // null and callers have to expect that.
    EXPECT_EQ(myLand.FindSurface(RegionKey { 3, 4 }), nullptr);
}

TEST_F(LandTest, SurfaceFlagsAndLists)
{
    struct Case {
        const char* myName;
        bool myRouteFinding;
        bool myHideUntraversable;
        bool myZonesTraversable;
        std::vector<int32_t> myCodes;
        size_t myTriangles;
        bool myTraversable;
        bool myInvisible;
        int myList;
    };
    // The two teleporter cases differ in one option. With zones not traversable, the teleporter
    // loses the traversable flag and is hidden with the other untraversable surfaces; with zones
    // traversable it keeps the flag and stays visible. Its place in list 0 is the same either way.
    // A list of -1 means that no list takes the surface.
    const Case cases[] = {
        { "scenery", false, false, false, { SCENERY }, 0, true, false, -1 },
        { "box", false, false, false, { BOX }, 0, true, false, -1 },
        { "route finding off: all traversable, none hidden", false, true, false, {}, 2, true, false, -1 },
        { "hidden teleporter", true, true, false, { TELEPORTER1 }, 2, false, true, 0 },
        { "traversable teleporter", true, true, true, { TELEPORTER1 }, 2, true, false, 0 },
        { "teleporter 2 then warp 1", false, false, false, { TELEPORTER2, WARP1 }, 2, true, false, 3 },
        { "dead zone", false, false, false, { DEAD_ZONE }, 2, true, false, 6 },
        { "respawn zone", false, false, false, { RESPAWN_ZONE }, 2, true, false, 7 },
        { "springboard with zones traversable", true, true, true, { SPRINGBOARD }, 2, true, false, -1 },
    };
    for (const Case& c : cases) {
        // Each case has its own scope and land, so nothing carries over. The options are set
        // before the surfaces are added, because the flags are worked out during that call.
        OptionScope options;
        options.SetBool("Land", 15, c.myRouteFinding);
        options.SetBool("Land", 16, c.myHideUntraversable);
        options.SetBool("Land", 23, c.myZonesTraversable);
        Land land(nullptr);
        Vandrel::Model model;
        AddFloor(model, 0, 0, 100, 100, 10);
        std::vector<SurfaceProperties> records { Record(c.myCodes) };
        land.AddSurfaces("scenery", model, 0, records);
        EXPECT_EQ(land.GetTriangles().size(), c.myTriangles) << c.myName;
        // The two triangles share the four corners of the square. A surface that is left out adds
        // no vertices either.
        EXPECT_EQ(land.GetVertices().size(), c.myTriangles == 0 ? 0u : 4u) << c.myName;
        if (c.myTriangles > 0) {
            EXPECT_EQ(records[0].Holds(AI_TRAVERSABLE), c.myTraversable) << c.myName;
            EXPECT_EQ(land.GetTriangles()[0].myInvisible, c.myInvisible) << c.myName;
            // The triangle points at the caller's record and not at a copy, so the records must
            // stay where they are for as long as triangles are read.
            EXPECT_EQ(land.GetTriangles()[0].mySurface, &records[0]) << c.myName;
        }
        // A surface enters its list once, not once per triangle, and a surface with two zone codes
        // still enters just one list.
        for (int list = 0; list < Land::TYPE_LIST_COUNT; ++list)
            EXPECT_EQ(land.GetTypeList(list).size(), list == c.myList ? 1u : 0u) << c.myName << " list " << list;
    }
}

TEST_F(LandTest, VerticesCentreAndHeightScale)
{
    OptionScope options;
    // This scope lies over the fixture's own and doubles the height scale for this test alone: a
    // stored z of -1 becomes 1 and then 2.
    options.SetFloat("Land", 1, 2.0f);
    Vandrel::Model model;
    // The repeated corner counts twice in the centre.
    AddSurface(model, { { 0, 0, -1 }, { 0, 0, -1 }, { 3, 0, -1 }, { 0, 6, -1 } }, { 0, 3, 2 });
    std::vector<SurfaceProperties> records;
    myLand.AddSurfaces("scenery", model, 0, records);
    // The call received no records and made one for the surface, which is where the centre is
    // stored.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(myLand.GetVertices()[2], Vector(3, 0, 2));
    // The centre is the mean of all four vertices, including the repeated one: x is 3 / 4 = 0.75
    // and y is 6 / 4 = 1.5. Three distinct corners would give 1 and 2.
    EXPECT_FLOAT_EQ(records[0].myCentre.x, 0.75f);
    EXPECT_FLOAT_EQ(records[0].myCentre.y, 1.5f);
    EXPECT_FLOAT_EQ(records[0].myCentre.z, 2.0f);
    EXPECT_EQ(myLand.GetTriangles()[0].GetNormal(), Vector(0, 0, 1));
}

TEST_F(LandTest, DroneOutlineOfASquare)
{
    Vandrel::Model model;
    AddFloor(model, 0, 0, 10, 10, 0);
    Add(model, { Record({ DRONE_GHOST_PATH }) });
    ASSERT_EQ(myLand.GetDronePaths().size(), 1u);
    // Edges (0,0)-(0,10), (0,10)-(10,10), (10,10)-(10,0), (10,0)-(0,0) once the diagonal cancels.
    const std::vector<Vector> corners { { 0, 10, 0 }, { 10, 10, 0 }, { 10, 0, 0 }, { 0, 0, 0 } };
    // The loop starts with the end of the first edge and finishes at that edge's start, so the
    // closing point is not repeated.
    EXPECT_EQ(myLand.GetDronePaths()[0].myPoints, corners);
    EXPECT_EQ(myLand.GetDronePaths()[0].myProperty.myCode, DRONE_GHOST_PATH);
}

TEST_F(LandTest, DamagedModelsLoadOnWithTheirReports)
{
    struct Case {
        const char* myName;
        std::vector<Vector> myPositions;
        std::vector<uint16_t> myCorners;
        size_t myRecords;
        std::vector<int32_t> myCodes;
        size_t myTriangles;
        size_t myDronePaths;
        const char* myReport;
    };
    const std::vector<Vector> square { { 0, 0, 0 }, { 0, 10, 0 }, { 10, 10, 0 }, { 10, 0, 0 } };
    // Each fault costs only the part it touches. A bad triangle goes and its neighbour stays, and
    // a drone surface without a usable outline keeps its triangles but gets no path.
    const Case cases[] = {
        { "corner past the vertices", square, { 0, 1, 2, 0, 2, 9 }, 1, {}, 1,
            0, "Triangles with a corner past the surface's vertices were left out: 1" },
        { "no area", square, { 0, 1, 2, 0, 2, 2 }, 1, {}, 1, 0, "Triangles of no area were left out: 1" },
        { "too many records", square, { 0, 1, 2 }, 2, {}, 1, 0, "Too many land properties defined or not enough surfaces." },
        { "drone path facing down", square, { 0, 2, 1 }, 1, { DRONE_GHOST_PATH }, 1, 0,
            "A drone path surface has no upward triangle; it has no path." },
        // Two overlapping upward triangles share edge (0,0)-(1,1) in the same direction; it
        // cancels and leaves no edge leaving (0,0), so following the outline never closes.
        { "drone path that never closes", { { 0, 0, 0 }, { 1, 1, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }, { 0, 1, 2, 0, 1, 3 }, 1,
            { DRONE_GHOST_PATH }, 2, 0,
            "A drone path surface's outline is not one closed loop; it has no path." },
    };
    for (const Case& c : cases) {
        // The capture is made anew for each case and before the surfaces are added, so the single
        // box expected below is this case's own.
        Support::BoxCapture boxes;
        Land land(nullptr);
        Vandrel::Model model;
        AddSurface(model, c.myPositions, c.myCorners);
        std::vector<SurfaceProperties> records(c.myRecords, Record(c.myCodes));
        land.AddSurfaces("scenery", model, 0, records);
        land.BuildOctree();
        EXPECT_EQ(land.GetTriangles().size(), c.myTriangles) << c.myName;
        EXPECT_EQ(land.GetDronePaths().size(), c.myDronePaths) << c.myName;
        // This has to stop the test on failure, as the next line reads the first box.
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.myName;
        EXPECT_EQ(boxes.Boxes()[0].myText, std::string("scenery\n") + c.myReport) << c.myName;
        // A zero-area triangle would hold every point and answer the query's own height.
        EXPECT_NE(land.GroundHeight(Vector(5, 5, 33), Land::DEFAULT_LIMIT), 33.0f) << c.myName;
    }
}

TEST_F(LandTest, MoreThanSixteenBitsOfVerticesStillReachTheirTriangles)
{
    // Only the first three vertices are used by a triangle; the rest push the next surface's
    // corners past the 16-bit limit. Those three are given an area, since a triangle without one
    // would be left out.
    std::vector<Vector> filler(70000, Vector(0, 1, 0));
    filler[1] = Vector(1, 0, 0);
    filler[2] = Vector(0, 0, 0);
    Vandrel::Model model;
    AddSurface(model, filler, { 0, 1, 2 });
    // The second surface's corners land at 70,000 and above.
    AddFloor(model, 500, 500, 600, 600, 25);
    Add(model, {});
    myLand.BuildOctree();
    // Corners are 16-bit within a surface, but the land adds the 70,000 vertices before it. Cut to
    // 16 bits, 70,000 would become 4,464, a filler vertex, and the floor at 25 would not be found.
    EXPECT_GT(myLand.GetTriangles().back().GetIndex(0), 65535u);
    EXPECT_FLOAT_EQ(myLand.GroundHeight(Vector(550, 550, 40), Land::DEFAULT_LIMIT), 25.0f);
}

} // namespace

namespace {

TEST_F(LandTest, TheArenaLandAnswersThePhysicsOrNothing)
{
    Vandrel::Model model;
    AddFloor(model, 0, 0, 100, 100, 10);
    Add(model, {});
    myLand.BuildOctree();
    // With no arena land set, the queries answer with null or an empty list and do not fail.
    EXPECT_EQ(ArenaTriangleBelow(Vector(50, 50, 20), false), nullptr);
    EXPECT_TRUE(ArenaLandTriangles().empty());
    SetArenaLand(&myLand);
    // The point (50, 50) lies on the diagonal shared by both triangles, and the first of them is
    // the one returned.
    EXPECT_EQ(ArenaTriangleBelow(Vector(50, 50, 20), false), &myLand.GetTriangles()[0]);
    EXPECT_EQ(ArenaTriangleBelow(Vector(50, 50, 5), true), &myLand.GetTriangles()[0]);
    EXPECT_EQ(&ArenaLandTriangles(), &myLand.GetTriangles());
    // Every quarter of the floor touches both its halves, so the tree is one leaf of both.
    EXPECT_EQ(QueryArenaLand(Geometry::AABox(Vector(0, 0, 0), Vector(1, 1, 20))).size(), 2u);
    // The arena land is a shared pointer to this fixture's member. It is cleared before the
    // fixture ends, or later tests would query a land that is gone.
    SetArenaLand(nullptr);
    EXPECT_TRUE(QueryArenaLand(Geometry::AABox(Vector(0, 0, 0), Vector(1, 1, 20))).empty());
}

} // namespace

namespace {

TEST_F(LandTest, WalkableIsUpwardAndTraversable)
{
    OptionScope options;
    // Route finding has to be on here. When it is off every surface is given the traversable flag,
    // and the floor without it would count as walkable.
    options.SetBool("Land", 15, true);
    struct Case {
        const char* myName;
        std::vector<Vector> myCorners;
        std::vector<int32_t> myCodes;
        bool myWalkable;
    };
    // The floor and the ceiling have the same three corners; swapping the last two turns the
    // normal over. Being upward and having the flag are both needed, so each failing case lacks
    // exactly one.
    const Case cases[] = {
        { "traversable floor", { { 0, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 } }, { AI_TRAVERSABLE }, true },
        { "floor without the flag", { { 0, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 } }, {}, false },
        { "ceiling", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { AI_TRAVERSABLE }, false },
        // Normal (0, -1, 0): a wall.
        { "wall", { { 0, 0, 0 }, { 0, 0, -1 }, { 1, 0, 0 } }, { AI_TRAVERSABLE }, false },
    };
    for (const Case& c : cases) {
        Land land(nullptr);
        Vandrel::Model model;
        AddSurface(model, c.myCorners, { 0, 1, 2 });
        std::vector<SurfaceProperties> records { Record(c.myCodes) };
        land.AddSurfaces("scenery", model, 0, records);
        ASSERT_EQ(land.GetTriangles().size(), 1u) << c.myName;
        EXPECT_EQ(land.GetTriangles()[0].IsWalkable(), c.myWalkable) << c.myName;
    }
}

} // namespace
