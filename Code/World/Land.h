// The level's land: its scenery objects, the game-space triangles of their collision models,
// the land-type lists, the drone paths, the octree and the ground queries.
#pragma once
#include "Code/World/ArenaServices.h"
#include "Code/World/LandTriangle.h"
#include "Code/World/Octree.h"
#include "Code/World/RouteGraph.h"
#include "Code/World/SurfaceProperties.h"
#include "Code/World/Thing.h"
#include "Technology/Code/Base/Geometry/Model.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class ILevelLoadHost;
class Object;

// The outline of a drone ghost's surface, corners in order around it.
struct DronePath {
    PropertyRecord myProperty;
    std::vector<Vector> myPoints;
};

class Land : public Thing, public ILand {
public:
    // The type lists, in list order.
    enum TypeList { TELEPORTER1_LIST, TELEPORTER2_LIST, TELEPORTER3_LIST, WARP1_LIST, WARP2_LIST, WARP3_LIST,
        DEAD_ZONE_LIST, RESPAWN_ZONE_LIST, TYPE_LIST_COUNT };
    // The height out of TriangleBelow when nothing lies below, and the marker of the default limit.
    static constexpr float NOTHING_BELOW = -999999.0f;
    static constexpr float NOTHING_ABOVE = 999999.0f;
    static constexpr float DEFAULT_LIMIT = 999999.0f;
    // Object indices are bytes with 255 meaning none.
    static constexpr int MAX_OBJECTS = 255;
    // The surrounding box's stand-in object index; it is not stored.
    static constexpr int SURROUNDING_BOX = 12345;
    static constexpr const char* SURROUNDING_BOX_NAME = "(surrounding bounding box)";
    // Inside out, so that its floor faces up and its walls face into the level.
    static constexpr uint8_t SURROUNDING_BOX_FACING = 0;

    explicit Land(const IArena* arena);
    ~Land() override;

    // The level named by the launch word or the game: its keys, its objects and their surfaces,
    // the surrounding box, the level globals, the octree and, when wanted, the route graph.
    void LoadLevel(ILevelLoadHost& host);
    // The link names a surface of a loaded object; links that do not are ignored.
    bool IsValidLink(const PropertyRecord& property) const;

    // Turns the model's surfaces into land; records may be lengthened to one per surface.
    void AddSurfaces(const std::string& name, const Vandrel::Model& model, int objectIndex,
        std::vector<SurfaceProperties>& records);
    // Builds the octree over every triangle added so far.
    void BuildOctree();
    // Builds the computer players' route graph over every triangle added so far.
    void BuildRouteGraph();
    // A link a computer player could not travel (RouteGraph::Sever).
    void SeverRegionLink(const LinkKey& key);
    RouteGraph& GetRouteGraph() { return myRouteGraph; }
    const RouteGraph& GetRouteGraph() const { return myRouteGraph; }

    // Each scenery object's Thing::Load, in object order.
    void Load() override;
    // The objects' looks, then, when switched on, the route-marked triangles' outlines and directions.
    void UpdateVisual() override;
    void ShowObjects(bool visible);

    float GroundHeight(const Vector& position, float limit) const override;
    const LandTriangle* TriangleBelow(const Vector& position, bool upward, bool skipNonPhysical, float& height) const;
    bool TriangleBelow(const Vector& position, bool upward, bool skipNonPhysical, float& height,
        Vector& normal) const override;
    RegionKey RegionBelow(const Vector& position) const;
    // Null when the key names no surface of a loaded object.
    const SurfaceProperties* FindSurface(RegionKey key) const;
    LandTriangleList Query(const Geometry::IShape& shape) const;

    int FindObjectIndex(const std::string& name) const override;
    float GetHeightFactor() const override;
    int GetObjectCount() const override { return static_cast<int>(myObjects.size()); }
    const std::vector<SurfaceProperties>* GetObjectSurfaces(int object) const override;
    // The route graph's link with its exit point first and its connection point second.
    bool FindRegionLink(int fromObject, int fromSurface, int toObject, int toSurface, RegionLinkView& out) const override;

    const std::vector<Vector>& GetVertices() const { return myVertices; }
    const std::vector<LandTriangle>& GetTriangles() const { return myTriangles; }
    const std::vector<SurfaceProperties*>& GetTypeList(int list) const { return myTypeLists[list]; }
    const std::vector<DronePath>& GetDronePaths() const { return myDronePaths; }
    const Octree& GetOctree() const { return myOctree; }
    const std::string& GetFolder() const { return myFolder; }
    Object* GetObject(int index) const { return myObjects[index].get(); }

protected:
    std::string myFolder;
    std::vector<std::unique_ptr<Object>> myObjects;
    std::vector<SurfaceProperties> myOwnRecords;

private:
    struct SurfaceFlags;
    void AddSurface(const std::string& name, const Vandrel::Model::Surface& surface, SurfaceProperties& record);
    SurfaceFlags ScanProperties(SurfaceProperties& record) const;
    void AddTriangles(const std::string& name, const Vandrel::Model::Surface& surface, uint32_t base,
        SurfaceProperties& record, const SurfaceFlags& flags);
    void AddDronePath(const std::string& name, size_t firstTriangle, const PropertyRecord& property);
    void DrawRouteMarks() const;
    void CreateObjects();
    void AddObject(int i);
    void ApplyPretendRegions();
    void FillDestinations();
    void AddSurroundingBox();
    void SetLevelBox();

    std::unique_ptr<Thing> myCentreMarker;
    RouteGraph myRouteGraph;

    std::vector<DronePath> myDronePaths;
    // mutable: the query's stack is reused; queries are not re-entrant.
    mutable Octree myOctree;
    std::vector<Vector> myVertices;
    // One array, so that pointer order is triangle order.
    std::vector<LandTriangle> myTriangles;
    std::vector<SurfaceProperties*> myTypeLists[TYPE_LIST_COUNT];
};
