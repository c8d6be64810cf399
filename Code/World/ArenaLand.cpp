// The server-side arena's land and the physics step's questions of it.
#include "Code/World/ArenaLand.h"

#include "Code/World/Land.h"

namespace {

// Keeps one pointer to the arena's land and answers the physics step's questions through it, with
// an empty or null result while it is unset. The land is not owned here, so the pointer must be
// cleared or replaced before the land is deleted.
const Land* theArenaLand = nullptr;

} // namespace

void SetArenaLand(const Land* land)
{
    theArenaLand = land;
}

const Land* GetArenaLand()
{
    return theArenaLand;
}

const LandTriangle* ArenaTriangleBelow(const Vector& position, const bool upward)
{
    float height = 0.0f;
    // The height is required by the land's call but dropped here.
    return theArenaLand ? theArenaLand->TriangleBelow(position, upward, false, height) : nullptr;
}

const std::vector<LandTriangle>& ArenaLandTriangles()
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<LandTriangle> none;
    return theArenaLand ? theArenaLand->GetTriangles() : none;
}

LandTriangleList QueryArenaLand(const Geometry::IShape& shape)
{
    return theArenaLand ? theArenaLand->Query(shape) : LandTriangleList();
}

const IArena* ArenaOfLand()
{
    return theArenaLand ? theArenaLand->myArena : nullptr;
}

std::vector<PhysicsBody*> ArenaPlayers()
{
    const IArena* arena = ArenaOfLand();
    return arena ? arena->GetPlayerBodies() : std::vector<PhysicsBody*>();
}
