// A named device texture shared by reference count, and the texture-name pairs of material builders.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"
#include "Technology/Code/Vandrel/Palette.h"

#include <cstdint>
#include <string>

namespace Vandrel {

class IDevice;
class ResourceManager;

// Releases its device texture and its palette when the last reference goes, and leaves its
// manager's cache then.
class TextureResource : public RefCounted {
public:
    TextureResource() = default;
    ~TextureResource();
    TextureResource(const TextureResource&) = delete;
    TextureResource& operator=(const TextureResource&) = delete;

    // Asks the device for the texture; false when it refuses the description.
    bool Init(ResourceManager* manager, IDevice* device, const TextureDesc& desc, const std::string& name);
    // Wraps a texture the device already made; always true.
    bool InitFromHandle(ResourceManager* manager, IDevice* device, TextureHandle handle, const std::string& name);

    // Keeps the palette and attaches its device palette to the texture.
    void SetPalette(const RefPtr<Palette>& palette);
    RefPtr<Palette> GetPalette() const { return myPalette; }
    // Non-zero turns on alpha testing for the sprites drawn with the texture.
    void SetFlag(uint32_t value);
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // Copies the whole source onto this texture (the software device only; mode is the device's).
    void CopyFrom(const RefPtr<TextureResource>& source, int32_t mode);
    // Copies sourceRect of source to (x, y) of this texture (the software device only).
    void CopyRectFrom(const RefPtr<TextureResource>& source, const PixelRect& sourceRect, int32_t x, int32_t y,
        int32_t mode);

    TextureHandle GetHandle() const { return myHandle; }
    IDevice* GetDevice() const { return myDevice; }
    const std::string& GetName() const { return myName; }

private:
    friend class ResourceManager;

    IDevice* myDevice = nullptr;
    TextureHandle myHandle;
    ResourceManager* myManager = nullptr;
    // Set while the manager's cache holds this texture.
    bool myIsCached = false;
    std::string myName;
    RefPtr<Palette> myPalette;
};

// A texture file name and the texture made from it.
struct NamedTexture {
    std::string myName;
    RefPtr<TextureResource> myTexture;
};

// The handle of a texture that may be null.
inline TextureHandle HandleOf(const RefPtr<TextureResource>& texture)
{
    return texture ? texture->GetHandle() : TextureHandle();
}

} // namespace Vandrel
