// The hardware platform's format of each engine format, and the hardware device's
// texture-format table.
#pragma once
#include <cstdint>
#include "Platform/D3D8/D3D8.h"
#include "Technology/Code/DisplayDevices/Common/TextureFormatTable.h"

namespace Vandrel {

// The hardware platform's format of an engine format; FMT_UNKNOWN outside 0 to 12.
Platform::D3D8::Format HardwareTextureFormat(int32_t format);

// Asks the graphics object about every format for textures and render-target textures on the
// display format (the mode's full screen, the desktop's in a window), and reads the maximum
// texture size from the device's capabilities.
TextureFormatTable BuildHardwareFormatTable(Platform::D3D8::IDirect3D& direct3D, uint32_t adapter,
                                            uint32_t deviceType, Platform::D3D8::Format displayFormat);

} // namespace Vandrel
