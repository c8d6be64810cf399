// Which texture formats a device can use, rebuilt whenever a mode is selected.
#pragma once
#include <array>
#include <cstdint>
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"

namespace Vandrel {

struct TextureFormatTable {
    // By PixelFormatId 0 to 12: usable as a texture, usable as a render-target texture.
    std::array<bool, TEXTURE_FORMAT_COUNT> myTexture = {};
    std::array<bool, TEXTURE_FORMAT_COUNT> myRenderTarget = {};
    int32_t myMaxWidth = 0;
    int32_t myMaxHeight = 0;

    // False for formats outside 0 to 12.
    bool IsTextureFormatSupported(int32_t format) const
    {
        return format >= 0 && format < TEXTURE_FORMAT_COUNT && myTexture[format];
    }
};

} // namespace Vandrel
