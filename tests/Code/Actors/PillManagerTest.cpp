// The pellet waves over an arena without visuals: layouts to pellets, the ring that shows a
// wave, the chain multiplier, the pellets thrown out of players, the flower stages and spots,
// eating, painting and what the cars' pickups see.
#include "tests/Code/Actors/ArenaFixture.h"

#include "Code/Actors/Fruit.h"
#include "Code/Actors/Gub.h"
#include "Code/World/CarPickups.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/LevelGlobals.h"
#include "tests/Support/PngFiles.h"

#include <cmath>

namespace {

// Runs the pellet code against a clock the tests set by hand. Layout images written to a temporary
// level folder become an Arena without visuals, whose PillManager is driven through StartWave,
// Update, EatPellet, DropPellets and Tick as myHost.myGameTime moves. Layouts have to be written
// before the arena is made, because CreateLevel reads them. The chain, flower-choice, pill-size
// and fruit tests need no arena and call their classes directly. The event tests give the arena a
// local player and a recording effect, which fills the global list theHeard for the assertions to
// read.
constexpr uint32_t W = 0xFFFFFFFF;
// Both colours have full alpha, so a layout cell differs only in its three colour channels.
constexpr uint32_t B = 0xFF000000;

class PillManagerTest : public ActorsTests::ArenaTest {
protected:
    PillManagerTest()
    {
        // The ring's speed in game units a second; the times in the ring tests are worked out from
        // it.
        myOptions.SetFloat("Pills", 2, 100.0f);
        myOptions.SetBool("Pills", 1, false);
        myOptions.SetInt("Gub", 5, 9);
    }

    // The pixels run row by row from the top, width to a row. The number in the name is the
    // layout's slot, and writing the same name again replaces the layout for arenas made
    // afterwards.
    void WriteLayout(const std::string& name, const uint32_t width, const uint32_t height, const std::vector<uint32_t>& pixels) const
    {
        std::filesystem::create_directories(myFolder.Path() / "assets/Levels/Test");
        Support::WriteRgbPng(myFolder / ("assets/Levels/Test/" + name), width, height, pixels);
    }

    // A server-side arena without visuals over the level as written.
    std::unique_ptr<Arena> MakeArena()
    {
        auto arena = std::make_unique<Arena>(myHost);
        // Set before CreateLevel, so that the level is already made without visuals.
        arena->SetVisualsEnabled(false);
        arena->CreateLevel();
        return arena;
    }
};

TEST_F(PillManagerTest, APelletForEachExactlyWhitePixelAtItsCentre)
{
    struct Case {
        const char* myName;
        uint32_t myWidth;
        uint32_t myHeight;
        std::vector<uint32_t> myPixels;
        int myPellets;
    };
    // The second case is one short of white in a different channel of each pixel, so a test that
    // skipped a channel would make a pellet.
    const Case cases[] = {
        { "three of six", 3, 2, { W, B, W, B, W, B }, 3 },
        { "one channel at 254 is not white", 3, 1, { 0xFFFEFFFF, 0xFFFFFEFF, 0xFFFFFFFE }, 0 },
    };
    for (const Case& c : cases) {
        WriteLayout("pills_0.png", c.myWidth, c.myHeight, c.myPixels);
        const std::unique_ptr<Arena> arena = MakeArena();
        const PillManager& pills = arena->GetPills();
        // A wave is counted for its layout and not for its pellets: the second case has one wave
        // with none in it.
        EXPECT_EQ(pills.WaveCount(), 1) << c.myName;
        EXPECT_EQ(pills.PelletCount(), c.myPellets) << c.myName;
        EXPECT_EQ(pills.GetWavePellets(0), c.myPellets) << c.myName;
        for (int i = 0; i < pills.PelletCount(); ++i) {
            EXPECT_EQ(pills.GetPellet(i)->myWave, 0);
            EXPECT_FALSE(pills.GetPellet(i)->IsShowAllowed()) << "hidden until its wave";
            // Done means that the ring has no more to do for the pellet. It is set before the wave
            // begins, StartWave clears it, and the ring sets it again on showing the pellet.
            EXPECT_TRUE(pills.GetPellet(i)->myDone);
        }
    }
}

// The layout lies turned on the level: the pixel's row gives x, 0.5 / 2 or a quarter of the way
// along, and its column gives y counted from the far side, (2 - 1.5) / 2, also a quarter.
TEST_F(PillManagerTest, PelletsStandAtTheirCellsCentresOverTheGround)
{
    // Cell (x, y) = (1, 0) of a 2 x 2 layout: centre (1.5, 0.5).
    WriteLayout("pills_0.png", 2, 2, { B, W, B, B });
    const std::unique_ptr<Arena> arena = MakeArena();
    ASSERT_EQ(arena->GetPills().PelletCount(), 1);
    const Pill& pill = *arena->GetPills().GetPellet(0);
    const Vector& low = LevelBounds.myMin;
    EXPECT_FLOAT_EQ(pill.GetPosition().x, low.x + 0.5f * LevelSize.x / 2.0f);
    EXPECT_FLOAT_EQ(pill.GetPosition().y, low.y + (2.0f - 1.5f) * LevelSize.y / 2.0f);
    EXPECT_EQ(pill.myHomePosition, pill.GetPosition());
    const float ground = arena->GetLevelLand()->GroundHeight(pill.GetPosition(), Land::DEFAULT_LIMIT);
    EXPECT_GT(pill.GetPosition().z, ground - 0.001f);
}

TEST_F(PillManagerTest, WavesTakeTheLayoutSlotsInOrderSoAGapLosesTheLastLayout)
{
    WriteLayout("pills_0.png", 1, 1, { W });
    WriteLayout("pills_2.png", 2, 1, { W, W });
    const std::unique_ptr<Arena> arena = MakeArena();
    const PillManager& pills = arena->GetPills();
    // Two files make two waves, which read slots 0 and 1. Slot 1 has no file, so wave 1 is empty
    // and the two pellets of pills_2.png are not made.
    EXPECT_EQ(pills.WaveCount(), 2);
    EXPECT_EQ(pills.GetWavePellets(0), 1);
    EXPECT_EQ(pills.GetWavePellets(1), 0);
    EXPECT_EQ(pills.PelletCount(), 1);
}

TEST_F(PillManagerTest, WithoutLayoutsTheFallbackWaveOrNone)
{
    {
        // Neither a layout nor the fallback image exists yet, so there is no wave at all.
        const std::unique_ptr<Arena> arena = MakeArena();
        EXPECT_EQ(arena->GetPills().WaveCount(), 0);
        EXPECT_EQ(arena->GetPills().PelletCount(), 0);
    }
    std::filesystem::create_directories(myFolder.Path() / "assets/textures");
    // Written after the first arena is gone; the second finds it in place of a level layout, and
    // its two white pixels become two pellets.
    Support::WriteRgbPng(myFolder / "assets/textures/defaultpillwave.png", 2, 1, { W, W });
    const std::unique_ptr<Arena> arena = MakeArena();
    EXPECT_EQ(arena->GetPills().WaveCount(), 1);
    EXPECT_EQ(arena->GetPills().PelletCount(), 2);
}

TEST_F(PillManagerTest, ALayoutThatDoesNotLoadIsReportedOnceAndCountsAsMissing)
{
    std::filesystem::create_directories(myFolder.Path() / "assets/Levels/Test");
    // The file is there under a slot's name but cannot be decoded, which tells a broken layout
    // from an absent one.
    myFolder.Write("assets/Levels/Test/pills_0.png", "not an image");
    WriteLayout("pills_1.png", 1, 1, { W });
    // Has to stand before the arena is made, as the box comes up while the level loads.
    const Support::BoxCapture boxes;
    const std::unique_ptr<Arena> arena = MakeArena();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // Only the good layout counts, and it sits in slot 1: the one wave has no layout.
    EXPECT_EQ(arena->GetPills().WaveCount(), 1);
    EXPECT_EQ(arena->GetPills().PelletCount(), 0);
}

TEST_F(PillManagerTest, TheRingShowsAPelletOnceItsRadiusPassesIt)
{
    WriteLayout("pills_0.png", 1, 1, { W });
    const std::unique_ptr<Arena> arena = MakeArena();
    PillManager& pills = arena->GetPills();
    Pill& pill = *pills.GetPellet(0);
    // The flower 250 units away along x; the ring grows at 100 units a second.
    pills.GetFlowers()->GetFlower(0)->SetPosition(pill.myHomePosition + Vector(250.0f, 0.0f, 0.0f));
    // The clock is set before StartWave because the ring's age is counted from that call.
    myHost.myGameTime = 10.0;
    pills.StartWave(0);
    EXPECT_FALSE(pill.myDone);
    EXPECT_EQ(pills.CountRemaining(), 1);
    // At 100 units a second the ring covers the 250 units in 2.5 s: at 2.49 s it is at 249 and the
    // pellet is hidden, at 2.51 s it is at 251 and the pellet shows.
    const struct {
        double mySeconds;
        bool myShown;
    } steps[] = { { 0.0, false }, { 2.49, false }, { 2.51, true }, { 3.0, true } };
    for (const auto& step : steps) {
        myHost.myGameTime = 10.0 + step.mySeconds;
        pills.Update();
        EXPECT_EQ(pill.IsShowAllowed(), step.myShown) << step.mySeconds;
        EXPECT_EQ(pill.myDone, step.myShown) << step.mySeconds;
    }
    // Being shown does not change what is left of the wave; only eating the pellet does.
    EXPECT_EQ(pills.CountRemaining(), 1);
    pills.EatPellet(0);
    EXPECT_FALSE(pill.IsShowAllowed());
    EXPECT_EQ(pills.GetRemaining(), 0);
    EXPECT_EQ(pills.CountRemaining(), 0);
}

TEST_F(PillManagerTest, TheRingWaitsOutsideTheRound)
{
    WriteLayout("pills_0.png", 1, 1, { W });
    const std::unique_ptr<Arena> arena = MakeArena();
    PillManager& pills = arena->GetPills();
    pills.StartWave(0);
    myHost.myState = 7;
    // The clock is far enough on for a running ring to have passed the pellet, so state 7 is what
    // holds it back.
    myHost.myGameTime = 1000.0;
    pills.Update();
    EXPECT_FALSE(pills.GetPellet(0)->IsShowAllowed());
}

TEST(PillChain, TheMultiplierClimbsTheChainAndResetsAfterAPause)
{
    struct Case {
        const char* myName;
        int mySpell;
        int32_t myPowerUp;
        std::vector<double> myGaps;
        std::vector<int32_t> myMultipliers;
    };
    // In the quick chain the multiplier rises to 2 on the second pellet and to 3 on the fifth. A
    // gap of 0.6 s breaks the chain, so the third pellet of that case is back at 1, while the
    // power-up gives 4 from the first pellet on.
    const Case cases[] = {
        { "quick chain", -1, -1, { 0.3, 0.3, 0.3, 0.3, 0.3 }, { 1, 2, 2, 2, 3 } },
        { "a pause of 0.6 s", -1, -1, { 0.3, 0.3, 0.6 }, { 1, 2, 1 } },
        // The first pellet already counts at 2, so three more reach the next step, which is 4.
        { "score booster", 7, -1, { 0.3, 0.3, 0.3, 0.3, 0.3 }, { 2, 2, 2, 4, 4 } },
        { "multiplier power-up", -1, 4, { 0.3, 0.3 }, { 4, 4 } },
    };
    for (const Case& c : cases) {
        Gub player;
        player.myPowerUp = c.myPowerUp;
        double now = 100.0;
        for (size_t i = 0; i < c.myGaps.size(); ++i) {
            // The gap is added before the step, so entry i is the pause before pellet i.
            now += c.myGaps[i];
            PillManager::StepMultiplier(player, c.mySpell, now, 9);
            EXPECT_EQ(player.myMultiplier, c.myMultipliers[i]) << c.myName << " pellet " << i;
        }
    }
}

TEST(PillChain, TheChainStopsAtNineWhateverTheHighest)
{
    // A quick chain reaches multiplier k + 1 on the pellet CHAIN_STEPS[k].
    for (const int highest : { 9, 12 }) {
        Gub player;
        double now = 0.0;
        // Gaps of 0.1 s keep the chain unbroken, and 100 pellets run well past the last step at
        // pellet 44.
        for (int pellet = 1; pellet <= 100; ++pellet) {
            now += 0.1;
            PillManager::StepMultiplier(player, -1, now, highest);
            if (pellet == 43)
                EXPECT_EQ(player.myMultiplier, 8);
            if (pellet == 44)
                EXPECT_EQ(player.myMultiplier, 9);
        }
        // With a highest of 12 the chain still ends at 9, as it has no step beyond that.
        EXPECT_EQ(player.myMultiplier, 9) << highest;
    }
}

TEST_F(PillManagerTest, PelletsThrownOutByKindWithThePointsTheyTake)
{
    struct Case {
        const char* myName;
        int myKind;
        int32_t myPoints;
        int myLost;
        size_t myPellets;
        double mySeconds;
    };
    // After the kind come the points held, the points lost, the pellets thrown and the seconds of
    // flight. Stunned or squashed players lose a tenth cut to a whole number: 95 gives 9 and 5
    // gives 0. A robbery takes everything up to 50, so 30 gives 30 and 120 gives 50, and throws a
    // single pellet. The number of pellets does not follow from the loss: stunned on 5 costs
    // nothing yet throws five.
    const Case cases[] = {
        { "stunned on 95", PillManager::STUNNED, 95, 9, 8, 0.5 },
        { "stunned on 5", PillManager::STUNNED, 5, 0, 5, 0.5 },
        { "squashed on 95", PillManager::SQUASHED, 95, 9, 9, 0.5 },
        { "squashed on 500", PillManager::SQUASHED, 500, 50, 20, 0.5 },
        { "robbed of 30", PillManager::ROBBED, 30, 30, 1, 1.0 },
        { "robbed of 120", PillManager::ROBBED, 120, 50, 1, 1.0 },
        { "robbed of nothing", PillManager::ROBBED, 0, 0, 0, 0.0 },
    };
    // No layout is written, so the arena has no wave pellets and the count of 0 at the end
    // concerns the thrown ones alone.
    const std::unique_ptr<Arena> arena = MakeArena();
    arena->CreatePlayer(0, 0, false);
    arena->CreatePlayer(1, 0, false);
    const Vector victim(100.0f, 100.0f, 20.0f);
    const Vector thief(300.0f, 100.0f, 20.0f);
    arena->GetPlayer(0)->SetPosition(victim);
    arena->GetPlayer(1)->SetPosition(thief);
    PillManager& pills = arena->GetPills();
    for (const Case& c : cases) {
        myHost.myGameTime += 10.0;
        const double start = myHost.myGameTime;
        arena->GetScorePanel(0)->SetPoints(c.myPoints, c.myPoints);
        EXPECT_EQ(pills.DropPellets(0, 1, arena->GetLevelLand(), c.myKind), c.myLost) << c.myName;
        // Record 0 serves every case, since the one before has ended its flight or thrown nothing
        // by then.
        const PillManager::DropRecord& drop = pills.GetDrop(0);
        EXPECT_EQ(drop.myActive, c.myPellets > 0) << c.myName;
        // A throw of nothing leaves its record free, and there is no flight to follow.
        if (c.myPellets == 0)
            continue;
        ASSERT_EQ(drop.myPellets.size(), c.myPellets) << c.myName;
        // Half way is 0.25 s for a burst, which puts pellet 0 at x = 100 + 22.5 + 8 = 130.5. For a
        // robbery it is 0.5 s, at x = 200 between the victim at 100 and the thief at 300.
        myHost.myGameTime = start + c.mySeconds / 2.0;
        pills.Tick();
        const Vector p = drop.myPellets[0]->GetPosition();
        if (c.myKind == PillManager::ROBBED) {
            // Half way to the thief, at the top of its arc.
            EXPECT_NEAR(p.x, 200.0f, 0.01f) << c.myName;
            EXPECT_NEAR(p.z, victim.z + 60.0f, 0.01f) << c.myName;
        } else {
            // Pellet 0 at angle 0, radius 90 t + 8, at the top of the burst.
            EXPECT_NEAR(p.x, victim.x + 90.0f * 0.25f + 8.0f, 0.01f) << c.myName;
            EXPECT_NEAR(p.z, victim.z + 30.0f, 0.01f) << c.myName;
        }
        myHost.myGameTime = start + c.mySeconds - 0.01;
        pills.Tick();
        EXPECT_TRUE(drop.myActive) << c.myName;
        // The flight ends at its full time exactly, not after it, and the record gives up its
        // pellets in the same Tick.
        myHost.myGameTime = start + c.mySeconds;
        pills.Tick();
        EXPECT_FALSE(drop.myActive) << c.myName;
        EXPECT_TRUE(drop.myPellets.empty()) << c.myName;
    }
    EXPECT_EQ(pills.PelletCount(), 0) << "thrown-out pellets are not eaten";
}

TEST_F(PillManagerTest, TwelveBusyRecordsThrowNothingAndTakeNothing)
{
    const std::unique_ptr<Arena> arena = MakeArena();
    arena->CreatePlayer(0, 0, false);
    arena->GetScorePanel(0)->SetPoints(95, 95);
    PillManager& pills = arena->GetPills();
    // Every call returns 9, so DropPellets reports the loss without lowering the panel's score:
    // from 86 the second call would return 8. The clock stands still, so no record is freed
    // meanwhile.
    for (int i = 0; i < PillManager::DROP_RECORDS; ++i)
        EXPECT_EQ(pills.DropPellets(0, -1, arena->GetLevelLand(), PillManager::STUNNED), 9);
    // With all the records in flight the throw is refused, and the victim must lose no points for
    // it.
    EXPECT_EQ(pills.DropPellets(0, -1, arena->GetLevelLand(), PillManager::STUNNED), 0);
    EXPECT_EQ(pills.DropPellets(3, -1, arena->GetLevelLand(), PillManager::STUNNED), 0) << "no player in slot 3";
}

TEST(FlowerChoice, EachStageShowsTheNextFlowerNotShownYet)
{
    struct Case {
        int32_t myWaves;
        int32_t myCurrent;
        std::vector<int32_t> myFlowers;
    };
    // The expected flower is (current + stage) modulo the number of waves. With five waves and
    // wave 3 current that is 4, then 5 and 6 wrapped to 0 and 1; a single wave can only give its
    // own flower 0.
    const Case cases[] = {
        { 5, 3, { 4, 0, 1 } },
        { 4, 0, { 1, 2, 3 } },
        { 1, 0, { 0, 0, 0 } },
        { 2, 0, { 1, 0, 1 } },
    };
    for (const Case& c : cases) {
        FlowerManager flowers(c.myWaves, nullptr, nullptr);
        for (int32_t stage = 1; stage <= 3; ++stage)
            EXPECT_EQ(flowers.ChooseFlower(stage, c.myCurrent), c.myFlowers[stage - 1]) << c.myWaves << " stage " << stage;
    }
}

TEST(FlowerChoice, WithoutWavesNoFlowerShows)
{
    FlowerManager flowers(0, nullptr, nullptr);
    // With no waves there is no flower to choose, so this call has to return without showing one.
    flowers.ShowNextFlower(1, 0);
    EXPECT_EQ(flowers.GetFlower(0), nullptr);
    EXPECT_EQ(flowers.PickPelletSpot(0), Vector(0.0f, 0.0f, 0.0f));
}

TEST(FlowerChoice, SpotsStepTenPelletsThroughTheWave)
{
    int32_t pelletsOfWave = 0;
    // The count is captured by reference, so the test can fill the wave between calls. Each
    // pellet's x is its index, which lets the returned spot name the pellet chosen.
    FlowerManager flowers(2, nullptr, [&pelletsOfWave](int32_t) {
        std::vector<Vector> positions;
        for (int32_t i = 0; i < pelletsOfWave; ++i)
            positions.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
        return positions;
    });
    EXPECT_EQ(flowers.PickPelletSpot(0), Vector(0.0f, 0.0f, 0.0f)) << "no pellets, cursor kept";
    // The cursor moves on by ten and wraps at 25: 10, 20, 30 - 25 = 5, 15, and 25 - 25 = 0. The
    // empty call before must not have moved it, or the first spot would not be 10.
    pelletsOfWave = 25;
    for (const float place : { 10.0f, 20.0f, 5.0f, 15.0f, 0.0f })
        EXPECT_EQ(flowers.PickPelletSpot(0).x, place);
}

TEST_F(PillManagerTest, FlowerStagesAtSixtyFortyAndTwentyPercentOneAFrame)
{
    // Two waves of ten pellets each; the level is competitive (timed).
    WriteLayout("pills_0.png", 10, 1, std::vector<uint32_t>(10, W));
    WriteLayout("pills_1.png", 10, 1, std::vector<uint32_t>(10, W));
    const std::unique_ptr<Arena> arena = MakeArena();
    PillManager& pills = arena->GetPills();
    pills.StartWave(0);
    const Cage& next = *pills.GetFlowers()->GetFlower(1);
    // Three of ten eaten leaves 70 %, which opens nothing; four leaves 60 %, which opens the first
    // stage. Nine leaves 10 %, under both remaining limits, but an Update opens one stage only, so
    // the same count needs a second row.
    const struct {
        int myEaten;
        std::array<bool, 3> myStages;
    } steps[] = {
        { 3, { false, false, false } },
        { 4, { true, false, false } },
        { 9, { true, true, false } },
        { 9, { true, true, true } },
    };
    int eaten = 0;
    for (const auto& step : steps) {
        // On the repeated 9 this loop eats nothing, and the last stage comes from the Update
        // alone.
        while (eaten < step.myEaten)
            pills.EatPellet(eaten++);
        pills.Update();
        EXPECT_EQ(pills.GetFlowerStages(), step.myStages) << step.myEaten;
    }
    EXPECT_TRUE(next.IsShowAllowed());
    EXPECT_TRUE(next.myShown);
    // Touching it starts its wave: the others close and none stays touchable.
    pills.StartWave(1);
    EXPECT_EQ(pills.GetCurrentWave(), 1);
    EXPECT_EQ(pills.GetRemaining(), 10);
    EXPECT_FALSE(next.myShown);
    EXPECT_EQ(pills.GetFlowerStages(), (std::array<bool, 3> { false, false, false }));
}

TEST_F(PillManagerTest, NoFlowerStageForAWaveWithoutPellets)
{
    // An all-black layout still makes wave 0, with no pellets. Nothing left out of nothing must
    // not count as below 60 %.
    WriteLayout("pills_0.png", 1, 1, { B });
    WriteLayout("pills_1.png", 1, 1, { W });
    const std::unique_ptr<Arena> arena = MakeArena();
    PillManager& pills = arena->GetPills();
    pills.StartWave(0);
    pills.Update();
    EXPECT_EQ(pills.GetFlowerStages(), (std::array<bool, 3> { false, false, false }));
    // The layouts make waves 0 and 1 only, so the call is ignored and the current wave stays.
    pills.StartWave(7);
    EXPECT_EQ(pills.GetCurrentWave(), 0) << "a wave that does not exist does not start";
}

TEST_F(PillManagerTest, PickupsSeeShownPelletsTheirOwnersAndTouchableFlowers)
{
    WriteLayout("pills_0.png", 2, 1, { W, W });
    const std::unique_ptr<Arena> arena = MakeArena();
    PillManager& pills = arena->GetPills();
    // Shows the pellet without starting a wave, so that the list holds one shown and one hidden
    // pellet.
    pills.GetPellet(1)->ForceVisible(true);
    pills.PaintPellet(1, 2);
    // Owner 4 is past the last player, 3, so the paint is refused and pellet 0 stays without an
    // owner.
    pills.PaintPellet(0, 4);
    // There is no pellet 9; the call must do nothing.
    pills.PaintPellet(9, 1);
    // The size is also what the pellet is worth: the pickups below report 3 points.
    pills.GetPellet(1)->mySize = 3;
    pills.MovePellet(1, Vector(10.0f, 20.0f, 500.0f));
    CarPickups pickups;
    arena->GetCarPickups(pickups);
    // Hidden pellets are listed too, with myShown false, so a place in the list is the pellet's
    // own index.
    ASSERT_EQ(pickups.myPellets.size(), 2u);
    EXPECT_FALSE(pickups.myPellets[0].myShown);
    EXPECT_EQ(pickups.myPellets[0].myOwner, CarPickups::NO_OWNER);
    EXPECT_TRUE(pickups.myPellets[1].myShown);
    EXPECT_EQ(pickups.myPellets[1].myOwner, 2);
    EXPECT_EQ(pickups.myPellets[1].myPoints, 3);
    EXPECT_FLOAT_EQ(pickups.myPellets[1].myPosition.x, 10.0f);
    EXPECT_LT(pickups.myPellets[1].myPosition.z, 500.0f) << "moved onto the ground";
    ASSERT_EQ(pickups.myFlowers.size(), 1u);
    EXPECT_FALSE(pickups.myFlowers[0].myShown);
    EXPECT_FALSE(pickups.myFruit.myShown) << "the fruit waits for its message";
}

// The pellet and flower events an effect hears, with what each carries.
struct HeardEvent {
    int32_t myEvent;
    Vector myPosition;
    // Filled for ring events only, like myComplete; the other events leave both at their defaults.
    float myRadius = 0.0f;
    bool myComplete = false;
};
// A global, because the effect is made through the factory and has no other way to reach the test.
// It outlives a test and has to be cleared.
std::vector<HeardEvent> theHeard;

class PillEventsEffect : public Effect {
public:
    // The event number decides what data points to, so each cast has to match the record sent with
    // that event.
    void HandleEvent(const int32_t event, const void* data) override
    {
        if (event == EFFECT_PILL_PLACED)
            theHeard.push_back({ event, static_cast<const PillPlacedRecord*>(data)->myPosition });
        if (event == EFFECT_WAVE_PROGRESS) {
            const auto& ring = *static_cast<const WaveRingRecord*>(data);
            theHeard.push_back({ event, ring.myCentre, ring.myRadius, ring.myComplete });
        }
        if (event == EFFECT_FLOWER_SHOWN || event == EFFECT_FLOWER_WILTS)
            theHeard.push_back({ event, static_cast<const FlowerEventRecord*>(data)->myPosition });
    }
};

// Registered for exactly as long as it lives. The effect manager finds it by the name GetName
// returns, which MakeClientArena passes to Create.
class PillEventsFactory : public EffectFactory {
public:
    PillEventsFactory() { RegisterEffectFactory(*this); }
    ~PillEventsFactory() override { UnregisterEffectFactory(*this); }
    std::vector<int32_t> GetEvents() const override
    {
        // These are the events HandleEvent sorts out; one added there belongs here as well.
        return { EFFECT_PILL_PLACED, EFFECT_WAVE_PROGRESS, EFFECT_FLOWER_SHOWN, EFFECT_FLOWER_WILTS };
    }
    std::string GetName() const override { return "PillEventsRecorder"; }
    std::unique_ptr<Effect> Create(const std::vector<EffectParam>&) const override { return std::make_unique<PillEventsEffect>(); }
};

class PillEventsTest : public PillManagerTest {
protected:
    PillEventsTest() { theHeard.clear(); }

    std::unique_ptr<Arena> MakeClientArena()
    {
        auto arena = std::make_unique<Arena>(myHost);
        // Naming a local player is what sets this arena apart from MakeArena's server-side one,
        // and it comes before the level is created.
        arena->SetLocalPlayer(0);
        arena->SetVisualsEnabled(false);
        arena->CreateLevel();
        // After the level's own effects, which a new level makes afresh.
        GetEffectManager().Create("PillEventsRecorder", {});
        return arena;
    }

    // A member of the fixture, so it is registered before the test body and stays so until the
    // body's arenas are gone.
    PillEventsFactory myFactory;
};

TEST_F(PillEventsTest, TheRingAndEachPelletItShowsOnTheClientSide)
{
    WriteLayout("pills_0.png", 1, 1, { W });
    for (const int32_t effectsOff : { 0, 1 }) {
        myHost.myEffectsOff = effectsOff;
        theHeard.clear();
        const std::unique_ptr<Arena> arena = MakeClientArena();
        PillManager& pills = arena->GetPills();
        const Pill& pill = *pills.GetPellet(0);
        Cage& flower = *pills.GetFlowers()->GetFlower(0);
        // The flower stands 100 units from the pellet, so the ring reaches it one second after the
        // start.
        flower.SetPosition(pill.myHomePosition + Vector(0.0f, 100.0f, 0.0f));
        myHost.myGameTime = 0.0;
        pills.StartWave(0);
        myHost.myGameTime = 0.5;
        pills.Update();
        // The ring is now 150 units wide, past the pellet at 100; 150 x 0.05 is the scene radius
        // of 7.5.
        myHost.myGameTime = 1.5;
        pills.Update();
        // With the effects off the ring still runs, but no event may reach the recorder.
        if (effectsOff == 1) {
            EXPECT_TRUE(theHeard.empty());
            continue;
        }
        // The second Update places the pellet before it reports the ring, and that report is
        // complete because no pellet is left ahead.
        ASSERT_EQ(theHeard.size(), 3u);
        // 0.5 s: a ring of 50 units, scene radius 2.5, with the pellet still ahead.
        EXPECT_EQ(theHeard[0].myEvent, EFFECT_WAVE_PROGRESS);
        EXPECT_EQ(theHeard[0].myPosition, GameToScene(flower.GetPosition()));
        EXPECT_FLOAT_EQ(theHeard[0].myRadius, 2.5f);
        EXPECT_FALSE(theHeard[0].myComplete);
        EXPECT_EQ(theHeard[1].myEvent, EFFECT_PILL_PLACED);
        EXPECT_EQ(theHeard[1].myPosition, GameToScene(pill.myHomePosition));
        EXPECT_EQ(theHeard[2].myEvent, EFFECT_WAVE_PROGRESS);
        EXPECT_FLOAT_EQ(theHeard[2].myRadius, 7.5f);
        EXPECT_TRUE(theHeard[2].myComplete);
    }
}

TEST_F(PillEventsTest, AFlowerPopsUpAndWiltsWhenAnotherWaveStarts)
{
    WriteLayout("pills_0.png", 2, 1, { W, W });
    WriteLayout("pills_1.png", 1, 1, { W });
    const std::unique_ptr<Arena> arena = MakeClientArena();
    PillManager& pills = arena->GetPills();
    // The ring stands still at speed 0, so it brings no pellets up during this test.
    myOptions.SetFloat("Pills", 2, 0.0f);
    pills.StartWave(0);
    // One of two pellets is left, 50 %, which opens the first stage and not the second, so flower
    // 1 alone appears.
    pills.EatPellet(0);
    pills.Update();
    const Cage& next = *pills.GetFlowers()->GetFlower(1);
    std::vector<int32_t> events;
    // Update reports the ring as well, so the flower events are picked out before counting.
    for (const HeardEvent& heard : theHeard)
        if (heard.myEvent == EFFECT_FLOWER_SHOWN)
            events.push_back(heard.myEvent);
    EXPECT_EQ(events, std::vector<int32_t> { EFFECT_FLOWER_SHOWN });
    EXPECT_TRUE(next.IsShowAllowed());
    // It stands over the only pellet of its wave, up its stem.
    EXPECT_FLOAT_EQ(next.GetPosition().x, pills.GetPellet(2)->GetPosition().x);
    EXPECT_EQ(myHost.mySounds, std::vector<std::string> { "SFX_NEW_FLOWER" });
    theHeard.clear();
    // Starting any wave closes the flowers on show, even when it is the current wave again.
    pills.StartWave(0);
    // Flower 1 was the only one shown and so the only one to wilt; StartWave itself sends no ring
    // event.
    ASSERT_EQ(theHeard.size(), 1u);
    EXPECT_EQ(theHeard[0].myEvent, EFFECT_FLOWER_WILTS);
    EXPECT_EQ(theHeard[0].myPosition, GameToScene(next.GetPosition()));
    EXPECT_FALSE(next.myShown);
}

TEST(Pill, SizeStepsAndPaintedTextures)
{
    Pill pill;
    // Each step of size adds 0.005 to the scale: size 1 gives 0.01 and size 3 gives 0.02.
    for (const auto& [size, scale] : { std::pair { 1, 0.01f }, { 2, 0.015f }, { 3, 0.02f } }) {
        pill.mySize = size;
        pill.UpdateVisual();
        EXPECT_FLOAT_EQ(pill.GetScale().x, scale) << size;
    }
    // -1 is a pellet nobody has painted. Players count from 0 but the texture names from 1, so
    // player 3 takes the fourth.
    EXPECT_EQ(Pill::TextureFor(-1), "assets/Billboards/pill.tga");
    EXPECT_EQ(Pill::TextureFor(0), "assets/Billboards/pillForPlayer1.tga");
    EXPECT_EQ(Pill::TextureFor(3), "assets/Billboards/pillForPlayer4.tga");
}

TEST(Fruit, KindsPointsAndTheSpinThatRestartsAtAFullTurn)
{
    const int32_t points[] = { 100, 200, 300, 350, 400, 450, 500 };
    for (int32_t kind = 0; kind < Fruit::KIND_COUNT; ++kind)
        EXPECT_EQ(Fruit(kind, nullptr).GetPoints(), points[kind]) << kind;
    EXPECT_EQ(Fruit(2, nullptr).myModelPath, "assets/items/fruit/pear.extracted.visual");
    // Kinds outside the table give an empty path or 0 points instead of reading past its ends.
    EXPECT_EQ(Fruit(7, nullptr).myModelPath, "");
    EXPECT_EQ(Fruit(-1, nullptr).GetPoints(), 0);

    double now = 0.0;
    Fruit fruit(0, nullptr, [&now] { return now; });
    // The angle grows by the time since the previous Update: from 2.0 to 4.9 s it gains 2.9 x
    // 1.2566371 = 3.6442476. At 5.1 s it would be about 6.41, over a full turn, and restarts; the
    // second after that begins from 0.
    const struct {
        double myNow;
        float myAngle;
    } steps[] = {
        // 1.2566371 rad/s: 2 s give 2.5132742; 4.9 s in all 6.1575217, then 6.2831855 or more restarts at 0.
        { 2.0, 2.5132742f },
        { 4.9, 6.1575217f },
        { 5.1, 0.0f },
        { 6.1, 1.2566371f },
    };
    for (const auto& step : steps) {
        now = step.myNow;
        fruit.Update();
        EXPECT_NEAR(fruit.mySpinAngle, step.myAngle, 1e-5f) << step.myNow;
    }
    // The first update after construction sees the whole game time: ten seconds are two turns,
    // and the angle restarts at 0 rather than keeping the remainder.
    now = 10.5;
    // At 10.5 s the angle would be about 13.19, and keeping the remainder after two turns would
    // leave about 0.63 where 0 is expected.
    Fruit late(1, nullptr, [&now] { return now; });
    late.Update();
    EXPECT_FLOAT_EQ(late.mySpinAngle, 0.0f);
}

} // namespace
