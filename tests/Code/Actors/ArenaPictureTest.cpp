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
#include "tests/Code/Actors/FramePicture.h"

#include <algorithm>

namespace {

// Builds a complete client arena, films it with the game's camera and checks the picture by the
// pixels around each character. The test runs once for each device: it loads the level, plays one
// tick so that the looks follow the state, aims the camera and draws. It then hides the
// characters, draws again and compares the two frames where the camera projects each player. These
// names serve both as the host's answer per slot and as the expected model folders, so their order
// is the order of the slots.
const char* const CHARACTERS[] = { "Gubbo", "Gubbina", "Gub_Jnr", "ProfessorGub" };

class FourCharacters : public IPlayerHost {
public:
    // The slot indexes the table directly, so it must be from 0 to 3.
    std::string GetCharacterName(const int32_t slot) const override { return CHARACTERS[slot]; }
};

// The camera films the arena from the game's keys-free seat.
class ArenaCameraHost : public ICameraHost {
public:
    // Keeps a reference to the arena, which must therefore outlive the host, and the host in turn
    // the camera. The test declares them in that order.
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
    // Through this the camera gets at the arena being filmed. The other answers are fixed: no key
    // held, one local human, target 0.
    const IArena* GetClientArena() const override { return &myArena; }

private:
    const IArena& myArena;
};

// The name ends up in the test's name and in the picture's file name, so it must be made of
// characters that suit both.
struct Device {
    int32_t myKind;
    const char* myName;
};

// GoogleTest finds this by the argument's type when it prints a parameter. Without it a failure
// would show the struct's raw bytes.
void PrintTo(const Device& device, std::ostream* out) { *out << device.myName; }

class ArenaPicture : public WorldTests::ThingFixture, public ::testing::WithParamInterface<Device> {
protected:
    // The device has to be chosen in the constructor, as the base fixture takes it there.
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam already works.
    ArenaPicture()
        : ThingFixture(GetParam().myKind)
    {
    }
    void SetUp() override
    {
        ThingFixture::SetUp();
        // The command line and the level type are state of the whole process, so they are reset in
        // case another test has set them.
        CommandLine::Set("");
        LevelType::Set(LevelType::NONE);
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
        // Must come before the arena makes its players, whose models are chosen by the names this
        // host gives.
        SetPlayerHost(&myNames);
    }
    void TearDown() override
    {
        // The host is a member of this fixture, so the global pointer is cleared before the object
        // goes away.
        SetPlayerHost(nullptr);
        GetEffectManager().Clear();
        ThingFixture::TearDown();
    }

    HwFrames::Frame DrawWorld()
    {
        // Both frames are drawn with the same argument, so that the characters are what differs
        // between them.
        return DrawAnimatedWorld(1.0f);
    }

    FourCharacters myNames;
    ActorsTests::RecordingHost myHost;
};

TEST_P(ArenaPicture, TheFourCharactersShowWhereTheCameraSeesThem)
{
    // Declared ahead of the arena so that it covers the loading and the first tick. The test
    // checks later that it has collected nothing.
    const Support::BoxCapture boxes;
    myHost.myLevelPath = LevelTable::FindPath("Castle - L1");
    Arena arena(myHost);
    arena.SetLocalPlayer(0);
    arena.CreateLevel();
    // Only slot 0 is human. The players are made between CreateLevel and LoadLevel, and the round
    // starts once both are done.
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
    // The mode is set first, then Update works out the view and Apply hands it on. PixelOf needs
    // the same view as the drawing, so the camera isn't touched again after this.
    SetCameraMode(CameraMode::FRAME_ALL);
    camera.Update();
    camera.Apply();
    ASSERT_TRUE(ActorsTests::AddGameLight(myDisplay));
    const HwFrames::Frame with = DrawWorld();
    ASSERT_EQ(with.myWidth, 640u);
    std::string level = myHost.myLevelPath;
    // The level's path contains slashes, which would be taken for folders in the name of the
    // picture.
    std::replace(level.begin(), level.end(), '/', '_');
    ActorsTests::WriteLevelMap(myTestDir, "Arena-" + level + "-" + GetParam().myName, with);
    std::vector<std::pair<int32_t, int32_t>> where;
    for (int32_t slot = 0; slot < Arena::PLAYER_SLOTS; ++slot) {
        const Gub& player = *arena.GetPlayer(slot);
        EXPECT_EQ(player.myModelPath, std::string(Gub::CHARACTER_FOLDER) + CHARACTERS[slot]);
        ASSERT_NE(player.GetModelEntity(), nullptr) << slot;
        int32_t px = 0, py = 0;
        ActorsTests::PixelOf(myDisplay, player, px, py);
        // The margin of 3 pixels keeps the whole 7 x 7 square inside the 640 x 480 picture: a
        // centre from 3 to 636 reaches columns 0 to 639.
        ASSERT_GE(px, 3) << slot;
        ASSERT_GE(py, 3) << slot;
        ASSERT_LT(px, 637) << slot;
        ASSERT_LT(py, 477) << slot;
        where.emplace_back(px, py);
    }
    // The second frame has the same camera, light and level, so a pixel that differs near a
    // player's place is put down to that player.
    arena.SetPlayersVisible(false);
    const HwFrames::Frame without = DrawWorld();
    // Somewhere in the 7 x 7 pixels about its place, each character changes the picture.
    for (size_t slot = 0; slot < where.size(); ++slot)
        EXPECT_GT(ActorsTests::ChangedAround(with, without, where[slot].first, where[slot].second), 0)
            << slot << " at " << where[slot].first << ", " << where[slot].second;
    myDisplay.ClearLights();
    arena.Teardown();
}

// Makes one run per device and names it by the device, in place of GoogleTest's running number.
INSTANTIATE_TEST_SUITE_P(Devices, ArenaPicture,
    ::testing::Values(Device { Vandrel::DEVICE_KIND_HARDWARE, "Hardware" }, Device { Vandrel::DEVICE_KIND_SOFTWARE, "Software" }),
    [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.myName); });

} // namespace
