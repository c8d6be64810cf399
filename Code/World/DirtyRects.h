// The screen rectangles that software rendering draws again, where they go, and the rectangles
// of scene-space spheres and boxes on the screen.
#pragma once
#include <cstdint>

#include "Technology/Code/Base/Geometry/Vector.h"

class Entity;
namespace Geometry {
class AABox;
}
namespace Vandrel {
class Display;
}

// Pixels from the screen's top left; left and top inclusive, right and bottom exclusive.
// myFrames: the further ticks during which the rectangle is drawn again.
struct DirtyRect {
    int32_t myLeft = 0;
    int32_t myTop = 0;
    int32_t myRight = 0;
    int32_t myBottom = 0;
    int32_t myFrames = 0;
    friend bool operator==(const DirtyRect&, const DirtyRect&) = default;
};

// Where dirty rectangles go: the software support, or a recorder.
class IDirtyRects {
public:
    virtual ~IDirtyRects() = default;
    // The rectangle is drawn again during the next frames ticks; returns the rectangles held.
    virtual int32_t AddRect(const DirtyRect& rect, int32_t frames) = 0;
};

// The sink of the actors' rectangles: set while software rendering runs, null otherwise (then
// nothing is added).
IDirtyRects* GetDirtyRects();
void SetDirtyRects(IDirtyRects* rects);

// The game camera keeps a 4:3 view: a sphere's normalised radius (in screen widths) spans 4/3
// as much of the screen's height.
constexpr float SPHERE_Y_FACTOR = 4.0f / 3.0f;

// The screen rectangle of a sphere (scene space) for the display's current camera; with clamp
// its normalised bounds are kept on the screen. yFactor scales the vertical extent.
DirtyRect ProjectSphereRect(Vandrel::Display& display, const Vector& centre, float radius, bool clamp, float yFactor);
// The screen rectangle of a scene-space box: its corners' bounds, pulled towards their centre by
// factor, kept on the screen with clamp, and with shrink moved 8 per cent towards the screen's
// centre.
DirtyRect ProjectBoxRect(Vandrel::Display& display, const Geometry::AABox& box, bool clamp, float factor, bool shrink);

// In software rendering: the clamped rectangle of the sphere added for frames ticks.
void AddSphereDirtyRect(const Vector& centre, float radius, int32_t frames = 1);
// In software rendering: the clamped rectangle of the box (grown by factor, no shrink) for one tick.
void AddBoxDirtyRect(const Geometry::AABox& box, float factor);
// In software rendering, when the entity exists: the rectangle of a sphere of radius around its
// scene position + offset, for one tick.
void AddEntityDirtyRect(Entity* entity, float radius, const Vector& offset = Vector::ZERO);
// The whole screen of the display; empty without a device.
DirtyRect WholeScreenRect();
// In software rendering: a rectangle in pixels for frames ticks.
void AddScreenDirtyRect(const DirtyRect& rect, int32_t frames = 1);
