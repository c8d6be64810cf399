// Which texture formats a device can use, rebuilt whenever a mode is selected, and the
// hardware platform's format of each engine format.
#pragma once
#include <array>
#include <cstdint>
#include "Platform/D3D8/D3D8.h"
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

// The hardware platform's format of an engine format; FMT_UNKNOWN outside 0 to 12.
Platform::D3D8::Format HardwareTextureFormat(int32_t format);

// Asks the graphics object about every format for textures and render-target textures on the
// display format (the mode's full screen, the desktop's in a window), and reads the maximum
// texture size from the device's capabilities.
TextureFormatTable BuildHardwareFormatTable(Platform::D3D8::IDirect3D& direct3D, uint32_t adapter,
                                            uint32_t deviceType, Platform::D3D8::Format displayFormat);

} // namespace Vandrel
