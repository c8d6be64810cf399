// The wizard casting under his banner on a client arena of the wizard's level, seen through the
// game camera with the overlay drawn over the world on the hardware and the software device:
// the banner's picture covers exactly its place 0.14 of the screen down, the wizard shows below
// it, and the frame is written as LevelMaps/Wizard-<device>.png in the test's folder.
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/PlayerHost.h"
#include "Code/Actors/ZanwickSpells.h"
#include "Code/Game/LevelTable.h"
#include "Code/Game/OverlayPicture.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/Camera.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Code/Actors/WizardRecord.h"
#include "tests/Code/Actors/FramePicture.h"
#include "tests/Code/World/CameraFakes.h"

namespace {

constexpr int16_t PLAYING = 10;
constexpr double CAST_AT = 100.0;

class OnePlayer : public IPlayerHost {
public:
    std::string GetCharacterName(int32_t) const override { return "Gubbo"; }
};

// The recording host whose overlay pictures are the game's own, on the test's display.
class OverlayHost : public ActorsTests::RecordingHost {
public:
    explicit OverlayHost(Vandrel::Display& display)
        : myDisplay(display)
    {
    }
    std::unique_ptr<IOverlayPicture> MakeOverlayPicture(const OverlayPictureDesc& desc) override
    {
        return std::make_unique<OverlayPicture>(myDisplay, *theGetter, OverlayEnv(), desc);
    }

private:
    Vandrel::Display& myDisplay;
};

struct Device {
    int32_t myKind;
    const char* myName;
};

void PrintTo(const Device& device, std::ostream* out) { *out << device.myName; }

uint32_t Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
uint32_t Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
uint32_t Blue(uint32_t pixel) { return pixel & 0xFF; }

// The frames agree on every pixel outside the rectangle (right and bottom excluded).
void ExpectSameOutside(const HwFrames::Frame& a, const HwFrames::Frame& b, const int32_t left, const int32_t top,
    const int32_t right, const int32_t bottom)
{
    for (int32_t y = 0; y < static_cast<int32_t>(a.myHeight); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(a.myWidth); ++x) {
            if (x < left || x >= right || y < top || y >= bottom) {
                ASSERT_EQ(a.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)),
                    b.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)))
                    << x << ", " << y;
            }
        }
}

// How many pixels of the rectangle differ between the frames.
int ChangedInside(const HwFrames::Frame& a, const HwFrames::Frame& b, const int32_t left, const int32_t top,
    const int32_t right, const int32_t bottom)
{
    int changed = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            changed += a.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) != b.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y))
                ? 1
                : 0;
    return changed;
}

class WizardPicture : public WorldTests::ThingFixture, public ::testing::WithParamInterface<Device> {
protected:
    WizardPicture()
        : ThingFixture(GetParam().myKind)
    {
    }
    void SetUp() override
    {
        ThingFixture::SetUp();
        CommandLine::Set("");
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
        // The wizard's level keeps its type through the level file's load.
        LevelType::Set(LevelType::WIZARD);
        SetPlayerHost(&myNames);
    }
    void TearDown() override
    {
        SetPlayerHost(nullptr);
        GetEffectManager().Clear();
        LevelType::Set(LevelType::NONE);
        ThingFixture::TearDown();
    }

    // The wizard's state record at his start slot, as the server side sends it, applied at time.
    void SendRecord(Arena& arena, Ghost& wizard, const double time)
    {
        ActorsTests::ApplyWizardRecord(myHost, arena, wizard, time, Ghost::ACTIVE);
    }

    // The world, then the overlay over it, as the program's render pass draws them.
    HwFrames::Frame DrawFrame()
    {
        WorldEnv().RefreshAll();
        // The refresh empties the models' channels: pose them again before drawing.
        AnimRegistry::Instance().Update(0.0f);
        WorldEnv().MarkAllDirty();
        OverlayEnv().RefreshAll();
        myDisplay.SetClearMode(Vandrel::CLEAR_MODE_CLEAR);
        EXPECT_TRUE(myDisplay.BeginFrame());
        myDisplay.RenderScene(0, &WorldEnv(), Vandrel::QUEUE_MODE_IN_ORDER, Vandrel::VIEW_CLEAR_DEPTH_AND_STENCIL);
        myDisplay.RenderScene(0, &OverlayEnv(), Vandrel::QUEUE_MODE_IN_ORDER, Vandrel::VIEW_CLEAR_NONE);
        EXPECT_TRUE(myDisplay.EndFrame());
        Vandrel::IDevice& device = *myDisplay.GetDevice();
        return device.IsHardware() ? HwFrames::ReadBack(device) : HwFrames::ReadSoftwareBack(device);
    }

    OnePlayer myNames;
    OverlayHost myHost { myDisplay };
};

TEST_P(WizardPicture, TheWizardCastsUnderHisBanner)
{
    myHost.myLevelPath = LevelTable::FindPath("Lab - L4");
    // Spell 1 (don't stop) acts on nobody while it is shown.
    myHost.myWizardPick = ZanwickSpells::DONT_STOP;
    myHost.myState = PLAYING;
    Arena arena(myHost);
    arena.SetLocalPlayer(0);
    arena.CreateLevel();
    arena.CreatePlayer(0, 0, true);
    arena.LoadLevel();
    arena.StartLevel();
    ASSERT_FALSE(arena.GetGhosts().empty());
    Ghost& wizard = *arena.GetGhosts().front();
    ASSERT_EQ(wizard.GetKind(), Ghost::WIZARD);
    ASSERT_NE(wizard.GetModelEntity(), nullptr);

    // Long since his last cast, he raises his arms; half a second on, the fireball leaves.
    wizard.myWizardTime = CAST_AT - 1000.0;
    SendRecord(arena, wizard, CAST_AT);
    SendRecord(arena, wizard, CAST_AT + 0.6);
    EXPECT_EQ(wizard.GetWizardState(), Ghost::CASTING);
    EXPECT_EQ(wizard.GetAnimation(), Ghost::ANIM_CAST);
    EXPECT_NE(wizard.GetFireball(), nullptr);
    arena.GetSpells().Cast(ZanwickSpells::DONT_STOP);
    const double spellStart = myHost.myGameTime;
    // His hat shows only once he is beaten.
    ASSERT_NE(arena.GetSpells().GetHat(), nullptr);
    EXPECT_FALSE(arena.GetSpells().GetHat()->IsShowAllowed());
    // The cast's pose a little way in.
    AnimRegistry::Instance().Update(0.3f);

    WorldTests::CameraHost cameraHost;
    cameraHost.myArena.myLocalSlot = 0;
    cameraHost.myArena.myTargets = { arena.GetPlayer(0)->GetPosition(), wizard.GetPosition() };
    Camera camera(&cameraHost);
    SetCameraMode(CameraMode::FRAME_ALL);
    camera.Update();
    camera.Apply();
    ASSERT_TRUE(ActorsTests::AddGameLight(myDisplay));

    const HwFrames::Frame banner = DrawFrame();
    ASSERT_EQ(banner.myWidth, 640u);
    ASSERT_EQ(banner.myHeight, 480u);
    ActorsTests::WriteLevelMap(myTestDir, std::string("Wizard-") + GetParam().myName, banner);

    // A second on, the banner has blinked off; nothing else has changed.
    myHost.myGameTime = spellStart + 1.0;
    GameMessage message;
    arena.GetSpells().Update(message, false);
    ASSERT_FALSE(arena.GetSpells().GetBanner().myShown);
    const HwFrames::Frame plain = DrawFrame();
    // At 640 x 480 the banner covers x 256 to 383 and y 67 to 98, and nothing else changes: its
    // gold rim two pixels wide round a purple field.
    constexpr int32_t LEFT = 256, TOP = 67, RIGHT = 384, BOTTOM = 99;
    ExpectSameOutside(banner, plain, LEFT, TOP, RIGHT, BOTTOM);
    EXPECT_GT(ChangedInside(banner, plain, LEFT, TOP, RIGHT, BOTTOM), (RIGHT - LEFT) * (BOTTOM - TOP) * 9 / 10);
    // Purple, blue-most then red, about the bars of spell 1's banner: its two in its light blue.
    for (const auto& [x, y] : { std::pair { LEFT + 4, TOP + 4 }, { RIGHT - 3, BOTTOM - 3 }, { LEFT + 35, TOP + 16 } }) {
        const uint32_t pixel = banner.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        EXPECT_GT(Blue(pixel), Red(pixel)) << x << ", " << y;
        EXPECT_GT(Red(pixel), Green(pixel)) << x << ", " << y;
    }
    for (const auto& [x, y] : { std::pair { LEFT + 11, TOP + 16 }, { LEFT + 23, TOP + 16 } }) {
        const uint32_t pixel = banner.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        EXPECT_GT(Blue(pixel), Green(pixel)) << x << ", " << y;
        EXPECT_GT(Green(pixel), Red(pixel)) << x << ", " << y;
    }
    for (const auto& [x, y] : { std::pair { LEFT, TOP }, { RIGHT - 1, BOTTOM - 1 }, { 320, TOP + 1 } }) {
        const uint32_t pixel = banner.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        EXPECT_GT(Red(pixel), 0xA0u) << x << ", " << y;
        EXPECT_GT(Red(pixel), Green(pixel)) << x << ", " << y;
        EXPECT_GT(Green(pixel), Blue(pixel)) << x << ", " << y;
    }

    // Updated each second, the banner has blinked its last; at the wear-off the end icon shows
    // at x 288 to 351 and y 67 to 130, its gold cross at the middle, and nothing else changes.
    for (double after = 2.0; after <= ZanwickSpells::SPELL_SECONDS; after += 1.0) {
        myHost.myGameTime = spellStart + after;
        arena.GetSpells().Update(message, false);
    }
    ASSERT_FALSE(arena.GetSpells().GetBanner().myShown);
    ASSERT_TRUE(arena.GetSpells().GetEndIcon().myShown);
    const HwFrames::Frame icon = DrawFrame();
    ExpectSameOutside(icon, plain, 288, 67, 352, 131);
    // Its disc of radius 30 about the middle: more than half the square.
    EXPECT_GT(ChangedInside(icon, plain, 288, 67, 352, 131), 64 * 64 / 2);
    const uint32_t middle = icon.At(320, 99);
    EXPECT_GT(Red(middle), 0xA0u);
    EXPECT_GT(Red(middle), Green(middle));
    EXPECT_GT(Green(middle), Blue(middle));

    // The wizard stands below his banner: hiding him changes the pixels about his place.
    int32_t px = 0, py = 0;
    ActorsTests::PixelOf(myDisplay, wizard, px, py);
    ASSERT_GE(px, 3);
    ASSERT_LT(px, 637);
    ASSERT_GT(py, BOTTOM);
    ASSERT_LT(py, 477);
    wizard.ForceVisible(false);
    const HwFrames::Frame without = DrawFrame();
    EXPECT_GT(ActorsTests::ChangedAround(plain, without, px, py), 0) << px << ", " << py;
    myDisplay.ClearLights();
    arena.Teardown();
}

INSTANTIATE_TEST_SUITE_P(Devices, WizardPicture,
    ::testing::Values(Device { Vandrel::DEVICE_KIND_HARDWARE, "Hardware" }, Device { Vandrel::DEVICE_KIND_SOFTWARE, "Software" }),
    [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.myName); });

} // namespace
