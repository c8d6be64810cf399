// The device's screen maths.
#include "Technology/Code/DisplayDevices/Device/ScreenMaths.h"
#include <cmath>

namespace Vandrel {

// Turns engine positions into screen positions and back, and fits screen rectangles to a back
// buffer. ViewMatrix flips z on the camera's axes and position, ProjectToScreen flips its point
// before applying that matrix, and UnprojectFromScreen subtracts myRight to match the negated x
// axis, so a change of sign in one needs a matching change in the others. No function keeps state,
// and the sizes and distances divided by must not be zero.
Matrix4 ViewMatrix(const Camera& camera)
{
    const Vector& r = camera.myRight;
    const Vector& u = camera.myUp;
    const Vector& f = camera.myForward;
    const Vector xAxis(-r.x, -r.y, r.z);
    const Vector yAxis(u.x, u.y, -u.z);
    const Vector zAxis(f.x, f.y, -f.z);
    const Vector p(camera.myPosition.x, camera.myPosition.y, -camera.myPosition.z);
    Matrix4 view;
    view.m[0][0] = xAxis.x;
    view.m[1][0] = xAxis.y;
    view.m[2][0] = xAxis.z;
    view.m[0][1] = yAxis.x;
    view.m[1][1] = yAxis.y;
    view.m[2][1] = yAxis.z;
    view.m[0][2] = zAxis.x;
    view.m[1][2] = zAxis.y;
    view.m[2][2] = zAxis.z;
    // The last row moves the camera to the origin, as a row vector picks up its translation there;
    // the dot products measure the position along the view's own axes.
    view.m[3][0] = -xAxis.Dot(p);
    view.m[3][1] = -yAxis.Dot(p);
    view.m[3][2] = -zAxis.Dot(p);
    return view;
}

void ProjectToScreen(const Camera& camera, const Vector& point, const float radius, float& x, float& y, float& depth,
                     float& screenRadius, const bool orthographic)
{
    Vector view(point.x, point.y, -point.z);
    view.Transform(ViewMatrix(camera));
    const float n = camera.myNearDistance;
    const float f = camera.myFarDistance;
    float sx, sy, w;
    if (orthographic) {
        sx = 2.0f / camera.myFovX;
        sy = 2.0f / camera.myFovY;
        depth = view.z / (f - n) - n / (f - n);
        w = 1.0f;
    } else {
        sx = 1.0f / std::tan(camera.myFovX / 2.0f);
        sy = 1.0f / std::tan(camera.myFovY / 2.0f);
        // Depth is not linear here: with near 1 and far 101, view z 1 gives 0, 2 already gives
        // 0.505 and 101 gives 1.
        depth = (view.z * f / (f - n) - n * f / (f - n)) / view.z;
        w = view.z;
    }
    x = sx * view.x / w * 0.5f;
    y = sy * view.y / w * 0.5f;
    // Projects a point radius further along view x and takes the difference: with sx 1, radius 2
    // at view z 10 gives 0.1.
    screenRadius = sx * (view.x + radius) / w * 0.5f - x;
}

void UnprojectFromScreen(const Camera& camera, const float x, const float y, Vector& origin, Vector& direction)
{
    const float n = camera.myNearDistance;
    // A point on the near plane; doubling x undoes the half in ProjectToScreen, so x = 0.5 lies on
    // the edge of the perspective view.
    Vector local(2.0f * x * n * std::tan(camera.myFovX / 2.0f), 2.0f * y * n * std::tan(camera.myFovY / 2.0f), n);
    local.Normalise();
    direction = camera.myForward * local.z + camera.myUp * local.y - camera.myRight * local.x;
    direction.Normalise();
    origin = camera.myPosition;
}

void NormalisedToPixel(const int32_t width, const int32_t height, const float x, const float y, int32_t& px,
                       int32_t& py)
{
    px = static_cast<int32_t>((x + 0.5f) * static_cast<float>(width));
    // At height 480, y 0.5 gives row 0 and y -0.5 gives 480, one past the last row.
    py = height - static_cast<int32_t>((y + 0.5f) * static_cast<float>(height));
}

void PixelToNormalised(const int32_t width, const int32_t height, const int32_t px, const int32_t py, float& x,
                       float& y)
{
    x = static_cast<float>(px) / static_cast<float>(width) - 0.5f;
    y = 0.5f - static_cast<float>(py) / static_cast<float>(height);
}

PixelViewport ViewportToPixels(const ViewportRect& rect, const int32_t width, const int32_t height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    PixelViewport viewport;
    viewport.myX = static_cast<int32_t>(rect.myLeft * w);
    // myTop counts from the bottom: at height 480, top 0.75 and bottom 0.25 give y 120 and height
    // 240.
    viewport.myY = static_cast<int32_t>((1.0f - rect.myTop) * h);
    viewport.myWidth = static_cast<int32_t>((rect.myRight - rect.myLeft) * w);
    viewport.myHeight = static_cast<int32_t>((rect.myTop - rect.myBottom) * h);
    viewport.myNearDepth = rect.myNearDepth;
    viewport.myFarDepth = rect.myFarDepth;
    return viewport;
}

ChannelMasks ChannelMasksForFormat(const int32_t format)
{
    switch (format) {
    case PIXEL_A8R8G8B8:
        return {32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF};
    case PIXEL_X8R8G8B8:
        return {32, 0, 0xFF0000, 0xFF00, 0xFF};
    case PIXEL_R5G6B5:
        return {16, 0, 0xF800, 0x07E0, 0x001F};
    case PIXEL_A1R5G5B5:
        return {16, 0x8000, 0x7C00, 0x03E0, 0x001F};
    case PIXEL_X1R5G5B5:
        return {16, 0, 0x7C00, 0x03E0, 0x001F};
    case PIXEL_A4R4G4B4:
        return {16, 0xF000, 0x0F00, 0x00F0, 0x000F};
    case PIXEL_X4R4G4B4:
        return {16, 0, 0x0F00, 0x00F0, 0x000F};
    default:
        return {};
    }
}

} // namespace Vandrel
