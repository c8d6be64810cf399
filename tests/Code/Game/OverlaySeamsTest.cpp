// The screen rectangle of an overlay item: centred on its place, truncated, kept on the screen.
#include "Code/Game/OverlaySeams.h"

#include <gtest/gtest.h>

namespace {

TEST(OverlayRect, AnItemCoversItsBoxAroundItsPlaceWithinTheScreen)
{
    const struct {
        float myX;
        float myY;
        float myWidth;
        float myHeight;
        DirtyRect myRect;
    } cases[] = {
        // The centre of 640 x 480 is pixel (320, 240); y runs up.
        { 0.0f, 0.0f, 32.0f, 16.0f, { 304, 232, 336, 248 } },
        { 0.0f, 100.0f, 32.0f, 16.0f, { 304, 132, 336, 148 } },
        { 0.7f, 0.0f, 15.0f, 15.0f, { 313, 232, 328, 247 } },
        // Past the top left the edges stop at 0, past the bottom right one short of the side.
        { -320.0f, 240.0f, 16.0f, 16.0f, { 0, 0, 8, 8 } },
        { 312.0f, -232.0f, 16.0f, 16.0f, { 624, 464, 639, 479 } },
    };
    for (const auto& c : cases) {
        const DirtyRect rect = OverlayRect(c.myX, c.myY, c.myWidth, c.myHeight, 640, 480);
        EXPECT_EQ(rect, c.myRect) << c.myX << ", " << c.myY << ": " << rect.myLeft << " " << rect.myTop << " "
                                  << rect.myRight << " " << rect.myBottom;
    }
}

} // namespace
