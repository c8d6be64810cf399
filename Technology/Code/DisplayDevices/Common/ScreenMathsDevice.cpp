// The screen maths of a display device on its back buffer.
#include "Technology/Code/DisplayDevices/Common/ScreenMathsDevice.h"
#include "Technology/Code/DisplayDevices/Device/ScreenMaths.h"

namespace Vandrel {

// Forwards a device's screen conversions to the free functions of the same names and keeps no
// state of its own. The camera conversions pass their arguments straight through. The pixel
// conversions add the width and height, asked of the device on each call.
void ScreenMathsDevice::ProjectToScreen(const Camera& camera, const Vector& point, const float radius, float& x,
                                        float& y, float& depth, float& screenRadius, const bool orthographic)
{
    // The namespace qualifier selects the free function; unqualified, the name would find this
    // method and recurse.
    Vandrel::ProjectToScreen(camera, point, radius, x, y, depth, screenRadius, orthographic);
}

void ScreenMathsDevice::UnprojectFromScreen(const Camera& camera, const float x, const float y, Vector& origin,
                                            Vector& direction)
{
    Vandrel::UnprojectFromScreen(camera, x, y, origin, direction);
}

void ScreenMathsDevice::NormalisedToPixel(const float x, const float y, int32_t& px, int32_t& py)
{
    Vandrel::NormalisedToPixel(GetWidth(), GetHeight(), x, y, px, py);
}

void ScreenMathsDevice::PixelToNormalised(const int32_t px, const int32_t py, float& x, float& y)
{
    Vandrel::PixelToNormalised(GetWidth(), GetHeight(), px, py, x, y);
}

} // namespace Vandrel
