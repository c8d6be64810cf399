// The hardware device's debug text: the shared glyph atlas over the hardware's draw seam,
// started from the device's context.
#pragma once
#include <cstdint>
#include <string>
#include "Technology/Code/DisplayDevices/Common/GlyphAtlas.h"
#include "Technology/Code/DisplayDevices/Hardware/HwContext.h"
#include "Technology/Code/DisplayDevices/Hardware/HwDrawSeam.h"

namespace Vandrel {

extern template class GlyphAtlas<HardwareDrawSeam>;

class HwGlyphAtlas : public GlyphAtlas<HardwareDrawSeam> {
public:
    // The atlas on the context's device, as wide as its capabilities allow; false without a
    // device.
    bool Init(const HwContext& context, const std::string& fontName, int32_t points, int32_t flags);
};

} // namespace Vandrel
