// The quads the effects draw: the index pattern, sheet cells by life, billboards about the camera
// and streaks along a motion, and the two vertex layouts.
#include "Code/Effects/EffectQuads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace EffectQuads;

// Quaternions are normalised with the table square root: a few parts in 10^5.
constexpr float CLOSE = 2e-4f;

void ExpectNear(const Vector& a, const Vector& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, CLOSE) << what;
    EXPECT_NEAR(a.y, b.y, CLOSE) << what;
    EXPECT_NEAR(a.z, b.z, CLOSE) << what;
}

TEST(EffectQuads, EachQuadIsTwoTrianglesOfItsFourVertices)
{
    std::vector<uint16_t> indices(18);
    WriteQuadIndices(indices.data(), 18);
    EXPECT_EQ(indices, (std::vector<uint16_t> { 0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11 }));
    EXPECT_EQ(FittingQuads(10, 24), 6);
    EXPECT_EQ(FittingQuads(3, 400), 3);
}

TEST(EffectQuads, TheSheetPlaysItsSixteenCellsOnceOverTheLife)
{
    struct Case {
        int32_t myLife;
        int32_t myLifeSpan;
        int32_t myCell; // trunc((1 - life / span) x 16)
    };
    const Case cases[] = { { 50, 50, 0 }, { 47, 50, 0 }, { 46, 50, 1 }, { 25, 50, 8 }, { 1, 50, 15 }, { 14, 20, 4 },
        { 10, 20, 8 }, { 1, 15, 14 } };
    for (const Case& c : cases) {
        const TexRect got = SheetCell(c.myLife, c.myLifeSpan);
        const float left = 0.25f * static_cast<float>(c.myCell % 4);
        const float top = 0.25f * static_cast<float>(c.myCell / 4);
        EXPECT_FLOAT_EQ(got.myLeft, left) << c.myLife << "/" << c.myLifeSpan;
        EXPECT_FLOAT_EQ(got.myTop, top) << c.myLife << "/" << c.myLifeSpan;
        EXPECT_FLOAT_EQ(got.myRight, left + 0.25f) << c.myLife << "/" << c.myLifeSpan;
        EXPECT_FLOAT_EQ(got.myBottom, top + 0.25f) << c.myLife << "/" << c.myLifeSpan;
    }
}

TEST(EffectQuads, ABillboardFacesTheCameraAndTurnsAboutTheViewAxis)
{
    // The camera turned a quarter about y: its forward and side axes lie in the x-z plane.
    Quaternion camera;
    camera.SetAxisAngle(Vector(0.0f, 1.0f, 0.0f), HALF_PI);
    const Billboard board(camera, 2.0f);
    ExpectNear(board.myForward, Vector(0.0f, 0.0f, 1.0f).RotateByQuaternion(camera), "forward");
    ExpectNear(board.myRight, Vector(-2.0f, 0.0f, 0.0f).RotateByQuaternion(camera), "right");
    ExpectNear(board.myUp, Vector(0.0f, -2.0f, 0.0f), "up");
    EXPECT_NEAR(std::abs(board.myForward.x), 1.0f, CLOSE);
    EXPECT_NEAR(std::abs(board.myRight.z), 2.0f, CLOSE);
    const Vector c(5.0f, 6.0f, 7.0f);
    const Quad quad = board.At(c, FIRST_CELL);
    ExpectNear(quad.myCorners[0], c - board.myRight - board.myUp, "corner 0");
    ExpectNear(quad.myCorners[1], c - board.myRight + board.myUp, "corner 1");
    ExpectNear(quad.myCorners[2], c + board.myRight - board.myUp, "corner 2");
    ExpectNear(quad.myCorners[3], c + board.myRight + board.myUp, "corner 3");
    const float u[4] = { 0.0f, 0.0f, 0.25f, 0.25f };
    const float v[4] = { 0.0f, 0.25f, 0.0f, 0.25f };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.myU[i], u[i]);
        EXPECT_EQ(quad.myV[i], v[i]);
    }
    // A quarter turn about the view axis takes the side to the up direction or its opposite.
    const Quad turned = board.At(c, WHOLE_TEXTURE, HALF_PI);
    const Vector side = (turned.myCorners[2] - turned.myCorners[0]) * 0.5f;
    EXPECT_NEAR(std::abs(side.y), 2.0f, CLOSE);
    EXPECT_NEAR(side.z, 0.0f, CLOSE);
    EXPECT_NEAR(side.x, 0.0f, CLOSE);
}

TEST(EffectQuads, AStreakRunsFromHeadToTailAcrossTheLineOfSight)
{
    // Seen from straight above the head (z points down), a streak along x: W runs along it and
    // N = W x H across it.
    const Vector head(1.0f, 0.0f, 0.0f);
    const Quad quad = Streak(head, Vector(2.0f, 0.0f, 0.0f), 0.25f, Vector(1.0f, 0.0f, -100.0f));
    const Vector corners[4] = { { 1.25f, -0.25f, 0.0f }, { -1.25f, -0.25f, 0.0f }, { 1.25f, 0.25f, 0.0f },
        { -1.25f, 0.25f, 0.0f } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(quad.myCorners[i].x, corners[i].x, 1e-3f) << i;
        EXPECT_NEAR(quad.myCorners[i].y, corners[i].y, 1e-3f) << i;
        EXPECT_NEAR(quad.myCorners[i].z, corners[i].z, 1e-3f) << i;
    }
    const float u[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
    const float v[4] = { 0.0f, 1.0f, 0.0f, 1.0f };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.myU[i], u[i]);
        EXPECT_EQ(quad.myV[i], v[i]);
    }
    // Falling straight away from the camera: no part across the sight, so W = (0, w, 0) and
    // N = W x H = (w, 0, 0); the tail is at head - S.
    const Quad endOn = Streak(head, Vector(0.0f, 0.0f, 3.0f), 0.25f, Vector(1.0f, 0.0f, -50.0f));
    ExpectNear(endOn.myCorners[0], Vector(1.25f, 0.25f, 0.0f), "head corner");
    ExpectNear(endOn.myCorners[3], Vector(0.75f, -0.25f, -3.0f), "tail corner");
}

TEST(EffectQuads, TheLayoutsPackPositionColourAndTextureCoordinates)
{
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        quad.myCorners[i] = Vector(static_cast<float>(i), 1.0f, 2.0f);
        quad.myU[i] = 0.5f * static_cast<float>(i);
        quad.myV[i] = 1.0f;
    }
    uint8_t coloured[4 * COLOURED_BYTES] = {};
    EXPECT_EQ(WriteColoured(coloured, quad, Argb(255, 1, 2, 3)), coloured + sizeof(coloured));
    uint8_t plain[4 * PLAIN_BYTES] = {};
    EXPECT_EQ(WritePlain(plain, quad), plain + sizeof(plain));
    float f[5];
    uint32_t colour = 0;
    std::memcpy(f, coloured + 2 * COLOURED_BYTES, 12);
    std::memcpy(&colour, coloured + 2 * COLOURED_BYTES + 12, 4);
    std::memcpy(f + 3, coloured + 2 * COLOURED_BYTES + 16, 8);
    EXPECT_EQ(colour, 0xFF010203u);
    EXPECT_EQ(f[0], 2.0f);
    EXPECT_EQ(f[3], 1.0f);
    std::memcpy(f, plain + 3 * PLAIN_BYTES, 20);
    EXPECT_EQ(f[0], 3.0f);
    EXPECT_EQ(f[2], 2.0f);
    EXPECT_EQ(f[3], 1.5f);
    EXPECT_EQ(Grey(102), 0xFF666666u);
    EXPECT_EQ(Argb(300, -4, 128, 255), 0xFF0080FFu);
}

} // namespace
