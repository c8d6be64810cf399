// The screen rectangle of an overlay item.
#include "Code/Game/OverlaySeams.h"

#include <algorithm>

// Turns a centre measured from the middle of the screen with y up into edges measured from the top
// left with y down: on a 640 x 480 screen, a 100 x 20 item at (0, 100) gives left 270, top 130,
// right 370 and bottom 150.
DirtyRect OverlayRect(const float x, const float y, const float width, const float height, const int32_t screenWidth,
    const int32_t screenHeight)
{
    const float centreX = static_cast<float>(screenWidth) / 2.0f + x;
    const float centreY = static_cast<float>(screenHeight) / 2.0f - y;
    DirtyRect rect;
    rect.myLeft = std::max(0, static_cast<int32_t>(centreX - width / 2.0f));
    rect.myTop = std::max(0, static_cast<int32_t>(centreY - height / 2.0f));
    rect.myRight = static_cast<int32_t>(centreX + width / 2.0f);
    rect.myBottom = static_cast<int32_t>(centreY + height / 2.0f);
    if (rect.myRight >= screenWidth)
        rect.myRight = screenWidth - 1;
    if (rect.myBottom >= screenHeight)
        rect.myBottom = screenHeight - 1;
    return rect;
}
