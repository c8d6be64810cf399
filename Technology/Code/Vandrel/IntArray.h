// A device-side array of 32-bit values (the colour tables of sprite sets) shared by reference count.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/TextureDesc.h"

namespace Vandrel {

class IDevice;
class ResourceManager;

// Never cached; releases its device array when the last reference goes.
class IntArray : public RefCounted {
public:
    IntArray() = default;
    ~IntArray();
    IntArray(const IntArray&) = delete;
    IntArray& operator=(const IntArray&) = delete;

    // Makes the device array from the description's count and values; always true.
    bool Init(ResourceManager* manager, IDevice* device, const ColourTableDesc& desc);
    // The same for an array made directly by a visual, without a manager.
    bool Init(IDevice* device, const ColourTableDesc& desc);

    ColourTableHandle GetHandle() const { return myHandle; }

private:
    IDevice* myDevice = nullptr;
    ColourTableHandle myHandle;
    ResourceManager* myManager = nullptr;
};

} // namespace Vandrel
