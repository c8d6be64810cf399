// The route graph over small fixture lands: walking contacts, ledges, forbidding and explicit
// links, land-type links, routes, severing, the signed order of keys and the reported faults.
#include "Code/World/RouteGraph.h"

#include "Code/World/Land.h"
#include "Code/World/LandTypes.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Code/World/Object.h"
#include "tests/Code/World/FixtureLand.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Code/World/WorldFakes.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using WorldTests::Floor;
using WorldTests::FixtureLand;
using WorldTests::OptionScope;

PropertyRecord Code(const int32_t code, const RegionKey pair = RegionKey())
{
    PropertyRecord p;
    p.myCode = code;
    p.myLinkObject = pair.myObject;
    p.myLinkIndex = pair.mySurface;
    return p;
}

const std::vector<PropertyRecord> WALKABLE { Code(AI_TRAVERSABLE) };

// AI_TRAVERSABLE always comes first, so the surface stays walkable whatever p adds. Passing
// AI_TRAVERSABLE itself, as some ledge cases do, just lists it twice.
std::vector<PropertyRecord> WalkableWith(const PropertyRecord& p)
{
    return { Code(AI_TRAVERSABLE), p };
}

using Path = std::vector<RegionKey>;

// Copies the region lists alone, in the link's order. A null link gives an empty list, so a caller
// cannot tell a missing link from one without routes.
std::vector<Path> RoutesOf(const Link* link)
{
    std::vector<Path> routes;
    if (link)
        for (const Route& r : link->myRoutes) {
            routes.push_back(r.myRegions);
            // Runs for each route read through this helper, so the tests that use it also require
            // building and severing to leave the rating at exactly -999.
            EXPECT_EQ(r.myRating, -999.0f);
        }
    return routes;
}

// SetUp puts the route options in place, the test adds floors, then Build makes the graph. Tests
// that vary options or floors in a loop use a local land instead. myLand is declared after
// myOptions, so it is destroyed while that scope still exists.
class RouteGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WorldTests::SetRouteGraphOptions(myOptions);
    }

    // The floors must be in before this call. The returned reference is to the land's own graph,
    // so a later sever shows through it and through Find.
    const RouteGraph& Build()
    {
        myLand.BuildRouteGraph();
        return myLand.GetRouteGraph();
    }
    const Link* Find(const RegionKey from, const RegionKey to) const { return myLand.GetRouteGraph().Find({ from, to }); }
    // False both for a pair with no link and for a link that is stored but not connected; a test
    // that needs to know which calls Find as well.
    bool Connected(const RegionKey from, const RegionKey to) const
    {
        const Link* link = Find(from, to);
        return link && link->myConnected;
    }

    OptionScope myOptions;
    FixtureLand myLand;
};

TEST_F(RouteGraphTest, ASharedEdgeConnectsBothWays)
{
    // Add numbers the objects from 0 in call order, so a is { 0, 0 } and b is { 1, 0 }. Tests that
    // write a key by hand depend on this order.
    const RegionKey a = myLand.Add({ 0, 0, 100, 100, 10 }, WALKABLE);
    const RegionKey b = myLand.Add({ 100, 0, 200, 100, 10 }, WALKABLE);
    const RouteGraph& graph = Build();
    ASSERT_TRUE(Connected(a, b));
    ASSERT_TRUE(Connected(b, a));
    const Link& ab = *Find(a, b);
    // The corners of a on the edge x = 100 lie on b's edges; a's far corners are 100 away.
    EXPECT_EQ(ab.myEntryPoints, (std::vector<Vector> { Vector(100, 100, 10), Vector(100, 0, 10) }));
    EXPECT_EQ(ab.myEntryCount, 2);
    EXPECT_EQ(ab.myCost, 1.0f);
    // Each entry's direction runs from b's triangle's corner sum to a's: (-300, 0) for the first
    // triangles, (-200, -100) for a's second against b's first. Their unit sum, moved by option
    // 21 from the entries' mean.
    const Vector first(-1, 0, 0);
    const Vector second = Vector(-2, -1, 0) / std::sqrt(5.0f);
    Vector dir = first + second;
    dir = dir / std::sqrt(dir.LengthSquared());
    WorldTests::ExpectNear(ab.myConnectionDir, dir, 2e-3f);
    // The sum (-1.894, -0.447) has length 1.946, which gives a direction near (-0.973, -0.230, 0).
    // Five units along it from the mean (100, 50, 10) is about (95.13, 48.85, 10), so the point of
    // a link from a to b lies on a's side of the edge.
    WorldTests::ExpectNear(ab.myConnectionPoint, Vector(100, 50, 10) + dir * 5.0f, 1e-2f);
    // The reverse link is connected, so each link is left where the other one enters.
    EXPECT_EQ(ab.myExitPoint, Find(b, a)->myConnectionPoint);
    EXPECT_EQ(graph.GetRegions(), (std::set<RegionKey> { a, b }));
    // A triangle is marked when it adds an entry point: b's second triangle meets a only at
    // (100, 0), which b's first triangle had already entered by.
    std::vector<bool> marks;
    for (const LandTriangle& t : myLand.GetTriangles())
        marks.push_back(t.myRouteMarked);
    EXPECT_EQ(marks, (std::vector<bool> { true, true, true, false }));
    // The land's answer to the debug drawing: exit point first, connection point second.
    RegionLinkView view;
    ASSERT_TRUE(myLand.FindRegionLink(0, 0, 1, 0, view));
    EXPECT_TRUE(view.myConnected);
    EXPECT_EQ(view.myFirstPoint, ab.myExitPoint);
    EXPECT_EQ(view.mySecondPoint, ab.myConnectionPoint);
    // The first two calls hold numbers outside a byte's 0 to 255, the third names an object this
    // land lacks, and the last asks for a region's link to itself. Each must be refused.
    for (const auto& bad : { std::array<int, 4> { -1, 0, 1, 0 }, { 0, 300, 1, 0 }, { 0, 0, 255, 0 }, { 0, 0, 0, 0 } })
        EXPECT_FALSE(myLand.FindRegionLink(bad[0], bad[1], bad[2], bad[3], view)) << bad[0] << bad[1] << bad[2] << bad[3];
}

TEST_F(RouteGraphTest, ASingleCommonPointGivesOneEntryAndNoConnection)
{
    const RegionKey a = myLand.Add({ 0, 0, 100, 100, 10 }, WALKABLE);
    const RegionKey b = myLand.Add({ 100, 100, 200, 200, 10 }, WALKABLE);
    const RouteGraph& graph = Build();
    ASSERT_NE(Find(a, b), nullptr);
    EXPECT_EQ(Find(a, b)->myEntryPoints, (std::vector<Vector> { Vector(100, 100, 10) }));
    EXPECT_FALSE(Connected(a, b));
    EXPECT_FALSE(Connected(b, a));
    // A stored link is not enough to make its ends regions; neither floor has a connected one.
    EXPECT_TRUE(graph.GetRegions().empty());
}

TEST_F(RouteGraphTest, LedgesPassDownwardsAndUpwardsOnlyByAStepOrIntoATeleporter)
{
    struct Case {
        float myUpper;
        int32_t myUpperCode;
        bool myDown;
        bool myUp;
    };
    // Option 19 allows a rise below 3; a teleport-like upper surface 4 item sizes (32) more.
    for (const Case& c : { Case { 2.5f, AI_TRAVERSABLE, true, true }, Case { 3.0f, AI_TRAVERSABLE, true, false },
             Case { 40.0f, AI_TRAVERSABLE, true, false }, Case { 34.5f, TELEPORTER1, true, true },
             Case { 35.0f, DEAD_ZONE, true, false }, Case { 30.0f, WARP2, true, true } }) {
        // The limits 3 and 3 + 32 = 35 are strict: a rise of 2.5 passes and 3.0 does not, while
        // TELEPORTER1 passes at 34.5 and DEAD_ZONE fails at 35.0. The way down passes at each
        // tested height, 40 included.
        FixtureLand land;
        const RegionKey upper = land.Add({ 0, 0, 100, 100, c.myUpper }, WalkableWith(Code(c.myUpperCode)));
        const RegionKey lower = land.Add({ 100, 0, 200, 100, 0 }, WALKABLE);
        land.BuildRouteGraph();
        const Link* down = land.GetRouteGraph().Find({ upper, lower });
        const Link* up = land.GetRouteGraph().Find({ lower, upper });
        EXPECT_EQ(down && down->myConnected, c.myDown) << c.myUpper;
        EXPECT_EQ(up && up->myConnected, c.myUp) << c.myUpper;
    }
}

TEST_F(RouteGraphTest, ForbiddingPropertiesRemoveOneOrBothDirections)
{
    struct Case {
        int32_t myCode;
        bool myValidPair;
        bool myForward;
        bool myBackward;
    };
    // With a valid pair NO_LINK takes away a to b alone, and NO_TWO_WAY_LINK takes away b to a as
    // well, though only a carries the property. The pair { 1, 7 } names b's object but a surface
    // it lacks, so the property has no effect.
    for (const Case& c : { Case { NO_LINK, true, false, true }, Case { NO_TWO_WAY_LINK, true, false, false },
             Case { NO_LINK, false, true, true }, Case { NO_TWO_WAY_LINK, false, true, true } }) {
        FixtureLand land;
        const RegionKey b { 1, 0 };
        const RegionKey pair = c.myValidPair ? b : RegionKey { 1, 7 };
        const RegionKey a = land.Add({ 0, 0, 100, 100, 10 }, WalkableWith(Code(c.myCode, pair)));
        land.Add({ 100, 0, 200, 100, 10 }, WALKABLE);
        land.BuildRouteGraph();
        const RouteGraph& graph = land.GetRouteGraph();
        // A removed link comes back, unconnected, when the exit points look up its reverse.
        const Link* forward = graph.Find({ a, b });
        EXPECT_EQ(forward && forward->myConnected, c.myForward) << c.myCode << c.myValidPair;
        const Link* back = graph.Find({ b, a });
        EXPECT_EQ(back && back->myConnected, c.myBackward) << c.myCode << c.myValidPair;
    }
}

TEST_F(RouteGraphTest, ExplicitLinksNeedNoContact)
{
    // c walks to a, which puts a among the regions; b lies far from both.
    const RegionKey b { 2, 0 };
    struct Case {
        int32_t myCode;
        bool myBack;
    };
    // TWO_WAY_LINK connects b back to a, LINK does not. b is the third floor added, hence { 2, 0
    // }.
    for (const Case& k : { Case { TWO_WAY_LINK, true }, Case { LINK, false } }) {
        FixtureLand land;
        const RegionKey a = land.Add({ 0, 0, 100, 100, 10 }, WalkableWith(Code(k.myCode, b)));
        const RegionKey c = land.Add({ 100, 0, 200, 100, 10 }, WALKABLE);
        land.Add({ 500, 500, 600, 600, 50 }, WALKABLE);
        land.BuildRouteGraph();
        const RouteGraph& graph = land.GetRouteGraph();
        const Link* ab = graph.Find({ a, b });
        ASSERT_NE(ab, nullptr);
        EXPECT_TRUE(ab->myConnected);
        // The point is the centre of the target floor: (500 + 600) / 2 = 550 on both axes, at
        // height 50. Links by contact are entered near the shared edge instead.
        EXPECT_EQ(ab->myConnectionPoint, Vector(550, 550, 50));
        EXPECT_EQ(ab->myConnectionDir, Vector(0, 0, 1));
        const Link* ba = graph.Find({ b, a });
        EXPECT_EQ(ba && ba->myConnected, k.myBack);
        if (k.myBack) {
            EXPECT_EQ(ba->myConnectionPoint, Vector(50, 50, 10));
            // Both directions are connected: each exit is where the other link enters.
            EXPECT_EQ(ab->myExitPoint, Vector(50, 50, 10));
        } else {
            // b to a is not connected here, so the exit falls back to the link's own connection
            // point.
            EXPECT_EQ(ab->myExitPoint, ab->myConnectionPoint);
        }
        EXPECT_TRUE(graph.Find({ c, a })->myConnected);
    }
}

TEST_F(RouteGraphTest, LandTypeLinksJoinPartnersAtNoCost)
{
    // The four floors lie at least 300 apart and none has AI_TRAVERSABLE, so the links expected
    // here come from the land types alone.
    const RegionKey t1 = myLand.Add({ 0, 0, 100, 100, 0 }, { Code(TELEPORTER1) });
    const RegionKey t2 = myLand.Add({ 400, 0, 500, 100, 20 }, { Code(TELEPORTER1) });
    const RegionKey dead = myLand.Add({ 0, 400, 100, 500, 0 }, { Code(DEAD_ZONE) });
    const RegionKey respawn = myLand.Add({ 400, 400, 500, 500, 0 }, { Code(RESPAWN_ZONE) });
    const RouteGraph& graph = Build();
    struct Case {
        RegionKey myFrom, myTo;
        Vector myPoint;
        Vector myExit;
    };
    // Upright directions do not move the point, which is the from-surface's centre; the exit is
    // the reverse link's point when that link is connected.
    for (const Case& c : { Case { t1, t2, Vector(50, 50, 0), Vector(450, 50, 20) },
             Case { t2, t1, Vector(450, 50, 20), Vector(50, 50, 0) },
             Case { dead, respawn, Vector(50, 450, 0), Vector(50, 450, 0) } }) {
        const Link* link = graph.Find({ c.myFrom, c.myTo });
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->myConnected);
        EXPECT_EQ(link->myCost, 0.0f);
        EXPECT_EQ(link->myConnectionDir, Vector(0, 0, 1));
        EXPECT_EQ(link->myConnectionPoint, c.myPoint);
        EXPECT_EQ(link->myExitPoint, c.myExit);
    }
    EXPECT_FALSE(Connected(respawn, dead));
    // respawn has no connected link back to dead, yet it is a region: being the end of a connected
    // link is enough.
    EXPECT_EQ(graph.GetRegions(), (std::set<RegionKey> { t1, t2, dead, respawn }));
}

// The outer floors do not touch, so a way from myA to myC has to pass myB. MakeRow sets the keys
// and builds the graph at once, so options must be set before it.
class RouteRowTest : public RouteGraphTest {
protected:
    // Three floors in a row, each touching the next.
    void MakeRow()
    {
        myA = myLand.Add({ 0, 0, 100, 100, 10 }, WALKABLE);
        myB = myLand.Add({ 100, 0, 200, 100, 10 }, WALKABLE);
        myC = myLand.Add({ 200, 0, 300, 100, 10 }, WALKABLE);
        Build();
    }
    RegionKey myA, myB, myC;
};

TEST_F(RouteRowTest, RoutesOfUpToTheRoundsInSteps)
{
    struct Case {
        int myRounds;
        std::vector<Path> myAToC;
    };
    // One round gives a only its neighbour b; a to c takes two steps and appears with the second
    // round. The option has to be set before the build, where the routes are made.
    for (const Case& k : { Case { 1, {} }, Case { 2, { { { 0, 0 }, { 1, 0 }, { 2, 0 } } } } }) {
        OptionScope options;
        options.SetInt("Land", 10, k.myRounds);
        FixtureLand land;
        const RegionKey a = land.Add({ 0, 0, 100, 100, 10 }, WALKABLE);
        const RegionKey b = land.Add({ 100, 0, 200, 100, 10 }, WALKABLE);
        const RegionKey c = land.Add({ 200, 0, 300, 100, 10 }, WALKABLE);
        land.BuildRouteGraph();
        const RouteGraph& graph = land.GetRouteGraph();
        EXPECT_EQ(RoutesOf(graph.Find({ a, b })), (std::vector<Path> { { a, b } })) << k.myRounds;
        EXPECT_EQ(RoutesOf(graph.Find({ a, c })), k.myAToC) << k.myRounds;
        // With two rounds the walk b, a, b would fit the limit, but no route returns to its start.
        EXPECT_EQ(RoutesOf(graph.Find({ b, b })), std::vector<Path>()) << k.myRounds;
    }
}

TEST_F(RouteRowTest, SeveringDropsTheRoutesThatStepAcross)
{
    MakeRow();
    myLand.SeverRegionLink({ myA, myB });
    EXPECT_FALSE(Connected(myA, myB));
    EXPECT_TRUE(RoutesOf(Find(myA, myB)).empty());
    // a to c was not severed itself: it loses its route because a, b, c steps from a to b.
    EXPECT_TRUE(RoutesOf(Find(myA, myC)).empty());
    // Routes that pass b before a stay.
    EXPECT_EQ(RoutesOf(Find(myC, myA)), (std::vector<Path> { { myC, myB, myA } }));
    EXPECT_EQ(RoutesOf(Find(myB, myA)), (std::vector<Path> { { myB, myA } }));
    EXPECT_EQ(RoutesOf(Find(myC, myB)), (std::vector<Path> { { myC, myB } }));
}

TEST_F(RouteRowTest, LinksTravelledOrWithSeveringOffStay)
{
    struct Case {
        bool myMaySever;
        int32_t myTraversals;
    };
    // One case for each bar to severing: option 20 off on an untravelled link, then option 20 on
    // with one traversal.
    for (const Case& c : { Case { false, 0 }, Case { true, 1 } }) {
        OptionScope options;
        options.SetBool("Land", 20, c.myMaySever);
        FixtureLand land;
        const RegionKey a = land.Add({ 0, 0, 100, 100, 10 }, WALKABLE);
        const RegionKey b = land.Add({ 100, 0, 200, 100, 10 }, WALKABLE);
        land.BuildRouteGraph();
        // At gives access to the link inside the land's graph, so this sets the count the sever
        // call will see. It has to come between the build and the sever.
        land.GetRouteGraph().At({ a, b }).myTraversals = c.myTraversals;
        land.SeverRegionLink({ a, b });
        const Link* link = land.GetRouteGraph().Find({ a, b });
        EXPECT_TRUE(link->myConnected) << c.myMaySever;
        EXPECT_EQ(RoutesOf(link), (std::vector<Path> { { a, b } })) << c.myMaySever;
    }
}

TEST_F(RouteGraphTest, ASelfLinkIsReportedInDecimalsOnlyWhenAsked)
{
    struct Case {
        bool myReport;
        RegionKey myKey;
        const char* myText;
    };
    const std::string advice = ".  You probably need to convert this region into smaller chunks.";
    // Key bytes print unsigned: 200 appears as 200, though the key order treats that byte as -56.
    // A null text means that no box may appear.
    for (const Case& c : { Case { false, { 0, 0 }, nullptr }, Case { true, { 0, 0 }, "0, 0" },
             Case { true, { 200, 13 }, "200, 13" } }) {
        OptionScope options;
        options.SetBool("Land", 9, c.myReport);
        FixtureLand land;
        land.BuildRouteGraph();
        const Support::BoxCapture boxes;
        land.SeverRegionLink({ c.myKey, c.myKey });
        if (!c.myText) {
            EXPECT_TRUE(boxes.Boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].myText, "AI Error\nAI can't traverse region " + std::string(c.myText) + advice);
        // The lookup inserts an unconnected link, which stays so.
        EXPECT_FALSE(land.GetRouteGraph().Find({ c.myKey, c.myKey })->myConnected);
    }
}

TEST_F(RouteGraphTest, CoincidentTrianglesReportTheirZeroDirection)
{
    // The last field set to true makes the floor a single triangle. Its corners sum to (100, 200)
    // in x and y, the same for a and b, so the difference of the two sums, which gives each
    // corner's direction, is zero.
    const RegionKey a = myLand.Add({ 0, 0, 100, 100, 10, true }, WALKABLE);
    const RegionKey b = myLand.Add({ 0, 0, 100, 100, 10, true }, WALKABLE);
    const Support::BoxCapture boxes;
    Build();
    // Three corners each way, then one check per direction.
    std::vector<std::string> texts;
    for (const Support::Box& box : boxes.Boxes())
        texts.push_back(box.myText);
    const std::string corner = "Land\ndir==Vector::ZERO";
    const std::string check = "Land\nvalue.myConnectionDir==Vector::ZERO";
    EXPECT_EQ(texts, (std::vector<std::string> { corner, corner, corner, corner, corner, corner, check, check }));
    EXPECT_TRUE(Connected(a, b));
    // The corners' mean, not moved along a zero direction.
    WorldTests::ExpectNear(Find(a, b)->myConnectionPoint, Vector(100.0f / 3, 200.0f / 3, 10), 1e-3f);
}

TEST_F(RouteGraphTest, LinksToMissingSurfacesMakeNothing)
{
    // A link to an object that is not there and one to a surface past its object's last.
    const RegionKey a = myLand.Add({ 0, 0, 100, 100, 10 }, { Code(AI_TRAVERSABLE), Code(LINK, { 9, 0 }), Code(TWO_WAY_LINK, { 1, 4 }) });
    const RegionKey b = myLand.Add({ 100, 0, 200, 100, 10 }, WALKABLE);
    const RouteGraph& graph = Build();
    EXPECT_EQ(graph.Find({ a, { 9, 0 } }), nullptr);
    EXPECT_EQ(graph.Find({ { 1, 4 }, a }), nullptr);
    EXPECT_TRUE(Connected(a, b));
}

// Not derived from RouteGraphTest, so that SetUp does not run here and the test sets the options
// it needs itself.
class RouteMarkerTest : public WorldTests::RecordedThingFixture {};

TEST_F(RouteMarkerTest, EveryConnectedLinkGetsAMarkerWhenAsked)
{
    struct Case {
        bool myMarkers;
        uint32_t myAdded;
    };
    // Two floors sharing an edge: two connected links.
    for (const Case& c : { Case { false, 0 }, Case { true, 2 } }) {
        OptionScope options;
        options.SetFloat("Land", 1, 1.0f);
        options.SetFloat("Land", 4, 2.0f);
        options.SetFloat("Land", 19, 3.0f);
        options.SetBool("Land", 11, c.myMarkers);
        FixtureLand land;
        land.Add({ 0, 0, 100, 100, 10 }, WALKABLE);
        land.Add({ 100, 0, 200, 100, 10 }, WALKABLE);
        const Support::BoxCapture boxes;
        // The world may already hold entities, so the check uses the growth over the build.
        const uint32_t before = WorldEnv().GetCount();
        land.BuildRouteGraph();
        EXPECT_EQ(WorldEnv().GetCount() - before, c.myAdded) << c.myMarkers;
        Vandrel::ElementList shown;
        WorldEnv().Collect(1, shown);
        const auto markers = std::count_if(shown.begin(), shown.end(), [](Vandrel::IElement* element) {
            return static_cast<Entity*>(element)->GetName() == "assets/Billboards/debugTarget2.tga";
        });
        // Counts matching names in the whole list, not just the growth, so it holds only while no
        // earlier marker is left in the world. The case without markers runs first.
        EXPECT_EQ(static_cast<uint32_t>(markers), c.myAdded);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

TEST(RegionKeyTest, KeysCompareAsSignedBytes)
{
    struct Case {
        RegionKey myLess, myMore;
    };
    // 200 reads as -56, 255 as -1 and 128 as -128, so the order runs from 128 up through 255, then
    // 0 to 127. In { 3, 255 } the objects tie and the surface -1 sorts before 0.
    for (const Case& c : { Case { { 0, 5 }, { 1, 0 } }, Case { { 200, 0 }, { 0, 0 } }, Case { { 3, 255 }, { 3, 0 } },
             Case { { 128, 0 }, { 127, 0 } }, Case { { 255, 255 }, { 0, 0 } } }) {
        EXPECT_LT(c.myLess, c.myMore) << int(c.myLess.myObject) << "," << int(c.myLess.mySurface);
        EXPECT_FALSE(c.myMore < c.myLess);
    }
    // From's object, from's surface, to's object, to's surface.
    const std::vector<LinkKey> ordered { { { 200, 0 }, { 0, 0 } }, { { 0, 200 }, { 5, 5 } }, { { 0, 0 }, { 200, 0 } },
        { { 0, 0 }, { 0, 200 } }, { { 0, 0 }, { 0, 0 } }, { { 0, 1 }, { 0, 0 } } };
    // In the first four keys the 200, or -56, moves one field later each time, and the earlier
    // field decides: { 0, 200 } to { 5, 5 } precedes { 0, 0 } to { 200, 0 } in spite of its larger
    // target.
    for (size_t i = 0; i + 1 < ordered.size(); ++i)
        EXPECT_LT(ordered[i], ordered[i + 1]) << i;
}

} // namespace
