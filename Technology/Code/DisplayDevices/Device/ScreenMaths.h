// The device's pure screen maths, shared by both back-ends: the view matrix, projection to
// and from normalised screen units (-0.5..0.5, y up), pixel conversions, the pixel viewport
// and the channel masks of the pixel formats.
#pragma once
#include <cstdint>
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/DisplayDevices/Device/RenderInfo.h"

namespace Vandrel {

// The platform's view matrix of a camera (rows for row vectors, z negated: the engine is
// right-handed and the platforms are not).
Matrix4 ViewMatrix(const Camera& camera);

// Projects point; x and y in normalised screen units, depth 0 at the near plane and 1 at
// the far one, screenRadius the screen width of radius at the point's depth.
void ProjectToScreen(const Camera& camera, const Vector& point, float radius, float& x, float& y, float& depth,
                     float& screenRadius, bool orthographic);

// The ray through normalised screen point (x, y): from the camera position along a unit
// direction.
void UnprojectFromScreen(const Camera& camera, float x, float y, Vector& origin, Vector& direction);

// Normalised screen units to pixels of a width x height back buffer (y down), and back.
void NormalisedToPixel(int32_t width, int32_t height, float x, float y, int32_t& px, int32_t& py);
void PixelToNormalised(int32_t width, int32_t height, int32_t px, int32_t py, float& x, float& y);

// The pixel viewport of a viewport rectangle on a width x height back buffer.
PixelViewport ViewportToPixels(const ViewportRect& rect, int32_t width, int32_t height);

// The masks of formats 0 to 6; all zero for any other format.
ChannelMasks ChannelMasksForFormat(int32_t format);

} // namespace Vandrel
