// The engine globals of the game's loaders.
#include "Code/UtilityExtensions/EngineGlobals.h"

#include "Code/UtilityExtensions/VandrelGetter.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"

// Holds the loaders' shared pointers; the getter's constructor dereferences theFactory, so the
// factory is made first and deleted last.
Vandrel::Display* theDisplay = nullptr;
Utility::Factory* theFactory = nullptr;
VandrelGetter* theGetter = nullptr;

void CreateResourceGlobals()
{
    theFactory = new Utility::Factory(*theDisplay);
    theGetter = new VandrelGetter();
}

void DestroyResourceGlobals()
{
    delete theGetter;
    theGetter = nullptr;
    delete theFactory;
    theFactory = nullptr;
}
