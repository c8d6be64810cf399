// The hardware device's glyph atlas.
#include "Technology/Code/DisplayDevices/Hardware/HwGlyphAtlas.h"

namespace Vandrel {

template class GlyphAtlas<HardwareDrawSeam>;

bool HwGlyphAtlas::Init(const HwContext& context, const std::string& fontName, const int32_t points,
                        const int32_t flags)
{
    // Both releases run before the failure is returned, so a call without a device also gives up
    // what the atlas held.
    if (!context.myDevice) {
        ReleaseTexture();
        ReleaseVideo();
        return false;
    }
    const auto maxTextureWidth = static_cast<int32_t>(context.myCaps.myMaxTextureWidth);
    // The same device goes in as buffer maker and as texture maker.
    return GlyphAtlas::Init(*context.myDevice, *context.myDevice, maxTextureWidth, fontName, points, flags);
}

} // namespace Vandrel
