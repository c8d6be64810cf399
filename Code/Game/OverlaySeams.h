// What the in-game texts and score panels share with the software support: the rectangles of
// the screen that software rendering draws again.
#pragma once
#include <cstdint>

#include "Code/World/DirtyRects.h"

// The rectangle of an overlay item width x height centred at (x, y) pixels from the screen's
// centre (y up) on a screen of screenWidth x screenHeight: truncated to whole pixels, and kept on
// the screen (an edge at or past the far side stops one pixel short of it).
DirtyRect OverlayRect(float x, float y, float width, float height, int32_t screenWidth, int32_t screenHeight);
