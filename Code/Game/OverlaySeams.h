// What the in-game texts and score panels share with the software support: the rectangles of
// the screen that software rendering draws again.
#pragma once
#include <cstdint>

// Pixels from the screen's top left; left and top inclusive.
struct DirtyRect {
    int32_t myLeft = 0;
    int32_t myTop = 0;
    int32_t myRight = 0;
    int32_t myBottom = 0;
    friend bool operator==(const DirtyRect&, const DirtyRect&) = default;
};

// Where dirty rectangles go: the software support, or a recorder.
class IDirtyRects {
public:
    virtual ~IDirtyRects() = default;
    // The rectangle is drawn again during the next frames ticks.
    virtual void AddRect(const DirtyRect& rect, int32_t frames) = 0;
};

// The rectangle of an overlay item width x height centred at (x, y) pixels from the screen's
// centre (y up) on a screen of screenWidth x screenHeight: truncated to whole pixels, and kept on
// the screen (an edge at or past the far side stops one pixel short of it).
DirtyRect OverlayRect(float x, float y, float width, float height, int32_t screenWidth, int32_t screenHeight);
