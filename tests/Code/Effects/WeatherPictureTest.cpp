// A client arena on a graveyard and on a snowy level, seen through the game camera on the hardware
// device after some frames of weather: the level's effects are made by the arena, and the rain's
// streaks and the snow's flakes change the picture where their records put them. The frames are
// written as LevelMaps/Weather-<level>.png in the test's folder.
#include "Code/Actors/Arena.h"
#include "Code/Actors/PlayerHost.h"
#include "Code/Effects/EffectManager.h"
#include "Code/Effects/WeatherEffects.h"
#include "Code/Game/LevelTable.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/Camera.h"
#include "Code/World/Entity.h"
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Code/Actors/FramePicture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class OneCharacter : public IPlayerHost {
public:
    std::string GetCharacterName(int32_t) const override { return "Gubbo"; }
};

class ArenaCameraHost : public ICameraHost {
public:
    explicit ArenaCameraHost(const IArena& arena) : myArena(arena) {}
    bool IsKeyHeld(uint8_t) const override { return false; }
    bool IsHeadToHeadSpecial() const override { return false; }
    int32_t GetLocalHumans() const override { return 1; }
    void SetSavedCameraMode(int32_t) override {}
    int32_t GetCameraTarget() const override { return 0; }
    void SetCameraTargets(int32_t) override {}
    Vector GetPointOfInterest() const override { return Vector::ZERO; }
    Vector GetPointOfInterest2() const override { return Vector::ZERO; }
    const IArena* GetClientArena() const override { return &myArena; }

private:
    const IArena& myArena;
};

template <typename Weather>
Weather* FindEffect()
{
    for (size_t i = 0; i < GetEffectManager().GetEffectCount(); ++i)
        if (auto* const effect = dynamic_cast<Weather*>(GetEffectManager().GetEffect(i)))
            return effect;
    return nullptr;
}

class WeatherPicture : public WorldTests::ThingFixture {
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        CommandLine::Set("");
        LevelType::Set(LevelType::NONE);
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
        SetPlayerHost(&myNames);
    }
    void TearDown() override
    {
        SetPlayerHost(nullptr);
        GetEffectManager().Clear();
        ThingFixture::TearDown();
    }

    // The level of the display name on a client arena with one local player, its weather after
    // frames events; then how many of the places the weather's records give (as scene points)
    // change the picture, against the frame without the weather's entity.
    void Picture(const std::string& levelName, const int32_t frames, QuadEffect* (*find)(),
        const std::function<std::vector<Vector>(const QuadEffect&)>& places)
    {
        const Support::BoxCapture boxes;
        myHost.myLevelPath = LevelTable::FindPath(levelName);
        Arena arena(myHost);
        arena.SetLocalPlayer(0);
        arena.CreateLevel();
        arena.CreatePlayer(0, 0, true);
        arena.LoadLevel();
        arena.StartLevel();
        EXPECT_TRUE(boxes.Boxes().empty());
        QuadEffect* const weather = find();
        ASSERT_NE(weather, nullptr) << levelName;
        for (int32_t i = 0; i < frames; ++i)
            GetEffectManager().SendEvent(EFFECT_FRAME, nullptr);
        ArenaCameraHost cameraHost(arena);
        Camera camera(&cameraHost);
        SetCameraMode(CameraMode::FIXED);
        camera.Update();
        camera.Apply();
        ASSERT_TRUE(ActorsTests::AddGameLight(myDisplay));
        const HwFrames::Frame with = DrawAnimatedWorld(1.0f);
        ASSERT_EQ(with.myWidth, 640u);
        std::string level = myHost.myLevelPath;
        std::replace(level.begin(), level.end(), '/', '_');
        ActorsTests::WriteLevelMap(myTestDir, "Weather-" + level, with);
        weather->GetEntity()->SetVisible(false);
        const HwFrames::Frame without = DrawAnimatedWorld(1.0f);
        int32_t seen = 0, changed = 0;
        for (const Vector& place : places(*weather)) {
            float x = 0.0f, y = 0.0f, depth = 0.0f, radius = 0.0f;
            myDisplay.ProjectToScreen(place, 0.0f, x, y, depth, radius, false);
            int32_t px = 0, py = 0;
            myDisplay.NormalisedToPixel(x, y, px, py);
            if (depth <= 0.0f || px < 3 || py < 3 || px > 636 || py > 476)
                continue;
            ++seen;
            changed += ActorsTests::ChangedAround(with, without, px, py) > 0 ? 1 : 0;
        }
        // A few may stand behind the level's walls.
        EXPECT_GE(seen, 10) << levelName;
        EXPECT_GE(changed * 10, seen * 8) << levelName << ": " << changed << " of " << seen;
        myDisplay.ClearLights();
        arena.Teardown();
    }

    OneCharacter myNames;
    ActorsTests::RecordingHost myHost;
};

TEST_F(WeatherPicture, RainStreaksShowWhereTheDropsFall)
{
    Picture("Garden - L1", 120, [] { return static_cast<QuadEffect*>(FindEffect<RainEffect>()); },
        [](const QuadEffect& effect) {
            std::vector<Vector> places;
            const EffectRecords<RainDrop>& drops = static_cast<const RainEffect&>(effect).GetDrops();
            for (int32_t i = 0; i < drops.GetCount(); ++i)
                places.push_back(drops[i].myPosition - drops[i].myVelocity * (0.5f * RainEffect::STREAK_LENGTH));
            return places;
        });
    EXPECT_EQ(FindEffect<SnowEffect>(), nullptr);
}

TEST_F(WeatherPicture, SnowflakesShowWhereTheyDrift)
{
    Picture("Snow - L1", 700, [] { return static_cast<QuadEffect*>(FindEffect<SnowEffect>()); },
        [](const QuadEffect& effect) {
            std::vector<Vector> places;
            const EffectRecords<SnowFlake>& flakes = static_cast<const SnowEffect&>(effect).GetFlakes();
            for (int32_t i = 0; i < flakes.GetCount(); ++i)
                places.push_back(flakes[i].myPosition);
            return places;
        });
    EXPECT_EQ(FindEffect<RainEffect>(), nullptr);
}

} // namespace
