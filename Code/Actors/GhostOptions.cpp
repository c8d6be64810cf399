// The registration of the block "Ghost".
#include "Code/Actors/GhostOptions.h"

#include "Code/Preferences/Preferences.h"

// Registers the option block "Ghost" and hands out one shared struct of pointers to its values.
// The struct is built once, on the first call, and later calls return the same object. Readers
// dereference the pointers at each use and so see the value as it stands then. The block is opened
// before its options, which follow in the order of the struct's fields.
const GhostOptions& GetGhostOptions()
{
    static const GhostOptions theOptions = [] {
        GetPreferences().RegisterBlock(__FILE__, "Ghost");
        GhostOptions options {};
        options.myChargeSpeed = RegisterFloat(0.0f);
        options.mySpeed = RegisterFloat(0.0f);
        options.myAmbushLead = RegisterFloat(0.0f);
        options.myChargeWait = RegisterFloat(0.0f);
        options.myModelScale = RegisterFloat(0.0f);
        options.myTemporaryModels = RegisterBool(false);
        options.myTurnFraction = RegisterFloat(0.0f);
        options.myRiseSeconds = RegisterFloat(0.0f);
        options.myRiseHeight = RegisterFloat(0.0f);
        options.myWanderTurnRate = RegisterFloat(0.0f);
        options.mySpinRate = RegisterFloat(0.0f);
        options.myModelHeight = RegisterFloat(0.0f);
        options.myEyesHeight = RegisterFloat(0.0f);
        options.myScaredSpeedFactor = RegisterFloat(0.0f);
        options.myNamedSpeedFactor = RegisterFloat(0.0f);
        options.myGangRadiusFactor = RegisterFloat(0.0f);
        options.myWizardRadiusFactor = RegisterFloat(0.0f);
        options.myHeightGrowth = RegisterFloat(0.0f);
        options.myCastSeconds = RegisterFloat(0.0f);
        options.myShrinkSeconds = RegisterFloat(0.0f);
        options.myFireballSpeed = RegisterFloat(0.0f);
        options.myGroundSearchHeight = RegisterFloat(0.0f);
        options.myKeepStepOnSlopes = RegisterBool(false);
        return options;
    }();
    return theOptions;
}

namespace {
// Calling the getter here registers the block during static initialisation, even if no ghost ever
// asks for an option.
[[maybe_unused]] const bool theRegistered = (GetGhostOptions(), true);
}
