// Making and filling hardware textures.
#include "Technology/Code/DisplayDevices/Hardware/HwTexture.h"
#include "Technology/Code/DisplayDevices/Common/FloatImage.h"
#include "Technology/Code/DisplayDevices/Hardware/HwTextureFormats.h"
#include "Technology/Code/DisplayDevices/Common/TextureUpload.h"

namespace Vandrel {

namespace D3D8 = Platform::D3D8;

// Builds a texture in one go or not at all: the description is checked, the platform texture
// created, and each level filled through a pair of lock and unlock callbacks. Any failure returns
// null, and the partly built object frees its platform texture on the way out.
std::unique_ptr<HwTexture> HwTexture::Create(D3D8::IDirect3DDevice& device, const TextureDesc& desc)
{
    const D3D8::Format format = HardwareTextureFormat(desc.myFormat);
    // The compressed formats have no pixel size: their data is not accepted.
    if (format == D3D8::FMT_UNKNOWN || FloatImage::BytesPerPixel(desc.myFormat) == 0)
        return nullptr;
    if (desc.myFormat == PIXEL_P8 && desc.myMipLevelCount != 1)
        return nullptr;
    if (desc.myWidth == 0 || desc.myHeight == 0 || !desc.myPixels)
        return nullptr;
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<HwTexture> texture(new HwTexture);
    if (D3D8::Failed(device.CreateTexture(desc.myWidth, desc.myHeight, static_cast<uint32_t>(desc.myMipLevelCount), 0,
                                          format, D3D8::POOL_MANAGED, texture->myTexture)) ||
        !texture->myTexture)
        return nullptr;
    texture->myWidth = desc.myWidth;
    texture->myHeight = desc.myHeight;
    texture->myFormat = desc.myFormat;
    texture->myFlags = desc.myFlags;
    // Read back from the platform because the request may differ: asking for 0 levels at 256 x 256
    // gives the full chain of 9.
    texture->myLevelCount = texture->myTexture->GetLevelCount();
    D3D8::ITexture& platform = *texture->myTexture;
    const auto lock = [&platform](const uint32_t level, void*& bits, int32_t& pitch) {
        D3D8::LockedRect locked;
        // The null rectangle locks the whole level; bits and pitch are written only when the lock
        // succeeds.
        if (D3D8::Failed(platform.LockRect(level, locked, nullptr, 0)))
            return false;
        bits = locked.myBits;
        pitch = locked.myPitch;
        return true;
    };
    const auto unlock = [&platform](const uint32_t level) { platform.UnlockRect(level); };
    if (!UploadTexture(desc, texture->myLevelCount, lock, unlock, texture->myBytesUploaded))
        return nullptr;
    return texture;
}

bool HwTexture::SetPalette(const PaletteHandle palette)
{
    // A refusal leaves the stored palette handle as it was.
    if (!myPaletteIndexed)
        return false;
    myPalette = palette;
    return true;
}

} // namespace Vandrel
