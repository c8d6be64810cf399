// The land's life, its objects and the ground queries over its octree.
#include "Code/World/Land.h"

#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/GameMaths.h"
#include "Code/World/LandOptions.h"
#include "Code/World/LevelGlobals.h"
#include "Code/World/Object.h"
#include "Code/World/PhysicsConsts.h"
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Vandrel/Display.h"

namespace {

// The ground queries' column: 0.2 units square, the level's full height and a unit more.
Geometry::AABox Column(const Vector& position)
{
    // The position's z plays no part, so surfaces above and below it are both found. The extra
    // unit at each end keeps triangles at the level's very lowest or highest z inside the box.
    return Geometry::AABox(Vector(position.x - 0.1f, position.y - 0.1f, LevelBounds.myMin.z - 1.0f),
        Vector(position.x + 0.1f, position.y + 0.1f, LevelBounds.myMax.z + 1.0f));
}

// Route marks are drawn just off the surface so that the surface does not hide them.
constexpr float MARK_LOWERING = 0.1f;
// The connection direction's line is one scene unit long for a unit direction.
constexpr float DIRECTION_LENGTH = 1.0f / SCENE_SCALE;
const Vandrel::Colour WHITE { 1.0f, 1.0f, 1.0f, 1.0f };
const Vandrel::Colour RED { 1.0f, 0.0f, 0.0f, 1.0f };

Vector MarkPoint(const Vector& game)
{
    // Scene z is game z reversed, so subtracting here lifts the mark above the ground, by 0.1 /
    // 0.05 = 2 game units.
    return GameToScene(game) - Vector(0.0f, 0.0f, MARK_LOWERING);
}

} // namespace

Land::Land(const IArena* arena)
{
    myArena = arena;
}

Land::~Land() = default;

void Land::BuildOctree()
{
    std::vector<uint32_t> indices;
    indices.reserve(myTriangles.size() * 3);
    // Three indices go in per triangle, in the order of myTriangles. Query hands the octree that
    // same table, so a change to the triangles calls for a new build.
    for (const LandTriangle& triangle : myTriangles)
        for (int k = 0; k < 3; ++k)
            indices.push_back(triangle.GetIndex(k));
    // The leading colons reach the free function; without them the name would find this method.
    myOctree.SetData(::BuildOctree(myVertices, indices, LandOptions::OctreeMinCount(), LandOptions::OctreeDepth()));
}

void Land::Load()
{
    for (const auto& object : myObjects)
        object->Load();
}

void Land::UpdateVisual()
{
    for (const auto& object : myObjects)
        object->UpdateVisual();
    if (LandOptions::DrawRouteMarks() && theDisplay)
        DrawRouteMarks();
}

void Land::DrawRouteMarks() const
{
    for (const LandTriangle& triangle : myTriangles) {
        if (!triangle.myRouteMarked)
            continue;
        // The remainder closes the outline: edges 0-1, 1-2 and 2-0.
        for (int k = 0; k < 3; ++k)
            theDisplay->AddLine(MarkPoint(triangle.GetVertex(k)), MarkPoint(triangle.GetVertex((k + 1) % 3)), WHITE, WHITE);
        const Vector corner = triangle.GetVertex(0);
        // The two colours differ so that the line shows which way the connection runs from the
        // corner.
        theDisplay->AddLine(MarkPoint(corner), MarkPoint(corner + triangle.myConnectionDir * DIRECTION_LENGTH), RED, WHITE);
    }
}

void Land::ShowObjects(const bool visible)
{
    for (const auto& object : myObjects)
        object->ForceVisible(visible);
}

LandTriangleList Land::Query(const Geometry::IShape& shape) const
{
    // The result is a set of candidates for the shape; the ground queries still test each one with
    // Contains.
    return myOctree.Query(shape, myTriangles);
}

float Land::GroundHeight(const Vector& position, float limit) const
{
    // The exact comparison works as long as callers pass the constant unchanged. With a top of 100
    // and a factor of 1 the limit is 99, so surfaces at the very top are not taken for ground.
    if (limit == DEFAULT_LIMIT)
        limit = LevelBounds.myMax.z * LandOptions::TopFactor() - 1.0f;
    float best = NOTHING_BELOW;
    for (const LandTriangle* triangle : Query(Column(position))) {
        // Both flags are needed to skip a triangle: a visible one still counts as ground here even
        // when it is not physical, unlike in TriangleBelow with skipNonPhysical.
        if (triangle->myNonPhysical && triangle->myInvisible)
            continue;
        const Vector hit = triangle->ProjectAlong(position, Vector(0.0f, 0.0f, 1.0f));
        // The hit is not compared with position.z, so the highest surface under the limit wins
        // even above the position: heights 10, 40 and 99.5 with limit 99 give 40.
        if (triangle->Contains(hit) && best < hit.z && hit.z < limit)
            best = hit.z;
    }
    // The search's starting value never reaches the caller; a column without ground gives the
    // configured height instead.
    return best != NOTHING_BELOW ? best : PhysicsSizes::NoGroundHeight();
}

const LandTriangle* Land::TriangleBelow(const Vector& position, const bool upward, const bool skipNonPhysical,
    float& height) const
{
    // Starting from the far extreme lets the first valid hit win in either direction.
    float best = upward ? NOTHING_ABOVE : NOTHING_BELOW;
    const LandTriangle* nearest = nullptr;
    const Vector direction(0.0f, 0.0f, upward ? -1.0f : 1.0f);
    for (const LandTriangle* triangle : Query(Column(position))) {
        if (skipNonPhysical && triangle->myNonPhysical)
            continue;
        const Vector hit = triangle->ProjectAlong(position, direction);
        // The projection can land on the triangle's plane outside its edges, and such hits are
        // dropped here.
        if (!triangle->Contains(hit))
            continue;
        // From z = 10 with surfaces at 4, 7 and 12, the search gives 7 downwards and 12 upwards.
        // Both comparisons are strict, so a surface at exactly z = 10 is found by neither.
        const bool nearer = upward ? (position.z < hit.z && hit.z < best) : (best < hit.z && hit.z < position.z);
        if (nearer) {
            best = hit.z;
            nearest = triangle;
        }
    }
    // When nothing is found this is still NOTHING_ABOVE or NOTHING_BELOW, so callers check the
    // returned triangle before using the height.
    height = best;
    return nearest;
}

bool Land::TriangleBelow(const Vector& position, const bool upward, const bool skipNonPhysical, float& height,
    Vector& normal) const
{
    const LandTriangle* triangle = TriangleBelow(position, upward, skipNonPhysical, height);
    // The normal keeps the caller's value when nothing is found, while height is written either
    // way.
    if (triangle)
        normal = triangle->GetNormal();
    return triangle != nullptr;
}

RegionKey Land::RegionBelow(const Vector& position) const
{
    float height = 0.0f;
    const LandTriangle* triangle = TriangleBelow(position, false, true, height);
    // A triangle may have no surface; that case and empty ground both give the default key.
    return triangle && triangle->mySurface ? triangle->mySurface->myRegionKey : RegionKey();
}

const SurfaceProperties* Land::FindSurface(const RegionKey key) const
{
    // An object index out of range comes back as null, so the surface index is only compared
    // against a list that exists.
    const std::vector<SurfaceProperties>* surfaces = GetObjectSurfaces(key.myObject);
    return surfaces && key.mySurface < surfaces->size() ? &(*surfaces)[key.mySurface] : nullptr;
}

int Land::FindObjectIndex(const std::string& name) const
{
    // The whole path must match exactly, letter case included: folder a/b and name rock look for
    // a/b/rock.extracted.visual. The first match wins.
    const std::string path = myFolder + "/" + name + ".extracted.visual";
    for (size_t i = 0; i < myObjects.size(); ++i)
        if (myObjects[i]->myModelPath == path)
            return static_cast<int>(i);
    return -1;
}

float Land::GetHeightFactor() const
{
    return LandOptions::HeightScale();
}

const std::vector<SurfaceProperties>* Land::GetObjectSurfaces(const int object) const
{
    if (object < 0 || object >= GetObjectCount())
        return nullptr;
    return &myObjects[object]->GetSurfaces();
}

void Land::BuildRouteGraph()
{
    // SeverRegionLink and FindRegionLink work on the graph made here from the triangles, so the
    // triangles must be in place first and the graph built before either is used.
    myRouteGraph.Build(*this, myTriangles);
}

void Land::SeverRegionLink(const LinkKey& key)
{
    myRouteGraph.Sever(key);
}

bool Land::FindRegionLink(const int fromObject, const int fromSurface, const int toObject, const int toSurface,
    RegionLinkView& out) const
{
    // Keys hold single bytes, so without this check the casts below would wrap 256 to 0 and ask
    // about another region. NONE itself is refused too.
    const auto byte = [](const int value) { return value >= 0 && value < RegionKey::NONE; };
    if (!byte(fromObject) || !byte(fromSurface) || !byte(toObject) || !byte(toSurface))
        return false;
    const auto key = [](const int object, const int surface) {
        return RegionKey { static_cast<uint8_t>(object), static_cast<uint8_t>(surface) };
    };
    const Link* link = myRouteGraph.Find(LinkKey { key(fromObject, fromSurface), key(toObject, toSurface) });
    if (!link)
        return false;
    // The link's values are copied out, so the caller keeps no pointer into the graph; on failure
    // out is left untouched.
    out = RegionLinkView { link->myConnected, link->myExitPoint, link->myConnectionPoint };
    return true;
}
