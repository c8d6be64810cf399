// Device value arrays: creation and release.
#include "Technology/Code/Vandrel/IntArray.h"

#include "Technology/Code/DisplayDevices/Device/IDevice.h"

namespace Vandrel {

IntArray::~IntArray()
{
    // The device stays null until Init has run, so an array that was never initialised releases
    // nothing.
    if (myDevice)
        myDevice->ReleaseColourTable(myHandle);
}

bool IntArray::Init(ResourceManager* const manager, IDevice* const device, const ColourTableDesc& desc)
{
    myManager = manager;
    return Init(device, desc);
}

bool IntArray::Init(IDevice* const device, const ColourTableDesc& desc)
{
    myDevice = device;
    // Call Init once per array: the handle is overwritten here, and the destructor releases only
    // the last.
    myHandle = device->CreateColourTable(desc);
    return true;
}

} // namespace Vandrel
