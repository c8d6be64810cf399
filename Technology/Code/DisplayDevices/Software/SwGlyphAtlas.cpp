// The software device's glyph atlas.
#include "Technology/Code/DisplayDevices/Software/SwGlyphAtlas.h"

namespace Vandrel {

template class GlyphAtlas<SoftwareDrawSeam>;

} // namespace Vandrel
