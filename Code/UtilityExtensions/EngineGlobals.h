// The globals through which the game's loaders reach the display, the resource factory and the
// texture getter, and the making and unmaking of the last two as the game object does it.
#pragma once

namespace Vandrel {
class Display;
}
namespace Utility {
class Factory;
}
class VandrelGetter;

// The one open display; set by the application shell before the game object is made.
extern Vandrel::Display* theDisplay;
// Made over theDisplay by CreateResourceGlobals; null before and after.
extern Utility::Factory* theFactory;
extern VandrelGetter* theGetter;

// The factory over theDisplay (which must be set), then the getter.
void CreateResourceGlobals();
// Deletes the getter, then the factory, and nulls both.
void DestroyResourceGlobals();
