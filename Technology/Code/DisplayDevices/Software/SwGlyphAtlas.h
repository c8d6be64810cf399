// The software device's debug text: the shared glyph atlas over the software's draw seam.
#pragma once
#include "Technology/Code/DisplayDevices/Common/GlyphAtlas.h"
#include "Technology/Code/DisplayDevices/Software/SwDrawSeam.h"

namespace Vandrel {

using SwGlyphAtlas = GlyphAtlas<SoftwareDrawSeam>;
extern template class GlyphAtlas<SoftwareDrawSeam>;

} // namespace Vandrel
