// The installed player character seen from the side through the display: it stands on its feet
// from the moment it is made and after every turn the body takes, and its face looks where the
// body faces.
#include "Code/Actors/Gub.h"
#include "Code/Preferences/PreferenceLoader.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Code/World/GameMaths.h"
#include "Code/World/Physics.h"
#include "Common/Network/Pure/GameMessage.h"
#include "Common/Network/Pure/GameOpcodes.h"
#include "tests/Code/World/CarFixture.h"
#include "tests/Code/World/ThingFixture.h"
#include "Technology/Code/Vandrel/Light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <vector>
#include <numbers>

using namespace WorldTests;

namespace {

constexpr uint32_t BACKGROUND = 0xFF000000;
// Game units from the camera to the character, along +y.
constexpr float DISTANCE = 400.0f;
constexpr float CENTRE = 450.0f;

struct Silhouette {
    int32_t myLeft = 640, myRight = -1, myTop = 480, myBottom = -1;
    // How many pixels each row of the picture has drawn.
    std::vector<int> myRowWidths = std::vector<int>(480, 0);
    // Pixels of the eyes' white: bright and without a tint.
    int myWhite = 0;
    int32_t Width() const { return myRight - myLeft + 1; }
    int32_t Height() const { return myBottom - myTop + 1; }
    // The widest row between the fractions from and to of the height, counted from the top.
    int WidestBetween(const float from, const float to) const
    {
        const auto first = myRowWidths.begin() + myTop + static_cast<int32_t>(from * static_cast<float>(Height()));
        const auto last = myRowWidths.begin() + myTop + static_cast<int32_t>(to * static_cast<float>(Height()));
        return *std::max_element(first, last);
    }
};

uint8_t Channel(const uint32_t pixel, const int shift) { return static_cast<uint8_t>((pixel >> shift) & 0xFF); }

Silhouette Measure(const HwFrames::Frame& frame)
{
    Silhouette s;
    for (uint32_t y = 0; y < frame.myHeight && y < s.myRowWidths.size(); ++y)
        for (uint32_t x = 0; x < frame.myWidth; ++x) {
            const uint32_t pixel = frame.At(x, y) | 0xFF000000u;
            if (pixel == BACKGROUND)
                continue;
            ++s.myRowWidths[y];
            s.myLeft = std::min(s.myLeft, static_cast<int32_t>(x));
            s.myRight = std::max(s.myRight, static_cast<int32_t>(x));
            s.myTop = std::min(s.myTop, static_cast<int32_t>(y));
            s.myBottom = std::max(s.myBottom, static_cast<int32_t>(y));
            const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
            if (std::min({ r, g, b }) > 0x60 && std::max({ r, g, b }) - std::min({ r, g, b }) < 0x10)
                ++s.myWhite;
        }
    return s;
}

class GubStandsTest : public ThingFixture {
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        PreferenceLoader::Instance().LoadFile("Config/Preferences");
        myOptions.SetBool("Debug", 6, true);
        myOptions.SetBool("Gub", 14, true);
        myOptions.SetBool("Gub", 20, true);
        myOptions.SetInt("Gub", 1, -1);
        myOptions.SetFloat("PhysicsConsts_Sizes", 1, 8.0f);
        myOptions.SetFloat("Car", 1, 1.0f);
        myOptions.SetFloat("Car", 2, 0.0f);
        myOptions.SetBool("Car", 3, false);
        // A camera level with the character's middle, looking along +y, with game up (scene -z)
        // at the top of the picture: a quarter turn back about x.
        Vandrel::ViewDesc view;
        view.myOrientation.FromAxisAngle(Vector(1.0f, 0.0f, 0.0f), -std::numbers::pi_v<float> / 2.0f);
        view.myPosition = GameToScene(Vector(CENTRE, CENTRE - DISTANCE, 0.0f)) + Vector(0.0f, 0.0f, -3.0f);
        view.myFovX = 2.0f * std::atan(1.0f);
        view.myFovY = 2.0f * std::atan(0.75f);
        view.myNearDistance = 0.25f;
        myDisplay.SetView(nullptr, view);
        AddWhiteLight(Vector { 0.0f, 1.0f, 0.0f });
    }

    std::unique_ptr<Gub> LoadGubbo()
    {
        auto gub = std::make_unique<Gub>();
        gub->myModelPath = "assets/Characters/Gubbo";
        gub->myIsAnimatedMesh = true;
        gub->myHasShadow = false;
        gub->Load();
        gub->SetPosition(Vector(CENTRE, CENTRE, 0.0f));
        gub->UpdateVisual();
        return gub;
    }

    HwFrames::Frame DrawWorld()
    {
        return DrawAnimatedWorld(1.0f);
    }

    static void ExpectStanding(const Silhouette& s, const std::string& what)
    {
        ASSERT_GE(s.myBottom, 0) << what << ": nothing drawn";
        EXPECT_GT(s.Height(), s.Width()) << what;
        // On its feet, not on its head: the legs at the bottom are narrower than the body above.
        EXPECT_LT(s.WidestBetween(0.85f, 1.0f), s.WidestBetween(0.0f, 0.6f)) << what;
    }

    LevelBoxScope myLevel { 100.0f };
    RoundStateScope myRound { RoundStateValue::LOBBY };
};

TEST_F(GubStandsTest, AFreshlyMadeCharacterStandsOnItsFeet)
{
    const std::unique_ptr<Gub> gub = LoadGubbo();
    const Silhouette s = Measure(DrawWorld());
    ExpectStanding(s, "fresh");
    // The model's feet are its origin, which the display projects onto the picture's row of the
    // character's place; the legs' front faces lie a little nearer, so a pixel lower at most.
    float x = 0.0f, y = 0.0f, depth = 0.0f, radius = 0.0f;
    myDisplay.ProjectToScreen(GameToScene(gub->GetPosition()) + gub->myModelOffset, 0.0f, x, y, depth, radius, false);
    EXPECT_NEAR(static_cast<float>(s.myBottom) + 0.5f, (0.5f - y) * 480.0f, 2.0f);
    EXPECT_NEAR(static_cast<float>(s.myLeft + s.myRight + 1) / 2.0f, (x + 0.5f) * 640.0f, 2.0f);
}

TEST_F(GubStandsTest, TurnedAsTheBodyFacesItStandsAndLooksThatWay)
{
    const struct {
        const char* what;
        Vector facing;
        // The camera looks along +y: a face turned to -y shows its eyes, one turned to +y hides
        // them; from the side they are not judged.
        int eyesSeen;
    } cases[] = {
        { "towards the camera", { 0.0f, -1.0f, 0.0f }, 1 },
        { "away from the camera", { 0.0f, 1.0f, 0.0f }, 0 },
        { "to +x", { 1.0f, 0.0f, 0.0f }, -1 },
        { "to -x", { -1.0f, 0.0f, 0.0f }, -1 },
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Gub> gub = LoadGubbo();
        // The body's turn towards a facing, as the physics step makes it.
        gub->GetBody().myOrientation.FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), -std::atan2(c.facing.x, c.facing.y));
        gub->GetBody().myPosition = gub->GetPosition();
        GameMessage message;
        gub->Simulate(MSG_STATE, message);
        gub->UpdateVisual();
        const Silhouette s = Measure(DrawWorld());
        ExpectStanding(s, c.what);
        if (c.eyesSeen == 1)
            EXPECT_GT(s.myWhite, 4) << c.what;
        else if (c.eyesSeen == 0)
            EXPECT_EQ(s.myWhite, 0) << c.what;
    }
}

} // namespace
