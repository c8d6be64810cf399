// The dirty-rectangle sink and the screen rectangles of spheres and boxes.
#include "Code/World/DirtyRects.h"

#include <algorithm>
#include <limits>

#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Entity.h"
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Vandrel/Display.h"

namespace {

// Turns spheres, boxes and entities into pixel rectangles and passes them to the one registered
// sink. Shapes are projected to screen coordinates that run from -0.5 to 0.5 with y upwards,
// adjusted there, and only then turned into pixels. The Add functions do nothing while no sink is
// set, and those that project also need a display with a device. The sink is borrowed: setting
// another just replaces the pointer.
IDirtyRects* theDirtyRects = nullptr;

constexpr float SCREEN_HALF = 0.5f;
// The box rectangle's pull towards the screen's centre.
constexpr float SHRINK = 0.92f;

float ClampToScreen(const float value) { return std::clamp(value, -SCREEN_HALF, SCREEN_HALF); }

} // namespace

IDirtyRects* GetDirtyRects() { return theDirtyRects; }

void SetDirtyRects(IDirtyRects* const rects) { theDirtyRects = rects; }

DirtyRect ProjectSphereRect(Vandrel::Display& display, const Vector& centre, const float radius, const bool clamp,
    const float yFactor)
{
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
    float r = 0.0f;
    display.ProjectToScreen(centre, radius, x, y, depth, r, false);
    float left = x - r;
    float right = x + r;
    // Screen y grows upwards, so the top edge is the larger value.
    float top = y + r * yFactor;
    float bottom = y - r * yFactor;
    // A centre at 0.4 with radius 0.2 gives 0.2 to 0.5. A sphere wholly off the screen collapses
    // onto the edge: 0.7 to 1.1 becomes 0.5 to 0.5.
    if (clamp) {
        left = ClampToScreen(left);
        right = ClampToScreen(right);
        top = ClampToScreen(top);
        bottom = ClampToScreen(bottom);
    }
    DirtyRect rect;
    display.NormalisedToPixel(left, top, rect.myLeft, rect.myTop);
    display.NormalisedToPixel(right, bottom, rect.myRight, rect.myBottom);
    return rect;
}

DirtyRect ProjectBoxRect(Vandrel::Display& display, const Geometry::AABox& box, const bool clamp, const float factor,
    const bool shrink)
{
    // Minimums start at the largest float and maximums at the lowest, so the first corner replaces
    // all four.
    float bounds[4] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (int32_t corner = 0; corner < 8; ++corner) {
        // Each bit of the number picks one axis: corner 5, binary 101, takes max x, min y and max
        // z.
        const Vector point((corner & 1) ? box.myMax.x : box.myMin.x, (corner & 2) ? box.myMax.y : box.myMin.y,
            (corner & 4) ? box.myMax.z : box.myMin.z);
        float x = 0.0f;
        float y = 0.0f;
        float depth = 0.0f;
        float r = 0.0f;
        display.ProjectToScreen(point, 1.0f, x, y, depth, r, false);
        bounds[0] = std::min(bounds[0], x);
        bounds[1] = std::min(bounds[1], y);
        bounds[2] = std::max(bounds[2], x);
        bounds[3] = std::max(bounds[3], y);
    }
    // Both centres are taken before the loop, which overwrites the bounds they come from.
    const float centreX = (bounds[0] + bounds[2]) * 0.5f;
    const float centreY = (bounds[1] + bounds[3]) * 0.5f;
    for (int32_t i = 0; i < 4; ++i) {
        const float centre = (i % 2 == 0) ? centreX : centreY;
        // Scales about the centre: 0.1 to 0.3 with factor 1.5 becomes 0.05 to 0.35, and factor 1
        // changes nothing.
        bounds[i] = centre - (centre - bounds[i]) * factor;
        if (clamp)
            bounds[i] = ClampToScreen(bounds[i]);
        // Comes after the clamp, so an edge held at 0.5 ends at 0.46.
        if (shrink)
            bounds[i] *= SHRINK;
    }
    DirtyRect rect;
    display.NormalisedToPixel(bounds[0], bounds[3], rect.myLeft, rect.myTop);
    display.NormalisedToPixel(bounds[2], bounds[1], rect.myRight, rect.myBottom);
    rect.myTop -= 1;
    return rect;
}

void AddSphereDirtyRect(const Vector& centre, const float radius, const int32_t frames)
{
    if (theDirtyRects != nullptr && theDisplay != nullptr && theDisplay->GetDevice() != nullptr)
        theDirtyRects->AddRect(ProjectSphereRect(*theDisplay, centre, radius, true, SPHERE_Y_FACTOR), frames);
}

void AddBoxDirtyRect(const Geometry::AABox& box, const float factor)
{
    // The display is tested here because ProjectBoxRect takes it by reference and cannot check for
    // null.
    if (theDirtyRects != nullptr && theDisplay != nullptr && theDisplay->GetDevice() != nullptr)
        theDirtyRects->AddRect(ProjectBoxRect(*theDisplay, box, true, factor, false), 1);
}

void AddEntityDirtyRect(Entity* const entity, const float radius, const Vector& offset)
{
    if (entity == nullptr || theDirtyRects == nullptr)
        return;
    // Where the coming frame draws the entity. A model may sit under a parent that moves or
    // scales it: there its world matrix tells. A model on its own is drawn where it was last
    // put, which its matrix, worked out once a frame as it is drawn, shows a frame late.
    Vector centre;
    if (entity->myParent == nullptr) {
        entity->GetPosition(centre, 0);
    } else {
        const Matrix4& world = *entity->WorldMatrix();
        // The matrix keeps its translation in the fourth row. The offset is added afterwards along
        // the world's axes, so the entity's rotation does not turn it.
        centre = Vector(world.m[3][0], world.m[3][1], world.m[3][2]);
    }
    AddSphereDirtyRect(centre + offset, radius, 1);
}

DirtyRect WholeScreenRect()
{
    DirtyRect rect;
    // Without a device there is no pixel size to convert to, so the caller gets a default
    // rectangle.
    if (theDisplay == nullptr || theDisplay->GetDevice() == nullptr)
        return rect;
    theDisplay->NormalisedToPixel(-SCREEN_HALF, SCREEN_HALF, rect.myLeft, rect.myTop);
    theDisplay->NormalisedToPixel(SCREEN_HALF, -SCREEN_HALF, rect.myRight, rect.myBottom);
    return rect;
}

void AddScreenDirtyRect(const DirtyRect& rect, const int32_t frames)
{
    // The rectangle is already in pixels, so no display is needed here.
    if (theDirtyRects != nullptr)
        theDirtyRects->AddRect(rect, frames);
}
