// Scene elements: local and world matrices, the cache, children's references and component detach.
#include "Technology/Code/Vandrel/Component.h"
#include "Technology/Code/Vandrel/Element.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Vandrel::BaseElement;

// An element with a settable pose that counts how often its pose is read and says when it dies.
class TestElement : public BaseElement {
public:
    // The flag is borrowed and written from the destructor, so it must outlive the element. Null
    // means that no test is watching for the death.
    explicit TestElement(bool* destroyed = nullptr) : myDestroyed(destroyed) {}
    ~TestElement() override
    {
        if (myDestroyed)
            *myDestroyed = true;
    }

    Vector& GetPosition(Vector& out, uint32_t) override
    {
        // WorldMatrix reads the pose only when it rebuilds, so this count tells a rebuilt matrix
        // from a cached one.
        ++myPositionReads;
        return out = myPosition;
    }
    Quaternion& GetOrientation(Quaternion& out, uint32_t) override { return out = myOrientation; }
    bool Query(uint32_t) override { return true; }

    Vector myPosition;
    Quaternion myOrientation;
    int myPositionReads = 0;

private:
    bool* myDestroyed;
};

class TestComponent : public Vandrel::IComponent {
public:
    // This sets only the component's side of the link. The element learns of the component through
    // SetComponent, so a test has to do both.
    explicit TestComponent(Vandrel::IElement* element) { myElement = element; }
};

void ExpectMatrix(const Matrix4& actual, const float (&expected)[4][4])
{
    // A tolerance is needed because a turn built from sqrt(0.5) leaves rounding errors where the
    // exact matrix has 0 or 1.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected[row][column], 1e-6f) << "row " << row << " column " << column;
}

// 90 degrees about y: (cos 45, 0, sin 45, 0).
const Quaternion QUARTER_TURN_ABOUT_Y(std::sqrt(0.5f), 0.0f, std::sqrt(0.5f), 0.0f);

TEST(Element, RootWorldMatrixIsItsPoseWithTranslationInRowThree)
{
    TestElement root;
    root.myPosition.Set(1.0f, 2.0f, 3.0f);
    ExpectMatrix(*root.WorldMatrix(), { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 1, 2, 3, 1 } });
    Matrix4 copied;
    // The pose ignores the time, so any value has to give the same matrix as WorldMatrix, here
    // copied into the caller's storage.
    root.GetMatrix(copied, 1234);
    ExpectMatrix(copied, { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 1, 2, 3, 1 } });
}

TEST(Element, ChildWorldIsLocalTimesParent)
{
    TestElement parent;
    parent.myPosition.Set(0.0f, 0.0f, 5.0f);
    parent.myOrientation = QUARTER_TURN_ABOUT_Y;
    // Children come from the heap because the parent's reference is the only one, and its release
    // deletes them. The parent can stay on the stack.
    TestElement* const child = new TestElement;
    child->myPosition.Set(1.0f, 0.0f, 0.0f);
    parent.AddChild(child);

    // p M rotates (1, 0, 0) by the quarter turn about y to (0, 0, -1); the child's offset is
    // rotated by the parent, then moved to the parent's position: (0, 0, 4), not (1, 0, 5).
    ExpectMatrix(*child->WorldMatrix(), { { 0, 0, -1, 0 }, { 0, 1, 0, 0 }, { 1, 0, 0, 0 }, { 0, 0, 4, 1 } });
    // Only the child was asked, yet the parent is up to date too: the child's rebuild goes through
    // the parent's world matrix.
    EXPECT_FALSE(parent.myIsDirty);
}

TEST(Element, CacheIsKeptUntilDirtyAndAParentsMoveReachesChildrenThroughTheTreeFlags)
{
    TestElement parent;
    TestElement* const child = new TestElement;
    parent.AddChild(child);
    child->myPosition.Set(1.0f, 0.0f, 0.0f);

    // This first request builds both matrices, which reads each pose once. The second request must
    // add no reads.
    const Matrix4* const first = child->WorldMatrix();
    EXPECT_EQ(child->WorldMatrix(), first);
    EXPECT_EQ(child->myPositionReads, 1);
    EXPECT_EQ(parent.myPositionReads, 1);

    // Moving the parent and marking it alone leaves the child's cache as it was.
    parent.myPosition.Set(0.0f, 10.0f, 0.0f);
    // The child looks at its own flag first. That flag is still clear, so it returns its cache
    // without asking the parent, and y stays 0.
    parent.myIsDirty = true;
    EXPECT_FLOAT_EQ(child->WorldMatrix()->m[3][1], 0.0f);
    EXPECT_EQ(child->myPositionReads, 1);

    // Marking the tree, as the element lists do each frame, brings the child after its parent.
    parent.myPosition.Set(0.0f, 20.0f, 0.0f);
    parent.MarkTreeDirty();
    EXPECT_TRUE(child->myIsDirty);
    const Matrix4* const moved = child->WorldMatrix();
    // The rebuild writes into the same storage, so a pointer obtained earlier now shows the new
    // values.
    EXPECT_EQ(moved, first);
    EXPECT_FLOAT_EQ(moved->m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(moved->m[3][1], 20.0f);
    EXPECT_EQ(child->myPositionReads, 2);
    // Two reads, not three: the move to y = 10 was never read, because the child answered from its
    // cache.
    EXPECT_EQ(parent.myPositionReads, 2);
}

TEST(Element, AddChildTakesOneReferenceAndTheParentsDeathReleasesIt)
{
    bool keptDestroyed = false;
    bool ownedDestroyed = false;
    TestElement* const kept = new TestElement(&keptDestroyed);
    TestElement* const owned = new TestElement(&ownedDestroyed);
    // A new element starts with no references. This one belongs to the test, so AddChild brings
    // kept to 2 and owned to 1.
    kept->AddRef();
    {
        TestElement parent;
        parent.AddChild(kept);
        parent.AddChild(owned);
        EXPECT_EQ(kept->GetRefCount(), 2);
        EXPECT_EQ(owned->GetRefCount(), 1);
        EXPECT_EQ(kept->myParent, &parent);
        ASSERT_EQ(parent.myChildren.size(), 2u);
        EXPECT_EQ(parent.myChildren[0], kept);
    }
    EXPECT_TRUE(ownedDestroyed);
    EXPECT_FALSE(keptDestroyed);
    EXPECT_EQ(kept->GetRefCount(), 1);
    // A surviving child must lose its parent pointer, or it would point at a destroyed element.
    EXPECT_EQ(kept->myParent, nullptr);
    kept->Release();
    EXPECT_TRUE(keptDestroyed);
}

TEST(Element, RefPtrHoldsAnElement)
{
    bool destroyed = false;
    {
        const Vandrel::RefPtr<TestElement> first(new TestElement(&destroyed));
        const Vandrel::RefPtr<TestElement> second = first;
        EXPECT_EQ(first->GetRefCount(), 2);
    }
    EXPECT_TRUE(destroyed);
}

TEST(Element, DestroyingAComponentDetachesIt)
{
    TestElement element;
    TestComponent* const component = new TestComponent(&element);
    element.SetComponentType(Vandrel::COMPONENT_VISUAL);
    element.SetComponent(component);
    EXPECT_EQ(element.GetComponent(), component);
    // The component is deleted while still attached, so its destructor has to clear both the
    // element's pointer and its type.
    delete component;
    EXPECT_EQ(element.GetComponentType(), Vandrel::COMPONENT_NONE);
    EXPECT_EQ(element.GetComponent(), nullptr);
}

TEST(Element, ChannelSettersDoNothingOnTheBase)
{
    TestElement element;
    element.myPosition.Set(1.0f, 2.0f, 3.0f);
    element.SetPositionChannel(Vector(9.0f, 9.0f, 9.0f), 0, 1.0f);
    element.SetChannelFromMatrix(Matrix4(), 3, 0.5f);
    // The value 3 is the element's own z. A base setter that stored its argument could show up as
    // 9 here.
    EXPECT_FLOAT_EQ(element.WorldMatrix()->m[3][2], 3.0f);
}

} // namespace
