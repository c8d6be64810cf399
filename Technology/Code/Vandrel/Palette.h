// A device palette of 256 colours shared by reference count.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

namespace Vandrel {

class IDevice;
class ResourceManager;

// Never cached; releases its device palette when the last reference goes.
class Palette : public RefCounted {
public:
    Palette() = default;
    ~Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // Makes the device palette and keeps a copy of the 256 entries (none when the description
    // has no entries); always true, also when the device made no palette.
    bool Init(ResourceManager* manager, IDevice* device, const PaletteDesc& desc);

    PaletteHandle GetHandle() const { return myHandle; }
    const ColourEntry* GetEntries() const { return myEntries; }

private:
    ColourEntry myEntries[PALETTE_SIZE] = {};
    IDevice* myDevice = nullptr;
    PaletteHandle myHandle;
    ResourceManager* myManager = nullptr;
};

} // namespace Vandrel
