// A display device whose screen maths are the shared ones (ScreenMaths.h), worked on the
// device's own back buffer (GetWidth, GetHeight).
#pragma once
#include <cstdint>
#include "Technology/Code/DisplayDevices/Device/IDevice.h"

namespace Vandrel {

class ScreenMathsDevice : public IDevice {
public:
    void ProjectToScreen(const Camera& camera, const Vector& point, float radius, float& x, float& y, float& depth,
                         float& screenRadius, bool orthographic) override;
    void UnprojectFromScreen(const Camera& camera, float x, float y, Vector& origin, Vector& direction) override;
    void NormalisedToPixel(float x, float y, int32_t& px, int32_t& py) override;
    void PixelToNormalised(int32_t px, int32_t py, float& x, float& y) override;
};

} // namespace Vandrel
