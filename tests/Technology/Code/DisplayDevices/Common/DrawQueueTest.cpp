// The draw queue through the resource table: which list each draw goes to, the sort, the
// drawing order and growth.
#include "Technology/Code/DisplayDevices/Common/DrawQueue.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>
#include "Rigs.h"

namespace {

using namespace Vandrel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the objects it is handed.
class Drawer : public IDrawItemDrawer {
public:
    void DrawItem(const Vandrel::DrawItem& item) override { myDrawn.push_back(item.myObject); }
    std::vector<DrawObjectHandle> myDrawn;
};

// Builds objects in a hardware resource table and submits them to one queue. Tests look at the
// lists with List, which leaves the items in place, before they call Drawn, which empties the
// queue.
class DrawQueueTest : public ::testing::Test {
protected:
    // A mesh instance with a material of these settings (no material when kind is NONE).
    enum Kind { NONE, OPAQUE, BLENDED, IN_ORDER };
    // Settings reach the queue through the material: the bias is stored as its depth offset, and
    // the blend factors sit in its single pass. NONE returns early, so the object never gets a
    // material.
    DrawObjectHandle Mesh(Kind kind, float sortBias = 0.0f)
    {
        const DrawObjectHandle object = myTable.CreateDrawObject(DRAW_OBJECT_MESH_INSTANCE);
        if (kind == NONE)
            return object;
        MaterialDesc desc;
        desc.myDrawInOrder = kind == IN_ORDER;
        desc.myDepthOffset = sortBias;
        const MaterialHandle material = myTable.CreateMaterialFromDesc(desc);
        DevicePass pass;
        if (kind == BLENDED) {
            // In the engine's numbering 4 is source alpha and 5 is inverse source alpha, the usual
            // transparency blend.
            pass.mySrcBlend = 4;
            pass.myDestBlend = 5;
        }
        myTable.AddMaterialPass(material, pass);
        myTable.SetDrawObjectMaterial(object, material);
        return object;
    }
    DrawObjectHandle Sprites(float depth)
    {
        const DrawObjectHandle object = myTable.CreateDrawObject(DRAW_OBJECT_SPRITE_SET);
        myTable.SetSpriteCount(object, 2);
        myTable.SetSpriteDepth(object, 0, depth);
        myTable.SetSpriteDepth(object, 1, 1000.0f); // only the first sprite's depth counts
        return object;
    }
    // Submitted with the default camera (at the origin, looking down -z): its depth is -z.
    int32_t Submit(DrawObjectHandle object, float depth = 0.0f)
    {
        RenderInfo info;
        info.myTransform.myPosition = Vector(0.0f, 0.0f, -depth);
        return myTable.SubmitDrawObject(myQueue, object, info);
    }
    // Draws everything queued and returns the objects in drawing order. DrawAll does not sort, so
    // tests that need sorted output call Sort first.
    std::vector<DrawObjectHandle> Drawn()
    {
        Drawer drawer;
        myQueue.DrawAll(drawer);
        return drawer.myDrawn;
    }
    std::vector<DrawObjectHandle> List(DrawQueue::List list) const
    {
        std::vector<DrawObjectHandle> objects;
        for (const DrawItem* item : myQueue.GetList(list))
            objects.push_back(item->myObject);
        return objects;
    }

    // The rig must be declared before the reference, since members are initialised in declaration
    // order and myTable refers into it.
    Rigs::Hardware myRig;
    HwResourceTable& myTable = myRig.myTable;
    DrawQueue myQueue;
};

TEST_F(DrawQueueTest, InOrderModeKeepsSubmissionOrder)
{
    // A new queue starts in this mode. Every item then goes to OPAQUE_LIST whatever its kind, so a
    // blended mesh and a sprite set stay where they were submitted.
    EXPECT_EQ(myQueue.GetMode(), QUEUE_MODE_IN_ORDER);
    const auto a = Mesh(BLENDED), b = Sprites(5.0f), c = Mesh(OPAQUE);
    // The result of a submission is the number of items now queued, or 0 when the object was not
    // taken.
    EXPECT_EQ(Submit(a, 10.0f), 1);
    EXPECT_EQ(Submit(b), 2);
    EXPECT_EQ(Submit(c, 20.0f), 3);
    EXPECT_THAT(List(DrawQueue::OPAQUE_LIST), ElementsAre(a, b, c));
    EXPECT_THAT(Drawn(), ElementsAre(a, b, c));
    EXPECT_EQ(myQueue.GetItemCount(), 0);
    EXPECT_FALSE(myQueue.Next());
}

TEST_F(DrawQueueTest, BlendedDrawsComeBackToFront)
{
    // Only in classify mode do blended draws get the list that Sort orders by depth. The near mesh
    // is submitted first so that submission order alone would fail the test.
    myQueue.SetMode(QUEUE_MODE_CLASSIFY);
    const auto near = Mesh(BLENDED), far = Mesh(BLENDED);
    Submit(near, 10.0f);
    Submit(far, 20.0f);
    myQueue.Sort();
    EXPECT_THAT(Drawn(), ElementsAre(far, near));

    // Keys are depth minus bias: 10 - 15 = -5 stays behind 20 - 0.
    const auto biased = Mesh(BLENDED, 15.0f), plain = Mesh(BLENDED, 0.0f);
    Submit(biased, 10.0f);
    Submit(plain, 20.0f);
    myQueue.Sort();
    EXPECT_THAT(Drawn(), ElementsAre(plain, biased));
    // 20 - 15 = 5 comes after 10 - 0.
    const auto nearPlain = Mesh(BLENDED, 0.0f), farBiased = Mesh(BLENDED, 15.0f);
    Submit(nearPlain, 10.0f);
    Submit(farBiased, 20.0f);
    myQueue.Sort();
    EXPECT_THAT(Drawn(), ElementsAre(nearPlain, farBiased));
}

TEST_F(DrawQueueTest, EachKindOfDrawHasItsList)
{
    myQueue.SetMode(QUEUE_MODE_CLASSIFY);
    // The in-order mesh has a bias and the sprite set its own depth, to show which of these reach
    // the key. The bare mesh has no material and must be treated as opaque.
    const auto inOrder1 = Mesh(IN_ORDER, 3.0f), sprites = Sprites(15.0f), opaque = Mesh(OPAQUE), bare = Mesh(NONE);
    const auto blended = Mesh(BLENDED), inOrder2 = Mesh(IN_ORDER);
    Submit(inOrder1, 50.0f);
    Submit(sprites);
    Submit(opaque, 5.0f);
    Submit(bare, 40.0f);
    Submit(blended, 10.0f);
    Submit(inOrder2, 60.0f);
    EXPECT_THAT(List(DrawQueue::OPAQUE_LIST), ElementsAre(opaque, bare));
    EXPECT_THAT(List(DrawQueue::DEPTH_SORTED_LIST), ElementsAre(sprites, blended));
    EXPECT_THAT(List(DrawQueue::SUBMISSION_LIST), ElementsAre(inOrder1, inOrder2));
    EXPECT_THAT(List(DrawQueue::LAST_LIST), IsEmpty());
    const auto items = myQueue.GetList(DrawQueue::DEPTH_SORTED_LIST);
    EXPECT_EQ(items[0]->myDepthKey, 15.0f); // the first sprite's depth
    EXPECT_EQ(items[1]->myDepthKey, 10.0f);
    const auto ordered = myQueue.GetList(DrawQueue::SUBMISSION_LIST);
    // Items kept in submission order get key 0: the depth of 50 is ignored and the bias of 3 is
    // stored without being subtracted.
    EXPECT_EQ(ordered[0]->myDepthKey, 0.0f);
    EXPECT_EQ(ordered[0]->mySortBias, 3.0f);
    EXPECT_EQ(myQueue.GetList(DrawQueue::OPAQUE_LIST)[1]->myDepthKey, 40.0f);

    myQueue.Sort();
    // The lists are drawn one after another: opaque, depth sorted, then submission. The sprites
    // (15) come before the blended mesh (10) because larger keys are drawn first, and the in-order
    // meshes come last although they lie farthest away.
    EXPECT_THAT(Drawn(), ElementsAre(opaque, bare, sprites, blended, inOrder1, inOrder2));
}

TEST_F(DrawQueueTest, TheViewDepthIsTheDistanceAlongTheCamerasForwardAxis)
{
    RenderInfo info;
    info.myCamera.myPosition = Vector(1.0f, 2.0f, 3.0f);
    info.myCamera.myForward = Vector(0.6f, 0.0f, -0.8f);
    info.myCamera.myRight = Vector(0.8f, 0.0f, 0.6f);
    // The offset from the camera is (3, -3, -8). The forward axis has no y part, so the -3 does
    // not count.
    const Vector position(4.0f, -1.0f, -5.0f);
    // forward . (position - camera) = 0.6 x 3 + 0 - 0.8 x -8
    EXPECT_NEAR(DrawQueue::ViewDepth(info.myCamera, position), 8.2f, 1e-5f);
    EXPECT_NEAR(DrawQueue::ViewDepth(info.myCamera, info.myCamera.myPosition), 0.0f, 1e-6f);
}

// The mode is applied when an item is added. Changing it does not move earlier items, so the first
// sprite set stays in OPAQUE_LIST although it would now be classified as depth sorted.
TEST_F(DrawQueueTest, TheModeHoldsForTheItemsAddedInIt)
{
    const auto first = Sprites(1.0f), second = Sprites(2.0f);
    Submit(first);
    myQueue.SetMode(QUEUE_MODE_CLASSIFY);
    Submit(second);
    EXPECT_THAT(List(DrawQueue::OPAQUE_LIST), ElementsAre(first));
    EXPECT_THAT(List(DrawQueue::DEPTH_SORTED_LIST), ElementsAre(second));
}

TEST_F(DrawQueueTest, ManyItemsAreEachDrawnOnce)
{
    myQueue.SetMode(QUEUE_MODE_CLASSIFY);
    std::vector<DrawObjectHandle> submitted;
    for (int i = 0; i < 95; ++i) {
        const Kind kind = static_cast<Kind>(i % 4);
        // Every fifth object is a sprite set, 19 of the 95, and the rest cycle through the four
        // kinds of mesh. As 4 and 5 share no factor, each kind still occurs among the meshes.
        submitted.push_back(i % 5 == 0 ? Sprites(static_cast<float>(i)) : Mesh(kind));
        EXPECT_EQ(Submit(submitted.back(), static_cast<float>(i % 7)), i + 1);
    }
    myQueue.Sort();
    auto drawn = Drawn();
    EXPECT_EQ(drawn.size(), 95u);
    // Drawing order depends on lists and keys, so both sides are sorted by id first. Equal vectors
    // then show that no item was lost or drawn twice.
    std::sort(drawn.begin(), drawn.end(), [](auto a, auto b) { return a.Id() < b.Id(); });
    std::sort(submitted.begin(), submitted.end(), [](auto a, auto b) { return a.Id() < b.Id(); });
    EXPECT_EQ(drawn, submitted);
    // The queue is empty and takes a new frame.
    EXPECT_FALSE(myQueue.Next());
    Submit(submitted[0]);
    EXPECT_EQ(myQueue.GetItemCount(), 1);
    // Resetting drops an item that was never drawn, where the earlier part emptied the queue by
    // drawing.
    myQueue.Reset(true);
    EXPECT_EQ(myQueue.GetItemCount(), 0);
    EXPECT_FALSE(myQueue.Next());
}

TEST_F(DrawQueueTest, ReleasedObjectsAndMaterials)
{
    myQueue.SetMode(QUEUE_MODE_CLASSIFY);
    DrawObjectHandle gone = Mesh(OPAQUE);
    // Releasing clears the handle it is given, so a copy is kept to submit an object that no
    // longer exists.
    const DrawObjectHandle kept = gone;
    myTable.ReleaseDrawObject(gone);
    EXPECT_FALSE(gone);
    EXPECT_EQ(Submit(kept), 0); // not queued
    // A mesh instance whose material is gone is drawn as one without a material.
    const auto orphan = Mesh(BLENDED);
    MaterialHandle material = myTable.FindDrawObject(orphan)->AsMeshInstance()->myMaterial;
    myTable.ReleaseMaterial(material);
    Submit(orphan, 30.0f);
    EXPECT_THAT(List(DrawQueue::OPAQUE_LIST), ElementsAre(orphan));
    // The mesh was built as blended, but without its material it goes to the opaque list. It still
    // gets its view depth as the key.
    EXPECT_EQ(myQueue.GetList(DrawQueue::OPAQUE_LIST)[0]->myDepthKey, 30.0f);
}

TEST_F(DrawQueueTest, ItemsCarryACopyOfWhatWasSubmitted)
{
    const auto object = Mesh(OPAQUE);
    RenderInfo info;
    info.myTime = 1234;
    info.myDetail = 0.5f;
    info.myFog.myEnabled = true;
    info.myLightSet.myLightCount = 2;
    myTable.SubmitDrawObject(myQueue, object, info);
    // Changed after submission to show that the queued item holds its own values: it must still
    // report 1234.
    info.myTime = 0;
    // Next hands over the item and takes it off the queue, so the second call at the end finds
    // nothing.
    const DrawItem* item = myQueue.Next();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->myObject, object);
    EXPECT_EQ(item->myInfo.myTime, 1234u);
    EXPECT_EQ(item->myInfo.myDetail, 0.5f);
    EXPECT_TRUE(item->myInfo.myFog.myEnabled);
    EXPECT_EQ(item->myInfo.myLightSet.myLightCount, 2);
    EXPECT_FALSE(myQueue.Next());
}

} // namespace
