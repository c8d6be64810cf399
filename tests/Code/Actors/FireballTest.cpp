// The fireball's flight and its ribbon: the history, the samples, the flame frames and the mesh;
// the vertices handed to the display, its entities, its light in hardware rendering only, and the
// ribbon drawn on the flame sheet.
#include "Code/Actors/Fireball.h"

#include "Code/Actors/Ghost.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Entity.h"
#include "Code/World/Env.h"
#include "Technology/Code/Vandrel/Light.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"
#include "Technology/Code/Vandrel/Utility/VisualFile.h"
#include "tests/Code/World/ThingFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using WorldTests::RecordedThingFixture;
using WorldTests::SetupScope;
using WorldTests::ThingFixture;

// Seven steps of one unit along +x from the origin at 10 frames a second: a history of 13, the
// newest place at 7 and the older sample 6 steps back, at 1.
std::unique_ptr<Fireball> SevenSteps(const Vector& camera)
{
    auto ball = std::make_unique<Fireball>(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f), 10.0f);
    for (int i = 0; i < 7; ++i)
        ball->Step(0.5f, 10.0f, camera);
    return ball;
}

Vector PositionOf(Entity& entity)
{
    Vector out;
    return entity.GetPosition(out, 0);
}

// Worked by hand: the camera (5, -1, -2) sees a = (7, 0, 0) along v = (2, 1, 2) / 3; the side is
// v x (a - b) = (0, 4, -2) / 3... made 0.75 long: (0, 1.5, -0.75) / sqrt 5, at 7, 4 and 1.
TEST(FireballRibbon, CrossSectionsLieAcrossTheLineOfSight)
{
    const std::unique_ptr<Fireball> ball = SevenSteps(Vector(5.0f, -1.0f, -2.0f));
    const FireballTrail& trail = ball->GetTrail();
    ASSERT_EQ(trail.GetHistoryLength(), 13);
    const float sy = 1.5f / std::sqrt(5.0f);
    const float sz = -0.75f / std::sqrt(5.0f);
    const Vector expected[] = { { 7, sy, sz }, { 7, -sy, -sz }, { 4, sy, sz }, { 4, -sy, -sz }, { 1, sy, sz }, { 1, -sy, -sz } };
    const std::vector<Vector>& v = trail.GetVertices();
    ASSERT_EQ(v.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(v[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(v[i].y, expected[i].y, 0.01f) << i;
        EXPECT_NEAR(v[i].z, expected[i].z, 0.01f) << i;
    }
    EXPECT_NEAR(trail.GetBox().myMin.x, 1.0f, 1e-3f);
    EXPECT_NEAR(trail.GetBox().myMax.x, 7.0f, 1e-3f);
    EXPECT_NEAR(trail.GetBox().myMax.y, sy, 0.01f);
    EXPECT_NEAR(trail.GetBox().myMin.z, sz, 0.01f);
}

// The display's buffer: 24 bytes a vertex (position, ARGB white, u, v), no more than six, and
// nothing in another format. Seven steps show flame frame 0: u 0, 0.25, 0.5 along the ribbon, v
// 0.25 on the first vertex of each cross-section and 0 on the second.
TEST(FireballRibbon, TheMeshCallbackWritesSixVerticesOfPositionColourAndTextureCoordinates)
{
    FireballTrail trail(1.0f, 10.0f);
    for (int i = 1; i <= 7; ++i)
        trail.AddPosition(Vector(static_cast<float>(i), 0.0f, 0.0f), Vector(5.0f, -1.0f, -2.0f));
    constexpr uint8_t UNTOUCHED = 0xAB;
    std::vector<uint8_t> buffer(10 * FireballTrail::VERTEX_BYTES, UNTOUCHED);
    trail.OnDrawMesh(buffer.data(), 0x10010, 10, 0);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), UNTOUCHED), static_cast<long>(buffer.size()));
    trail.OnDrawMesh(buffer.data(), FireballTrail::VERTEX_FORMAT, 10, 0);
    const float uvs[][2] = { { 0.0f, 0.25f }, { 0.0f, 0.0f }, { 0.25f, 0.25f }, { 0.25f, 0.0f }, { 0.5f, 0.25f }, { 0.5f, 0.0f } };
    for (size_t i = 0; i < 6; ++i) {
        const uint8_t* vertex = buffer.data() + i * FireballTrail::VERTEX_BYTES;
        float position[3];
        uint32_t colour = 0;
        float uv[2];
        std::memcpy(position, vertex, 12);
        std::memcpy(&colour, vertex + 12, 4);
        std::memcpy(uv, vertex + 16, 8);
        EXPECT_EQ(Vector(position[0], position[1], position[2]), trail.GetVertices()[i]) << i;
        EXPECT_EQ(colour, 0xFFFFFFFFu) << i;
        EXPECT_FLOAT_EQ(uv[0], uvs[i][0]) << i;
        EXPECT_FLOAT_EQ(uv[1], uvs[i][1]) << i;
    }
    EXPECT_EQ(std::count(buffer.begin() + 6 * FireballTrail::VERTEX_BYTES, buffer.end(), UNTOUCHED),
        static_cast<long>(4 * FireballTrail::VERTEX_BYTES));
}

// The wizard's fireball over a recording device: its ribbon and its entity in the world list,
// with hardware rendering its light 2 above it along y from the first record; a hit hides the
// ribbon and leaves the light; everything goes with the fireball.
class FireballVisuals : public RecordedThingFixture {
protected:
    Vandrel::RefPtr<Vandrel::Material> Flames() const
    {
        return theFactory->CreateMaterial(Ghost::FIREBALL_MATERIAL, { { Ghost::FIREBALL_TEXTURE, 0 } }, true);
    }
};

TEST_F(FireballVisuals, TheLightComesOnlyWithHardwareRendering)
{
    const Vandrel::RefPtr<Vandrel::Material> material = Flames();
    ASSERT_TRUE(material);
    for (const bool hardware : { true, false }) {
        const SetupScope setup(std::string("{\n\tResolution 640 480\n\tDepth 16\n\tHardware ") + (hardware ? "true" : "false")
            + "\n\tWindowed false\n\tLanguage 0\n}\n");
        const uint32_t listed = WorldEnv().GetCount();
        const size_t lights = Device().myLights.size();
        {
            Fireball ball(Vector(1.0f, 2.0f, 3.0f), Vector(0.0f, 0.0f, 1.0f), 20.0f, material);
            ASSERT_NE(ball.GetEntity(), nullptr);
            ASSERT_NE(ball.GetTrail().GetEntity(), nullptr);
            EXPECT_EQ(WorldEnv().GetCount(), listed + (hardware ? 3u : 2u)) << hardware;
            ASSERT_EQ(ball.GetLightEntity() != nullptr, hardware);
            ASSERT_EQ(static_cast<bool>(ball.GetLight()), hardware);
            ASSERT_EQ(Device().myLights.size(), lights + (hardware ? 1u : 0u));
            ball.Step(0.5f, 20.0f, Vector(0.0f, 0.0f, -10.0f));
            EXPECT_EQ(PositionOf(*ball.GetEntity()), Vector(1.0f, 2.0f, 3.5f));
            if (!hardware)
                continue;
            EXPECT_EQ(PositionOf(*ball.GetLightEntity()), Vector(1.0f, 4.0f, 3.5f));
            EXPECT_TRUE(ball.GetLightEntity()->IsComponentType(Vandrel::COMPONENT_LIGHT));
            const Vandrel::LightDesc& light = ball.GetLight()->GetDesc();
            EXPECT_EQ(light.myKind, 1);
            EXPECT_EQ(light.myPosition, Vector(0.0f, 100.0f, 0.0f));
            const float colours[][4] = { { light.myAmbient.r, light.myAmbient.g, light.myAmbient.b, light.myAmbient.a },
                { light.myDiffuse.r, light.myDiffuse.g, light.myDiffuse.b, light.myDiffuse.a },
                { light.mySpecular.r, light.mySpecular.g, light.mySpecular.b, light.mySpecular.a } };
            const float expected[][4] = { { 0.0f, 0.0f, 0.0f, 1.0f }, { 9.0f, 7.5f, 3.0f, 1.0f }, { 1.8f, 1.0f, 0.3f, 1.0f } };
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 4; ++k)
                    EXPECT_FLOAT_EQ(colours[c][k], expected[c][k]) << c << " " << k;
            EXPECT_FLOAT_EQ(light.myAttenuation0, 1.0f);
            EXPECT_FLOAT_EQ(light.myAttenuation1, 0.0f);
            EXPECT_FLOAT_EQ(light.myAttenuation2, 0.15f);
            EXPECT_FLOAT_EQ(light.myRange, 25.0f);
            ball.SetVisible(false);
            EXPECT_FALSE(ball.IsVisible());
            EXPECT_FALSE(ball.GetTrail().GetEntity()->IsVisible());
            EXPECT_TRUE(ball.GetLightEntity()->IsVisible());
        }
        EXPECT_EQ(WorldEnv().GetCount(), listed) << hardware;
        EXPECT_EQ(Device().CallsNamed("ReleaseLight").size(), Device().CallsNamed("CreateLight").size()) << hardware;
    }
    // The second record, kept beside the first: violet.
    Vandrel::LightDesc records[2];
    Fireball::FillLightRecords(records);
    EXPECT_FLOAT_EQ(records[1].myDiffuse.b, 9.0f);
    EXPECT_FLOAT_EQ(records[1].mySpecular.r, 1.5f);
    EXPECT_FLOAT_EQ(records[1].myRange, 25.0f);
}

// Drawn by either device from the frame tests' camera (at the origin, looking along +z), a ribbon
// from x = -1 to 2 at depth 10 lights the pixels it covers with the flame sheet's first frame, and
// nothing beside it; hidden, nothing.
class FireballDrawn : public ThingFixture, public ::testing::WithParamInterface<int32_t> {
protected:
    FireballDrawn()
        : ThingFixture(GetParam())
    {
    }
};

TEST_P(FireballDrawn, TheRibbonShowsOnTheFlameSheet)
{
    const Vandrel::RefPtr<Vandrel::Material> material
        = theFactory->CreateMaterial(Ghost::FIREBALL_MATERIAL, { { Ghost::FIREBALL_TEXTURE, 0 } }, true);
    Fireball ball(Vector(-1.5f, 0.0f, 10.0f), Vector(1.0f, 0.0f, 0.0f), 10.0f, material);
    for (int i = 0; i < 7; ++i)
        ball.Step(0.25f, 10.0f, Vector::ZERO);
    WorldEnv().RefreshAll();
    WorldEnv().MarkAllDirty();
    const HwFrames::Frame frame = Draw(WorldEnv());
    ASSERT_EQ(frame.myWidth, 640u);
    // x = 0.5 lands on pixel 320 - 32 x 0.5; y = 0 on 240.
    const uint32_t middle = frame.At(304, 240) & 0xFFFFFFu;
    EXPECT_GT((middle >> 16) & 0xFF, 0x80u) << std::hex << middle;
    EXPECT_EQ(frame.At(304, 200) & 0xFFFFFFu, 0u);
    EXPECT_EQ(frame.At(200, 240) & 0xFFFFFFu, 0u);
    ball.SetVisible(false);
    EXPECT_EQ(Draw(WorldEnv()).At(304, 240) & 0xFFFFFFu, 0u);
}

INSTANTIATE_TEST_SUITE_P(Devices, FireballDrawn, ::testing::Values(Vandrel::DEVICE_KIND_HARDWARE, Vandrel::DEVICE_KIND_SOFTWARE),
    [](const ::testing::TestParamInfo<int32_t>& info) { return std::string(info.param == Vandrel::DEVICE_KIND_HARDWARE ? "Hardware" : "Software"); });

} // namespace
