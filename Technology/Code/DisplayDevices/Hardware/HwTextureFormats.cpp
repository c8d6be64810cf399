// The hardware texture-format table.
#include "Technology/Code/DisplayDevices/Hardware/HwTextureFormats.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

// Maps engine format numbers to platform formats and records which of them a device supports.
// BuildHardwareFormatTable puts each mapped format to the graphics object twice, once as a plain
// texture and once as a render target, then adds the size limits.
D3D8::Format HardwareTextureFormat(const int32_t format)
{
    // The position is the engine's format number, so the order must not change: 2 gives R5G6B5, 12
    // gives P8, and -1 or 13 fails the range check below.
    static constexpr D3D8::Format FORMATS[TEXTURE_FORMAT_COUNT] = {
        D3D8::FMT_A8R8G8B8, D3D8::FMT_X8R8G8B8, D3D8::FMT_R5G6B5, D3D8::FMT_A1R5G5B5, D3D8::FMT_X1R5G5B5,
        D3D8::FMT_A4R4G4B4, D3D8::FMT_X4R4G4B4, D3D8::FMT_DXT1,   D3D8::FMT_DXT2,     D3D8::FMT_DXT3,
        D3D8::FMT_DXT4,     D3D8::FMT_DXT5,     D3D8::FMT_P8,
    };
    return format >= 0 && format < TEXTURE_FORMAT_COUNT ? FORMATS[format] : D3D8::FMT_UNKNOWN;
}

TextureFormatTable BuildHardwareFormatTable(D3D8::IDirect3D& direct3D, const uint32_t adapter,
                                            const uint32_t deviceType, const D3D8::Format displayFormat)
{
    TextureFormatTable table;
    for (int32_t format = 0; format < TEXTURE_FORMAT_COUNT; ++format) {
        const D3D8::Format platform = HardwareTextureFormat(format);
        table.myTexture[format] = D3D8::Succeeded(
            direct3D.CheckDeviceFormat(adapter, deviceType, displayFormat, 0, D3D8::RTYPE_TEXTURE, platform));
        table.myRenderTarget[format] = D3D8::Succeeded(direct3D.CheckDeviceFormat(
            adapter, deviceType, displayFormat, D3D8::USAGE_RENDERTARGET, D3D8::RTYPE_TEXTURE, platform));
    }
    D3D8::Caps caps;
    // If the capabilities cannot be read, the size limits keep the table's initial values.
    if (D3D8::Succeeded(direct3D.GetDeviceCaps(adapter, deviceType, caps))) {
        table.myMaxWidth = static_cast<int32_t>(caps.myMaxTextureWidth);
        table.myMaxHeight = static_cast<int32_t>(caps.myMaxTextureHeight);
    }
    return table;
}

} // namespace Vandrel
