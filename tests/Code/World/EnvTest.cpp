// Entity lists: what is collected, removal and its error boxes, the per-frame refresh and marking.
#include "Code/World/Env.h"

#include "Code/World/Entity.h"
#include "Technology/Code/Base/Geometry/Frustum.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Vandrel::ElementList;

// An entity that says when it dies.
class TrackedEntity : public Entity {
public:
    // The flag belongs to the test and has to outlive the entity, because the destructor writes
    // through the pointer. The constructor leaves the flag alone, so each test sets it to false
    // first.
    TrackedEntity(const std::string& name, bool* deleted) : myDeleted(deleted) { SetName(name); }
    ~TrackedEntity() override { *myDeleted = true; }

private:
    bool* myDeleted;
};

// An element that is no Entity: it can hang below an entity but cannot be put in an Env, whose
// list takes entities.
class PlainElement : public Vandrel::BaseElement {
public:
    Vector& GetPosition(Vector& out, uint32_t) override { return out = Vector(); }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = Quaternion(); }
    bool Query(uint32_t) override { return false; }
};

// The caller keeps ownership and hands the Env only the raw pointer. The tests therefore never ask
// for deletion of an entity made here, as the unique_ptr would delete it a second time.
std::unique_ptr<Entity> Named(const std::string& name, const int32_t componentType = 0)
{
    auto entity = std::make_unique<Entity>();
    entity->SetName(name);
    entity->SetComponentType(componentType);
    return entity;
}

TEST(Env, CollectAppendsVisibleEntitiesOfExactlyThatTypeInListOrder)
{
    // The types are compared as whole values and not as bits: "both" has type 3, which contains 1
    // and 2, yet it shows up in neither result.
    const auto drawn = Named("drawn", 1), hidden = Named("hidden", 1), both = Named("both", 3);
    const auto light = Named("light", 2), last = Named("last", 1);
    hidden->SetVisible(false);
    Env env;
    for (Entity* entity : { drawn.get(), hidden.get(), both.get(), light.get(), last.get() })
        EXPECT_TRUE(env.Add(entity));
    // A null is refused and adds no entry, which is why the count below stays at five.
    EXPECT_FALSE(env.Add(nullptr));
    EXPECT_EQ(env.GetCount(), 5u);

    // The list starts with an entry of its own, so that a Collect which cleared it first would be
    // noticed.
    Entity earlier;
    ElementList visuals { &earlier };
    EXPECT_TRUE(env.Collect(Vandrel::COMPONENT_VISUAL, visuals));
    EXPECT_EQ(visuals, (ElementList { &earlier, drawn.get(), last.get() }));

    ElementList lights;
    EXPECT_TRUE(env.CollectForView(Frustum(), Vandrel::COMPONENT_LIGHT, lights));
    EXPECT_EQ(lights, (ElementList { light.get() }));
}

TEST(Env, RemoveTakesOutTheFirstEntryAndDeletesOnlyWhenAsked)
{
    bool deleted = false;
    TrackedEntity* const twice = new TrackedEntity("twice", &deleted);
    const auto other = Named("other", 1);
    twice->SetComponentType(1);
    // The same entity may be listed twice. The list runs twice, other, twice; taking out the first
    // entry leaves other, twice, whereas taking out the last would leave twice, other.
    Env env;
    env.Add(twice);
    env.Add(other.get());
    env.Add(twice);

    EXPECT_TRUE(env.Remove(twice, false));
    ElementList collected;
    env.Collect(1, collected);
    EXPECT_EQ(collected, (ElementList { other.get(), twice }));
    EXPECT_FALSE(env.Remove(nullptr, true));

    // Deletion is asked for only with the last entry. Deleting while a second entry remained would
    // leave a dangling pointer in the list.
    EXPECT_TRUE(env.Remove(twice, true));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(env.GetCount(), 1u);
}

TEST(Env, RemovingAnUnlistedEntityShowsItsNameAndDeletesNothing)
{
    Support::BoxCapture boxes;
    bool deleted = false;
    // The unique_ptr still owns the entity after the refused call, so a deletion inside Remove
    // would also end in a double delete here.
    std::unique_ptr<TrackedEntity> stray = std::make_unique<TrackedEntity>("stray", &deleted);
    Env env;
    EXPECT_FALSE(env.Remove(stray.get(), true));
    EXPECT_FALSE(deleted);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].myText, "Couldn't remove entity\nstray");
}

TEST(Env, RemoveWithChildrenUnlistsTheTreeAndDeletesThroughTheParent)
{
    bool parentDeleted = false, childDeleted = false, grandchildDeleted = false;
    TrackedEntity* const parent = new TrackedEntity("parent", &parentDeleted);
    TrackedEntity* const child = new TrackedEntity("child", &childDeleted);
    TrackedEntity* const grandchild = new TrackedEntity("grandchild", &grandchildDeleted);
    // AddChild hands the child to its parent. Nothing below deletes child or grandchild directly;
    // their flags turn true because the parent's end takes them along.
    parent->AddChild(child);
    parent->AddChild(new PlainElement);
    child->AddChild(grandchild);
    const auto bystander = Named("bystander");
    Env env;
    // The grandchild is listed ahead of its parent and a stranger stands between them, so the
    // removal cannot rely on the tree lying together or in order. The casts give the braces one
    // element type.
    for (Entity* entity : { static_cast<Entity*>(grandchild), bystander.get(), static_cast<Entity*>(parent),
                            static_cast<Entity*>(child) })
        env.Add(entity);

    Support::BoxCapture boxes;
    EXPECT_TRUE(env.RemoveWithChildren(parent, true));
    // The plain element was never listed, and no box appears for it: only children that are
    // entities count towards success or failure.
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(env.GetCount(), 1u);
    EXPECT_TRUE(parentDeleted);
    EXPECT_TRUE(childDeleted);
    EXPECT_TRUE(grandchildDeleted);
    EXPECT_FALSE(env.RemoveWithChildren(nullptr, true));
}

TEST(Env, RemoveWithDeleteLeavesAHeldEntityToItsHolder)
{
    bool parentDeleted = false, childDeleted = false, heldDeleted = false;
    TrackedEntity* const parent = new TrackedEntity("parent", &parentDeleted);
    TrackedEntity* const child = new TrackedEntity("child", &childDeleted);
    parent->AddChild(child);
    TrackedEntity* const held = new TrackedEntity("held", &heldDeleted);
    // The handle is a second owner besides the list. Asking Remove to delete then only gives up
    // the list's side, and the entity lives until the handle lets go.
    Vandrel::RefPtr<Entity> holder(held);
    Env env;
    env.Add(parent);
    env.Add(child);
    env.Add(held);

    // The child lives on under its parent, the held entity under its handle.
    EXPECT_TRUE(env.Remove(child, true));
    EXPECT_TRUE(env.Remove(held, true));
    EXPECT_FALSE(childDeleted);
    EXPECT_FALSE(heldDeleted);
    // Reading the names goes through both pointers, so an entity freed too early would be touched
    // here even if its flag had been misread.
    EXPECT_EQ(child->GetName(), "child");
    EXPECT_EQ(holder->GetName(), "held");
    EXPECT_EQ(env.GetCount(), 1u);

    holder.Reset();
    EXPECT_TRUE(heldDeleted);
    // The child left the list earlier but still hangs below its parent, so this one removal ends
    // both.
    EXPECT_TRUE(env.Remove(parent, true));
    EXPECT_TRUE(parentDeleted);
    EXPECT_TRUE(childDeleted);
}

TEST(Env, RemoveWithChildrenStopsAtTheFirstFailureAndReportsEachLevel)
{
    // The parent lives on the stack although deletion is asked for. That works only because the
    // failing child stops the call before the parent's own removal is reached.
    Entity parent;
    parent.SetName("parent");
    Entity* const listed = new Entity;
    Entity* const missing = new Entity;
    Entity* const notTried = new Entity;
    listed->SetName("listed");
    missing->SetName("missing");
    notTried->SetName("not tried");
    parent.AddChild(listed);
    parent.AddChild(missing);
    parent.AddChild(notTried);
    Env env;
    env.Add(&parent);
    env.Add(listed);
    env.Add(notTried);

    Support::BoxCapture boxes;
    EXPECT_FALSE(env.RemoveWithChildren(&parent, true));
    // The failure is reported from the inside out: the plain removal of "missing", then the tree
    // removal of "missing", then the tree removal of "parent" that contained it.
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].myText, "Couldn't remove entity\nmissing");
    EXPECT_EQ(boxes.Boxes()[1].myText, "Couldn't remove entity and children: \nmissing");
    EXPECT_EQ(boxes.Boxes()[2].myText, "Couldn't remove entity and children: \nparent");
    // The first child stays unlisted; the parent and the child after the failure stay listed.
    parent.SetComponentType(1);
    notTried->SetComponentType(1);
    // The first child gets the type as well, so its absence from the result comes from being
    // unlisted and not from a type that fails to match. Its parent still keeps it alive.
    listed->SetComponentType(1);
    ElementList collected;
    env.Collect(1, collected);
    EXPECT_EQ(collected, (ElementList { &parent, notTried }));
}

TEST(Env, RefreshAllRefreshesEveryEntityAndNothingBelow)
{
    Env env;
    // With nothing listed the call has to return without touching anything.
    env.RefreshAll();
    Entity animated;
    animated.SetClearChannelsOnRefresh(true);
    animated.SetPositionChannel(Vector(1, 0, 0), 1, 1.0f);
    animated.SetPosition(Vector(3, 4, 5));
    Entity* const child = new Entity;
    child->SetClearChannelsOnRefresh(true);
    child->SetPosition(Vector(6, 7, 8));
    animated.AddChild(child);
    env.Add(&animated);

    env.RefreshAll();
    EXPECT_EQ(animated.GetUsedChannelCount(), 0u);
    EXPECT_EQ(animated.GetInitialPosition(), Vector(3, 4, 5));
    // The child has the same clearing switch as its parent, so it would lose its channel and take
    // (6, 7, 8) as its initial position if the refresh went down the tree.
    EXPECT_EQ(child->GetUsedChannelCount(), 1u);
    EXPECT_EQ(child->GetInitialPosition(), Vector::ZERO);
}

TEST(Env, MarkAllDirtyRecomputesEveryListedEntityAndMarksItsTree)
{
    Entity entity;
    entity.SetPosition(1, 2, 3);
    entity.WorldMatrix();
    PlainElement* const below = new PlainElement;
    entity.AddChild(below);
    // Asking for the matrix clears the element's dirty mark; without this the final check could
    // pass on a mark left from its creation.
    below->WorldMatrix();
    Env env;
    env.Add(&entity);

    entity.SetPosition(4, 5, 6);
    env.MarkAllDirty();
    EXPECT_FALSE(entity.myIsDirty);
    Matrix4 cached;
    entity.GetMatrix(cached, 0);
    // Row 3 holds the translation. The x of 4 comes from the second position; a matrix left from
    // the first would give 1.
    EXPECT_EQ(cached.m[3][0], 4.0f);
    EXPECT_TRUE(below->myIsDirty);
}

TEST(Env, WorldAndOverlayAreTwoListsForTheWholeRun)
{
    EXPECT_EQ(&WorldEnv(), &WorldEnv());
    EXPECT_EQ(&OverlayEnv(), &OverlayEnv());
    EXPECT_NE(&WorldEnv(), &OverlayEnv());
}

} // namespace
