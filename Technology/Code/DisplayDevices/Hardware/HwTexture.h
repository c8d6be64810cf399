// A texture of the hardware device: a managed-pool platform texture with its mip levels.
#pragma once
#include <cstdint>
#include <memory>
#include "Platform/D3D8/D3D8.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

namespace Vandrel {

class HwTexture {
public:
    // Makes and fills the texture; null for an empty size, no pixels, a format outside 0 to 12,
    // a compressed format, P8 asked with other than exactly one level, or a platform failure.
    static std::unique_ptr<HwTexture> Create(Platform::D3D8::IDirect3DDevice& device, const TextureDesc& desc);

    uint32_t GetWidth() const { return myWidth; }
    uint32_t GetHeight() const { return myHeight; }
    int32_t GetFormat() const { return myFormat; }
    // The bytes of every level written.
    uint32_t GetBytesUploaded() const { return myBytesUploaded; }
    // The levels the platform made.
    uint32_t GetLevelCount() const { return myLevelCount; }
    int32_t GetFlags() const { return myFlags; }

    // Sprite sets drawn with this texture test alpha while a colour key is set; the key's
    // value itself is not kept (GetColourKey answers 0).
    void SetColourKey(const uint32_t* key) { myAlphaTest = key != nullptr; }
    bool HasAlphaTest() const { return myAlphaTest; }

    // Only palette-index textures take palettes, and no hardware texture is one: false.
    bool SetPalette(PaletteHandle palette);
    PaletteHandle GetPalette() const { return myPalette; }

    Platform::D3D8::ITexture* GetPlatformTexture() const { return myTexture.get(); }

private:
    HwTexture() = default;

    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    int32_t myFormat = 0;
    uint32_t myBytesUploaded = 0;
    uint32_t myLevelCount = 0;
    int32_t myFlags = 0;
    bool myAlphaTest = false;
    std::shared_ptr<Platform::D3D8::ITexture> myTexture;
    bool myPaletteIndexed = false;
    PaletteHandle myPalette;
};

} // namespace Vandrel
