// The registration of the block "Arena".
#include "Code/Actors/ArenaOptions.h"

#include "Code/Preferences/Preferences.h"

// Registers the block on the first call and afterwards returns the same struct, whose pointers are
// dereferenced by callers at the moment they need a value. The calls carry just a default, so
// their order is what tells one option from the next.
const ArenaOptions& GetArenaOptions()
{
    static const ArenaOptions theOptions = [] {
        GetPreferences().RegisterBlock(__FILE__, "Arena");
        ArenaOptions options {};
        options.myMaxGhosts = RegisterInt(0);
        options.myFruitModel = RegisterBool(false);
        options.myFairyModel = RegisterBool(false);
        options.myAmbienceOdds = RegisterInt(0);
        options.myUnused = RegisterFloat(0.0f);
        options.myHatLockSeconds = RegisterFloat(0.0f);
        options.myHatAwardSeconds = RegisterFloat(0.0f);
        options.myCameraPlayers = RegisterBool(false);
        options.myCameraPowerUp = RegisterBool(false);
        options.myCameraFruit = RegisterBool(false);
        options.myCameraFlowers = RegisterBool(false);
        options.myCameraGhosts = RegisterBool(false);
        options.myCameraClearTheMaze = RegisterBool(false);
        return options;
    }();
    return theOptions;
}

namespace {
// Calls the function during static initialisation, so the block is registered even if no arena
// reads an option.
[[maybe_unused]] const bool theRegistered = (GetArenaOptions(), true);
}
