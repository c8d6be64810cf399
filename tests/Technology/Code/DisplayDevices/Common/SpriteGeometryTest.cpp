// Sprite geometry: clipping to the viewport with its texel cuts, the quads' corners and
// texture coordinates, and the triangles of each sprite.
#include "Technology/Code/DisplayDevices/Common/SpriteGeometry.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Vandrel;
using ::testing::ElementsAre;

SpriteRecord Sprite(PixelRect source, PixelRect destination, int32_t flags = 0)
{
    SpriteRecord sprite;
    sprite.mySource = source;
    sprite.myDestination = destination;
    sprite.myFlags = flags;
    return sprite;
}

const PixelViewport VIEWPORT{100, 50, 200, 100, 0.0f, 1.0f}; // x 100..300, y 50..150

TEST(SpriteGeometryTest, ClippingCutsTheTexelsOfThePixelsCut)
{
    const int32_t LR = SPRITE_MIRROR_LEFT_RIGHT, TB = SPRITE_MIRROR_TOP_BOTTOM;
    const struct {
        const char* myWhat;
        PixelRect mySource, myDestination;
        int32_t myFlags;
        ClippedSprite myClipped;
    } cases[] = {
        {"inside: moved by the viewport", {0, 0, 16, 16}, {10, 20, 26, 36}, 0, {110, 70, 126, 86, 0, 0, 16, 16}},
        // 10 pixels left of the viewport at 2 texels a pixel lose 20 texels on the left...
        {"left", {0, 0, 40, 20}, {-10, 0, 10, 10}, 0, {100, 50, 110, 60, 20, 0, 40, 20}},
        // ... or on the right when mirrored left to right.
        {"left mirrored", {0, 0, 40, 20}, {-10, 0, 10, 10}, LR, {100, 50, 110, 60, 0, 0, 20, 20}},
        {"top", {0, 0, 8, 30}, {0, -5, 8, 10}, 0, {100, 50, 108, 60, 0, 10, 8, 30}},
        {"top mirrored", {0, 0, 8, 30}, {0, -5, 8, 10}, TB, {100, 50, 108, 60, 0, 0, 8, 20}},
        {"right and bottom", {0, 0, 30, 30}, {190, 90, 220, 120}, 0, {290, 140, 300, 150, 0, 0, 10, 10}},
        {"right and bottom mirrored", {0, 0, 30, 30}, {190, 90, 220, 120}, LR | TB, {290, 140, 300, 150, 20, 20, 30, 30}},
        // Cuts of fractional texels are truncated: 3 texels over 2 pixels, 1 pixel cut.
        {"fraction", {0, 0, 3, 3}, {-1, -1, 1, 1}, 0, {100, 50, 101, 51, 1, 1, 3, 3}},
        // Wholly outside: its near edge moved onto the viewport, empty.
        {"outside", {0, 0, 4, 4}, {-20, 0, -10, 4}, 0, {100, 50, 90, 54, 8, 0, 4, 4}},
        // No width: moved, no division.
        {"no width", {0, 0, 4, 4}, {-5, -5, -5, 10}, 0, {95, 45, 95, 60, 0, 0, 4, 4}},
    };
    for (const auto& c : cases) {
        const ClippedSprite clipped = ClipSprite(Sprite(c.mySource, c.myDestination, c.myFlags), VIEWPORT);
        const auto fields = [](const ClippedSprite& s) {
            return std::vector<int64_t>{s.myLeft,       s.myTop,       s.myRight,       s.myBottom,
                                        s.mySourceLeft, s.mySourceTop, s.mySourceRight, s.mySourceBottom};
        };
        EXPECT_EQ(fields(clipped), fields(c.myClipped)) << c.myWhat;
    }
    EXPECT_TRUE(ClipSprite(Sprite({0, 0, 4, 4}, {-20, 0, -10, 4}), VIEWPORT).IsEmpty());
    EXPECT_FALSE(ClipSprite(Sprite({0, 0, 4, 4}, {0, 0, 1, 1}), VIEWPORT).IsEmpty());
}

TEST(SpriteGeometryTest, ExtremeRectanglesStayInRange)
{
    const ClippedSprite clipped =
        ClipSprite(Sprite({0, 0, INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN, INT32_MIN + 1, INT32_MIN + 1}), VIEWPORT);
    EXPECT_EQ(clipped.myLeft, 100);
    EXPECT_TRUE(clipped.IsEmpty());
}

TEST(SpriteGeometryTest, QuadsAreOffsetAQuarterPixelWithTheirTextureCorners)
{
    // A 16 x 8 texel source on a 64 x 32 texture at (10, 20) to (26, 28) in the viewport.
    SpriteVertex quad[SPRITE_VERTICES];
    BuildSpriteVertices(Sprite({16, 8, 32, 16}, {10, 20, 26, 28}), VIEWPORT, 64, 32, 0x80FF0000, quad);
    const auto corner = [&quad](int i) {
        return std::vector<float>{quad[i].myX, quad[i].myY, quad[i].myZ, quad[i].myRhw, quad[i].myU, quad[i].myV};
    };
    EXPECT_EQ(corner(0), (std::vector<float>{109.75f, 69.75f, 0.5f, 1.0f, 0.25f, 0.25f})); // top left
    EXPECT_EQ(corner(1), (std::vector<float>{125.75f, 69.75f, 0.5f, 1.0f, 0.5f, 0.25f}));  // top right
    EXPECT_EQ(corner(2), (std::vector<float>{109.75f, 77.75f, 0.5f, 1.0f, 0.25f, 0.5f}));  // bottom left
    EXPECT_EQ(corner(3), (std::vector<float>{125.75f, 77.75f, 0.5f, 1.0f, 0.5f, 0.5f}));   // bottom right
    for (const SpriteVertex& vertex : quad)
        EXPECT_EQ(vertex.myColour, 0x80FF0000u);

    // Mirroring swaps the coordinates of the opposite corners.
    BuildSpriteVertices(Sprite({16, 8, 32, 16}, {10, 20, 26, 28}, SPRITE_MIRROR_LEFT_RIGHT | SPRITE_MIRROR_TOP_BOTTOM),
                        VIEWPORT, 64, 32, 0, quad);
    EXPECT_EQ(quad[0].myU, 0.5f);
    EXPECT_EQ(quad[0].myV, 0.5f);
    EXPECT_EQ(quad[3].myU, 0.25f);
    EXPECT_EQ(quad[3].myV, 0.25f);
}

TEST(SpriteGeometryTest, EachSpriteIsTwoTrianglesOfItsOwnFourVertices)
{
    uint16_t indices[SPRITE_INDICES];
    BuildSpriteIndices(0, indices);
    EXPECT_THAT(indices, ElementsAre(0, 2, 1, 2, 3, 1));
    BuildSpriteIndices(16382, indices);
    EXPECT_THAT(indices, ElementsAre(65528, 65530, 65529, 65530, 65531, 65529));
}

} // namespace
