// The "Land" and "Bounds" option blocks, read at every use.
#pragma once

namespace LandOptions {

float HeightScale();
int OctreeMinCount();
int OctreeDepth();
float RouteGap();
int OnlyObject();
bool ReportSelfLink();
int RouteRounds();
bool RouteMarkers();
int HatPointsGoal();
int PelletTimeLimit();
// The goal divisor as configured; the loader treats values below 1 as 1.
int GoalDivisor();
bool RouteFinding();
bool HideUntraversable();
bool RandomColours();
int RandomColourRange();
float RouteStep();
bool MaySever();
float LinkShift();
bool DrawRouteMarks();
bool ZonesTraversable();
bool HideWater();
// As configured; the loader treats values of 0 or less as 1.
float RoamFactor();
bool CentreMarker();
// "Bounds": the surrounding box reaches up to the level's top times this.
float TopFactor();

} // namespace LandOptions
