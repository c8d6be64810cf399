// The engine's texture filters as the hardware platform numbers them (the other settings are
// in the shared numbering of DeviceMappings).
#pragma once
#include <cstdint>

namespace Vandrel::HwMappings {

// Magnification and minification: 0 and 1 POINT, 3 ANISOTROPIC, others LINEAR.
uint32_t Filter(int32_t value);
// 0 and 3 NONE, 2 LINEAR, others POINT.
uint32_t MipFilter(int32_t value);

} // namespace Vandrel::HwMappings
