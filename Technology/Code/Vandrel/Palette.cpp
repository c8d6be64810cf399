// Device palettes: creation with a copy of the entries, and release.
#include "Technology/Code/Vandrel/Palette.h"

#include "Technology/Code/DisplayDevices/Device/IDevice.h"

#include <algorithm>

namespace Vandrel {

Palette::~Palette()
{
    if (myDevice)
        myDevice->ReleasePalette(myHandle);
}

bool Palette::Init(ResourceManager* const manager, IDevice* const device, const PaletteDesc& desc)
{
    myManager = manager;
    myDevice = device;
    myHandle = device->CreatePalette(desc);
    if (desc.myEntries)
        std::copy(desc.myEntries, desc.myEntries + PALETTE_SIZE, myEntries);
    return true;
}

} // namespace Vandrel
