// The installation's default levels loaded as the game loads them. The first swamp and castle
// levels in detail: their keys, floors at their heights, the ground's regions, the route graph, the
// pads and where they lead, the drone ring. Every level of the table: no error box, its type and
// pads, pellet layouts and start corners over floor, a body rolling from each start corner, and
// its picture from above.
#include "Code/Game/LevelTable.h"
#include "Code/World/ArenaLand.h"
#include "Code/World/Car.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/LandTypes.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/Physics.h"
#include "Code/World/PhysicsConsts.h"
#include "tests/Code/Actors/InstalledLevel.h"
#include "tests/Code/Actors/TopDownPicture.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct HeightAt {
    float myX, myY, myHeight;
};

struct RegionAt {
    float myX, myY;
    // The names of the object and its one-based surface that the region is.
    const char* myObject;
    int mySurface;
};

// A route link between two regions, each named by its object and one-based surface.
struct LinkAt {
    const char* myFromObject;
    int myFromSurface;
    const char* myToObject;
    int myToSurface;
};

// A body dropped over a point of a land-type surface ends, a while later, near another point.
struct DropAt {
    const char* myWhat;
    Vector myFrom;
    double mySeconds;
    Vector myTo;
    float myTolerance;
};

// A body set down at a point and steered one way for a while, then left alone, rests inside a box.
struct RollAt {
    const char* myWhat;
    Vector myFrom;
    Vector myInput;
    double mySeconds;
    Vector myLow;
    Vector myHigh;
};

// What each level was made to be.
struct LevelCase {
    const char* myDisplayName;
    const char* myPath;
    int myObjects;
    int myType;
    int myWaves;
    float myTime;
    int myStarGhost;
    // Surfaces in the type lists: teleporters 1 to 3, warps 1 to 3, dead zones, respawn zones.
    size_t myListSizes[Land::TYPE_LIST_COUNT];
    std::vector<HeightAt> myHeights;
    std::vector<RegionAt> myRegions;
    // The destination of every dead zone.
    std::vector<Vector> myRespawns;
    // Connected links: from the ground onto a ramp, up the ramp onto the raised floor and down the
    // other, and from one region of the ground to the next round the raised floor.
    std::vector<LinkAt> myLinks;
    // The centre of the body's sphere ends one radius over the floor it lands on.
    std::vector<DropAt> myDrops;
    // Up a ramp onto the raised floor (a body's centre 12 over it at 52), and into an outer wall,
    // which keeps the centre one radius inside the level's 900.
    std::vector<RollAt> myRolls;
};

const LevelCase LEVELS[] = {
    { "Forest - L1", "SwampForest/Level1", 5, LevelType::PELLET_WAVES, 2, 120.0f, 1, { 2, 0, 0, 0, 0, 0, 0, 0 },
        // Ground, plateau (the drone ring on it neither solid nor seen), the middles of both ramps.
        // The pads' gates stand on the ground and are no floor themselves.
        { { 50, 50, 0 }, { 850, 850, 0 }, { 450, 450, 40 }, { 650, 250, 40 }, { 150, 450, 20 }, { 750, 450, 20 },
            { 450, 750, 0 }, { 440, 740, 0 } },
        // The ground's north, south, west and east; the raised floor's top and west ramp.
        { { 100, 850, "Ground", 1 }, { 100, 100, "Ground", 2 }, { 800, 100, "Ground", 2 }, { 50, 450, "Ground", 3 },
            { 850, 450, "Ground", 4 }, { 450, 450, "Plateau", 1 }, { 150, 450, "Plateau", 2 }, { 750, 450, "Plateau", 3 } },
        {},
        { { "Ground", 3, "Plateau", 2 }, { "Plateau", 2, "Plateau", 1 }, { "Plateau", 1, "Plateau", 3 }, { "Plateau", 3, "Ground", 4 },
            { "Ground", 1, "Ground", 3 }, { "Ground", 3, "Ground", 2 }, { "Ground", 2, "Ground", 4 }, { "Ground", 4, "Ground", 1 } },
        // The teleporters lead to each other.
        { { "north teleporter", Vector(450, 750, 0), 1.0, Vector(450, 150, 12), 5.0f },
            { "south teleporter", Vector(450, 150, 0), 1.0, Vector(450, 750, 12), 5.0f } },
        { { "up the west ramp", Vector(50, 450, 0), Vector(1, 0, 0), 1.0, Vector(200, 440, 51), Vector(700, 460, 53) },
            { "into the north wall", Vector(250, 850, 0), Vector(0, 1, 0), 1.0, Vector(240, 860, 11), Vector(260, 888.5f, 13) } } },
    { "Castle - L1", "Castle/Level1", 6, LevelType::TIMED, 3, 90.0f, 2, { 0, 0, 0, 2, 0, 0, 1, 1 },
        { { 50, 50, 0 }, { 350, 350, 40 }, { 250, 450, 20 }, { 650, 450, 20 }, { 450, 750, -40 }, { 450, 150, 0 },
            { 50, 450, 0 }, { 450, 450, 40 } },
        // The ground round the pit and the keep: north, south, west, east, north-west, north-east
        // and the strip between the pit and the keep.
        { { 100, 100, "Ground", 2 }, { 450, 850, "Ground", 1 }, { 50, 450, "Ground", 3 }, { 850, 450, "Ground", 4 },
            { 150, 750, "Ground", 5 }, { 750, 650, "Ground", 6 }, { 450, 650, "Ground", 7 }, { 350, 550, "Keep", 1 },
            { 450, 750, "Moat", 1 } },
        { Vector(450, 450, 53) },
        { { "Ground", 3, "Keep", 2 }, { "Keep", 2, "Keep", 1 }, { "Keep", 1, "Keep", 3 }, { "Keep", 3, "Ground", 4 },
            { "Ground", 1, "Ground", 5 }, { "Ground", 5, "Ground", 7 }, { "Ground", 7, "Ground", 6 }, { "Ground", 5, "Ground", 3 },
            { "Ground", 3, "Ground", 2 }, { "Ground", 6, "Ground", 4 } },
        // The dead zone leads onto the respawn pad; a warp leads to the other and pushes the body
        // off it, back into the level at the warp's speed of 50 a second.
        { { "dead zone", Vector(450, 750, 0), 2.0, Vector(450, 450, 52), 5.0f },
            { "west warp", Vector(50, 250, 0), 1.0, Vector(810, 250, 12), 40.0f },
            { "east warp", Vector(850, 250, 0), 1.0, Vector(90, 250, 12), 40.0f } },
        { { "up the west ramp", Vector(150, 450, 0), Vector(1, 0, 0), 1.0, Vector(300, 440, 51), Vector(600, 460, 53) },
            { "into the east wall", Vector(750, 150, 0), Vector(1, 0, 0), 1.0, Vector(860, 140, 11), Vector(888.5f, 160, 13) } } },
};

// Names a case by its level in test output.
void PrintTo(const LevelCase& c, std::ostream* out)
{
    *out << c.myPath;
}

// The start corners' distance from the edges, as fractions of the level: the levels keep plain
// floor under every corner up to a fifth of the way in.
constexpr float CORNER_FRACTIONS[] = { 0.05f, 0.1f, 0.15f, 0.19f };
// A pad's gate reaches 30 from its middle, and a body 12 further.
constexpr float PAD_REACH = 42.0f;
const char* const LAYOUT_WORDS[] = { "pills_0", "pills_1", "ghost_gang_layout", "paint_a_pill_layout" };

const char* DisplayName(const LevelCase& c)
{
    return c.myDisplayName;
}

const char* DisplayName(const int index)
{
    return LevelTable::GetLevelName(index);
}

// A level of the table loaded in the generated installation, with what its tests ask of it.
template <typename Param>
class LevelTest : public ::testing::TestWithParam<Param> {
protected:
    // The walkable floor straight below p, if any, that a body standing there keeps clear of
    // every pad: no wall, no pit, no gate.
    const LandTriangle* FloorBelow(const float x, const float y) const
    {
        for (int list = 0; list < Land::TYPE_LIST_COUNT; ++list)
            for (const SurfaceProperties* pad : myLand.GetTypeList(list))
                if (std::hypot(pad->myCentre.x - x, pad->myCentre.y - y) < PAD_REACH)
                    return nullptr;
        float height = 0.0f;
        const LandTriangle* t = myLand.TriangleBelow(Vector(x, y, LevelTop + 10.0f), false, true, height);
        return t && t->IsWalkable() && !t->mySurface->IsTeleportLike() ? t : nullptr;
    }

    std::vector<Vector> LayoutPoints(const std::string& word) const { return ActorsTests::LayoutPoints(myLand, word); }

    static Vector StartCorner(const int player, const float d)
    {
        const float fx = player <= 1 ? d : 1.0f - d;
        const float fy = player == 1 || player == 2 ? d : 1.0f - d;
        return Vector(LevelBounds.myMin.x + LevelSize.x * fx, LevelBounds.myMin.y + LevelSize.y * fy, LevelTop);
    }

    const std::filesystem::path myOutput = std::filesystem::current_path();
    const Support::CurrentDir myInstall { SORVANTO_INSTALL };
    const Support::BoxCapture myBoxes;
    ActorsTests::InstalledLevel myLevel { DisplayName(this->GetParam()) };
    const Land& myLand = myLevel.myLand;
    const ActorsTests::InstalledLevelHost& myHost = myLevel.myHost;
};

class DefaultLevels : public LevelTest<LevelCase> {};
// Every level of the level table, by its index.
class EveryLevel : public LevelTest<int> {};

TEST_P(DefaultLevels, LoadWithoutAnErrorBoxAndReadTheirKeys)
{
    const LevelCase& c = GetParam();
    EXPECT_EQ(myHost.myPath, c.myPath);
    EXPECT_EQ(myHost.myLayoutFolder, std::string("assets/Levels/") + c.myPath);
    for (const Support::Box& box : myBoxes.Boxes())
        ADD_FAILURE() << box.myCaption << ": " << box.myText;
    EXPECT_EQ(myLand.GetObjectCount(), c.myObjects);
    const LevelKeys& keys = GetLevelKeys();
    EXPECT_EQ(LevelType::Get(), c.myType);
    EXPECT_EQ(*keys.LEVEL_NUMBER_OF_WAVES, c.myWaves);
    EXPECT_FLOAT_EQ(*keys.LEVEL_TIME, c.myTime);
    EXPECT_EQ(*keys.WHICH_STAR_GHOST, c.myStarGhost);
    EXPECT_NE(*keys.FRUIT_POSITION, Vector::ZERO);
    for (int list = 0; list < Land::TYPE_LIST_COUNT; ++list)
        EXPECT_EQ(myLand.GetTypeList(list).size(), c.myListSizes[list]) << "list " << list;
}

TEST_P(DefaultLevels, FloorsRampsAndPitsStandAtTheirHeights)
{
    for (const HeightAt& h : GetParam().myHeights)
        EXPECT_FLOAT_EQ(myLand.GroundHeight(Vector(h.myX, h.myY, 100.0f), Land::DEFAULT_LIMIT), h.myHeight) << h.myX << ", " << h.myY;
    for (const RegionAt& r : GetParam().myRegions) {
        const RegionKey key = myLand.RegionBelow(Vector(r.myX, r.myY, 100.0f));
        EXPECT_EQ(key.myObject, myLand.FindObjectIndex(r.myObject)) << r.myX << ", " << r.myY;
        EXPECT_EQ(key.mySurface, r.mySurface - 1) << r.myX << ", " << r.myY;
    }
}

TEST_P(DefaultLevels, TheRouteGraphLeadsOverTheRampsAndRoundTheRaisedFloor)
{
    const auto key = [this](const char* object, const int surface) {
        return RegionKey { static_cast<uint8_t>(myLand.FindObjectIndex(object)), static_cast<uint8_t>(surface - 1) };
    };
    for (const LinkAt& l : GetParam().myLinks) {
        const Link* link = myLand.GetRouteGraph().Find(LinkKey { key(l.myFromObject, l.myFromSurface), key(l.myToObject, l.myToSurface) });
        ASSERT_NE(link, nullptr) << l.myFromObject << l.myFromSurface << " to " << l.myToObject << l.myToSurface;
        EXPECT_TRUE(link->myConnected) << l.myFromObject << l.myFromSurface << " to " << l.myToObject << l.myToSurface;
    }
}

TEST_P(DefaultLevels, PadsLeadToEachOtherAndDeadZonesToTheRespawnZone)
{
    // A lone pad of a kind would have nowhere to send a body.
    for (int list = 0; list < Land::DEAD_ZONE_LIST; ++list) {
        const std::vector<SurfaceProperties*>& pads = myLand.GetTypeList(list);
        for (const SurfaceProperties* pad : pads) {
            ASSERT_EQ(pad->myPoints.size(), pads.size() - 1) << "list " << list;
            for (const Vector& to : pad->myPoints)
                EXPECT_NE(to, pad->myCentre);
        }
    }
    for (const SurfaceProperties* dead : myLand.GetTypeList(Land::DEAD_ZONE_LIST)) {
        ASSERT_EQ(dead->myPoints.size(), GetParam().myRespawns.size());
        for (size_t i = 0; i < dead->myPoints.size(); ++i)
            WorldTests::ExpectNear(dead->myPoints[i], GetParam().myRespawns[i], 1e-3f);
    }
}

TEST_P(DefaultLevels, TheDroneRingIsAClosedOctagonOverFloor)
{
    ASSERT_EQ(myLand.GetDronePaths().size(), 1u);
    const DronePath& path = myLand.GetDronePaths()[0];
    EXPECT_EQ(path.myProperty.myCode, DRONE_GHOST_PATH);
    // Forward at the normal speed, a drone model of the level's world (5 to 10), from the first point.
    EXPECT_FLOAT_EQ(path.myProperty.myA, 1.0f);
    EXPECT_GE(path.myProperty.myB, 5.0f);
    EXPECT_LE(path.myProperty.myB, 10.0f);
    EXPECT_FLOAT_EQ(path.myProperty.myC, 0.0f);
    ASSERT_EQ(path.myPoints.size(), 8u);
    for (const Vector& p : path.myPoints)
        EXPECT_NE(FloorBelow(p.x, p.y), nullptr) << p.x << ", " << p.y;
}

TEST_P(EveryLevel, EveryLayoutPutsItsPelletsOverFloor)
{
    for (const char* word : LAYOUT_WORDS) {
        const std::vector<Vector> points = LayoutPoints(word);
        EXPECT_FALSE(points.empty()) << word;
        for (const Vector& p : points)
            EXPECT_NE(FloorBelow(p.x, p.y), nullptr) << word << " at " << p.x << ", " << p.y;
    }
}

TEST_P(EveryLevel, EveryStartCornerStandsOverGround)
{
    for (const float d : CORNER_FRACTIONS) {
        for (int player = 0; player < 4; ++player) {
            const Vector corner = StartCorner(player, d);
            const LandTriangle* floor = FloorBelow(corner.x, corner.y);
            ASSERT_NE(floor, nullptr) << "player " << player << " at " << d;
            EXPECT_FLOAT_EQ(myLand.GroundHeight(corner, Land::DEFAULT_LIMIT), 0.0f);
        }
    }
}

// A fairy drops its power-up over walkable floor of a known region at any of the four spawn
// points, and the level offers the kind of its index besides its map's own, so that the table
// offers all seven and a competitive level's choice of a kind always ends.
TEST_P(EveryLevel, ThePowerUpsFallOverFloorAtEverySpawnPointAndTheLevelOffersItsKind)
{
    const LevelKeys& keys = GetLevelKeys();
    for (int i = 0; i < LevelKeys::POWERUP_PLACES; ++i) {
        const Vector p = *keys.POWERUP_POSITION[i];
        EXPECT_NE(FloorBelow(p.x, p.y), nullptr) << "spawn point " << i;
        EXPECT_FALSE(myLand.RegionBelow(Vector(p.x, p.y, LevelTop + 10.0f)).IsNone()) << "spawn point " << i;
    }
    EXPECT_NE(*keys.POWERUP_AVAIL[GetParam() % LevelKeys::POWERUP_KINDS], 0);
}

// The worlds in the level table's order; each world's levels alternate between the plateau with
// teleporters and the keep with warps and a dead zone, the swamp starting with the plateau and
// the mine with the keep, and the table's levels are won by pellet waves, a points total and the
// clock in turn.
const char* const WORLDS[] = { "SwampForest", "Mine", "SnowyMountain", "Graveyard", "ZanwicksLab", "Castle" };
constexpr int LEVEL_TYPES[] = { LevelType::PELLET_WAVES, LevelType::POINTS_TOTAL, LevelType::TIMED };
constexpr size_t PLATEAU_LISTS[Land::TYPE_LIST_COUNT] = { 2, 0, 0, 0, 0, 0, 0, 0 };
constexpr size_t KEEP_LISTS[Land::TYPE_LIST_COUNT] = { 0, 0, 0, 2, 0, 0, 1, 1 };

TEST_P(EveryLevel, LoadsAsItsWorldsLevelWithoutAnErrorBox)
{
    const int index = GetParam();
    const int world = index / 4;
    const int level = index % 4;
    EXPECT_EQ(myHost.myPath, std::string(WORLDS[world]) + "/Level" + std::to_string(level + 1));
    for (const Support::Box& box : myBoxes.Boxes())
        ADD_FAILURE() << box.myCaption << ": " << box.myText;
    EXPECT_EQ(LevelType::Get(), LEVEL_TYPES[index % 3]);
    // Each level's own goal: two waves, 1000 points or 90 seconds.
    const LevelKeys& keys = GetLevelKeys();
    switch (LevelType::Get()) {
    case LevelType::PELLET_WAVES:
        EXPECT_EQ(*keys.LEVEL_NUMBER_OF_WAVES, 2);
        break;
    case LevelType::POINTS_TOTAL:
        EXPECT_EQ(*keys.LEVEL_POINTS, 1000);
        break;
    default:
        EXPECT_FLOAT_EQ(*keys.LEVEL_TIME, 90.0f);
        break;
    }
    const bool plateau = (world + level) % 2 == 0;
    for (int list = 0; list < Land::TYPE_LIST_COUNT; ++list) {
        const std::vector<SurfaceProperties*>& pads = myLand.GetTypeList(list);
        EXPECT_EQ(pads.size(), (plateau ? PLATEAU_LISTS : KEEP_LISTS)[list]) << "list " << list;
        for (const SurfaceProperties* pad : pads)
            EXPECT_EQ(pad->myPoints.empty(), list == Land::RESPAWN_ZONE_LIST) << "list " << list;
    }
    ASSERT_EQ(myLand.GetDronePaths().size(), 1u);
    EXPECT_EQ(myLand.GetDronePaths()[0].myPoints.size(), 8u);
}

// Steps the body for seconds of the physics clock at 60 steps a second, steering along input.
void Roll(PhysicsBody& body, const double seconds, const Vector& input)
{
    body.myInput = input;
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
        SetPhysicsClock(GetPhysicsClock() + 1.0 / 60.0);
        uint8_t sound = 0;
        Physics::Step(body, sound);
    }
}

float HorizontalDistance(const Vector& a, const Vector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST_P(EveryLevel, ABodyFallsOntoTheGroundAtEveryStartCornerAndRollsOff)
{
    SetArenaLand(&myLevel.myLand);
    const float radius = PhysicsSizes::BodyRadius();
    for (int player = 0; player < 4; ++player) {
        Car car;
        car.myArena = &myLevel.myArena;
        car.PlaceAtStart(player);
        PhysicsBody& body = car.GetBody();
        const Vector start = body.myPosition;
        EXPECT_GT(start.z, LevelTop + radius) << "player " << player;
        // Straight down onto the ground, where the sphere rests one radius above it.
        Roll(body, 2.0, Vector::ZERO);
        EXPECT_NE(body.myOnFloor, 0) << "player " << player;
        EXPECT_NEAR(body.myPosition.z, radius, 0.5f) << "player " << player;
        EXPECT_LT(HorizontalDistance(body.myPosition, start), 1.0f) << "player " << player;
        // Then towards the middle of the level, still on the ground.
        const Vector landed = body.myPosition;
        Vector inward(450.0f - landed.x, 450.0f - landed.y, 0.0f);
        inward.Normalise();
        Roll(body, 0.5, inward);
        EXPECT_GT(HorizontalDistance(body.myPosition, landed), 30.0f) << "player " << player;
        EXPECT_GT((body.myPosition - landed).Dot(inward), 30.0f) << "player " << player;
        EXPECT_NEAR(body.myPosition.z, radius, 0.5f) << "player " << player;
    }
    SetArenaLand(nullptr);
}

TEST_P(DefaultLevels, BodiesDroppedOnPadsAndIntoPitsEndWhereTheyLead)
{
    SetArenaLand(&myLevel.myLand);
    for (const DropAt& drop : GetParam().myDrops) {
        PhysicsBody body;
        body.myPosition = drop.myFrom;
        body.myPosition.z = LevelTop + 2.0f * PhysicsSizes::BodyRadius();
        body.myPreviousPosition = body.myPosition;
        Roll(body, drop.mySeconds, Vector::ZERO);
        EXPECT_LT(Distance(body.myPosition, drop.myTo), drop.myTolerance)
            << drop.myWhat << " ends at " << body.myPosition.x << ", " << body.myPosition.y << ", " << body.myPosition.z;
    }
    SetArenaLand(nullptr);
}

TEST_P(DefaultLevels, BodiesRollUpTheRampsAndStayInsideTheWalls)
{
    SetArenaLand(&myLevel.myLand);
    for (const RollAt& roll : GetParam().myRolls) {
        PhysicsBody body;
        body.myPosition = roll.myFrom;
        body.myPosition.z = roll.myFrom.z + PhysicsSizes::BodyRadius() + 1.0f;
        body.myPreviousPosition = body.myPosition;
        Roll(body, 0.5, Vector::ZERO);
        Roll(body, roll.mySeconds, roll.myInput);
        // Off the top of a ramp the body flies a little; left alone it comes to rest.
        Roll(body, 1.0, Vector::ZERO);
        const Vector& p = body.myPosition;
        const bool inside = p.x >= roll.myLow.x && p.y >= roll.myLow.y && p.z >= roll.myLow.z && p.x <= roll.myHigh.x
            && p.y <= roll.myHigh.y && p.z <= roll.myHigh.z;
        EXPECT_TRUE(inside) << roll.myWhat << " ends at " << p.x << ", " << p.y << ", " << p.z;
    }
    SetArenaLand(nullptr);
}

// Writes LevelMaps/TopDown-<world>-<level>.png in the test's folder.
TEST_P(EveryLevel, PictureFromAbove)
{
    ActorsTests::TopDownPicture picture;
    picture.DrawLand(myLand);
    picture.DrawLinks(myLand);
    picture.DrawDronePaths(myLand);
    const uint32_t waveColours[] = { 0xFFFFFFFFu, 0xFFFFB4B4u };
    for (int wave = 0; wave < 2; ++wave)
        for (const Vector& p : LayoutPoints(LAYOUT_WORDS[wave]))
            picture.DrawSpot(p, 1, waveColours[wave]);
    for (int player = 0; player < 4; ++player)
        picture.DrawSpot(StartCorner(player, CORNER_FRACTIONS[1]), 5, 0xFF1E50FFu);
    std::string name = myHost.myPath;
    std::replace(name.begin(), name.end(), '/', '-');
    std::filesystem::create_directories(myOutput / "LevelMaps");
    const std::string path = (myOutput / "LevelMaps" / ("TopDown-" + name + ".png")).string();
    picture.Save(path);
    EXPECT_TRUE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Installation, DefaultLevels, ::testing::ValuesIn(LEVELS),
    [](const ::testing::TestParamInfo<LevelCase>& info) {
        std::string name = info.param.myPath;
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    });

INSTANTIATE_TEST_SUITE_P(Installation, EveryLevel, ::testing::Range(0, LevelTable::LEVEL_COUNT),
    &ActorsTests::LevelTestName);

} // namespace
