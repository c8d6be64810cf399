// Each effect made by its name and fed its events, drawn on the hardware device in front of the
// camera: the frame changes where the effect's own quads (or its ring's band) stand, against the
// frame with the effect's entity hidden. The frames are written as EffectFrames/<name>.png in the
// test's folder.
#include "Code/Effects/EffectEventRecords.h"
#include "Code/Effects/EffectManager.h"
#include "Code/Effects/PelletEffects.h"
#include "Code/World/Entity.h"
#include "tests/Code/Actors/FramePicture.h"
#include "tests/Code/Effects/EffectFixture.h"
#include "tests/Support/PngFiles.h"

#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace EffectsTests;

void Send(const int32_t event, const void* data) { GetEffectManager().SendEvent(event, data); }

void Frames(const int count)
{
    for (int i = 0; i < count; ++i)
        Send(EFFECT_FRAME, nullptr);
}

// The name serves three times: to create the effect, as the picture's file name and as the test's
// name, so it must be unique and hold only characters valid in a test name. The feed runs after
// the effect is created.
struct PictureCase {
    const char* myName;
    std::function<void()> myFeed;
};

// Everything about (0, 0, 20), about 16 pixels a unit from the camera at the origin.
const PictureCase CASES[] = {
    { "Fairy", [] {
         const Vector fairy(0.0f, 0.0f, 17.0f);
         for (int i = 0; i < 24; ++i) {
             Send(EFFECT_FAIRY_DUST, &fairy);
             Frames(1);
         }
     } },
    { "FairyQueen", [] {
         const Vector queen(2.0f, 0.0f, 15.75f);
         for (int i = 0; i < 12; ++i) {
             Send(EFFECT_QUEEN_DUST, &queen);
             Frames(1);
         }
     } },
    { "PillAdded", [] {
         for (const float x : { -6.0f, -2.0f, 2.0f, 6.0f }) {
             const PillPlacedRecord pellet { Vector(x, 1.0f, 20.0f) };
             Send(EFFECT_PILL_PLACED, &pellet);
         }
         Frames(10);
     } },
    { "PillMultiplier", [] {
         for (int i = 0; i < 12; ++i) {
             // The player moves half a unit in x per frame, from -3 at i = 0 to 2.5 at i = 11, so
             // the births are spread along a path.
             const MultiplierRecord player { Vector(-3.0f + 0.5f * static_cast<float>(i), 0.0f, 20.25f), Vector(1.0f, 0.0f, 0.0f), 1 };
             Send(EFFECT_MULTIPLIER, &player);
             Frames(1);
         }
     } },
    { "PillWave", [] {
         const WaveRingRecord wave { Vector(0.0f, 0.0f, 20.0f), 5.0f, false };
         Send(EFFECT_WAVE_PROGRESS, &wave);
         Frames(3);
     } },
    { "LeaderGlow", [] {
         LeaderRecord leader;
         leader.myPosition = Vector(1.0f, -1.0f, 20.125f);
         leader.myAlone = true;
         // No frame event follows: the glow must have its quad from the leader event alone.
         Send(EFFECT_LEADER, &leader);
     } },
    { "Leader", [] {
         for (int i = 0; i < 15; ++i) {
             LeaderRecord leader;
             leader.myPosition = Vector(-4.0f + 0.5f * static_cast<float>(i), 0.0f, 20.25f);
             leader.myAlone = true;
             // The frame event comes before the leader event here, so the last thing the effect
             // hears before the drawing is the leader's newest position.
             Frames(1);
             Send(EFFECT_LEADER, &leader);
         }
     } },
    { "FlowerAdded", [] {
         const FlowerEventRecord flower { Vector(0.0f, 0.0f, 20.0f) };
         Send(EFFECT_FLOWER_SHOWN, &flower);
         // An emitter sends a sparkle on every fourth frame from the first, so 30 frames give
         // eight (1, 5, ..., 29), and with lives of 100 frames all are still there.
         Frames(30);
     } },
    { "ZanwickHat", [] {
         const HatRecord hat { Vector(0.0f, 0.0f, 20.0f), 1.0f };
         Send(EFFECT_HAT, &hat);
         // A puff of strength 1 starts with life 100 and brightness 0, which would not show. Eight
         // frames bring the life to 92, past the rise that ends at 95, so the smoke is at its full
         // 70.
         Frames(8);
     } },
};

// Where the effect draws: its quads' centres, or for the rings the middle of the band at each step.
std::vector<Vector> DrawnPlaces(QuadEffect& effect)
{
    const std::vector<DrawnVertex> drawn = DrawnVertices(effect);
    std::vector<Vector> places;
    // The wave's vertices come in pairs across the band instead of in fours, so the midpoint of a
    // pair lies on the band where a quad's centre would not be meaningful.
    if (dynamic_cast<PillWaveEffect*>(&effect)) {
        for (size_t i = 0; i + 1 < drawn.size(); i += 2)
            places.push_back((drawn[i].myPosition + drawn[i + 1].myPosition) * 0.5f);
        return places;
    }
    for (size_t k = 0; k < drawn.size() / 4; ++k)
        places.push_back(QuadCentre(drawn, k));
    return places;
}

class EffectPicture : public WorldTests::ThingFixture, public ::testing::WithParamInterface<PictureCase> {
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        ResetEffectState();
        PutCameraAtOrigin(myOptions);
    }
    void TearDown() override
    {
        // The effects go first, while the world that ThingFixture set up for their entities still
        // stands.
        GetEffectManager().Clear();
        ResetEffectState();
        ThingFixture::TearDown();
    }
};

TEST_P(EffectPicture, TheEffectShowsWhereItsParticlesAre)
{
    const PictureCase& c = GetParam();
    GetEffectManager().Create(c.myName, {});
    // An unknown name makes nothing, so the count is checked before the effect at position 0 is
    // used.
    ASSERT_EQ(GetEffectManager().GetEffectCount(), 1u);
    auto* const effect = dynamic_cast<QuadEffect*>(GetEffectManager().GetEffect(0));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->GetMaterial());
    c.myFeed();
    const HwFrames::Frame with = Draw(WorldEnv());
    // The pixel limits further down are written for a 640 by 480 frame.
    ASSERT_EQ(with.myWidth, 640u);
    std::filesystem::create_directories(myTestDir / "EffectFrames");
    // Alpha is forced to full in a copy for the file, so the frame compared below keeps its pixels
    // as drawn.
    std::vector<uint32_t> opaque = with.myPixels;
    for (uint32_t& pixel : opaque)
        pixel |= 0xFF000000u;
    Support::WriteArgbPng((myTestDir / "EffectFrames" / (std::string(c.myName) + ".png")).string(), with.myWidth, with.myHeight, opaque);
    // The entity is hidden instead of the effect being cleared, and no event is sent in between.
    // The particles therefore stay put, and DrawnPlaces can still read where the first frame
    // showed them.
    effect->GetEntity()->SetVisible(false);
    const HwFrames::Frame without = Draw(WorldEnv());
    int32_t seen = 0, changed = 0;
    for (const Vector& place : DrawnPlaces(*effect)) {
        float x = 0.0f, y = 0.0f, depth = 0.0f, radius = 0.0f;
        myDisplay.ProjectToScreen(place, 0.0f, x, y, depth, radius, false);
        int32_t px = 0, py = 0;
        myDisplay.NormalisedToPixel(x, y, px, py);
        // A place within three pixels of the border or off the screen counts neither as seen nor
        // as changed, leaving room for the neighbourhood that is compared.
        if (px < 3 || py < 3 || px > 636 || py > 476)
            continue;
        ++seen;
        changed += ActorsTests::ChangedAround(with, without, px, py) > 0 ? 1 : 0;
    }
    // Without this, an effect with no place on the screen would pass the ratio below as 0 >= 0.
    // That ratio asks for nine tenths: of 24 places seen, 22 must have changed.
    EXPECT_GE(seen, 1);
    // Dim ends of a life may not reach a pixel's step.
    EXPECT_GE(changed * 10, seen * 9) << changed << " of " << seen;
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectPicture, ::testing::ValuesIn(CASES),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.myName); });

} // namespace
