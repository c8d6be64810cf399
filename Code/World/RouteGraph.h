// The computer players' route graph: which regions of the land lead into which, where, and every
// short route between two regions, prepared at load time.
#pragma once
#include "Code/World/RegionKey.h"
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

class Land;
class LandTriangle;
class Thing;

// The regions from the start region to the destination, each at most once.
struct Route {
    static constexpr float UNRATED = -999.0f;
    std::vector<RegionKey> myRegions;
    // Left to the computer control.
    float myRating = UNRATED;
};

struct Link {
    // Where to leave the from-region.
    Vector myExitPoint;
    // Where the to-region is entered.
    Vector myConnectionPoint;
    Vector myConnectionDir;
    // The distinct points on the to-region's side that the walk test found.
    std::vector<Vector> myEntryPoints;
    int32_t myEntryCount = 0;
    bool myConnected = false;
    // Times a computer player completed the link; a completed link is never severed.
    int32_t myTraversals = 0;
    std::list<Route> myRoutes;
    // 0 for teleporter, warp and dead-zone links.
    float myCost = 1.0f;
};

class RouteGraph {
public:
    RouteGraph();
    ~RouteGraph();
    RouteGraph(const RouteGraph&) = delete;
    RouteGraph& operator=(const RouteGraph&) = delete;

    // The whole graph over the land's triangles, whose route marks it sets.
    void Build(Land& land, std::vector<LandTriangle>& triangles);
    // A link a computer player could not travel: no longer connected, and no stored route steps
    // across it. Links already travelled, and everything while severing is switched off, stay.
    void Sever(const LinkKey& key);

    // Lookup with insertion: a missing key gets a default link.
    Link& At(const LinkKey& key) { return myLinks[key]; }
    // Null when the map holds no such key.
    const Link* Find(const LinkKey& key) const;
    const std::map<LinkKey, Link>& GetLinks() const { return myLinks; }
    const std::set<RegionKey>& GetRegions() const { return myRegions; }

private:
    void AddWalkablePairs(std::vector<LandTriangle>& triangles);
    void AddLandTypeLinks(const Land& land);
    void CheckLinks(const Land& land);
    bool IsForbidden(const Land& land, const LinkKey& key) const;
    void AddMarker(const Land& land, const Vector& position);
    void AddExplicitLinks(const Land& land);
    void AddRoutes();
    void AddRoutesFrom(RegionKey start, int rounds);
    void SetExitPoints();

    std::set<RegionKey> myRegions;
    std::map<LinkKey, Link> myLinks;
    std::vector<std::unique_ptr<Thing>> myMarkers;
};
