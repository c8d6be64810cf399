// How a collision model becomes land: surface flags, game-space vertices, triangles, the
// land-type lists and the outlines of drone paths.
#include "Code/World/Land.h"

#include "Code/World/LandOptions.h"
#include "Code/World/LandTypes.h"
#include "Technology/Code/Base/Os/ShowError.h"

#include <algorithm>
#include <string>

namespace {

// Surfaces are matched to property records by index, and each record is scanned into flags before
// its geometry is added. AddSurface then appends vertices, appends triangles that refer to them,
// and files the record in a type list or traces a drone path from the new triangles. Triangles and
// type lists keep pointers to the records, so the records vector must not be reallocated once its
// surfaces are added.
const char* const TOO_MANY_PROPERTIES = "Too many land properties defined or not enough surfaces.";
const char* const BAD_CORNER = "Triangles with a corner past the surface's vertices were left out: ";
const char* const FLAT_TRIANGLE = "Triangles of no area were left out: ";
const char* const NO_UPWARD_TRIANGLE = "A drone path surface has no upward triangle; it has no path.";
const char* const OPEN_OUTLINE = "A drone path surface's outline is not one closed loop; it has no path.";

// The result indexes myTypeLists; -1 means the code has no list, and callers must test for it
// first.
int ListIndexOf(const int32_t code)
{
    switch (code) {
    case TELEPORTER1: return Land::TELEPORTER1_LIST;
    case TELEPORTER2: return Land::TELEPORTER2_LIST;
    case TELEPORTER3: return Land::TELEPORTER3_LIST;
    case WARP1: return Land::WARP1_LIST;
    case WARP2: return Land::WARP2_LIST;
    case WARP3: return Land::WARP3_LIST;
    case DEAD_ZONE: return Land::DEAD_ZONE_LIST;
    case RESPAWN_ZONE: return Land::RESPAWN_ZONE_LIST;
    default: return -1;
    }
}

PropertyRecord AddedProperty(const int32_t code)
{
    PropertyRecord property;
    property.myCode = code;
    return property;
}

// Corners are held as positions, not indices, so triangles that use separate vertices at the same
// place still share an edge.
struct Edge {
    Vector myStart;
    Vector myEnd;
};

// Edges shared by two triangles cancel, whichever way they run, so the outline is left.
void AddOrCancel(std::vector<Edge>& edges, const Edge& edge)
{
    // A square split into two triangles offers six edges; the diagonal comes twice and cancels,
    // leaving the four sides.
    const auto match = std::find_if(edges.begin(), edges.end(), [&edge](const Edge& e) {
        return (e.myStart == edge.myStart && e.myEnd == edge.myEnd) || (e.myStart == edge.myEnd && e.myEnd == edge.myStart);
    });
    if (match != edges.end())
        edges.erase(match);
    else
        edges.push_back(edge);
}

// The corners in order along the edges; empty when a full pass finds no next edge.
std::vector<Vector> FollowOutline(const std::vector<Edge>& edges)
{
    // The list must not be empty. Edges AB, BC, CA give B first, then C, then A, and the walk
    // stops at three points. Edges are followed only from start to end, so the triangles must wind
    // the same way.
    std::vector<Vector> points { edges[0].myEnd };
    size_t sinceMatch = 0;
    for (size_t i = 0; points.size() < edges.size(); i = (i + 1) % edges.size()) {
        if (edges[i].myStart == points.back()) {
            points.push_back(edges[i].myEnd);
            // The count restarts at each match, so only an unbroken run of misses longer than the
            // edge list ends the walk.
            sinceMatch = 0;
        } else if (++sinceMatch > edges.size()) {
            return {};
        }
    }
    return points;
}

} // namespace

struct Land::SurfaceFlags {
    int myList = -1;
    bool myDronePath = false;
    PropertyRecord myDroneProperty;
    bool myNonPhysical = false;
    bool myInvisible = false;
};

void Land::AddSurfaces(const std::string& name, const Vandrel::Model& model, const int objectIndex,
    std::vector<SurfaceProperties>& records)
{
    (void)objectIndex;
    const uint32_t surfaces = model.GetSurfaceCount();
    // Growing happens before any surface is added, because AddSurface stores the addresses of
    // these records.
    if (records.size() < surfaces)
        records.resize(surfaces);
    if (records.size() > surfaces)
        ShowError(name, TOO_MANY_PROPERTIES);
    for (uint32_t j = 0; j < surfaces; ++j)
        AddSurface(name, *model.GetSurface(j), records[j]);
}

// Reads the record's properties into flags and may also append properties to the record itself.
// Appending waits until the loop is over, since it could invalidate the iteration.
Land::SurfaceFlags Land::ScanProperties(SurfaceProperties& record) const
{
    SurfaceFlags flags;
    for (const PropertyRecord& property : record.myProperties) {
        // The last listed type wins: WARP1 followed by DEAD_ZONE puts the surface in the dead zone
        // list alone.
        if (const int list = ListIndexOf(property.myCode); list >= 0)
            flags.myList = list;
        if (property.myCode == DRONE_GHOST_PATH) {
            flags.myDronePath = true;
            flags.myDroneProperty = property;
        }
        flags.myNonPhysical = flags.myNonPhysical || property.myCode == NON_PHYSICAL;
        flags.myInvisible = flags.myInvisible || property.myCode == INVISIBLE;
    }
    const bool zone = flags.myList >= 0 || record.Holds(SPRINGBOARD);
    // This comes before the hiding test below, so a surface made traversable here is not hidden as
    // untraversable.
    if (!LandOptions::RouteFinding() || (LandOptions::ZonesTraversable() && zone))
        record.myProperties.push_back(AddedProperty(AI_TRAVERSABLE));
    const bool hideUntraversable = LandOptions::HideUntraversable() && !record.Holds(AI_TRAVERSABLE);
    const bool hideWater = LandOptions::HideWater() && (record.Holds(WATER) || record.Holds(MUDDY));
    // Both places are updated: the flag is copied to the triangles, while the property stays with
    // the record.
    if (!flags.myInvisible && (hideUntraversable || hideWater)) {
        record.myProperties.push_back(AddedProperty(INVISIBLE));
        flags.myInvisible = true;
    }
    return flags;
}

void Land::AddSurface(const std::string& name, const Vandrel::Model::Surface& surface, SurfaceProperties& record)
{
    // Such surfaces leave before anything is added, so they have no land vertices or triangles and
    // their centre is not set here.
    if (record.Holds(SCENERY) || record.Holds(BOX))
        return;
    const SurfaceFlags flags = ScanProperties(record);
    // The model's corner indices start at 0 for each surface, while triangles index the shared
    // array. With 120 vertices already stored, corner 5 becomes 125.
    const auto base = static_cast<uint32_t>(myVertices.size());
    const uint32_t count = surface.GetFrameCount() > 0 ? surface.GetVertexCount() : 0;
    Vector sum = Vector::ZERO;
    for (uint32_t v = 0; v < count; ++v) {
        const float* p = surface.GetVertex(0, v);
        // Model height is scaled and its sign flipped: a z of 10 with a scale of 2 becomes -20.
        const Vector vertex(p[0], p[1], -(p[2] * LandOptions::HeightScale()));
        myVertices.push_back(vertex);
        // Dividing inside the loop gives the average position and avoids a division by zero when
        // the surface has no vertices.
        sum += vertex / static_cast<float>(count);
    }
    record.myCentre = sum;
    // Taken before the triangles are added, so that the drone path uses this surface's triangles
    // and no earlier ones.
    const size_t firstTriangle = myTriangles.size();
    AddTriangles(name, surface, base, record, flags);
    if (flags.myList >= 0)
        myTypeLists[flags.myList].push_back(&record);
    if (flags.myDronePath)
        AddDronePath(name, firstTriangle, flags.myDroneProperty);
}

void Land::AddTriangles(const std::string& name, const Vandrel::Model::Surface& surface, const uint32_t base,
    SurfaceProperties& record, const SurfaceFlags& flags)
{
    const uint32_t count = surface.GetFrameCount() > 0 ? surface.GetVertexCount() : 0;
    const uint16_t* indices = surface.GetIndexData();
    // The smaller count guards the index reads: 10 declared triangles with 27 indices give 9.
    // Missing index data gives none.
    const uint32_t triangles = indices ? std::min(surface.GetTriangleCount(), surface.GetIndexCount() / 3) : 0;
    int badCorners = 0;
    int flat = 0;
    for (uint32_t t = 0; t < triangles; ++t) {
        const uint16_t* corner = indices + 3 * t;
        // Checked before the triangle is built, because its constructor reads the corners from the
        // vertex array at once.
        if (corner[0] >= count || corner[1] >= count || corner[2] >= count) {
            ++badCorners;
            continue;
        }
        const LandTriangle triangle(&myVertices, base + corner[0], base + corner[1], base + corner[2]);
        if (triangle.GetNormal() == Vector::ZERO) {
            ++flat;
            continue;
        }
        LandTriangle& added = myTriangles.emplace_back(triangle);
        added.myNonPhysical = flags.myNonPhysical;
        added.myInvisible = flags.myInvisible;
        added.mySurface = &record;
    }
    if (badCorners > 0)
        ShowError(name, BAD_CORNER + std::to_string(badCorners));
    // An empty level's surrounding box has no size: that is no fault of the level's files.
    if (flat > 0 && name != SURROUNDING_BOX_NAME)
        ShowError(name, FLAT_TRIANGLE + std::to_string(flat));
}

void Land::AddDronePath(const std::string& name, const size_t firstTriangle, const PropertyRecord& property)
{
    std::vector<Edge> edges;
    for (size_t t = firstTriangle; t < myTriangles.size(); ++t) {
        const LandTriangle& triangle = myTriangles[t];
        // Keeps faces tilted less than 60 degrees from level, so the sides and underside of a
        // solid surface do not add edges to the outline.
        if (!(triangle.GetNormal().z > 0.5f))
            continue;
        for (int k = 0; k < 3; ++k)
            AddOrCancel(edges, Edge { triangle.GetVertex(k), triangle.GetVertex((k + 1) % 3) });
    }
    if (edges.empty()) {
        ShowError(name, NO_UPWARD_TRIANGLE);
        return;
    }
    std::vector<Vector> points = FollowOutline(edges);
    if (points.empty()) {
        ShowError(name, OPEN_OUTLINE);
        return;
    }
    myDronePaths.push_back(DronePath { property, std::move(points) });
}
