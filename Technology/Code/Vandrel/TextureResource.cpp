// Named device textures: creation, palette, flag, size and copies, and their release.
#include "Technology/Code/Vandrel/TextureResource.h"

#include "Technology/Code/DisplayDevices/Device/IDevice.h"
#include "Technology/Code/Vandrel/ResourceManager.h"

namespace Vandrel {

// Holds one device texture for shared use and passes work on it to the device by handle. Init asks
// the device for a new texture while InitFromHandle adopts one; one of them has to run first,
// because the later calls use myDevice unchecked. The destructor leaves the manager's cache before
// it releases the handle, so the cache does not keep a pointer to a dead texture.
TextureResource::~TextureResource()
{
    if (myIsCached)
        myManager->UnregisterTexture(this);
    if (myDevice)
        myDevice->ReleaseTexture(myHandle);
    myPalette.Reset();
}

bool TextureResource::Init(ResourceManager* const manager, IDevice* const device, const TextureDesc& desc,
    const std::string& name)
{
    myManager = manager;
    myDevice = device;
    myName = name;
    myHandle = device->CreateTexture(desc);
    return static_cast<bool>(myHandle);
}

bool TextureResource::InitFromHandle(ResourceManager* const manager, IDevice* const device, const TextureHandle handle,
    const std::string& name)
{
    myManager = manager;
    myDevice = device;
    myName = name;
    myHandle = handle;
    return true;
}

void TextureResource::SetPalette(const RefPtr<Palette>& palette)
{
    // The reference keeps the palette object alive while the texture uses its device palette; a
    // null palette passes an empty handle instead.
    myPalette = palette;
    myDevice->SetTexturePalette(myHandle, palette ? palette->GetHandle() : PaletteHandle());
}

void TextureResource::SetFlag(const uint32_t value)
{
    // Zero becomes a null pointer, not a pointer to zero, which is how the device is told there is
    // no key.
    myDevice->SetTextureColourKey(myHandle, value ? &value : nullptr);
}

int32_t TextureResource::GetWidth() const
{
    return myDevice->GetTextureWidth(myHandle);
}

int32_t TextureResource::GetHeight() const
{
    return myDevice->GetTextureHeight(myHandle);
}

void TextureResource::CopyFrom(const RefPtr<TextureResource>& source, const int32_t mode)
{
    myDevice->CopyTexture(myHandle, HandleOf(source), mode);
}

void TextureResource::CopyRectFrom(const RefPtr<TextureResource>& source, const PixelRect& sourceRect, const int32_t x,
    const int32_t y, const int32_t mode)
{
    // The target takes the source's size, so nothing is scaled: a source of (10, 20) to (42, 36)
    // copied to (100, 50) fills (100, 50) to (132, 66).
    const PixelRect target { x, y, x + (sourceRect.myRight - sourceRect.myLeft),
        y + (sourceRect.myBottom - sourceRect.myTop) };
    myDevice->CopyTextureRect(myHandle, target, HandleOf(source), sourceRect, mode);
}

} // namespace Vandrel
