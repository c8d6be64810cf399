// The car: start corners, its state record written and read (also short and hostile ones), the
// springboard and the pickups, first touch first.
#include "Code/World/Car.h"
#include "Code/World/LandTriangle.h"
#include "Code/World/Physics.h"
#include "Code/World/WorldClock.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "tests/Code/World/CarFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace WorldTests;

namespace {

// Runs a Car against a fake arena whose land, pickups and server flag each test sets, and checks
// both directions of its messages. Simulate poses the car from its body, writes the thing's and
// the car's records and then the items of that step; ApplyMessage reads the two records back into
// the body. The tests therefore compare whole byte strings: first the fixed-length records, then
// what follows them. The fixture's scopes replace the options, the level box, the round state and
// the clock, which the car reads as globals, so they have to be in place before a car is placed or
// stepped.
constexpr float ITEM = 8.0f;
constexpr float RADIUS = 12.0f;
constexpr float PELLET = 6.0f;
constexpr float OTHER_PICKUPS = 10.0f;
constexpr float START_DISTANCE = 0.1f;
constexpr float START_HEIGHT = 2.0f;
constexpr float LEVEL_TOP = 50.0f;
// The thing's record is a position of 12 bytes and a quaternion of 16; the car's is a velocity of
// 12, a state byte, a speed of 4, an updraft byte and two region bytes. That is 28 + 20 = 48, and
// the bytes after it are the step's items.
constexpr size_t RECORDS = Thing::STATE_RECORD_SIZE + Car::STATE_RECORD_SIZE;

// At file level because the clock is handed over as a plain function, which has no fixture to read
// from. SetUp puts it back to 0, so a time set by one test does not leak into the next.
double theTime = 0.0;
double TestTime() { return theTime; }

class CarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        myOptions.SetFloat("PhysicsConsts_Sizes", 1, ITEM);
        myOptions.SetFloat("PhysicsConsts_Sizes", 2, RADIUS);
        myOptions.SetFloat("PhysicsConsts_Sizes", 3, PELLET);
        // One reach for flowers, fruit, hat and power-ups, unlike the pellets' 6 and the
        // fireball's 12, so that a mix-up with either of those shows in the touch tests.
        for (const int option : { 4, 5, 6, 7 })
            myOptions.SetFloat("PhysicsConsts_Sizes", option, OTHER_PICKUPS);
        // Off here, where the landing test has it on: these tests expect the body to be written
        // exactly where they put it, not after a fall.
        myOptions.SetBool("Car", 3, false);
        myOptions.SetFloat("Car", 4, START_HEIGHT);
        myOptions.SetFloat("START_POS_DIST_FROM_EDGE", 1, START_DISTANCE);
        theTime = 0.0;
        SetGameTimeSource(&TestTime);
        myCar.myArena = &myArena;
        // Four objects that share one list of eight surfaces: regions are valid for objects 0 to 3
        // and surfaces 0 to 7. The tests of refused regions step just past these two limits.
        myLand.mySurfaces = { &mySurfaces, &mySurfaces, &mySurfaces, &mySurfaces };
        myArena.myLand = &myLand;
    }
    // The source is a global, so without this a later test in the same program would go on reading
    // theTime.
    void TearDown() override { SetGameTimeSource(nullptr); }

    // The bytes a server-side step writes after the two records.
    std::vector<uint8_t> ItemsAfterRecords()
    {
        GameMessage message;
        myCar.Simulate(MSG_STATE, message);
        std::vector<uint8_t> bytes = WrittenBytes(message);
        // ASSERT_GE can't be used in a function that returns a value, so a short message is only
        // reported here. The min in the return then gives an empty list in place of a start beyond
        // the end.
        EXPECT_GE(bytes.size(), RECORDS);
        return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), RECORDS)), bytes.end());
    }

    // The order counts: members are destroyed from the last up, so the car goes first, then the
    // arena and the land it points to, and the scopes put the globals back at the end.
    OptionScope myOptions;
    LevelBoxScope myLevel { LEVEL_TOP };
    RoundStateScope myRound { RoundStateValue::PLAYING };
    std::vector<SurfaceProperties> mySurfaces = std::vector<SurfaceProperties>(8);
    FakeLand myLand;
    PickupArena myArena;
    Car myCar;
};

TEST_F(CarTest, EachSlotStartsAtItsCornerAboveTheHighestScenery)
{
    // d = 0.1 of a 900 box; z = 2 body radii above the top.
    const float z = START_HEIGHT * RADIUS + LEVEL_TOP;
    // The slot is cut to its low byte before the corner is chosen: 257 becomes 1 and starts at
    // (90, 90), -1 becomes 255. Slots 3 and up share the last corner, so an odd slot still gives a
    // place inside the level. With the top at 50 the height is 2 x 12 + 50 = 74.
    const struct {
        int32_t slot;
        Vector start;
    } cases[] = { { 0, { 90, 810, z } }, { 1, { 90, 90, z } }, { 2, { 810, 90, z } }, { 3, { 810, 810, z } },
        { 4, { 810, 810, z } }, { 200, { 810, 810, z } }, { 257, { 90, 90, z } }, { -1, { 810, 810, z } } };
    for (const auto& c : cases) {
        myCar.PlaceAtStart(c.slot);
        ExpectNear(myCar.GetPosition(), c.start);
        ExpectNear(myCar.GetBody().myPosition, c.start);
        // The previous position has to move along with the current one, or the placing itself
        // would look like a move across the level.
        ExpectNear(myCar.GetBody().myPreviousPosition, c.start);
        EXPECT_EQ(myCar.GetPlayerIndex(), static_cast<uint8_t>(c.slot & 0xFF)) << c.slot;
    }
}

TEST_F(CarTest, TheStateRecordFollowsTheThingsRecordByteForByte)
{
    SurfaceProperties floor;
    floor.myRegionKey = { 3, 7 };
    const std::vector<Vector> corners = { { 0, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 } };
    LandTriangle triangle(&corners, 0, 1, 2);
    triangle.mySurface = &floor;
    PhysicsBody& body = myCar.GetBody();
    body.myPosition = Vector(100, 200, 30);
    body.myVelocity = Vector(1.5f, -2.0f, 0.25f);
    body.myAnimState = PhysicsBody::ANIM_LANDING;
    body.myAnimSpeed = 0.5f;
    body.myInUpdraft = 1;
    // The car is not told its region: Simulate finds it through this triangle's surface. Both are
    // locals that the body only points to, so they must outlive the calls below.
    body.myFloorTriangle = &triangle;

    GameMessage message;
    myCar.Simulate(MSG_STATE, message);
    const std::vector<uint8_t> bytes = WrittenBytes(message);
    // Exactly the records: with no pickups laid out and no springboard pending, a step adds no
    // item.
    ASSERT_EQ(bytes.size(), RECORDS);
    // Only the position is compared byte for byte in the thing's part. The orientation comes from
    // a sine and a cosine, so it is checked with a tolerance instead.
    const std::vector<uint8_t> position = Bytes().Vec({ 100, 200, 30 }).Get();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), position);
    // Upright: a quarter turn back about x, (cos(-pi/4), sin(-pi/4), 0, 0).
    const Quaternion& q = myCar.GetOrientation();
    EXPECT_NEAR(q.w, 0.70710678f, 1e-5f);
    EXPECT_NEAR(q.x, -0.70710678f, 1e-5f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    // The 4 is ANIM_LANDING as a byte, the 1 after the speed is the updraft flag, and 3, 7 is the
    // floor's region, object before surface.
    const std::vector<uint8_t> car = Bytes().F32(1.5f).F32(-2.0f).F32(0.25f).U8(4).F32(0.5f).U8(1).U8(3).U8(7).Get();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + Thing::STATE_RECORD_SIZE, bytes.end()), car);
    EXPECT_EQ(myCar.GetFloorRegion(), (RegionKey { 3, 7 }));

    // Without a floor triangle the region is none; input ids carry nothing.
    body.myFloorTriangle = nullptr;
    GameMessage again;
    myCar.Simulate(MSG_STATE_SINGLE, again);
    EXPECT_EQ(WrittenBytes(again).size(), RECORDS);
    EXPECT_TRUE(myCar.GetFloorRegion().IsNone());
    GameMessage input;
    myCar.Simulate(MSG_INPUT, input);
    EXPECT_TRUE(WrittenBytes(input).empty());
}

TEST_F(CarTest, OutsideTheRoundTheBodyIsNotPosedAndTheRecordStillGoes)
{
    myRound.Set(RoundStateValue::FRONT_END);
    // Thing and body are set apart on purpose: if Simulate still posed the thing outside the
    // round, it would jump to (100, 200, 30).
    myCar.SetPosition(Vector(1, 2, 3));
    myCar.GetBody().myPosition = Vector(100, 200, 30);
    GameMessage message;
    myCar.Simulate(MSG_STATE, message);
    EXPECT_EQ(WrittenBytes(message).size(), RECORDS);
    EXPECT_EQ(myCar.GetPosition(), Vector(1, 2, 3));
}

TEST_F(CarTest, TheSpringboardIsSentOnlyInHardwareRendering)
{
    {
        const RenderingScope software(false);
        // In software rendering the pending object is neither sent nor cleared. The same 6 is thus
        // still there for the hardware half of the test, which does not set it again.
        myCar.GetBody().mySpringboardObject = 6;
        EXPECT_TRUE(ItemsAfterRecords().empty());
        EXPECT_EQ(myCar.GetBody().mySpringboardObject, 6);
    }
    const RenderingScope hardware(true);
    EXPECT_EQ(ItemsAfterRecords(), Bytes().U8(MSG_OBJECT_HIT).U8(6).Get());
    // Sending resets the object to -1, so one bounce gives one message; the next step has nothing
    // more to send.
    EXPECT_EQ(myCar.GetBody().mySpringboardObject, -1);
    EXPECT_TRUE(ItemsAfterRecords().empty());
}

// A record as a server writes it: position (10, 20, 30), no turn, then the car's fields.
std::vector<uint8_t> Record(const Vector& velocity, const uint8_t anim, const float speed, const uint8_t object,
    const uint8_t surface)
{
    // The quaternion goes w first, so 1, 0, 0, 0 is the identity. The updraft flag is fixed at 1,
    // which differs from a new body's 0 and so shows whether the record was taken.
    return Bytes().Vec({ 10, 20, 30 }).F32(1).F32(0).F32(0).F32(0).Vec(velocity).U8(anim).F32(speed).U8(1).U8(object).U8(surface).Get();
}

TEST_F(CarTest, TheClientTakesTheRecordAndTheServerDropsTheVelocity)
{
    for (const bool serverSide : { false, true }) {
        Car car;
        car.myArena = &myArena;
        myArena.myServerSide = serverSide;
        car.SetPosition(Vector(1, 2, 3));
        const std::vector<uint8_t> bytes = Record({ 4, 5, 6 }, PhysicsBody::ANIM_STUNNED, 0.75f, 3, 7);
        NetMemoryReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
        GameMessage message(&reader);
        car.ApplyMessage(MSG_STATE, message);
        // The server ignores the velocity but must still read its 12 bytes, or the fields behind
        // it, and the next item of the message, would be read from the wrong place.
        EXPECT_TRUE(reader.AtEnd());
        const PhysicsBody& body = car.GetBody();
        EXPECT_EQ(body.myVelocity, serverSide ? Vector::ZERO : Vector(4, 5, 6));
        EXPECT_EQ(body.myAnimState, PhysicsBody::ANIM_STUNNED);
        EXPECT_EQ(body.myAnimSpeed, 0.75f);
        EXPECT_EQ(body.myInUpdraft, 1);
        EXPECT_EQ(car.GetFloorRegion(), (RegionKey { 3, 7 }));
        // The thing moved on the client only, by its record's move over one record.
        EXPECT_EQ(body.myDisplacement, serverSide ? Vector::ZERO : Vector(9, 18, 27));
        EXPECT_EQ(body.myDisplacementCount, 0);
    }
}

TEST_F(CarTest, ValuesNoSenderCouldWriteAreDroppedEachOnItsOwn)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each bad value costs its own field and nothing else. States 7, 13 and 255 are refused while
    // 0, 10 and 12 pass; one NaN or infinite component drops the whole velocity. A region needs
    // both parts within the land, with 255, 255 as the one exception: it means no region, while
    // 255 with surface 0 is refused.
    const struct {
        const char* what;
        Vector velocity;
        uint8_t anim;
        float speed;
        uint8_t object;
        uint8_t surface;
        // Kept means that the old value stands. Each row but the last has one flag set; in the
        // last all four fields are taken.
        bool velocityKept, animKept, speedKept, regionKept;
    } cases[] = {
        { "state 7", { 4, 5, 6 }, 7, 0.75f, 3, 7, false, true, false, false },
        { "state 13", { 4, 5, 6 }, 13, 0.75f, 3, 7, false, true, false, false },
        { "state 255", { 4, 5, 6 }, 255, 0.75f, 3, 7, false, true, false, false },
        { "NaN velocity", { 4, nan, 6 }, 12, 0.75f, 3, 7, true, false, false, false },
        { "infinite velocity", { inf, 5, 6 }, 10, 0.75f, 3, 7, true, false, false, false },
        { "infinite speed", { 4, 5, 6 }, 0, inf, 3, 7, false, false, true, false },
        { "object past the land", { 4, 5, 6 }, 0, 0.75f, 4, 0, false, false, false, true },
        { "surface past the object", { 4, 5, 6 }, 0, 0.75f, 3, 8, false, false, false, true },
        { "object 255 of a surface", { 4, 5, 6 }, 0, 0.75f, 255, 0, false, false, false, true },
        { "no region", { 4, 5, 6 }, 0, 0.75f, 255, 255, false, false, false, false },
    };
    for (const auto& c : cases) {
        Car car;
        car.myArena = &myArena;
        PhysicsBody& body = car.GetBody();
        body.myVelocity = Vector(-1, -1, -1);
        body.myAnimState = PhysicsBody::ANIM_FALLING;
        body.myAnimSpeed = 2.0f;
        // A valid record first, to give the car the state 3, the speed 2 and the region (1, 1). A
        // field dropped from the second record then shows as one of these old values, not as a
        // default.
        const std::vector<uint8_t> first = Record({ 0, 0, 0 }, 3, 2.0f, 1, 1);
        NetMemoryReader firstReader(first.data(), static_cast<int32_t>(first.size()));
        GameMessage firstMessage(&firstReader);
        car.ApplyMessage(MSG_STATE, firstMessage);
        // The first record has just written a zero velocity. This marker differs from each
        // velocity in the table, so keeping it can't be mistaken for taking the new one.
        body.myVelocity = Vector(-1, -1, -1);

        const std::vector<uint8_t> bytes = Record(c.velocity, c.anim, c.speed, c.object, c.surface);
        NetMemoryReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
        GameMessage message(&reader);
        car.ApplyMessage(MSG_STATE, message);
        EXPECT_TRUE(reader.AtEnd()) << c.what;
        EXPECT_EQ(body.myVelocity, c.velocityKept ? Vector(-1, -1, -1) : c.velocity) << c.what;
        EXPECT_EQ(body.myAnimState, c.animKept ? 3 : c.anim) << c.what;
        EXPECT_EQ(body.myAnimSpeed, c.speedKept ? 2.0f : c.speed) << c.what;
        EXPECT_EQ(car.GetFloorRegion(), c.regionKept ? (RegionKey { 1, 1 }) : (RegionKey { c.object, c.surface })) << c.what;
    }
}

TEST_F(CarTest, AShortRecordLeavesTheBodyAsItWasAndDropsTheRestOfTheMessage)
{
    const std::vector<uint8_t> whole = Record({ 4, 5, 6 }, 1, 0.75f, 3, 7);
    // Each prefix from 0 to 47 bytes. At 47 only the surface byte is missing, yet the velocity,
    // state and speed already read must not reach the body: the record is taken whole or not at
    // all.
    for (size_t length = 0; length < whole.size(); ++length) {
        Car car;
        car.myArena = &myArena;
        car.SetPosition(Vector(1, 2, 3));
        const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        NetMemoryReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
        GameMessage message(&reader);
        car.ApplyMessage(MSG_STATE, message);
        // The reader is run to its end even though the record failed; leftover bytes would
        // otherwise be taken for the start of the next item.
        EXPECT_TRUE(reader.AtEnd()) << length;
        const PhysicsBody& body = car.GetBody();
        EXPECT_EQ(body.myVelocity, Vector::ZERO) << length;
        EXPECT_EQ(body.myAnimState, 0) << length;
        EXPECT_EQ(body.myAnimSpeed, 1.0f) << length;
        EXPECT_EQ(body.myInUpdraft, 0) << length;
        EXPECT_TRUE(car.GetFloorRegion().IsNone()) << length;
        // From 28 bytes on the thing's own record is complete, and still the body gets no
        // displacement from it.
        EXPECT_EQ(body.myDisplacement, Vector::ZERO) << length;
    }
}

CarPickups::Pellet PelletAt(const Vector& at, const bool shown = true, const int32_t owner = CarPickups::NO_OWNER,
    const int16_t points = 10)
{
    return { at, shown, owner, points };
}

TEST_F(CarTest, TheFirstPickupTouchedWritesItsItemsAndEndsTheChecks)
{
    // The car (slot 2) stands at (450, 450, 20). Reaches: pellets 6 + 8, flowers, fruit, hat and
    // power-ups 10 + 8, the fireball 12 + 8.
    const Vector at(450, 450, 20);
    // 10 units from the car, within each of the reaches 14, 18 and 20; the far point, at 30, is
    // outside them all.
    const Vector near(450, 460, 20);
    const Vector far(450, 480, 20);
    using Setup = std::function<void(CarPickups&, PhysicsBody&)>;
    // The items show which pickup won, by index, kind or points. Order decides, not distance: a
    // pickup at the car's very centre loses to an earlier one that is merely in reach. The pellet
    // at 464 is exactly 14 away and is not taken, so touching needs a distance below the sum of
    // the radii.
    const struct {
        const char* what;
        Setup setup;
        std::vector<uint8_t> items;
        int hidden;
    } cases[] = {
        { "nothing near", [&](CarPickups& p, PhysicsBody&) { p.myPellets = { PelletAt(far) }; p.myFruit = { far, true }; }, {}, 0 },
        { "two pellets in reach: the first", [&](CarPickups& p, PhysicsBody&) { p.myPellets = { PelletAt(far), PelletAt(near, true, -1, 10), PelletAt(at) }; },
            Bytes().U8(MSG_PELLET_EATEN).I32(1).U8(2).U8(MSG_AWARD_POINTS).U8(2).I16(10).Get(), 0 },
        { "a hidden pellet is skipped", [&](CarPickups& p, PhysicsBody&) { p.myPellets = { PelletAt(at, false), PelletAt(near, true, -1, 50) }; },
            Bytes().U8(MSG_PELLET_EATEN).I32(1).U8(2).U8(MSG_AWARD_POINTS).U8(2).I16(50).Get(), 0 },
        { "just out of a pellet's reach", [&](CarPickups& p, PhysicsBody&) { p.myPellets = { PelletAt({ 450, 464, 20 }) }; }, {}, 0 },
        { "own colour blocks everything after", [&](CarPickups& p, PhysicsBody&) {
              // The pellet already has the car's own slot, so touching it writes nothing; it still
              // ends the checks, and the fruit at the car's centre stays uneaten.
              p.myLevelType = 6; p.myPellets = { PelletAt(near, true, 2) }; p.myFruit = { at, true }; }, {}, 0 },
        { "another's colour taken from it", [&](CarPickups& p, PhysicsBody&) { p.myLevelType = 6; p.myPellets = { PelletAt(near, true, 1, 10) }; },
            Bytes().U8(MSG_PELLET_EATEN).I32(0).U8(2).U8(MSG_AWARD_POINTS).U8(2).I16(10).U8(MSG_AWARD_POINTS).U8(1).I16(-10).Get(), 0 },
        { "an unpainted pellet in Paint-a-Pellet", [&](CarPickups& p, PhysicsBody&) { p.myLevelType = 6; p.myPellets = { PelletAt(near) }; },
            Bytes().U8(MSG_PELLET_EATEN).I32(0).U8(2).U8(MSG_AWARD_POINTS).U8(2).I16(10).Get(), 0 },
        { "the magnet pulls each pellet up to the eaten one", [&](CarPickups& p, PhysicsBody& b) {
              b.myPowerUpKind = 2; p.myMagnetReach = 100; p.myMagnetPull = 20;
              // The first pellet is pulled from 500 to 490, still 40 away. The second is pulled
              // onto the car and eaten, which ends the loop, so the third gets no magnet message
              // although it is within the magnet's 100.
              p.myPellets = { PelletAt({ 450, 500, 20 }), PelletAt({ 460, 450, 20 }), PelletAt({ 450, 520, 20 }) }; },
            // dt 0.5 s: 20 x 0.5 = 10 units towards the car.
            Bytes().U8(MSG_MAGNET).I32(0).Vec({ 450, 490, 20 }).U8(MSG_MAGNET).I32(1).Vec({ 450, 450, 20 })
                .U8(MSG_PELLET_EATEN).I32(1).U8(2).U8(MSG_AWARD_POINTS).U8(2).I16(10).Get(), 0 },
        { "a flower after the pellets", [&](CarPickups& p, PhysicsBody&) {
              p.myPellets = { PelletAt(far) }; p.myFlowers = { { at, false }, { near, true } }; p.myFruit = { at, true }; },
            Bytes().U8(MSG_NEW_WAVE).I32(1).Get(), 0 },
        { "the fruit before the hat", [&](CarPickups& p, PhysicsBody&) { p.myFruit = { near, true }; p.myHat = { at, true }; },
            Bytes().U8(MSG_FRUIT_EATEN).U8(2).Get(), 0 },
        { "the hat with the level's spell", [&](CarPickups& p, PhysicsBody&) { p.myFruit = { near, false }; p.myHat = { near, true }; p.myHatType = 5; },
            Bytes().U8(MSG_GOT_HAT).U8(2).I16(5).Get(), 0 },
        { "the first power-up shown", [&](CarPickups& p, PhysicsBody&) {
              // The hidden one and the far one are passed over. The third is taken with its kind
              // 4, though the fourth lies closer.
              p.myPowerUps = { { at, false, 1 }, { far, true, 2 }, { near, true, 4 }, { at, true, 6 } }; },
            Bytes().U8(MSG_GOT_POWER_UP).U8(2).I16(4).Get(), 0 },
        { "the fireball in the wizard's level", [&](CarPickups& p, PhysicsBody&) { p.myLevelType = 4; p.myFireball = { { 450, 468, 20 }, true }; },
            Bytes().U8(MSG_STUNNED).U8(2).Get(), 1 },
        { "no fireball hit while stunned", [&](CarPickups& p, PhysicsBody& b) { b.myStunned = 1; p.myLevelType = 4; p.myFireball = { at, true }; }, {}, 0 },
        { "no fireball outside the wizard's level", [&](CarPickups& p, PhysicsBody&) { p.myLevelType = 0; p.myFireball = { at, true }; }, {}, 0 },
    };
    for (const auto& c : cases) {
        Car car;
        car.myArena = &myArena;
        car.PlaceAtStart(2);
        // After PlaceAtStart, which gives the car its slot 2 but also moves the body to that
        // slot's corner.
        car.GetBody().myPosition = at;
        // The arena is shared by all cases, so its pickups and its count of hidden fireballs start
        // afresh in each.
        myArena.myPickups = CarPickups();
        myArena.myFireballsHidden = 0;
        c.setup(myArena.myPickups, car.GetBody());
        theTime = 0.5;
        GameMessage message;
        car.Simulate(MSG_STATE, message);
        const std::vector<uint8_t> bytes = WrittenBytes(message);
        ASSERT_GE(bytes.size(), RECORDS) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + RECORDS, bytes.end()), c.items) << c.what;
        EXPECT_EQ(myArena.myFireballsHidden, c.hidden) << c.what;
    }
}

TEST_F(CarTest, PickupsAreCheckedOnlyWhileTheRoundIsPlayed)
{
    myArena.myPickups.myFruit = { Vector(450, 450, 20), true };
    myCar.GetBody().myPosition = Vector(450, 450, 20);
    for (const int32_t state : { 7, 9, 11, 12 }) {
        myRound.Set(state);
        EXPECT_TRUE(ItemsAfterRecords().empty()) << state;
    }
    myRound.Set(RoundStateValue::PLAYING);
    // The car was never placed, so it still has the slot 0xFF. The fruit is the one laid out at
    // the start, which shows that the earlier steps were silent because of the round state alone.
    EXPECT_EQ(ItemsAfterRecords(), Bytes().U8(MSG_FRUIT_EATEN).U8(0xFF).Get());
}

// The spell is looked at before the flattening. Plain gives 2 x 0.0225 = 0.045 on each axis;
// flattened gives 0.0225 with y squeezed to 0.3 x 0.0225 = 0.00675.
TEST_F(CarTest, TheModelIsScaledFlattenedOrShrunk)
{
    myOptions.SetFloat("Car", 1, 2.0f);
    myOptions.SetFloat("Car", 2, 0.5f);
    myOptions.SetFloat("Car", 5, -1.0f);
    myOptions.SetFloat("Car", 6, 0.5f);
    // 0.05 x 8 x 0.0625 x 0.9 = 0.0225.
    const float base = 0.0225f;
    myCar.UpdateVisual();
    ExpectNear(myCar.GetScale(), Vector(2 * base, 2 * base, 2 * base), 1e-6f);
    EXPECT_EQ(myCar.myModelOffset, Vector(0, 0, 0.5f));
    myCar.GetBody().myFlattened = 1;
    myCar.UpdateVisual();
    ExpectNear(myCar.GetScale(), Vector(base, 0.3f * base, base), 1e-6f);
    // The body is still flattened here, yet y is back at the full 0.0225: under this spell the
    // flattening has no effect, and the model's offset changes to option 5.
    myArena.mySpell = 2;
    myCar.UpdateVisual();
    ExpectNear(myCar.GetScale(), Vector(base, base, base), 1e-6f);
    EXPECT_EQ(myCar.myModelOffset, Vector(0, 0, -1.0f));
}

} // namespace
