// The draw queue of both devices: every submitted draw is copied into an item and filed into
// one of four lists, the lists are sorted, and the items come back in drawing order: opaque
// meshes, then blended meshes and sprite sets back to front, then the submission-ordered
// meshes as submitted, then the last list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/DisplayDevices/Device/DeviceHandles.h"
#include "Technology/Code/DisplayDevices/Device/RenderInfo.h"

namespace Vandrel {

class DeviceMaterial;
class DrawObject;

// One queued draw.
struct DrawItem {
    DrawObjectHandle myObject;
    RenderInfo myInfo; // a copy of what was submitted
    float myDepthKey = 0.0f;
    float mySortBias = 0.0f;
    int32_t mySortKey = 0; // the material's sort key (opaque draws)
};

// What a device's renderer implements to draw the queue's items.
class IDrawItemDrawer {
public:
    virtual void DrawItem(const DrawItem& item) = 0;

protected:
    ~IDrawItemDrawer() = default;
};

class DrawQueue {
public:
    enum List { OPAQUE_LIST, DEPTH_SORTED_LIST, SUBMISSION_LIST, LAST_LIST, LIST_COUNT };

    // Queues a draw of object (whose handle is given) with a copy of info and answers the new
    // item count. In queue mode 1 every item goes to the opaque list in submission order;
    // otherwise a sprite set goes to the depth-sorted list at its first sprite's depth, a mesh
    // instance without a material (null) to the opaque list, one whose material is submission
    // ordered to the submission list, a blended one to the depth-sorted list and any other to
    // the opaque list, at the view depth of its placement with its material's sort bias. The
    // mode an item was added in holds for it.
    int32_t Add(DrawObjectHandle handle, const DrawObject& object, const DeviceMaterial* material,
                const RenderInfo& info);

    // Affects only items added afterwards.
    void SetMode(int32_t mode) { myMode = mode; }
    int32_t GetMode() const { return myMode; }

    // The opaque list by material sort key, the depth-sorted and last lists back to front (by
    // depth key minus sort bias, largest first); the submission list stays as submitted.
    void Sort();

    // The next item in drawing order; null when every list is exhausted.
    const DrawItem* Next();

    // Empties the queue (counts and cursors 0), keeping its storage unless asked to free it.
    void Reset(bool freeStorage);

    // Hands every item to the drawer in drawing order, then empties the queue keeping its storage.
    void DrawAll(IDrawItemDrawer& drawer);

    int32_t GetItemCount() const { return static_cast<int32_t>(myItems.size()); }
    // The items of a list in their present order.
    std::vector<const DrawItem*> GetList(List list) const;

    // The view-space depth of position under the camera's view matrix: larger is farther.
    static float ViewDepth(const Camera& camera, const Vector& position);

private:
    struct ItemList {
        std::vector<uint32_t> myItems; // indices into the item array, which may move as it grows
        size_t myCursor = 0;
    };

    std::vector<DrawItem> myItems;
    ItemList myLists[LIST_COUNT];
    int32_t myMode = 1;
};

} // namespace Vandrel
