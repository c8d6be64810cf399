// The engine's values of pass, stage and raster settings as the software layer numbers them.
// Blend factors, comparisons, stencil operations, fill, shade, cull, stage arguments,
// addressing, coordinate generation and transform flags are in the numbering both layers
// share and are mapped by HwMappings; the texture operations and filters differ and are
// mapped here.
#pragma once
#include <cstdint>

namespace Vandrel::SwMappings {

// As the hardware's, except that 4 (modulate twice) is not available and disables the stage.
uint32_t TextureOperation(int32_t value);
// Magnification: 0 and 1 POINT, 3 ANISOTROPIC, others LINEAR.
uint32_t MagnificationFilter(int32_t value);
// Minification: 0 and 1 POINT, 3 ANISOTROPIC, others LINEAR.
uint32_t MinificationFilter(int32_t value);
// 0 and 3 NONE, 2 LINEAR, others POINT.
uint32_t MipFilter(int32_t value);

} // namespace Vandrel::SwMappings
