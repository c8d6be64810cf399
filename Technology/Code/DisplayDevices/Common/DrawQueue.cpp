// Classifying, sorting and reading the draw queue.
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include <algorithm>
#include "Technology/Code/DisplayDevices/Common/DeviceMaterial.h"
#include "Technology/Code/DisplayDevices/Common/DrawObject.h"
#include "Technology/Code/DisplayDevices/Device/DeviceTypes.h"
#include "Technology/Code/DisplayDevices/Device/ScreenMaths.h"

namespace Vandrel {

// Files submitted draws into lists, sorts the lists and hands the items back in drawing order. The
// items stay in the order added while the lists hold indices to them, so a sort moves small
// numbers and not whole items. Next and DrawAll do not sort, so Sort must come after the last Add
// and before the first read. The cursors move on until Reset puts them back to 0.
float DrawQueue::ViewDepth(const Camera& camera, const Vector& position)
{
    const Matrix4 view = ViewMatrix(camera);
    // The row (x, y, -z, 1) times the view matrix's third column; the other columns are not
    // needed.
    return position.x * view.m[0][2] + position.y * view.m[1][2] + -position.z * view.m[2][2] + view.m[3][2];
}

int32_t DrawQueue::Add(const DrawObjectHandle handle, const DrawObject& object, const DeviceMaterial* const material,
                       const RenderInfo& info)
{
    DrawItem item;
    item.myObject = handle;
    item.myInfo = info;
    List list = OPAQUE_LIST;
    // In order mode the keys stay 0, so the stable sort leaves the items as submitted.
    if (myMode != QUEUE_MODE_IN_ORDER) {
        if (const SpriteSet* const sprites = object.AsSpriteSet()) {
            item.myDepthKey = sprites->GetSortDepth();
            list = DEPTH_SORTED_LIST;
        } else if (!material) {
            item.myDepthKey = ViewDepth(info.myCamera, info.myTransform.myPosition);
        } else if (material->IsSubmissionOrdered()) {
            item.mySortBias = material->GetSortBias();
            list = SUBMISSION_LIST;
        } else {
            item.myDepthKey = ViewDepth(info.myCamera, info.myTransform.myPosition);
            item.mySortBias = material->GetSortBias();
            item.mySortKey = material->GetSortKey();
            list = material->IsBlended() ? DEPTH_SORTED_LIST : OPAQUE_LIST;
        }
    }
    // Must precede the push_back below: the size before it is the new item's index.
    myLists[list].myItems.push_back(static_cast<uint32_t>(myItems.size()));
    myItems.push_back(item);
    return GetItemCount();
}

void DrawQueue::Sort()
{
    const auto byKey = [this](const uint32_t a, const uint32_t b) { return myItems[a].mySortKey < myItems[b].mySortKey; };
    const auto backToFront = [this](const uint32_t a, const uint32_t b) {
        // A positive bias draws an item later, as if nearer: depth 10 with bias 3 counts as 7 and
        // follows depth 8 without bias.
        return myItems[a].myDepthKey - myItems[a].mySortBias > myItems[b].myDepthKey - myItems[b].mySortBias;
    };
    // Stable, so draws with equal keys keep their submission order.
    std::stable_sort(myLists[OPAQUE_LIST].myItems.begin(), myLists[OPAQUE_LIST].myItems.end(), byKey);
    for (const List list : {DEPTH_SORTED_LIST, LAST_LIST})
        std::stable_sort(myLists[list].myItems.begin(), myLists[list].myItems.end(), backToFront);
}

const DrawItem* DrawQueue::Next()
{
    // The order of the List enum is the drawing order. The pointer returned holds until the next
    // Add or Reset.
    for (ItemList& list : myLists)
        if (list.myCursor < list.myItems.size())
            return &myItems[list.myItems[list.myCursor++]];
    return nullptr;
}

void DrawQueue::Reset(const bool freeStorage)
{
    myItems.clear();
    for (ItemList& list : myLists) {
        list.myItems.clear();
        list.myCursor = 0;
        // Clearing keeps the capacity, so the storage is given back by this separate request,
        // which must follow the clear.
        if (freeStorage)
            list.myItems.shrink_to_fit();
    }
    if (freeStorage)
        myItems.shrink_to_fit();
}

void DrawQueue::DrawAll(IDrawItemDrawer& drawer)
{
    while (const DrawItem* const item = Next())
        drawer.DrawItem(*item);
    Reset(false);
}

std::vector<const DrawItem*> DrawQueue::GetList(const List list) const
{
    std::vector<const DrawItem*> items;
    // Leaves the cursors alone, so it can be called between calls of Next.
    for (const uint32_t index : myLists[list].myItems)
        items.push_back(&myItems[index]);
    return items;
}

} // namespace Vandrel
