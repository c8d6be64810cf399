// Building the route graph in its fixed order, and severing links that could not be travelled.
#include "Code/World/RouteGraph.h"

#include "Code/World/GameMaths.h"
#include "Code/World/Land.h"
#include "Code/World/LandOptions.h"
#include "Code/World/LandTriangle.h"
#include "Code/World/LandTypes.h"
#include "Code/World/PhysicsConsts.h"
#include "Code/World/Thing.h"
#include "Technology/Code/Base/Os/ShowError.h"
#include "Technology/Code/Debug/DebugPrint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Builds a map of directed links between surface regions and the routes that chain them, and later
// removes links that proved impassable. Build first gathers links from touching triangles and from
// teleporting land types, then filters them by the properties that forbid links, adds those that
// properties name outright, and finally derives routes and exit points from what is connected.
// Each stage reads what the earlier ones left in myLinks and myRegions. At inserts missing keys,
// so the map also holds unconnected links, and readers must test myConnected.
const char* const MARKER_TEXTURE = "assets/Billboards/debugTarget2.tga";
constexpr float MARKER_SCALE = 0.02f;
// Directions nearer than this to straight up or down do not shift their connection point.
constexpr float UPRIGHT_Z = 0.999f;
// Teleporters, warps and dead zones may be entered from this many item sizes further below.
constexpr float TELEPORT_RISE_ITEMS = 4.0f;
const Vector UP { 0.0f, 0.0f, 1.0f };
// The least key in signed order, where the links of one from-region begin.
constexpr RegionKey LEAST_KEY { 0x80, 0x80 };

RegionKey PairOf(const PropertyRecord& property)
{
    return RegionKey { property.myLinkObject, property.myLinkIndex };
}

Vector Horizontal(const Vector& v)
{
    return Vector(v.x, v.y, 0.0f);
}

// Three times the centre; the factor drops out when WalkDirection scales its result to unit
// length.
Vector CornerSum(const LandTriangle& t)
{
    return t.GetVertex(0) + t.GetVertex(1) + t.GetVertex(2);
}

// From d's centre of corners towards e's, of unit length; zero, and reported, when they coincide.
Vector WalkDirection(const LandTriangle& e, const LandTriangle& d)
{
    // In TestCorners e lies in the region being left and d in the one entered, so the direction
    // points back against the walk.
    Vector dir = CornerSum(e) - CornerSum(d);
    if (dir == Vector::ZERO) {
        ShowError("Land", "dir==Vector::ZERO");
        return dir;
    }
    return dir / FastSqrt(dir.LengthSquared());
}

// The corners of one triangle against the nearest edge points of the other, both ways round:
// every point of d close enough to e, and not higher than a step, is an entry point of the link.
void TestCorners(LandTriangle& e, const LandTriangle& d, Link& link)
{
    float allowance = LandOptions::RouteStep();
    if (d.mySurface->IsTeleportLike())
        allowance += TELEPORT_RISE_ITEMS * PhysicsSizes::ItemSize();
    // Both passes are needed: where a small triangle meets the middle of a large one's edge, only
    // the small one's corners lie near the border.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 3; ++k) {
            const Vector a = pass == 0 ? e.GetVertex(k) : e.ClosestEdgePoint(d.GetVertex(k));
            const Vector b = pass == 0 ? d.ClosestEdgePoint(a) : d.GetVertex(k);
            const float gap = Distance(Horizontal(a), Horizontal(b));
            // Only a rise is limited. A drop gives a negative value and passes at any depth, so a
            // ledge can link downwards and not upwards.
            const float rise = b.z - a.z;
            if (!(gap < LandOptions::RouteGap() && rise < allowance))
                continue;
            // The link gathers points from all triangle pairs of its two regions, and a corner
            // shared by neighbouring triangles would otherwise be counted repeatedly.
            if (std::find(link.myEntryPoints.begin(), link.myEntryPoints.end(), b) != link.myEntryPoints.end())
                continue;
            link.myEntryPoints.push_back(b);
            const auto count = static_cast<float>(link.myEntryCount);
            // A running mean of the entry points. Along one axis, 2 and then 4 give (2 * 1 + 4) /
            // 2 = 3, and a further 9 gives (3 * 2 + 9) / 3 = 5.
            link.myConnectionPoint = (link.myConnectionPoint * count + b) / (count + 1.0f);
            const Vector dir = WalkDirection(e, d);
            // Only summed here; CheckLinks brings the sum to unit length once all pairs have been
            // seen.
            link.myConnectionDir += dir;
            link.myEntryCount += 1;
            // One common point is not enough, so regions that meet only at a corner stay
            // unconnected.
            link.myConnected = link.myEntryCount >= 2;
            e.myRouteMarked = true;
            e.myConnectionDir = dir;
        }
    }
}

bool Contains(const std::vector<RegionKey>& route, const RegionKey key)
{
    return std::find(route.begin(), route.end(), key) != route.end();
}

bool StepsAcross(const Route& route, const RegionKey from, const RegionKey to)
{
    const std::vector<RegionKey>& r = route.myRegions;
    // Order and adjacency both count: the route A, B, C steps across A to B and B to C, but not A
    // to C or B to A.
    return std::adjacent_find(r.begin(), r.end(), [from, to](RegionKey a, RegionKey b) { return a == from && b == to; })
        != r.end();
}

} // namespace

// The constructor and destructor are defined here because destroying myMarkers needs the complete
// Thing, which the header only declares.
RouteGraph::RouteGraph() = default;

RouteGraph::~RouteGraph() = default;

const Link* RouteGraph::Find(const LinkKey& key) const
{
    const auto found = myLinks.find(key);
    return found == myLinks.end() ? nullptr : &found->second;
}

void RouteGraph::Build(Land& land, std::vector<LandTriangle>& triangles)
{
    DebugPrintLabelled("Land::ROUTE_FINDING_AI");
    AddWalkablePairs(triangles);
    AddLandTypeLinks(land);
    // Must follow both stages above, since it removes forbidden links of either kind and registers
    // the regions of those that remain.
    CheckLinks(land);
    // Comes after the check, so a link named by a property is not removed by a forbidding one, and
    // its points are not shifted.
    AddExplicitLinks(land);
    AddRoutes();
    SetExitPoints();
}

void RouteGraph::AddWalkablePairs(std::vector<LandTriangle>& triangles)
{
    for (LandTriangle& e : triangles) {
        // Surfaces past the last keyed one belong to no region.
        if (!e.IsWalkable() || e.mySurface->myRegionKey.IsNone())
            continue;
        const SurfaceProperties& from = *e.mySurface;
        // Each pair of triangles is visited in both orders, because the way back is a link of its
        // own with its own height test.
        for (const LandTriangle& d : triangles) {
            if (!d.IsWalkable() || d.mySurface->myRegionKey == from.myRegionKey || d.mySurface->myRegionKey.IsNone())
                continue;
            const SurfaceProperties& to = *d.mySurface;
            Link& link = At(LinkKey { from.myRegionKey, to.myRegionKey });
            if (from.Holds(SPRINGBOARD) || from.Holds(PRETEND_TO_BE_REGION) || to.Holds(PRETEND_TO_BE_REGION)) {
                // These surfaces skip the walk test, so CheckLinks may never register them;
                // without this AddExplicitLinks would pass over their properties.
                myRegions.insert(from.myRegionKey);
                continue;
            }
            if (from.Holds(LINK) || to.Holds(TWO_WAY_LINK))
                myRegions.insert(from.myRegionKey);
            TestCorners(e, d, link);
        }
    }
}

void RouteGraph::AddLandTypeLinks(const Land& land)
{
    for (int list = 0; list <= Land::DEAD_ZONE_LIST; ++list) {
        // Surfaces of one list lead to each other, while dead zones lead to the respawn zones.
        const int partners = list == Land::DEAD_ZONE_LIST ? Land::RESPAWN_ZONE_LIST : list;
        for (const SurfaceProperties* q : land.GetTypeList(list)) {
            for (const SurfaceProperties* r : land.GetTypeList(partners)) {
                if (r == q)
                    continue;
                Link& link = At(LinkKey { q->myRegionKey, r->myRegionKey });
                link.myConnected = true;
                link.myCost = 0.0f;
                // The point is the centre of the surface being left, since that is where the
                // transfer begins. UP exceeds UPRIGHT_Z, so CheckLinks does not shift it.
                link.myConnectionPoint = q->myCentre;
                link.myConnectionDir = UP;
            }
        }
    }
}

void RouteGraph::CheckLinks(const Land& land)
{
    for (auto it = myLinks.begin(); it != myLinks.end();) {
        // Taken before the body runs, because erasing the link invalidates its iterator.
        const auto next = std::next(it);
        Link& link = it->second;
        if (!link.myConnected) {
            it = next;
            continue;
        }
        // Summed directions can cancel out; such a link is reported and keeps its point unshifted,
        // but is not dropped for it.
        if (link.myConnectionDir == Vector::ZERO) {
            ShowError("Land", "value.myConnectionDir==Vector::ZERO");
        } else {
            const float length = FastSqrt(link.myConnectionDir.LengthSquared());
            if (length > 0.0f)
                link.myConnectionDir = link.myConnectionDir / length;
            if (std::fabs(link.myConnectionDir.z) <= UPRIGHT_Z)
                link.myConnectionPoint += link.myConnectionDir * LandOptions::LinkShift();
        }
        if (IsForbidden(land, it->first)) {
            myLinks.erase(it);
        } else {
            myRegions.insert(it->first.myFrom);
            myRegions.insert(it->first.myTo);
            DebugPrintLabelled("Connected");
            if (LandOptions::RouteMarkers())
                AddMarker(land, link.myConnectionPoint);
        }
        it = next;
    }
}

// A property naming a surface that no loaded object has forbids nothing.
bool RouteGraph::IsForbidden(const Land& land, const LinkKey& key) const
{
    // If A holds NO_LINK naming B, only A to B is barred. If it holds NO_TWO_WAY_LINK, B to A is
    // barred too, found by the second call, which looks at the to-region's properties.
    const auto names = [&land](const SurfaceProperties* surface, const RegionKey other, const bool oneWayToo) {
        if (!surface)
            return false;
        return std::any_of(surface->myProperties.begin(), surface->myProperties.end(), [&](const PropertyRecord& p) {
            const bool code = p.myCode == NO_TWO_WAY_LINK || (oneWayToo && p.myCode == NO_LINK);
            return code && land.IsValidLink(p) && PairOf(p) == other;
        });
    };
    return names(land.FindSurface(key.myFrom), key.myTo, true) || names(land.FindSurface(key.myTo), key.myFrom, false);
}

void RouteGraph::AddMarker(const Land& land, const Vector& position)
{
    auto marker = std::make_unique<Thing>();
    marker->myIsSprite = true;
    marker->myModelPath = MARKER_TEXTURE;
    marker->myHasShadow = false;
    marker->myArena = land.myArena;
    marker->SetScale(Vector(MARKER_SCALE, MARKER_SCALE, MARKER_SCALE));
    marker->Load();
    marker->ForceVisible(true);
    marker->SetPosition(position);
    myMarkers.push_back(std::move(marker));
}

void RouteGraph::AddExplicitLinks(const Land& land)
{
    // The named target is not added to myRegions here, so unless an earlier stage registered it,
    // routes can lead to it but none start from it.
    for (const RegionKey k : myRegions) {
        const SurfaceProperties* surface = land.FindSurface(k);
        if (!surface)
            continue;
        for (const PropertyRecord& p : surface->myProperties) {
            if ((p.myCode != LINK && p.myCode != TWO_WAY_LINK) || !land.IsValidLink(p))
                continue;
            const RegionKey pair = PairOf(p);
            Link& there = At(LinkKey { k, pair });
            // The dereference relies on IsValidLink having accepted p above.
            there.myConnectionPoint = land.FindSurface(pair)->myCentre;
            there.myConnectionDir = UP;
            there.myConnected = true;
            if (p.myCode != TWO_WAY_LINK)
                continue;
            Link& back = At(LinkKey { pair, k });
            back.myConnectionPoint = surface->myCentre;
            back.myConnectionDir = UP;
            back.myConnected = true;
        }
    }
}

void RouteGraph::AddRoutes()
{
    // The number of rounds is the greatest number of links in a route.
    const int rounds = LandOptions::RouteRounds();
    for (const RegionKey r : myRegions)
        AddRoutesFrom(r, rounds);
}

// Breadth first: every route of one more step extends a route of the round before.
void RouteGraph::AddRoutesFrom(const RegionKey start, const int rounds)
{
    // With links A to B and B to C and two rounds from A, the first round stores A, B under A to
    // B, and the second stores A, B, C under A to C.
    std::vector<std::vector<RegionKey>> open { { start } };
    for (int round = 0; !open.empty() && round < rounds; ++round) {
        const std::vector<std::vector<RegionKey>> current = std::move(open);
        // A moved-from vector is valid but its content is unspecified, so it is emptied before
        // being filled again.
        open.clear();
        for (const std::vector<RegionKey>& p : current) {
            const RegionKey last = p.back();
            // The map is sorted by from-region first, so all links leaving last lie together, and
            // the walk stops at the first key with another one.
            for (auto it = myLinks.lower_bound(LinkKey { last, LEAST_KEY }); it != myLinks.end() && it->first.myFrom == last;
                 ++it) {
                const RegionKey to = it->first.myTo;
                // Refusing regions already on the route keeps it free of loops, so no route
                // returns to its start.
                if (!it->second.myConnected || Contains(p, to))
                    continue;
                std::vector<RegionKey> q = p;
                q.push_back(to);
                open.push_back(q);
                // Inserting here leaves the walk's iterator valid; a new link is not connected.
                At(LinkKey { start, to }).myRoutes.push_back(Route { std::move(q) });
            }
        }
    }
}

void RouteGraph::SetExitPoints()
{
    for (auto& [key, link] : myLinks) {
        // At may insert the reverse link during the loop. Map iterators stay valid, and an
        // inserted link finds its own reverse already present, so the loop ends.
        const Link& reverse = At(LinkKey { key.myTo, key.myFrom });
        // Without a connected way back there is no point known on the near side, so the entry
        // point serves for leaving too.
        link.myExitPoint = reverse.myConnected ? reverse.myConnectionPoint : link.myConnectionPoint;
    }
}

void RouteGraph::Sever(const LinkKey& key)
{
    if (!LandOptions::MaySever())
        return;
    if (key.myFrom == key.myTo) {
        if (!LandOptions::ReportSelfLink())
            return;
        // The bytes are written as numbers: as characters they could be unprintable or NUL.
        ShowError("AI Error", "AI can't traverse region " + std::to_string(key.myFrom.myObject) + ", "
                + std::to_string(key.myFrom.mySurface) + "." + "  You probably need to convert this region into smaller chunks.");
    }
    Link& link = At(key);
    // An unknown key, or a region paired with itself, has just been given a default link by At and
    // returns here as unconnected.
    if (!link.myConnected || link.myTraversals > 0)
        return;
    DebugPrintLabelled("Severing!:");
    link.myConnected = false;
    // Every link's list is searched, since routes are filed under their end points: severing B to
    // C also takes A, B, C from the link A to C.
    for (auto& [other, value] : myLinks)
        value.myRoutes.remove_if([&key](const Route& route) { return StepsAcross(route, key.myFrom, key.myTo); });
}
