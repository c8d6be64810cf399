// The land of the server-side arena, which the physics step asks for triangles.
#pragma once
#include "Code/World/LandTriangle.h"
#include "Code/World/Octree.h"
#include "Technology/Code/Base/Geometry/IShape.h"

#include <set>
#include <vector>

class IArena;
class Land;
struct PhysicsBody;

// Set by the session when it makes its server-side arena's land; null when there is none.
void SetArenaLand(const Land* land);
const Land* GetArenaLand();

// Each answers as if over no land while there is none.
const LandTriangle* ArenaTriangleBelow(const Vector& position, bool upward);
const std::vector<LandTriangle>& ArenaLandTriangles();
LandTriangleList QueryArenaLand(const Geometry::IShape& shape);
// The arena that owns that land; null while there is none.
const IArena* ArenaOfLand();
std::vector<PhysicsBody*> ArenaPlayers();
