// The creator hook through which the software surface manager is made.
#include "Platform/DDraw7/DDraw7.h"

namespace Platform::DDraw7 {

namespace {

Creator& InstalledCreator()
{
    static Creator theCreator;
    return theCreator;
}

} // namespace

std::unique_ptr<IDirectDraw> DirectDrawCreateEx()
{
    const Creator& creator = InstalledCreator();
    return creator ? creator() : nullptr;
}

Creator SetCreator(Creator creator)
{
    Creator old = std::move(InstalledCreator());
    InstalledCreator() = std::move(creator);
    return old;
}

} // namespace Platform::DDraw7
