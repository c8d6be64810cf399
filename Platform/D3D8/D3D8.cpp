// The creator hook through which the hardware graphics object is made.
#include "Platform/D3D8/D3D8.h"

namespace Platform::D3D8 {

namespace {

Creator& InstalledCreator()
{
    static Creator theCreator;
    return theCreator;
}

} // namespace

std::unique_ptr<IDirect3D> Direct3DCreate8(uint32_t sdkVersion)
{
    const Creator& creator = InstalledCreator();
    return creator ? creator(sdkVersion) : nullptr;
}

Creator SetCreator(Creator creator)
{
    Creator old = std::move(InstalledCreator());
    InstalledCreator() = std::move(creator);
    return old;
}

} // namespace Platform::D3D8
