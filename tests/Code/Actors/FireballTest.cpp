// The fireball's flight and its ribbon: the history, the samples, the flame frames and the mesh.
#include "Code/Actors/Fireball.h"

#include <gtest/gtest.h>

namespace {

TEST(Fireball, TheFirstRibbonHasNoLength)
{
    Fireball ball(Vector(1.0f, 2.0f, 3.0f), Vector(1.0f, 0.0f, 0.0f), 60.0f);
    ball.Step(0.0f, 60.0f, Vector(0.0f, 0.0f, -50.0f));
    for (const Vector& vertex : ball.GetTrail().GetVertices())
        EXPECT_EQ(vertex, Vector(1.0f, 2.0f, 3.0f));
}

// 1.3 s of steps: 78 at 60 frames a second, the older end half of them back.
TEST(Fireball, TheHistoryHoldsOnePointThreeSecondsOfSteps)
{
    const std::pair<float, int32_t> lengths[] = { { 60.0f, 78 }, { 20.0f, 26 }, { 5.0f, 6 } };
    for (const auto& [rate, length] : lengths) {
        const FireballTrail trail(1.0f, rate);
        EXPECT_EQ(trail.GetHistoryLength(), length) << rate;
        EXPECT_EQ(trail.GetSampleOffsets(), (std::vector<int32_t> { 0, length / 2 })) << rate;
    }
    // One unit a step along x: after 50 steps the ribbon runs from 50 back to 11.
    Fireball ball(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f), 60.0f);
    const float perStep = 60.0f / 20.0f;
    for (int i = 0; i < 50; ++i)
        ball.Step(perStep, 60.0f, Vector(0.0f, 0.0f, -100.0f));
    const FireballTrail& trail = ball.GetTrail();
    EXPECT_NEAR(trail.Back(0).x, 50.0f, 1e-3f);
    EXPECT_NEAR(trail.Back(39).x, 11.0f, 1e-3f);
    const std::vector<Vector>& v = trail.GetVertices();
    const float centres[] = { 50.0f, 30.5f, 11.0f };
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR((v[2 * c].x + v[2 * c + 1].x) * 0.5f, centres[c], 1e-3f) << c;
        // Across the line of sight and the flight: along y, 0.75 each side.
        EXPECT_NEAR(std::abs(v[2 * c].y - v[2 * c + 1].y), 1.5f, 0.02f) << c;
    }
    EXPECT_NEAR(ball.GetPosition().x, 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ball.GetBoundsRadius(), 0.5f);
}

// Each flame frame shows for 8 steps: frame f at row f / 2 and column f mod 2 of the sheet.
TEST(Fireball, FlameFramesStepThroughTheSheet)
{
    struct Case {
        int32_t mySteps;
        float myU0;
        float myVFirst;
        float myVSecond;
    };
    const Case cases[] = { { 7, 0.0f, 0.25f, 0.0f }, { 8, 0.5f, 0.25f, 0.0f }, { 16, 0.0f, 0.5f, 0.25f },
        { 63, 0.5f, 1.0f, 0.75f }, { 64, 0.0f, 0.25f, 0.0f } };
    for (const Case& c : cases) {
        FireballTrail trail(1.0f, 20.0f);
        for (int i = 0; i < c.mySteps; ++i)
            trail.AddPosition(Vector(static_cast<float>(i), 0.0f, 0.0f), Vector(0.0f, 0.0f, -10.0f));
        float u = 0.0f;
        float v = 0.0f;
        trail.TextureCoordinates(0, u, v);
        EXPECT_FLOAT_EQ(u, c.myU0) << c.mySteps;
        EXPECT_FLOAT_EQ(v, c.myVFirst) << c.mySteps;
        trail.TextureCoordinates(1, u, v);
        EXPECT_FLOAT_EQ(v, c.myVSecond) << c.mySteps;
        trail.TextureCoordinates(4, u, v);
        EXPECT_FLOAT_EQ(u, c.myU0 + 0.5f) << c.mySteps;
    }
    uint16_t indices[FireballTrail::INDICES];
    FireballTrail::Indices(indices);
    const uint16_t expected[] = { 0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5 };
    for (int i = 0; i < FireballTrail::INDICES; ++i)
        EXPECT_EQ(indices[i], expected[i]) << i;
}

} // namespace
