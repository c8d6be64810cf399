// The render-state cache's process-wide switch.
#include "Technology/Code/DisplayDevices/StateCache/RenderStateCache.h"

namespace Vandrel {

namespace {

bool& CachingDefault()
{
    static bool theDefault = true;
    return theDefault;
}

} // namespace

bool GetRenderStateCachingDefault() { return CachingDefault(); }

void SetRenderStateCachingDefault(bool enabled) { CachingDefault() = enabled; }

} // namespace Vandrel
