// A client arena on a default level with four characters, seen through the game camera on the
// hardware and the software device: each character shows where the camera projects it, and the
// frame is written as LevelMaps/Arena-<level>-<device>.png in the test's folder.
#include "Code/Actors/Gub.h"
#include "Code/Actors/PlayerHost.h"
#include "Code/Game/LevelTable.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/Camera.h"
#include "Code/World/Env.h"
#include "Code/World/GameMaths.h"
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Support/PngFiles.h"

#include <algorithm>

namespace {

const char* const CHARACTERS[] = { "Gubbo", "Gubbina", "Gub_Jnr", "ProfessorGub" };

class FourCharacters : public IPlayerHost {
public:
    std::string GetCharacterName(const int32_t slot) const override { return CHARACTERS[slot]; }
};

// The camera films the arena from the game's keys-free seat.
class ArenaCameraHost : public ICameraHost {
public:
    explicit ArenaCameraHost(const IArena& arena)
        : myArena(arena)
    {
    }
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

struct Device {
    int32_t myKind;
    const char* myName;
};

void PrintTo(const Device& device, std::ostream* out) { *out << device.myName; }

class ArenaPicture : public WorldTests::ThingFixture, public ::testing::WithParamInterface<Device> {
protected:
    ArenaPicture()
        : ThingFixture(GetParam().myKind)
    {
    }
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

    HwFrames::Frame DrawWorld()
    {
        return DrawAnimatedWorld(1.0f);
    }

    FourCharacters myNames;
    ActorsTests::RecordingHost myHost;
};

TEST_P(ArenaPicture, TheFourCharactersShowWhereTheCameraSeesThem)
{
    const Support::BoxCapture boxes;
    myHost.myLevelPath = LevelTable::FindPath("Castle - L1");
    Arena arena(myHost);
    arena.SetLocalPlayer(0);
    arena.CreateLevel();
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
        arena.CreatePlayer(slot, 0, slot == 0);
    arena.LoadLevel();
    arena.StartLevel();
    // One tick of the client side: the players' looks follow their state.
    GameMessage tick;
    arena.Simulate(uint8_t(111), tick);
    arena.UpdateFrame(tick);
    EXPECT_TRUE(boxes.Boxes().empty());
    // The players first, then the level's ghosts.
    const std::vector<Vector> targets = arena.GetCameraTargets();
    ASSERT_EQ(targets.size(), 4u + arena.GetGhosts().size());
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot)
        EXPECT_EQ(targets[slot], arena.GetPlayer(slot)->GetPosition());
    ArenaCameraHost cameraHost(arena);
    Camera camera(&cameraHost);
    SetCameraMode(CameraMode::FRAME_ALL);
    camera.Update();
    camera.Apply();
    // The game's light: a little ambient and one from above.
    myDisplay.SetAmbientColour(Vandrel::Colour { 0.3f, 0.3f, 0.3f, 1.0f });
    Vandrel::LightDesc light;
    light.myDirection = Vector { -0.3f, -0.4f, 0.866f };
    light.myDiffuse = Vandrel::Colour { 1.0f, 1.0f, 1.0f, 1.0f };
    light.myAmbient = Vandrel::Colour { 0.0f, 0.0f, 0.0f, 0.0f };
    const auto lightHandle = myDisplay.CreateLight(nullptr, light);
    ASSERT_TRUE(lightHandle);
    myDisplay.AddLight(lightHandle);
    const HwFrames::Frame with = DrawWorld();
    ASSERT_EQ(with.myWidth, 640u);
    std::string level = myHost.myLevelPath;
    std::replace(level.begin(), level.end(), '/', '_');
    std::filesystem::create_directories(myTestDir / "LevelMaps");
    // The software device's read-back leaves alpha at 0: the picture is written opaque.
    std::vector<uint32_t> opaque = with.myPixels;
    for (uint32_t& pixel : opaque)
        pixel |= 0xFF000000u;
    Support::WriteArgbPng((myTestDir / "LevelMaps" / ("Arena-" + level + "-" + GetParam().myName + ".png")).string(),
        with.myWidth, with.myHeight, opaque);
    std::vector<std::pair<int32_t, int32_t>> where;
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot) {
        const Gub& player = *arena.GetPlayer(slot);
        EXPECT_EQ(player.myModelPath, std::string(Gub::CHARACTER_FOLDER) + CHARACTERS[slot]);
        ASSERT_NE(player.GetModelEntity(), nullptr) << slot;
        float x = 0.0f, y = 0.0f, depth = 0.0f, radius = 0.0f;
        myDisplay.ProjectToScreen(GameToScene(player.GetPosition()) + player.myModelOffset, 0.0f, x, y, depth, radius, false);
        int32_t px = 0, py = 0;
        myDisplay.NormalisedToPixel(x, y, px, py);
        ASSERT_GE(px, 3) << slot;
        ASSERT_GE(py, 3) << slot;
        ASSERT_LT(px, 637) << slot;
        ASSERT_LT(py, 477) << slot;
        where.emplace_back(px, py);
    }
    arena.SetPlayersVisible(false);
    const HwFrames::Frame without = DrawWorld();
    // Somewhere in the 7 x 7 pixels about its place, each character changes the picture.
    for (size_t slot = 0; slot < where.size(); ++slot) {
        int changed = 0;
        for (int32_t dy = -3; dy <= 3; ++dy)
            for (int32_t dx = -3; dx <= 3; ++dx) {
                const uint32_t px = static_cast<uint32_t>(where[slot].first + dx);
                const uint32_t py = static_cast<uint32_t>(where[slot].second + dy);
                changed += with.At(px, py) != without.At(px, py) ? 1 : 0;
            }
        EXPECT_GT(changed, 0) << slot << " at " << where[slot].first << ", " << where[slot].second;
    }
    myDisplay.ClearLights();
    arena.Teardown();
}

INSTANTIATE_TEST_SUITE_P(Devices, ArenaPicture,
    ::testing::Values(Device { Vandrel::DEVICE_KIND_HARDWARE, "Hardware" }, Device { Vandrel::DEVICE_KIND_SOFTWARE, "Software" }),
    [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.myName); });

} // namespace
