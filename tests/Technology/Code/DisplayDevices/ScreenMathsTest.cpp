// The device's pure screen maths against values worked out by hand.
#include "Technology/Code/DisplayDevices/Device/ScreenMaths.h"
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

namespace {

using namespace Vandrel;

// A field of view of this angle makes cot(fov/2) and tan(fov/2) both 1, so the expected values
// below reduce to plain ratios of distances.
constexpr float QUARTER_TURN = std::numbers::pi_v<float> / 2.0f;

// Stores the axes exactly as given, without normalising them, so callers pass unit vectors at
// right angles. The two fields of view are angles in radians for a perspective camera, but the
// width and height of the view in world units for an orthographic one.
Camera MakeCamera(const Vector& position, const Vector& right, const Vector& up, const Vector& forward, float fovX,
                  float fovY, float nearDistance, float farDistance)
{
    Camera camera;
    camera.myPosition = position;
    camera.myRight = right;
    camera.myUp = up;
    camera.myForward = forward;
    camera.myFovX = fovX;
    camera.myFovY = fovY;
    camera.myNearDistance = nearDistance;
    camera.myFarDistance = farDistance;
    return camera;
}

// x' = (P - point).R, y' = (point - P).U, z' = (point - P).F; perspective x = cot(fovX/2) x'/z'/2,
// depth = far (z' - near) / (far - near) / z'; orthographic x = x'/fovX, depth = (z' - near)/(far - near).
TEST(ScreenMathsTest, ProjectsPointsToNormalisedScreenUnits)
{
    const Camera atOrigin = MakeCamera({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, QUARTER_TURN, QUARTER_TURN, 1, 100);
    // Off the origin and looking along +x, so a mix-up of axes or a forgotten camera position
    // shows. For (11, 4, 8) the offset is (10, 2, 5): x' = -5, y' = 2, z' = 10, giving x = -5/10/2
    // = -0.25 and y = 2/10/2 = 0.1.
    const Camera turned = MakeCamera({1, 2, 3}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, QUARTER_TURN, QUARTER_TURN, 1, 100);
    // The orthographic camera, 4 wide and 3 high. For (2, 3, -6), x = -2/4 = -0.5, y = 3/3 = 1 and
    // depth = (6 - 1)/(11 - 1) = 0.5. That y lies beyond the screen edge at 0.5, so results are
    // not clamped.
    const Camera flat = MakeCamera({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 4, 3, 1, 11);
    const struct {
        const Camera& myCamera;
        Vector myPoint;
        bool myOrthographic;
        float myX, myY, myDepth, myRadius;
    } cases[] = {
        {atOrigin, {0, 0, -10}, false, 0.0f, 0.0f, 900.0f / 990.0f, 0.05f},
        {atOrigin, {2, 3, -10}, false, -0.1f, 0.15f, 900.0f / 990.0f, 0.05f},
        {atOrigin, {0, 0, -100}, false, 0.0f, 0.0f, 1.0f, 0.005f},
        {atOrigin, {0, 0, -1}, false, 0.0f, 0.0f, 0.0f, 0.5f},
        {turned, {11, 2, 3}, false, 0.0f, 0.0f, 900.0f / 990.0f, 0.05f},
        {turned, {11, 4, 8}, false, -0.25f, 0.1f, 900.0f / 990.0f, 0.05f},
        {flat, {2, 3, -6}, true, -0.5f, 1.0f, 0.5f, 0.25f},
    };
    for (const auto& c : cases) {
        float x, y, depth, radius;
        // The 1.0f is a world radius. It scales like x, without the sign: 1/10/2 = 0.05 at
        // distance 10 in perspective, and 1/4 = 0.25 in the orthographic case, where it is divided
        // by the width rather than the height.
        ProjectToScreen(c.myCamera, c.myPoint, 1.0f, x, y, depth, radius, c.myOrthographic);
        EXPECT_NEAR(x, c.myX, 1e-5) << c.myPoint.x << " " << c.myPoint.y << " " << c.myPoint.z;
        EXPECT_NEAR(y, c.myY, 1e-5) << c.myPoint.x << " " << c.myPoint.y << " " << c.myPoint.z;
        EXPECT_NEAR(depth, c.myDepth, 1e-5) << c.myPoint.x << " " << c.myPoint.y << " " << c.myPoint.z;
        EXPECT_NEAR(radius, c.myRadius, 1e-5) << c.myPoint.x << " " << c.myPoint.y << " " << c.myPoint.z;
    }
}

// direction = unit (near F + 2y near tan(fovY/2) U - 2x near tan(fovX/2) R).
TEST(ScreenMathsTest, UnprojectsScreenPointsToRays)
{
    const Camera camera = MakeCamera({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, QUARTER_TURN, QUARTER_TURN, 1, 100);
    // Normalises the two off-centre rays: with x = 0.25 the unscaled direction is (-0.5, 0, -1),
    // whose length is sqrt(0.25 + 1).
    const float k = 1.0f / std::sqrt(1.25f);
    const struct {
        float myX, myY;
        Vector myDirection;
    } cases[] = {
        {0.0f, 0.0f, {0, 0, -1}},
        {0.25f, 0.0f, {-0.5f * k, 0, -k}},
        {0.0f, -0.25f, {0, -0.5f * k, -k}},
        {0.5f, 0.5f, {-1 / std::sqrt(3.0f), 1 / std::sqrt(3.0f), -1 / std::sqrt(3.0f)}},
    };
    for (const auto& c : cases) {
        Vector origin, direction;
        UnprojectFromScreen(camera, c.myX, c.myY, origin, direction);
        // Compared exactly, because the ray starts at the camera position itself and not at a
        // point on the near plane.
        EXPECT_EQ(origin, camera.myPosition);
        EXPECT_NEAR(direction.x, c.myDirection.x, 1e-4) << c.myX << " " << c.myY;
        EXPECT_NEAR(direction.y, c.myDirection.y, 1e-4) << c.myX << " " << c.myY;
        EXPECT_NEAR(direction.z, c.myDirection.z, 1e-4) << c.myX << " " << c.myY;
    }
}

TEST(ScreenMathsTest, ConvertsBetweenNormalisedUnitsAndPixels)
{
    // px = (x + 0.5) * 640 and py = (0.5 - y) * 480, as y points up on the screen but down in
    // pixels: (0.25, 0.25) gives (480, 120). The right and bottom edges map to 640 and 480, one
    // past the last pixel.
    const struct {
        float myX, myY;
        int32_t myPx, myPy;
    } toPixels[] = {{0, 0, 320, 240}, {-0.5f, 0.5f, 0, 0}, {0.5f, -0.5f, 640, 480}, {0.25f, 0.25f, 480, 120}};
    for (const auto& c : toPixels) {
        int32_t px, py;
        NormalisedToPixel(640, 480, c.myX, c.myY, px, py);
        EXPECT_EQ(px, c.myPx) << c.myX << " " << c.myY;
        EXPECT_EQ(py, c.myPy) << c.myX << " " << c.myY;
    }
    const struct {
        int32_t myPx, myPy;
        float myX, myY;
    } toNormalised[] = {{0, 0, -0.5f, 0.5f}, {320, 240, 0, 0}, {160, 360, -0.25f, -0.25f}, {640, 480, 0.5f, -0.5f}};
    for (const auto& c : toNormalised) {
        float x, y;
        PixelToNormalised(640, 480, c.myPx, c.myPy, x, y);
        EXPECT_FLOAT_EQ(x, c.myX) << c.myPx << " " << c.myPy;
        EXPECT_FLOAT_EQ(y, c.myY) << c.myPx << " " << c.myPy;
    }
}

TEST(ScreenMathsTest, TurnsViewportFractionsIntoPixels)
{
    EXPECT_EQ(ViewportToPixels(ViewportRect(), 640, 480), (PixelViewport{0, 0, 640, 480, 0, 1}));
    // The fractions run left, top, right, bottom with y upwards, so the top row is (1 - 0.75) *
    // 480 = 120 and the height (0.75 - 0.25) * 480 = 240. The depth range passes through
    // unchanged.
    EXPECT_EQ(ViewportToPixels(ViewportRect{0.25f, 0.75f, 0.75f, 0.25f, 0.1f, 0.9f}, 640, 480),
              (PixelViewport{160, 120, 320, 240, 0.1f, 0.9f}));
    // Odd sizes leave halves: 400.5 and 300.5 become 400 and 300.
    EXPECT_EQ(ViewportToPixels(ViewportRect{0, 1, 0.5f, 0.5f, 0, 1}, 801, 601), (PixelViewport{0, 0, 400, 300, 0, 1}));
}

TEST(ScreenMathsTest, GivesTheChannelMasksOfThePixelFormats)
{
    // Masks are listed as bits per pixel, alpha, red, green, blue. The X formats keep the full bit
    // count but have a zero alpha mask. Formats without channel masks, and the out-of-range -1,
    // give a default ChannelMasks.
    const struct {
        int32_t myFormat;
        ChannelMasks myMasks;
    } cases[] = {
        {PIXEL_A8R8G8B8, {32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF}},
        {PIXEL_X8R8G8B8, {32, 0, 0xFF0000, 0xFF00, 0xFF}},
        {PIXEL_R5G6B5, {16, 0, 0xF800, 0x07E0, 0x001F}},
        {PIXEL_A1R5G5B5, {16, 0x8000, 0x7C00, 0x03E0, 0x001F}},
        {PIXEL_X1R5G5B5, {16, 0, 0x7C00, 0x03E0, 0x001F}},
        {PIXEL_A4R4G4B4, {16, 0xF000, 0x0F00, 0x00F0, 0x000F}},
        {PIXEL_X4R4G4B4, {16, 0, 0x0F00, 0x00F0, 0x000F}},
        {PIXEL_DXT1, {}},
        {PIXEL_P8, {}},
        {PIXEL_OTHER, {}},
        {-1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChannelMasksForFormat(c.myFormat), c.myMasks) << c.myFormat;
}

TEST(ScreenMathsTest, PacksColoursAsArgbByTruncation)
{
    // Each channel is multiplied by 255 and its fraction dropped: 0.5 gives 127.5, hence 0x7F, and
    // 0.3 gives 76.5, hence 0x4C. The third case has four different channels, so a swapped order
    // shows.
    const struct {
        Colour myColour;
        uint32_t myArgb;
    } cases[] = {
        {{1, 0.5f, 0, 1}, 0xFFFF7F00},
        {{0.3f, 0.3f, 0.3f, 0.3f}, 0x4C4C4C4C},
        {{0.1f, 0.2f, 0.4f, 0.8f}, 0xCC193366},
        {{2, 0, 0, 1}, 0xFFFE0000},                  // 510 masked to 8 bits
        {{std::nanf(""), 1e20f, 1, 1}, 0xFF0000FF},  // no integer: 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourToArgb(c.myColour), c.myArgb) << c.myColour.r << " " << c.myColour.g;
}

TEST(ScreenMathsTest, ASpriteColourOutsideItsTableIsWhite)
{
    const ColourEntry table[] = {{0x80, 1, 2, 3}, {0xFF, 0x10, 0x20, 0x30}};
    const struct {
        const ColourEntry* myTable;
        int32_t myIndex;
        uint32_t myArgb;
    } cases[] = {
        {table, 0, 0x80010203}, {table, 1, 0xFF102030}, {table, 2, 0xFFFFFFFF},
        {table, -1, 0xFFFFFFFF}, {nullptr, 0, 0xFFFFFFFF},
    };
    // The count stays 2 even for the null table, so index 0 passes the range check there and only
    // a test of the pointer itself can give white.
    for (const auto& c : cases)
        EXPECT_EQ(SpriteColour(c.myTable, 2, c.myIndex), c.myArgb) << c.myIndex;
}

} // namespace
