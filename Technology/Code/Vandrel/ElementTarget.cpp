// The reference-count base of scene elements: its release.
#include "Technology/Code/Vandrel/ElementTarget.h"

namespace PtrUtil {

void Target::Release()
{
    if (DropRef() <= 0)
        delete this;
}

} // namespace PtrUtil
