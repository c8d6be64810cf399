// The fairy's routes, its delivery and release flights, and the queen's descent and wave.
#include "Code/Actors/Fairy.h"
#include "Code/Actors/PowerUpManager.h"
#include "Code/Effects/EffectManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GameMaths.h"
#include "Code/World/LevelGlobals.h"
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Code/Actors/FairyClock.h"

#include <algorithm>

namespace ActorsTests {
namespace {

// Counts the dust events of the fairies while it lives.
class DustCounter : public EffectFactory {
public:
    // Registering comes first, so that the creation by name can find this factory and put one
    // counting effect in the manager.
    DustCounter()
    {
        RegisterEffectFactory(*this);
        GetEffectManager().Create(GetName(), {});
    }
    // Undoes the constructor in reverse: the effects go while their factory is still registered.
    ~DustCounter() override
    {
        GetEffectManager().Clear();
        UnregisterEffectFactory(*this);
    }
    std::vector<int32_t> GetEvents() const override { return { EFFECT_FAIRY_DUST, EFFECT_QUEEN_DUST }; }
    std::string GetName() const override { return "DustCounter"; }
    std::unique_ptr<Effect> Create(const std::vector<EffectParam>&) const override
    {
        class Counting : public Effect {
        public:
            // The event number is the index and is not checked, so it has to lie from 0 to
            // EFFECT_EVENT_COUNT - 1.
            void HandleEvent(const int32_t event, const void*) override { ++theCounts[event]; }
        };
        return std::make_unique<Counting>();
    }
    // Static, so the counts outlast both the effect and the factory; the FairyTest constructor
    // zeroes them so that no test sees another's dust.
    static inline int theCounts[EFFECT_EVENT_COUNT] = {};
};

// Runs each test on a hand-set clock in a level of known size. The level bounds and the camera
// mode are globals, so the old values are saved before the constructor's body changes anything and
// put back in the destructor.
class FairyTest : public ArenaTest {
protected:
    FairyTest()
        : myClock(myHost)
        , mySavedBounds(LevelBounds)
        , mySavedMode(GetCameraMode())
    {
        // The expected places below follow from this box: its centre is (450, 300), and a point 15
        // outside its edges has x at -15 or 915 and y at -15 or 615.
        LevelBounds = Geometry::AABox(Vector(0.0f, 0.0f, 0.0f), Vector(900.0f, 600.0f, 100.0f));
        for (int& count : DustCounter::theCounts)
            count = 0;
    }
    ~FairyTest() override
    {
        LevelBounds = mySavedBounds;
        SetCameraMode(mySavedMode);
    }

    // Moves nothing by itself: a flyer sees the new time at its next Update, so each time set here
    // is followed by one.
    static void SetTime(const double now) { WorldClockScope::theNow = now; }

    // Counts from the start of the test, since the host's list is not cleared between steps; the
    // expected numbers are running totals.
    int Sounds(const std::string& tag) const
    {
        return static_cast<int>(std::count(myHost.mySounds.begin(), myHost.mySounds.end(), tag));
    }

    WorldClockScope myClock;
    Geometry::AABox mySavedBounds;
    int32_t mySavedMode;
    PowerUpManager myDrop;
};

TEST_F(FairyTest, EachCornersRouteCrossesTheLevelToTheOppositeCorner)
{
    struct Case {
        int32_t myCorner;
        Vector myStart;
        Vector myEnd;
    };
    const Case cases[] = {
        { 0, { -15.0f, -15.0f, 400.0f }, { 915.0f, 615.0f, 400.0f } },
        { 1, { 915.0f, -15.0f, 400.0f }, { -15.0f, 615.0f, 400.0f } },
        { 2, { 915.0f, 615.0f, 400.0f }, { -15.0f, -15.0f, 400.0f } },
        { 3, { -15.0f, 615.0f, 400.0f }, { 915.0f, -15.0f, 400.0f } },
    };
    Fairy fairy(nullptr);
    // One fairy takes all four corners in turn, so Start also has to replace the route left by the
    // corner before.
    for (const Case& c : cases) {
        fairy.Start(c.myCorner);
        EXPECT_EQ(fairy.myRouteStart, c.myStart) << c.myCorner;
        EXPECT_EQ(fairy.myRouteEnd, c.myEnd) << c.myCorner;
        EXPECT_EQ(fairy.GetPosition(), c.myStart) << c.myCorner;
        EXPECT_EQ(fairy.GetState(), 0);
        EXPECT_TRUE(fairy.IsShowAllowed());
    }
}

// The clock starts at 0 with Start, so the flight in is over by 3.25. The flight out is timed from
// 5.4, when the fairy first finds the items hidden, and is over by 8.41, 3.01 seconds later.
TEST_F(FairyTest, ADeliveryFliesInThreeSecondsHoversWhileAnItemIsShownAndLeavesInThree)
{
    Arena server(myHost);
    server.SetVisualsEnabled(false);
    server.CreateLevel();
    // The level's load set the bounds of its own.
    LevelBounds = Geometry::AABox(Vector(0.0f, 0.0f, 0.0f), Vector(900.0f, 600.0f, 100.0f));
    PowerUpManager& drop = server.GetPowerUps();
    Fairy fairy(nullptr);
    fairy.Reset();
    fairy.Start(2);
    drop.ShowAt(PowerUpKind::SPEED_UP, fairy);
    // The drop point stays at zero height here.
    SetTime(1.5);
    fairy.Update(drop);
    EXPECT_EQ(fairy.GetState(), 0);
    // The drop point is at x = 0 and y = 0 as well, so halfway through the three seconds the fairy
    // is at half its corner's coordinates.
    EXPECT_NEAR(fairy.GetPosition().x, 915.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(fairy.GetPosition().y, 615.0f * 0.5f, 1e-3f);
    // Half a second into the bob: sin(pi) is 0.
    EXPECT_NEAR(fairy.GetPosition().z, 400.0f, 1e-3f);
    SetTime(3.25);
    fairy.Update(drop);
    EXPECT_EQ(fairy.GetState(), 1);
    EXPECT_EQ(fairy.myCurrentAnim, 1);
    EXPECT_NEAR(fairy.GetPosition().x, drop.GetDropPoint().x, 1e-3f);
    // A quarter second into the bob: sin(pi / 2) is 1.
    EXPECT_NEAR(fairy.GetPosition().z, 420.0f, 1e-3f);
    // While the item stays shown the fairy drops it again every 0.7 s.
    for (const double now : { 3.6, 3.96, 4.6, 5.37 })
        SetTime(now), fairy.Update(drop);
    // Counted from the arrival at 3.25: 3.6 is too soon, 3.96 is 0.71 s on and drops, 4.6 is only
    // 0.64 s after that, and 5.37 drops again.
    EXPECT_EQ(Sounds("SFX_POWER_UP_DROP"), 2);
    EXPECT_EQ(fairy.GetState(), 1);
    // A drop stamps the items with its own time, so they carry the latest one and not 3.96.
    for (const std::unique_ptr<PowerUp>& item : drop.GetItems())
        EXPECT_EQ(item->myDropTime, 5.37);
    drop.HideAll();
    SetTime(5.4);
    fairy.Update(drop);
    // Leaving makes a last drop sound of its own, though only 0.03 s have passed since the one
    // before.
    EXPECT_EQ(Sounds("SFX_POWER_UP_DROP"), 3);
    EXPECT_EQ(fairy.GetState(), 2);
    EXPECT_EQ(fairy.myCurrentAnim, 0);
    SetTime(6.9);
    fairy.Update(drop);
    // The way out runs from the drop point at x = 0 to the far corner at -15; 6.9 is 1.5 s after
    // leaving, which is half of it.
    EXPECT_NEAR(fairy.GetPosition().x, -15.0f * 0.5f, 1e-3f);
    EXPECT_EQ(fairy.GetState(), 2);
    SetTime(8.41);
    fairy.Update(drop);
    EXPECT_EQ(fairy.GetState(), Fairy::INACTIVE);
    EXPECT_FALSE(fairy.IsShowAllowed());
    server.Teardown();
}

TEST_F(FairyTest, TheReleaseDescendsTwoSecondsBreaksOutAndFliesAwayToTheWinnersCorner)
{
    // Slots by place, the winner first. Slots are not numbered like the corners of Start: slot 2
    // leads to (-15, 615), which is corner 3 there.
    int32_t finishOrder[4] = { 2, 0, 1, 3 };
    myHost.myFields.myFinishOrder = finishOrder;
    Fairy fairy(nullptr);
    fairy.Reset();
    fairy.Release(myDrop);
    EXPECT_EQ(fairy.GetState(), 3);
    EXPECT_EQ(fairy.myRouteStart, Vector(450.0f, 300.0f, 600.0f));
    // No land: the ground is at 0.
    EXPECT_EQ(fairy.myRouteEnd, Vector(450.0f, 300.0f, 130.0f));
    EXPECT_TRUE(fairy.GetCage().IsShowAllowed());
    SetTime(1.0);
    fairy.Update(myDrop);
    // One of the two seconds covers half of the 470 from 600 down to 130, which gives 365.
    EXPECT_NEAR(fairy.GetPosition().z, 600.0f - 470.0f * 0.5f, 1e-3f);
    // The cage hangs 50 below the fairy and has to be moved along with it by the same Update.
    EXPECT_EQ(fairy.GetCage().GetPosition(), fairy.GetPosition() - Vector(0.0f, 0.0f, 50.0f));
    SetTime(2.01);
    fairy.Update(myDrop);
    EXPECT_EQ(fairy.GetState(), 4);
    EXPECT_EQ(fairy.GetCage().myCurrentAnim, 1);
    EXPECT_EQ(Sounds("SFX_CAGE_BREAKING"), 1);
    EXPECT_EQ(Sounds("SFX_FAIRY_RELEASED"), 1);
    // 0.31 s after the break-out at 2.01, which is enough for the fairy to set off.
    SetTime(2.32);
    fairy.Update(myDrop);
    EXPECT_EQ(fairy.GetState(), 5);
    // The way out starts 10 below the 130 where the descent ended.
    EXPECT_EQ(fairy.myRouteStart, Vector(450.0f, 300.0f, 120.0f));
    // First place is slot 2: the corner past the level's west and north edges.
    EXPECT_EQ(fairy.myRouteEnd, Vector(-15.0f, 615.0f, 400.0f));
    // Both times count from the departure at 2.32: the cage is gone after 0.71 s while the fairy
    // still flies, and the flight itself is over after 2.01 s.
    SetTime(2.32 + 0.71);
    fairy.Update(myDrop);
    EXPECT_FALSE(fairy.GetCage().IsShowAllowed());
    EXPECT_EQ(fairy.GetState(), 5);
    SetTime(2.32 + 2.01);
    fairy.Update(myDrop);
    EXPECT_EQ(fairy.GetState(), Fairy::INACTIVE);
    // The host holds only a pointer to the local array, so it is cleared before the array goes.
    myHost.myFields.myFinishOrder = nullptr;
}

// Each pass flies a new queen from time 0 and differs only in the kind of rendering. The descent,
// the route after it and the flag have to be the same in both.
TEST_F(FairyTest, TheQueenChasedOnlyInHardwareRenderingAndHerFlagAfterSevenSeconds)
{
    for (const bool software : { false, true }) {
        myHost.mySoftware = software;
        myHost.myQueenFlag = 0;
        Vector interest;
        Vector interest2;
        myHost.myFields.myPointOfInterest = &interest;
        myHost.myFields.myPointOfInterest2 = &interest2;
        // The hardware pass leaves the camera in CHASE, so without this the software pass could
        // not show that the mode is left alone.
        SetCameraMode(CameraMode::FIXED);
        SetTime(0.0);
        FairyQueen queen(nullptr);
        queen.Reset();
        queen.Start();
        EXPECT_EQ(queen.GetPosition(), Vector(540.0f, 300.0f, 600.0f));
        EXPECT_EQ(queen.myRouteEnd, Vector(540.0f, 300.0f, 170.0f));
        SetTime(2.01);
        queen.Update();
        EXPECT_EQ(queen.GetState(), 2);
        EXPECT_EQ(GetCameraMode(), software ? CameraMode::FIXED : CameraMode::CHASE) << software;
        if (!software) {
            EXPECT_EQ(interest2, Vector(-65.0f, 0.0f, 40.0f));
            // The camera looks at the queen's model, so her place is turned into scene space and
            // lifted by the model's offset.
            EXPECT_EQ(interest, GameToScene(queen.GetPosition()) + queen.myModelOffset);
        }
        EXPECT_EQ(queen.myRouteEnd, Vector(900.0f, 300.0f, 0.0f));
        // The seven seconds run from the end of the descent at 2.01 and not from Start: 6.99 s
        // after it the flag is still down, and 7.01 s after it is up.
        SetTime(2.01 + 6.99);
        queen.Update();
        EXPECT_EQ(myHost.myQueenFlag, 0);
        SetTime(2.01 + 7.01);
        queen.Update();
        EXPECT_EQ(myHost.myQueenFlag, 1);
        // These point at locals of this pass and must not outlive it.
        myHost.myFields.myPointOfInterest = nullptr;
        myHost.myFields.myPointOfInterest2 = nullptr;
    }
}

TEST_F(FairyTest, DustIsSentUnlessEffectsAreOffAndNotAtAllWhenInactive)
{
    // Declared before the fairy and the queen, so it is destroyed after them.
    DustCounter counter;
    Fairy fairy(nullptr);
    fairy.Reset();
    // Reset without Start leaves the fairy inactive, so this update must neither send dust nor
    // show it.
    fairy.Update(myDrop);
    EXPECT_EQ(DustCounter::theCounts[EFFECT_FAIRY_DUST], 0);
    EXPECT_FALSE(fairy.IsShowAllowed());
    fairy.Start(0);
    SetTime(1.0);
    fairy.Update(myDrop);
    EXPECT_EQ(DustCounter::theCounts[EFFECT_FAIRY_DUST], 1);
    myHost.myEffectsOff = 1;
    // Kept to prove that switching the effects off stops the dust and not the flight.
    const Vector before = fairy.GetPosition();
    SetTime(1.5);
    fairy.Update(myDrop);
    EXPECT_EQ(DustCounter::theCounts[EFFECT_FAIRY_DUST], 1);
    EXPECT_NE(fairy.GetPosition(), before);
    myHost.myEffectsOff = 0;
    FairyQueen queen(nullptr);
    queen.Reset();
    queen.Start();
    // No time has passed since her Start, yet the first update already sends dust.
    queen.Update();
    EXPECT_EQ(DustCounter::theCounts[EFFECT_QUEEN_DUST], 1);
}

} // namespace
} // namespace ActorsTests
