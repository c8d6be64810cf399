// The registration of the blocks "PowerUps" and "Fairy".
#include "Code/Actors/PowerUpOptions.h"

#include "Code/Preferences/Preferences.h"

namespace {

PowerUpOptions RegisterOptions()
{
    PowerUpOptions options {};
    GetPreferences().RegisterBlock(__FILE__, "PowerUps");
    options.myHeldSeconds = RegisterFloat(0.0f);
    options.myStunSeconds = RegisterFloat(0.0f);
    options.myStrongHitSeconds = RegisterFloat(0.0f);
    options.mySquashSeconds = RegisterFloat(0.0f);
    options.myMagnetReach = RegisterFloat(0.0f);
    options.myMagnetPull = RegisterFloat(0.0f);
    options.myRecoverSeconds = RegisterFloat(0.0f);
    options.myNextFairySeconds = RegisterFloat(0.0f);
    GetPreferences().RegisterBlock(__FILE__, "Fairy");
    options.myFairyUnused = RegisterFloat(0.0f);
    return options;
}

// Registered during static initialisation, as every block is, so the preference files find it.
const PowerUpOptions& theOptions = GetPowerUpOptions();

} // namespace

const PowerUpOptions& GetPowerUpOptions()
{
    static const PowerUpOptions options = RegisterOptions();
    return options;
}
