// Level loading over fixture folders: object order, the level globals, links and pretend
// regions, destinations, the surrounding box, the host's steps and the configuration faults.
#include "Code/World/LevelLoadHost.h"

#include "Code/World/Land.h"
#include "Code/World/LandTypes.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/Object.h"
#include "Code/World/PhysicsConsts.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/StdioFile.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using WorldTests::OptionScope;

// Writes small levels into a temporary folder, loads them through Land::LoadLevel with a host that
// records its calls, and checks the objects, triangles, links and level globals that result. A
// test writes its objects and sets its options first, then calls Load, because the load reads
// both. The level bounds, the no-ground height and the command line are shared by the whole
// program; the fixture sets the command line empty before each test and puts it and the no-ground
// height back in order afterwards.
class FakeHost : public ILevelLoadHost {
public:
    std::string GetLevelPath() const override { return "Test"; }
    void ApplyLaunchMark(const char mark) override { myMarks += mark; }
    void LoadPelletLayouts(const std::string& folder) override { mySteps.push_back("layouts " + folder); }
    void LoadLevelKeys(const std::string& folder, const LevelGoals& goals) override
    {
        mySteps.push_back("keys " + folder);
        myGoals = goals;
    }
    bool WantsRouteGraph() const override { return myWantsRoutes; }

    // Marks add up over loads, so a mark applied twice would show as two characters.
    std::string myMarks;
    // Both loading calls append to this one list, so comparing it checks their order as well as
    // their folders.
    std::vector<std::string> mySteps;
    LevelGoals myGoals;
    // Off by default, so a test has to ask for the route graph.
    bool myWantsRoutes = false;
};

class LandArena : public IArena {
public:
    const ILand* GetLand() const override { return myLand; }
    bool IsServerSide() const override { return true; }
    const ILand* myLand = nullptr;
};

// A level rectangle in game space with its sides along x and y, from corner (myX0, myY0) to corner
// (myX1, myY1).
struct Floor {
    float myX0, myY0, myX1, myY1, myHeight;
};

class LevelLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        myOptions.SetFloat("Land", 1, 1.0f);
        myOptions.SetInt("Land", 2, 2);
        myOptions.SetInt("Land", 3, 4);
        // Option 8 is the index of the one object to show; -1 singles out none.
        myOptions.SetInt("Land", 8, -1);
        // The goal divisor here and the roam factor in option 25 are both 1, which leaves the
        // goals and the roam bounds unscaled unless a test sets its own.
        myOptions.SetInt("Land", 14, 1);
        myOptions.SetFloat("Land", 25, 1.0f);
        // The top factor: with 2, a level whose highest floor is at 10 gets its ceiling at 20.
        myOptions.SetFloat("Bounds", 1, 2.0f);
        myArena.myLand = &myLand;
        // Loading a level overwrites this height, so it is kept here for TearDown.
        myNoGround = PhysicsSizes::NoGroundHeight();
        CommandLine::Set("");
    }
    void TearDown() override
    {
        PhysicsSizes::SetNoGroundHeight(myNoGround);
        CommandLine::Set("");
    }

    // One object of the level "Test": its visual, its collision model of floors (one surface
    // each, in game space) and, when given, its property file.
    void WriteObject(const std::string& name, const std::vector<Floor>& floors, const std::string& properties = "")
    {
        const std::string base = "assets/Levels/Test/" + name + ".extracted.";
        // An empty visual is enough for the object to be found; its geometry comes from the model
        // file written below.
        myFolder.Write(base + "visual", "");
        // Without property text no file is written at all, so the load also meets objects that
        // have none.
        if (!properties.empty())
            myFolder.Write(base + "properties.txt", properties);
        Vandrel::Model model;
        for (const Floor& f : floors) {
            Vandrel::Model::Surface& surface = *model.AddSurface();
            surface.SetVertexFormat(0);
            surface.AddFrame();
            // The file's y and z are the game's y negated and the game's height.
            const float data[] = { f.myX0, -f.myY0, f.myHeight, f.myX0, -f.myY1, f.myHeight, f.myX1, -f.myY1,
                f.myHeight, f.myX1, -f.myY0, f.myHeight };
            surface.SetFrameVertices(0, 4, data);
            // Two triangles share the diagonal from corner 0 to corner 2, so each floor adds two
            // to the land's triangle count. Seen from above they wind anticlockwise in the file's
            // axes, as in (0, 0), (0, -100), (100, -100), and clockwise in the game's, since
            // negating y mirrors them. Reordering the corners would turn the floor over.
            const uint16_t corners[] = { 0, 1, 2, 0, 2, 3 };
            surface.SetIndices(6, corners);
        }
        Os::StdioFile file(myFolder / (base + "model"), "wb");
        model.Save(file);
    }

    // Runs the load from inside the temporary folder because the level paths, such as
    // assets/Levels/Test, are relative. Exceptions of either kind become non-fatal failures
    // carrying their message, so the calling test still goes on to its own checks.
    void Load()
    {
        const Support::CurrentDir here(myFolder.Path());
        try {
            myLand.LoadLevel(myHost);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        } catch (const Exception& e) {
            ADD_FAILURE() << e.GetMessage();
        }
    }

    Support::TempDir myFolder;
    OptionScope myOptions;
    // Declared before myLand, which is built with its address; SetUp then points the arena back at
    // the land.
    LandArena myArena;
    Land myLand { &myArena };
    FakeHost myHost;
    float myNoGround = 0.0f;
};

TEST_F(LevelLoadTest, ObjectsInByteOrderAndTheLevelGlobals)
{
    // Written before "a", so the indices checked below come from the names and not from the order
    // of writing.
    WriteObject("b", { { 0, 0, 100, 100, 40 }, { 900, 900, 1000, 1000, 5 } });
    WriteObject("a", { { 0, 0, 100, 100, 10 } });
    Load();
    ASSERT_EQ(myLand.GetObjectCount(), 2);
    EXPECT_EQ(myLand.GetObject(0)->myModelPath, "assets/Levels/Test/a.extracted.visual");
    EXPECT_EQ(myLand.FindObjectIndex("b"), 1);
    EXPECT_EQ(myLand.FindObjectIndex("B"), -1);
    EXPECT_EQ(myHost.mySteps, (std::vector<std::string> { "layouts assets/Levels/Test", "keys assets/Levels/Test" }));
    EXPECT_EQ(myHost.myGoals.myDivisor, 1);
    // The models' boxes hold the origin; heights run from 0 to the higher floor's 40.
    EXPECT_EQ(LevelBounds.myMin, Vector(0, 0, 0));
    // Only the height follows the floors here. The x and y limits are 900 although b reaches 1000,
    // and they are the same for a level of one small floor or of no objects.
    EXPECT_EQ(LevelBounds.myMax, Vector(900, 900, 40));
    EXPECT_EQ(LevelSize, Vector(900, 900, 40));
    EXPECT_EQ(RoamBounds.myMin, LevelBounds.myMin);
    EXPECT_EQ(RoamBounds.myMax, LevelBounds.myMax);
    EXPECT_FLOAT_EQ(LevelTop, 40.0f);
    EXPECT_FLOAT_EQ(PhysicsSizes::NoGroundHeight(), 800.0f);
    // Floors, then the surrounding box's twelve triangles.
    EXPECT_EQ(myLand.GetTriangles().size(), 18u);
    // Two floors lie one above the other at (50, 50). From a height of 100 the upper one at 40
    // answers; from 30, which is beneath it, the lower one at 10 does.
    EXPECT_FLOAT_EQ(myLand.GroundHeight(Vector(50, 50, 100), Land::DEFAULT_LIMIT), 40.0f);
    EXPECT_FLOAT_EQ(myLand.GroundHeight(Vector(50, 50, 30), 30.0f), 10.0f);
    // Past the objects but within their box: the surrounding box's floor at the lowest height.
    EXPECT_FLOAT_EQ(myLand.GroundHeight(Vector(500, 500, 30), Land::DEFAULT_LIMIT), 0.0f);
    // Outside every triangle.
    EXPECT_FLOAT_EQ(myLand.GroundHeight(Vector(-50, -50, 30), Land::DEFAULT_LIMIT), 800.0f);
}

TEST_F(LevelLoadTest, TheSurroundingBoxFacesIntoTheLevelUpToTheTopFactor)
{
    WriteObject("a", { { 0, 0, 100, 100, 10 } });
    Load();
    const std::vector<LandTriangle>& triangles = myLand.GetTriangles();
    ASSERT_EQ(triangles.size(), 14u);
    int floors = 0;
    int ceilings = 0;
    // The object's one floor fills the first two places, and the surrounding box's twelve
    // triangles follow.
    for (size_t t = 2; t < triangles.size(); ++t) {
        const LandTriangle& triangle = triangles[t];
        EXPECT_TRUE(triangle.mySurface->myKey.IsNone());
        // The box spans 0 to 100 in x and y and 0 to 20 in height, so (50, 50, 10) is its middle.
        // A normal with a positive dot product towards it faces inwards.
        const Vector toCentre = Vector(50, 50, 10) - triangle.GetVertex(0);
        EXPECT_GT(triangle.GetNormal().Dot(toCentre), 0.0f) << t;
        // Each side of the box is two triangles, so two must lie at the lowest height facing up
        // and two at 10 * 2 = 20 facing down.
        floors += triangle.GetNormal().z > 0.99f && triangle.GetVertex(0).z == 0.0f;
        ceilings += triangle.GetNormal().z < -0.99f && triangle.GetVertex(0).z == 20.0f;
    }
    EXPECT_EQ(floors, 2);
    EXPECT_EQ(ceilings, 2);
}

TEST_F(LevelLoadTest, LinksPretendRegionsAndDestinations)
{
    const Support::BoxCapture boxes;
    // Blank lines part the records, which go to the surfaces in order. Surface numbers in the file
    // count from 1 while keys count from 0, so "b 1" means key (1, 0) and "b 7" is reported as
    // surface 6. The object named here loads after this one, so the name can be resolved only once
    // b is known.
    WriteObject("a", { { 0, 0, 100, 100, 10 }, { 200, 0, 300, 100, 10 }, { 400, 0, 500, 100, 10 } },
        "TELEPORTER1\n\nPRETEND_TO_BE_REGION b 1\n\nPRETEND_TO_BE_REGION b 7\n");
    WriteObject("b", { { 0, 200, 100, 300, 10 }, { 200, 200, 300, 300, 10 }, { 400, 200, 500, 300, 10 } },
        "TELEPORTER1\nAI_TRAVERSABLE\n\nDEAD_ZONE\n\nRESPAWN_ZONE\n");
    Load();
    // b has three surfaces; a seventh does not exist, so that pretence is ignored.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].myText,
        "assets/Levels/Test/a.extracted.visual\nA link names no surface of a loaded object and is ignored: object 1 surface 6");
    EXPECT_EQ(myLand.RegionBelow(Vector(250, 50, 20)), (RegionKey { 1, 0 }));
    // The ignored pretence leaves this surface with its own key.
    EXPECT_EQ(myLand.RegionBelow(Vector(450, 50, 20)), (RegionKey { 0, 2 }));
    EXPECT_EQ(myLand.RegionBelow(Vector(50, 250, 20)), (RegionKey { 1, 0 }));
    const SurfaceProperties* teleporter = myLand.FindSurface(RegionKey { 0, 0 });
    ASSERT_NE(teleporter, nullptr);
    // The destination is the middle of b's TELEPORTER1 floor: x 0 to 100 and y 200 to 300 at
    // height 10 give (50, 250, 10).
    EXPECT_EQ(teleporter->myPoints, (std::vector<Vector> { Vector(50, 250, 10) }));
    const SurfaceProperties* deadZone = myLand.FindSurface(RegionKey { 1, 1 });
    ASSERT_NE(deadZone, nullptr);
    // A dead zone's point is likewise the middle of the RESPAWN_ZONE floor, which itself gets no
    // points.
    EXPECT_EQ(deadZone->myPoints, (std::vector<Vector> { Vector(450, 250, 10) }));
    EXPECT_TRUE(myLand.FindSurface(RegionKey { 1, 2 })->myPoints.empty());
    // b's surfaces are numbered 0 to 2 and the objects 0 and 1, so a key just past either range
    // finds nothing.
    EXPECT_EQ(myLand.FindSurface(RegionKey { 1, 3 }), nullptr);
    EXPECT_EQ(myLand.FindSurface(RegionKey { 2, 0 }), nullptr);
}

TEST_F(LevelLoadTest, NoVisualsLeaveNoTriangles)
{
    const Support::BoxCapture boxes;
    // This file makes the level folder exist while leaving it without a visual.
    myFolder.Write("assets/Levels/Test/LevelPrefs.txt", "");
    Load();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].myText, "Couldn't open visual files\nassets/Levels/Test");
    EXPECT_EQ(myLand.GetObjectCount(), 0);
    // The surrounding box of nothing has no size, so none of its triangles has an area.
    EXPECT_TRUE(myLand.GetTriangles().empty());
    EXPECT_FLOAT_EQ(myLand.GroundHeight(Vector(5, 5, 5), Land::DEFAULT_LIMIT), PhysicsSizes::NoGroundHeight());
    EXPECT_EQ(LevelBounds.myMax.x, 900.0f);
}

TEST_F(LevelLoadTest, TheLaunchWordNamesTheLevelAndItsMark)
{
    struct Case {
        const char* myLine;
        const char* myMarks;
    };
    WriteObject("a", { { 0, 0, 100, 100, 10 } });
    // The host is handed the word's first character whatever it is, so plain "Test" gives the mark
    // T and still loads the folder Test. Text after the first space is not part of the level's
    // name.
    for (const Case& c : { Case { "%Test", "%" }, Case { "Test", "T" }, Case { "*Test x", "*" } }) {
        // One host serves all three loads and its records only grow, so they are emptied before
        // each.
        myHost.myMarks.clear();
        myHost.mySteps.clear();
        CommandLine::Set(c.myLine);
        Load();
        EXPECT_EQ(myHost.myMarks, c.myMarks) << c.myLine;
        EXPECT_EQ(myHost.mySteps.at(0), "layouts assets/Levels/Test") << c.myLine;
    }
}

TEST_F(LevelLoadTest, TheRouteGraphOnlyWithRouteFindingOnAHost)
{
    // Two walkable floors that share an edge.
    WriteObject("a", { { 0, 0, 100, 100, 10 }, { 100, 0, 200, 100, 10 } }, "AI_TRAVERSABLE\n\nAI_TRAVERSABLE\n");
    myOptions.SetFloat("Land", 4, 2.0f);
    myOptions.SetFloat("Land", 19, 3.0f);
    struct Case {
        bool myRouteFinding;
        bool myWanted;
        bool myBuilt;
    };
    for (const Case& c : { Case { false, true, false }, Case { true, false, false }, Case { true, true, true } }) {
        // Each case has its own options, host, arena and land, so a graph built in one case cannot
        // answer for another.
        OptionScope options;
        options.SetBool("Land", 15, c.myRouteFinding);
        FakeHost host;
        host.myWantsRoutes = c.myWanted;
        LandArena arena;
        Land land(&arena);
        arena.myLand = &land;
        const Support::CurrentDir here(myFolder.Path());
        land.LoadLevel(host);
        // The host's two loading steps happen whether or not a graph is built.
        EXPECT_EQ(host.mySteps.size(), 2u) << c.myRouteFinding << c.myWanted;
        RegionLinkView link;
        // Asks for the link between surfaces 0 and 1 of object 0, which meet at x = 100. The link
        // is read only when the lookup succeeds, and it is connected only when both the option and
        // the host want routes.
        EXPECT_EQ(land.FindRegionLink(0, 0, 0, 1, link) && link.myConnected, c.myBuilt) << c.myRouteFinding << c.myWanted;
    }
}

TEST_F(LevelLoadTest, GoalsDividedAndBadFactorsReplacedByOne)
{
    struct Case {
        int myDivisor;
        int myPoints;
        int myWaves;
        float myTime;
    };
    // Each goal is divided and then raised by the divisor less one, with whole-number division for
    // points and waves. For 3: 1000 / 3 = 333 and 2 more is 335, 3 / 3 + 2 = 3 waves, and 90 / 3 +
    // 2 = 32. A divisor of 1 changes nothing.
    for (const Case& c : { Case { 1, 1000, 3, 90.0f }, Case { 2, 501, 2, 46.0f }, Case { 3, 335, 3, 32.0f } }) {
        int points = 1000;
        int waves = 3;
        float time = 90.0f;
        DivideGoals(points, waves, time, c.myDivisor);
        EXPECT_EQ(points, c.myPoints) << c.myDivisor;
        EXPECT_EQ(waves, c.myWaves) << c.myDivisor;
        EXPECT_FLOAT_EQ(time, c.myTime) << c.myDivisor;
    }
    WriteObject("a", { { 0, 0, 100, 100, 10 } });
    const Support::BoxCapture boxes;
    // Both factors are bad in the same load: each raises its own box, the divisor's first, and the
    // load carries on with 1 for both.
    myOptions.SetInt("Land", 14, 0);
    myOptions.SetFloat("Land", 25, 0.0f);
    Load();
    EXPECT_EQ(myHost.myGoals.myDivisor, 1);
    EXPECT_EQ(RoamBounds.myMin, LevelBounds.myMin);
    EXPECT_EQ(RoamBounds.myMax, LevelBounds.myMax);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].myText, "Land\nLand option 14 (goal divisor) is below 1; 1 is used.");
    EXPECT_EQ(boxes.Boxes()[1].myText, "Land\nLand option 25 (roam factor) is not above 0; 1 is used.");
}

TEST_F(LevelLoadTest, RoamBoundsScaledAboutTheCentre)
{
    WriteObject("a", { { 0, 0, 100, 100, 40 } });
    // The half sizes 450, 450 and 20 become 225, 225 and 40 about an unmoved centre, so height
    // runs from 20 - 40 = -20 to 20 + 40 = 60.
    myOptions.SetFloat("Land", 25, 0.5f);
    Load();
    // Centre (450, 450, 20): x and y halved, z doubled.
    EXPECT_EQ(RoamBounds.myMin, Vector(225, 225, -20));
    EXPECT_EQ(RoamBounds.myMax, Vector(675, 675, 60));
}

TEST_F(LevelLoadTest, AtMost255ObjectsAreLoaded)
{
    const Support::BoxCapture boxes;
    for (int i = 0; i < 256; ++i) {
        // Adding 1000 and dropping the first digit pads the number to three places, so 7 becomes
        // "007". Byte order then equals number order, which makes o255 the last object and the one
        // left out.
        WriteObject("o" + std::to_string(1000 + i).substr(1), { { 0, 0, 10, 10, 1 } });
    }
    Load();
    EXPECT_EQ(myLand.GetObjectCount(), 255);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].myText,
        "assets/Levels/Test\nMore than 255 scenery objects; these were left out: o255.extracted.visual");
}

TEST_F(LevelLoadTest, ObjectsHiddenShownAndColouredByTheOptions)
{
    WriteObject("a", { { 0, 0, 100, 100, 10 } }, "WATER\n");
    WriteObject("b", { { 0, 0, 100, 100, 20 }, { 200, 0, 300, 100, 20 } });
    myOptions.SetBool("Land", 24, true);
    myOptions.SetBool("Land", 17, true);
    myOptions.SetInt("Land", 18, 3);
    Load();
    // All of a's surfaces are water and so hidden; b keeps its looks.
    EXPECT_FALSE(myLand.GetObject(0)->IsVisible());
    EXPECT_TRUE(myLand.GetObject(1)->IsVisible());
    // One colour for each of b's two surfaces.
    ASSERT_EQ(myLand.GetObject(1)->myDebugRegions.size(), 2u);
    for (const auto& colour : myLand.GetObject(1)->myDebugRegions) {
        // These small whole numbers are exact in a float, so plain equality will do. The other two
        // components are multiples of a third, matching the 3 set in option 18, and need a
        // tolerance because a third is not exact.
        EXPECT_TRUE(colour[0] == 0.0f || colour[0] == 1.0f || colour[0] == 2.0f);
        for (const float component : { colour[1], colour[2] })
            EXPECT_NEAR(component * 3.0f, std::round(component * 3.0f), 1e-5f);
    }
}

TEST_F(LevelLoadTest, OnlyTheChosenObjectIsShown)
{
    WriteObject("a", { { 0, 0, 100, 100, 10 } });
    WriteObject("b", { { 0, 0, 100, 100, 20 } });
    // Objects are indexed in byte order of their names, so 1 picks b.
    myOptions.SetInt("Land", 8, 1);
    Load();
    EXPECT_FALSE(myLand.GetObject(0)->IsVisible());
    EXPECT_TRUE(myLand.GetObject(1)->IsVisible());
}

TEST_F(LevelLoadTest, RecordsPastTheLastSurfaceNumberStayUnkeyed)
{
    std::string properties;
    // The leading newline makes the blank line that parts two records; the first record needs
    // none.
    for (int j = 0; j < 256; ++j)
        properties += j == 0 ? "ICE\n" : "\nICE\n";
    WriteObject("a", { { 0, 0, 100, 100, 10 } }, properties);
    const Support::BoxCapture boxes;
    Load();
    const std::vector<SurfaceProperties>& records = *myLand.GetObjectSurfaces(0);
    // The property file decides the number of records: all 256 are kept although the model has a
    // single surface.
    ASSERT_EQ(records.size(), 256u);
    // Number 254 is the last to get a key; the record after it stays in the list with neither a
    // key of its own nor a region key.
    EXPECT_EQ(records[254].myKey, (RegionKey { 0, 254 }));
    EXPECT_TRUE(records[255].myKey.IsNone());
    EXPECT_TRUE(records[255].myRegionKey.IsNone());
}

} // namespace
