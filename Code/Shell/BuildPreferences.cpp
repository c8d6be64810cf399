// The "Build" block: the switches of a debug or a release build.
#include "Code/Shell/ShellPreferences.h"

#include "Code/Preferences/Preferences.h"

namespace {

const BuildPreferences& Build()
{
    static const BuildPreferences theBuild = [] {
        GetPreferences().RegisterBlock(__FILE__, "Build");
        BuildPreferences build{};
        build.myDebugDisplay = RegisterBool(false);
        build.myReleaseBuild = RegisterBool(false);
        build.myUnused = RegisterBool(false);
        return build;
    }();
    return theBuild;
}

[[maybe_unused]] const bool theRegistered = (Build(), true);

} // namespace

const BuildPreferences& GetBuildPreferences() { return Build(); }
