// The "Debug" and "Environment" blocks, registered at start-up in their file order.
#include "Code/Shell/ShellPreferences.h"

#include "Code/Preferences/Preferences.h"
#include "Technology/Code/Base/Geometry/Vector.h"

namespace {

// Registers two preference blocks and hands out access to their values. Each block is built in the
// initialiser of a function-local static, so it is registered once, on the first call, whether
// that comes from another file's static initialisation or from theRegistered below. Callers then
// reach the values through the stored pointers or the reference.
const DebugPreferences& Debug()
{
    static const DebugPreferences theDebug = [] {
        GetPreferences().RegisterBlock(__FILE__, "Debug");
        DebugPreferences debug{};
        // These calls pass no option name, so only their order tells them apart; keep it in step
        // with DebugPreferences.
        debug.myFullscreen = RegisterBool(false);
        debug.mySoftware = RegisterBool(false);
        debug.myScreenWidth = RegisterInt(0);
        debug.myScreenHeight = RegisterInt(0);
        debug.myFrameRate = RegisterInt(0);
        debug.myAnimation = RegisterBool(false);
        debug.myRenderPasses = RegisterInt(0);
        debug.myUnused = RegisterBool(false);
        debug.myOutlineKey = RegisterBool(false);
        debug.myBrowserKeys = RegisterBool(false);
        debug.myKeyPools = RegisterBool(false);
        debug.myDecomposeKeys = RegisterBool(false);
        debug.myTracks = RegisterBool(false);
        debug.myDropPercentage = RegisterInt(0);
        return debug;
    }();
    return theDebug;
}

Vector& Environment()
{
    // Bound as a reference, not a copy, so that writes through GetEnvironmentLight reach the
    // registered vector.
    static Vector& theLight = [](void) -> Vector& {
        GetPreferences().RegisterBlock(__FILE__, "Environment");
        return *RegisterVector();
    }();
    return theLight;
}

// The blocks exist from static initialisation on, so that the files bind to them.
[[maybe_unused]] const bool theRegistered = (Debug(), Environment(), true);

} // namespace

const DebugPreferences& GetDebugPreferences() { return Debug(); }

Vector& GetEnvironmentLight() { return Environment(); }
