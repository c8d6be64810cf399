// The pellet waves on the default levels, played by a server-side arena of the game with the
// installation's preferences: each level's keys fit its layouts and its fruit floats over the
// floor; on a waves level a scripted player eats the first wave in list order with its chain,
// touches the next flower and the next wave spreads out from it as a ring, drawn from above.
#include "Code/Actors/Arena.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Effects/EffectManager.h"
#include "Code/Game/LevelTable.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/Physics.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Code/Actors/InstalledLevel.h"
#include "tests/Code/Actors/TopDownPicture.h"
#include "tests/Code/World/CarFixture.h"
#include "Code/World/WorldClock.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double PELLET_GAP = 0.3;

// The game clock both the arena's host and the world read.
double theTime = 0.0;
double TestTime() { return theTime; }

class WavesLevel : public ::testing::TestWithParam<int> {
protected:
    WavesLevel()
    {
        CommandLine::Set("");
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
        // No models, and the script moves the body itself.
        myOptions.SetBool("Thing", 3, false);
        myOptions.SetBool("Object", 1, false);
        myOptions.SetBool("Car", 3, false);
        LevelType::Set(LevelType::NONE);
        myHost.myLevelPath = LevelTable::FindPath(LevelTable::GetLevelName(GetParam()));
        myServer.SetVisualsEnabled(false);
        myServer.CreateLevel();
        myServer.CreatePlayer(0, 0, false);
        myServer.LoadLevel();
        myServer.StartLevel();
        myHost.myState = 10;
        myHost.myWavesToGo = *GetLevelKeys().LEVEL_NUMBER_OF_WAVES;
        SetGameTimeSource(&TestTime);
        SetTime(0.0);
    }

    void SetTime(const double t)
    {
        myHost.myGameTime = t;
        theTime = t;
    }
    void Advance(const double seconds) { SetTime(myHost.myGameTime + seconds); }
    ~WavesLevel() override
    {
        SetGameTimeSource(nullptr);
        myServer.Teardown();
        GetEffectManager().Clear();
        CommandLine::Set("");
    }

    // One tick of the player standing at position, its items applied; the opcodes written.
    std::vector<uint8_t> StepAt(const Vector& position)
    {
        PhysicsBody& body = myServer.GetPlayer(0)->GetBody();
        body.myPosition = position;
        body.myPreviousPosition = position;
        GameMessage written;
        myServer.Simulate(MSG_STATE, written);
        std::vector<uint8_t> opcodes;
        GameMessage applied;
        applied.ReadFrom(written);
        applied.ApplyItems([&](const uint8_t opcode) {
            opcodes.push_back(opcode);
            myServer.ApplyMessage(opcode, applied);
        });
        GameMessage frame;
        myServer.UpdateFrame(frame);
        return opcodes;
    }

    void Frames(const double seconds)
    {
        for (double t = 0.0; t < seconds; t += 0.05) {
            Advance(0.05);
            GameMessage frame;
            myServer.UpdateFrame(frame);
        }
    }

    // The test's own folder, where the picture goes.
    const std::filesystem::path myOutput = std::filesystem::current_path();
    const Support::CurrentDir myInstall { SORVANTO_INSTALL };
    WorldTests::OptionScope myOptions;
    ActorsTests::RecordingHost myHost;
    Arena myServer { myHost };
    WorldTests::RoundStateScope myRound { RoundStateValue::PLAYING };
};

// The multiplier after n pellets of a quick chain: one step for each table entry reached.
int32_t ChainMultiplier(const int n)
{
    return static_cast<int32_t>(std::count_if(PillManager::CHAIN_STEPS.begin(), PillManager::CHAIN_STEPS.end(),
        [n](const int step) { return step <= n; }));
}

TEST_P(WavesLevel, KeysFitTheLayoutsAndTheFruitFloatsOverTheFloor)
{
    const LevelKeys& keys = GetLevelKeys();
    const PillManager& pills = myServer.GetPills();
    if (LevelType::HasPelletWaves())
        EXPECT_LE(*keys.LEVEL_NUMBER_OF_WAVES, pills.WaveCount());
    for (int wave = 0; wave < pills.WaveCount(); ++wave)
        EXPECT_GT(pills.GetWavePellets(wave), 0) << wave;
    EXPECT_GE(*keys.FRUIT_TYPE, 0);
    EXPECT_LE(*keys.FRUIT_TYPE, 6);
    const Vector fruit = *keys.FRUIT_POSITION;
    float floor = 0.0f;
    ASSERT_NE(myServer.GetLevelLand()->TriangleBelow(fruit + Vector(0.0f, 0.0f, 1.0f), false, true, floor), nullptr);
    EXPECT_GT(fruit.z, floor + 1.0f) << "the fruit stands on the floor";
}

INSTANTIATE_TEST_SUITE_P(Installation, WavesLevel, ::testing::Range(0, LevelTable::LEVEL_COUNT), &ActorsTests::LevelTestName);

// The first level of the table is won by pellet waves.
class FirstWavesLevel : public WavesLevel {};

TEST_P(FirstWavesLevel, AScriptedPlayerEatsAWaveAndStartsTheNextAsARing)
{
    ASSERT_EQ(LevelType::Get(), LevelType::PELLET_WAVES);
    PillManager& pills = myServer.GetPills();
    ASSERT_GE(pills.WaveCount(), 2);
    // The ring shows the whole first wave.
    Frames(5.0);
    std::vector<int> wave0;
    for (int k = 0; k < pills.PelletCount(); ++k)
        if (pills.GetPellet(k)->myWave == 0) {
            EXPECT_TRUE(pills.GetPellet(k)->IsShowAllowed()) << k;
            wave0.push_back(k);
        }
    ASSERT_EQ(static_cast<int>(wave0.size()), pills.GetWavePellets(0));
    // In list order, one pellet every 0.3 s.
    const int highest = *GetGubPreferences().myHighestMultiplier;
    for (size_t n = 0; n < wave0.size(); ++n) {
        Advance(PELLET_GAP);
        const Pill& pill = *pills.GetPellet(wave0[n]);
        const std::vector<uint8_t> opcodes = StepAt(pill.GetPosition());
        ASSERT_NE(std::find(opcodes.begin(), opcodes.end(), 128), opcodes.end()) << "pellet " << n;
        EXPECT_FALSE(pill.IsShowAllowed()) << n;
        EXPECT_EQ(myServer.GetPlayer(0)->myMultiplier, std::min(ChainMultiplier(static_cast<int>(n) + 1), highest)) << n;
    }
    EXPECT_EQ(pills.GetRemaining(), 0);
    EXPECT_EQ(pills.GetFlowerStages(), (std::array<bool, 3> { true, true, true }));
    Cage& next = *pills.GetFlowers()->GetFlower(1);
    ASSERT_TRUE(next.IsShowAllowed() && next.myShown);

    // Touching the next flower starts its wave; its pellets show as the ring reaches them.
    Advance(PELLET_GAP);
    const std::vector<uint8_t> opcodes = StepAt(next.GetPosition());
    EXPECT_NE(std::find(opcodes.begin(), opcodes.end(), 131), opcodes.end());
    EXPECT_EQ(pills.GetCurrentWave(), 1);
    const double started = myHost.myGameTime;
    const float speed = *GetPillsOptions().myRingSpeed;
    SetTime(started + 0.5);
    GameMessage frame;
    myServer.UpdateFrame(frame);
    const float radius = 0.5f * speed;
    int shown = 0;
    int ahead = 0;
    for (int k = 0; k < pills.PelletCount(); ++k) {
        const Pill& pill = *pills.GetPellet(k);
        if (pill.myWave != 1)
            continue;
        const bool inside = Distance(pill.myHomePosition, next.GetPosition()) < radius;
        EXPECT_EQ(pill.IsShowAllowed(), inside) << k;
        (inside ? shown : ahead)++;
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(ahead, 0) << "the ring is still spreading";

    // Waves-<level>.png: the land, the wave's shown pellets white and those ahead grey, the
    // flowers and the ring.
    ActorsTests::TopDownPicture picture;
    picture.DrawLand(*myServer.GetLevelLand());
    for (int k = 0; k < pills.PelletCount(); ++k) {
        const Pill& pill = *pills.GetPellet(k);
        if (pill.myWave == 1)
            picture.DrawSpot(pill.myHomePosition, 1, pill.IsShowAllowed() ? 0xFFFFFFFFu : 0xFF808080u);
    }
    for (int w = 0; w < pills.WaveCount(); ++w)
        if (const Cage* flower = pills.GetFlowers()->GetFlower(w); flower->IsShowAllowed())
            picture.DrawSpot(flower->GetPosition(), 4, 0xFFF070B4u);
    for (int step = 0; step < 360; ++step) {
        const float a = static_cast<float>(step) * std::numbers::pi_v<float> / 180.0f;
        picture.DrawSpot(next.GetPosition() + Vector(radius * std::cos(a), radius * std::sin(a), 0.0f), 0, 0xFFFFE040u);
    }
    std::string name = myHost.myLevelPath;
    std::replace(name.begin(), name.end(), '/', '-');
    std::filesystem::create_directories(myOutput / "LevelMaps");
    const std::string path = (myOutput / "LevelMaps" / ("Waves-" + name + ".png")).string();
    picture.Save(path);
    EXPECT_TRUE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Installation, FirstWavesLevel, ::testing::Values(0), &ActorsTests::LevelTestName);

} // namespace
