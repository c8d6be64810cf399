// A ghost's looks over a display: with the temporary-model switch every ghost wears the
// installation's temporary visual, stood up like the ghosts' own models; an installed ghost seen
// from above, as the game's camera sees it, shows its eyes on the side it faces; and the wizard's
// cast on a side that draws throws a fireball drawn with the installation's flame material.
#include "Code/Actors/Arena.h"
#include "Code/Actors/Fireball.h"
#include "Code/Actors/Ghost.h"
#include "Code/Actors/Gub.h"
#include "Code/Actors/LevelKeys.h"
#include "Code/Game/LevelTable.h"
#include "Code/World/Camera.h"
#include "Code/World/Entity.h"
#include "Technology/Code/Base/Os/CommandLine.h"
#include "tests/Code/Actors/ArenaFixture.h"
#include "tests/Code/Actors/WizardRecord.h"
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

// The wizard on the side that shows him, over the recording hardware device: each state record
// applied from 0.5 s into a cast throws a new fireball at the first player, with its ribbon drawn
// in the installed material and its light; a hit puts the ribbon out and leaves the light; the
// next record moves it on, its ribbon turned to the game camera.
TEST_F(GhostVisualTest, TheWizardsCastThrowsADrawnFireball)
{
    const Support::BoxCapture boxes;
    CommandLine::Set("");
    PreferenceLoader::Instance().LoadFile("Config/Preferences");
    ActorsTests::RecordingHost host;
    host.myLevelPath = LevelTable::FindPath(LevelTable::GetLevelName(0));
    host.myState = 10;
    Arena client(host);
    client.SetLocalPlayer(0);
    client.SetVisualsEnabled(false);
    client.CreateLevel();
    LevelType::Set(LevelType::WIZARD);
    client.CreatePlayer(0, 0, true);
    Gub& player = *client.GetPlayer(0);
    player.SetPosition(Vector(200.0f, 300.0f, 0.0f));
    Ghost wizard(&client, 0, Ghost::WIZARD);
    wizard.Load();
    wizard.SetPosition(Vector(500.0f, 300.0f, 0.0f));
    wizard.myWizardState = Ghost::CASTING;
    wizard.myWizardTime = 0.0;
    const auto apply = [&](const double time) {
        ActorsTests::ApplyWizardRecord(host, client, wizard, time, Ghost::ACTIVE, wizard.GetPosition());
    };
    const uint32_t listed = WorldEnv().GetCount();
    apply(0.6);
    Fireball* ball = wizard.GetFireball();
    ASSERT_NE(ball, nullptr);
    // Ribbon, fireball and light entities.
    EXPECT_EQ(WorldEnv().GetCount(), listed + 3);
    ASSERT_NE(ball->GetTrail().GetEntity(), nullptr);
    ASSERT_NE(ball->GetLightEntity(), nullptr);
    // Towards the player, along the scene's -x.
    EXPECT_NEAR(ball->GetDirection().x, -1.0f, 0.02f);
    ASSERT_NE(ball->GetTrail().GetVisual(), nullptr);
    Vandrel::RefPtr<Vandrel::Material> material;
    ball->GetTrail().GetVisual()->GetMaterial(material, 0);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetPass(0).myTextureName, Ghost::FIREBALL_TEXTURE);
    EXPECT_TRUE(material->GetPass(0).myTexture);
    // A second record in the cast throws anew: still one fireball's entities.
    apply(0.7);
    EXPECT_EQ(WorldEnv().GetCount(), listed + 3);
    ball = wizard.GetFireball();
    ball->SetVisible(false);
    EXPECT_FALSE(ball->GetTrail().GetEntity()->IsVisible());
    EXPECT_TRUE(ball->GetLightEntity()->IsVisible());
    // The cast ends; the last fireball flies on, its ribbon across the line from the camera.
    apply(1.1);
    ball = wizard.GetFireball();
    const Vector thrown = ball->GetPosition();
    apply(1.2);
    ASSERT_EQ(wizard.GetFireball(), ball);
    EXPECT_LT(ball->GetPosition().x, thrown.x);
    const Vector camera = GetCameraPosition();
    const std::vector<Vector>& v = ball->GetTrail().GetVertices();
    Vector side = v[0] - v[1];
    Vector sight = (v[0] + v[1]) * 0.5f - camera;
    sight.Normalise();
    side.Normalise();
    EXPECT_NEAR(side.Dot(sight), 0.0f, 0.02f);
    client.Teardown();
    LevelType::Set(LevelType::TIMED);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().myText;
}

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
