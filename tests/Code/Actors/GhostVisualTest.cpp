// A ghost's looks over a display: with the temporary-model switch every ghost wears the
// installation's temporary visual, stood up like the ghosts' own models; and an installed ghost
// seen from above, as the game's camera sees it, shows its eyes on the side it faces.
#include "Code/Actors/Ghost.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/Env.h"
#include "Code/World/GameMaths.h"
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"
#include "Technology/Code/Vandrel/Light.h"
#include "Technology/Code/Vandrel/MeshVisual.h"
#include "tests/Code/World/CarFixture.h"
#include "tests/Code/World/ThingFixture.h"
#include "tests/Support/PngFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using WorldTests::RecordedThingFixture;
using WorldTests::ThingFixture;

class GhostVisualTest : public RecordedThingFixture {};

TEST_F(GhostVisualTest, TheTemporaryModelIsTheInstalledVisualForEveryKind)
{
    const Support::BoxCapture boxes;
    myOptions.SetBool("Ghost", 6, true);
    myOptions.SetFloat("Ghost", 5, 1.0f);
    for (const int32_t kind : { Ghost::SKARVO, Ghost::GRUMO, Ghost::WIZARD }) {
        Ghost ghost(nullptr, 0, kind);
        EXPECT_EQ(ghost.myModelPath, Ghost::TEMPORARY_VISUAL);
        EXPECT_FALSE(ghost.myIsAnimatedMesh);
        ghost.Load();
        ASSERT_NE(ghost.GetModelVisual(), nullptr) << kind;
        // A body, a head, two eyes and two pupils.
        EXPECT_EQ(ghost.GetModelVisual()->GetMeshCount(), 6) << kind;
        Vector up(0.0f, 1.0f, 0.0f);
        up.RotateByQuaternion(ghost.GetOrientation());
        EXPECT_NEAR(up.z, -1.0f, 1e-4f) << kind;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The frame tests' camera stands at the scene's origin looking along +z, which is the game's down:
// a ghost 200 below it in the middle of a 900 box stands 10 scene units in front of it.
class GhostFromAbove : public ThingFixture {
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
        myOptions.SetBool("Debug", 6, true);
        myOptions.SetBool("Ghost", 6, false);
        myOptions.SetFloat("Ghost", 5, 1.0f);
        myOptions.SetFloat("Ghost", 12, 0.0f);
        AddWhiteLight(Vector { 0.0f, 0.0f, 1.0f });
    }

    WorldTests::LevelBoxScope myLevel { 100.0f };
};

uint8_t Channel(const uint32_t pixel, const int shift) { return static_cast<uint8_t>((pixel >> shift) & 0xFF); }

TEST_F(GhostFromAbove, ItsEyesShowOnTheSideItFaces)
{
    const Support::BoxCapture boxes;
    const struct {
        const char* what;
        Vector facing;
    } cases[] = { { "+x", { 1.0f, 0.0f, 0.0f } }, { "-x", { -1.0f, 0.0f, 0.0f } }, { "+y", { 0.0f, 1.0f, 0.0f } }, { "-y", { 0.0f, -1.0f, 0.0f } } };
    for (const auto& c : cases) {
        Ghost ghost(nullptr, 0, Ghost::SKARVO);
        ghost.myHasShadow = false;
        ghost.Load();
        ghost.SetPosition(Vector(450.0f, 450.0f, -200.0f));
        // Stood up, then turned about the vertical towards the facing, as the server step does.
        Quaternion heading;
        heading.FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), -std::atan2(c.facing.x, c.facing.y));
        ghost.SetOrientation(Quaternion().Multiply(Quaternion().FromAxisAngle(Vector(1.0f, 0.0f, 0.0f), -std::numbers::pi_v<float> / 2.0f), heading));
        ghost.ForceVisible(true);
        const HwFrames::Frame frame = DrawAnimatedWorld(1.0f);
        ASSERT_EQ(frame.myWidth, 640u);
        // LevelMaps/Ghost-from-above.png: the ghost going up the picture.
        if (c.facing.y > 0.0f) {
            std::filesystem::create_directories(myTestDir / "LevelMaps");
            std::vector<uint32_t> opaque = frame.myPixels;
            for (uint32_t& pixel : opaque)
                pixel |= 0xFF000000u;
            Support::WriteArgbPng((myTestDir / "LevelMaps" / "Ghost-from-above.png").string(), frame.myWidth, frame.myHeight, opaque);
        }
        // The middle of what is drawn, and of the eyes' white (bright, untinted).
        double sumX = 0.0, sumY = 0.0, whiteX = 0.0, whiteY = 0.0;
        int drawn = 0, white = 0;
        for (uint32_t y = 0; y < frame.myHeight; ++y)
            for (uint32_t x = 0; x < frame.myWidth; ++x) {
                const uint32_t pixel = frame.At(x, y);
                if ((pixel & 0xFFFFFFu) == 0)
                    continue;
                ++drawn;
                sumX += x;
                sumY += y;
                const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
                if (std::min({ r, g, b }) > 0x60 && std::max({ r, g, b }) - std::min({ r, g, b }) < 0x10) {
                    ++white;
                    whiteX += x;
                    whiteY += y;
                }
            }
        ASSERT_GT(drawn, 100) << c.what;
        ASSERT_GT(white, 10) << c.what;
        // Scene x grows to the picture's left and scene y upwards: the game's facing (x, y)
        // points along (-x, -y) in pixels.
        const double dx = whiteX / white - sumX / drawn;
        const double dy = whiteY / white - sumY / drawn;
        EXPECT_GT(-dx * c.facing.x - dy * c.facing.y, 5.0) << c.what << " " << dx << " " << dy;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
