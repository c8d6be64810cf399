// The "Bounds" and "Land" blocks, registered in the order of their configuration lines.
#include "Code/World/LandOptions.h"

#include "Code/Preferences/Preferences.h"

namespace {

// Each registration hands back a pointer to a live value, and the accessors at the bottom read
// through those pointers, so callers never touch the registry. The registrations pass a type and a
// starting value but no name, so their order is what ties a variable to its configuration value.
// Static initialisation runs them from top to bottom; inserting, removing or swapping one shifts
// those after it.
[[maybe_unused]] const int theBoundsBlock = GetPreferences().RegisterBlock(__FILE__, "Bounds");
float* const theTopFactor = RegisterFloat(0.0f);

// The values registered from here on belong to this block, so the line must stay between the
// Bounds value and the Land values.
[[maybe_unused]] const int theLandBlock = GetPreferences().RegisterBlock(__FILE__, "Land");
float* const theHeightScale = RegisterFloat(0.0f);
int* const theOctreeMinCount = RegisterInt(0);
int* const theOctreeDepth = RegisterInt(0);
float* const theRouteGap = RegisterFloat(0.0f);
// Registered and not read: they keep the positions of the values that follow in the file.
[[maybe_unused]] float* const theUnusedFloat = RegisterFloat(0.0f);
[[maybe_unused]] int* const theUnusedInt = RegisterInt(0);
[[maybe_unused]] int* const theUnusedInt2 = RegisterInt(0);
int* const theOnlyObject = RegisterInt(0);
bool* const theReportSelfLink = RegisterBool(false);
int* const theRouteRounds = RegisterInt(0);
bool* const theRouteMarkers = RegisterBool(false);
int* const theHatPointsGoal = RegisterInt(0);
int* const thePelletTimeLimit = RegisterInt(0);
int* const theGoalDivisor = RegisterInt(0);
bool* const theRouteFinding = RegisterBool(false);
bool* const theHideUntraversable = RegisterBool(false);
bool* const theRandomColours = RegisterBool(false);
int* const theRandomColourRange = RegisterInt(0);
float* const theRouteStep = RegisterFloat(0.0f);
bool* const theMaySever = RegisterBool(false);
float* const theLinkShift = RegisterFloat(0.0f);
bool* const theDrawRouteMarks = RegisterBool(false);
bool* const theZonesTraversable = RegisterBool(false);
bool* const theHideWater = RegisterBool(false);
float* const theRoamFactor = RegisterFloat(0.0f);
bool* const theCentreMarker = RegisterBool(false);

} // namespace

namespace LandOptions {

// This and the accessors below dereference on each call, so a changed value is seen at the next
// read. The pointers are null until this file's static initialisation has run, so another file's
// static initialiser must not call them.
float HeightScale() { return *theHeightScale; }
int OctreeMinCount() { return *theOctreeMinCount; }
int OctreeDepth() { return *theOctreeDepth; }
float RouteGap() { return *theRouteGap; }
int OnlyObject() { return *theOnlyObject; }
bool ReportSelfLink() { return *theReportSelfLink; }
int RouteRounds() { return *theRouteRounds; }
bool RouteMarkers() { return *theRouteMarkers; }
int HatPointsGoal() { return *theHatPointsGoal; }
int PelletTimeLimit() { return *thePelletTimeLimit; }
int GoalDivisor() { return *theGoalDivisor; }
bool RouteFinding() { return *theRouteFinding; }
bool HideUntraversable() { return *theHideUntraversable; }
bool RandomColours() { return *theRandomColours; }
int RandomColourRange() { return *theRandomColourRange; }
float RouteStep() { return *theRouteStep; }
bool MaySever() { return *theMaySever; }
float LinkShift() { return *theLinkShift; }
bool DrawRouteMarks() { return *theDrawRouteMarks; }
bool ZonesTraversable() { return *theZonesTraversable; }
bool HideWater() { return *theHideWater; }
float RoamFactor() { return *theRoamFactor; }
bool CentreMarker() { return *theCentreMarker; }
float TopFactor() { return *theTopFactor; }

} // namespace LandOptions
