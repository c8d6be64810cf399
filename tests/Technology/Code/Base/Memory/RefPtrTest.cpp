// Tests of the intrusive count and its handle.
#include "Technology/Code/Base/Memory/RefPtr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Counts the live instances, so that a test sees exactly when the handle deletes.
struct Texture : Vandrel::RefCounted {
    static inline int theLive = 0;
    Texture() { ++theLive; }
    // A generated copy constructor would leave theLive alone while the destructor still lowers it,
    // so the count would end below zero.
    Texture(const Texture& other)
        : RefCounted(other)
    {
        ++theLive;
    }
    ~Texture() { --theLive; }
    int myWidth = 64;
};

using TexturePtr = Vandrel::RefPtr<Texture>;

class RefPtrTest : public ::testing::Test {
protected:
    void SetUp() override { Texture::theLive = 0; }
    // Runs after the handles local to the test body are gone, so a texture that was leaked or
    // deleted twice leaves a count other than 0.
    void TearDown() override { EXPECT_EQ(Texture::theLive, 0); }
};

TEST_F(RefPtrTest, CountIsTheFirstWordAndStartsAtZero)
{
    Texture* const texture = new Texture;
    // Starts at a value that the count must not have, so the 0 below has to come from the object.
    int32_t firstWord = -1;
    std::memcpy(&firstWord, texture, sizeof firstWord);
    EXPECT_EQ(firstWord, 0);
    const TexturePtr handle(texture);
    std::memcpy(&firstWord, texture, sizeof firstWord);
    EXPECT_EQ(firstWord, 1);
}

TEST_F(RefPtrTest, LastHandleDeletes)
{
    // The handle itself is on the heap, so that it can be destroyed while second still holds the
    // texture.
    TexturePtr* first = new TexturePtr(new Texture);
    {
        const TexturePtr second(*first);
        EXPECT_EQ(second->GetRefCount(), 2);
        delete first;
        EXPECT_EQ(Texture::theLive, 1);
        EXPECT_EQ(second->GetRefCount(), 1);
    }
    EXPECT_EQ(Texture::theLive, 0);
}

TEST_F(RefPtrTest, AssignCountsTheNewBeforeReleasingTheOld)
{
    TexturePtr a(new Texture);
    TexturePtr& alias = a;
    // Self-assignment at a count of 1: releasing first would delete the texture before it could be
    // counted again.
    a = alias;
    EXPECT_EQ(Texture::theLive, 1);
    EXPECT_EQ(a->GetRefCount(), 1);
    // The same hazard through a raw pointer to the object already held.
    a = a.Get();
    EXPECT_EQ(a->GetRefCount(), 1);

    TexturePtr b(new Texture);
    // The first texture loses its only handle and is deleted, which leaves one live texture with
    // two handles.
    a = b;
    EXPECT_EQ(Texture::theLive, 1);
    EXPECT_EQ(b->GetRefCount(), 2);
    EXPECT_TRUE(a == b);
}

TEST_F(RefPtrTest, NullHandlesCountNothing)
{
    TexturePtr empty;
    TexturePtr fromNull(static_cast<Texture*>(nullptr));
    const TexturePtr copy(empty);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(copy);
    empty = fromNull;
    TexturePtr one(new Texture);
    one.Reset();
    EXPECT_FALSE(one);
    EXPECT_EQ(Texture::theLive, 0);
    one.Reset();
}

TEST_F(RefPtrTest, CopiedObjectStartsUncounted)
{
    const TexturePtr original(new Texture);
    // The new object must begin at 0 for its handle to bring it to 1. Had it copied the original's
    // 1, it would stand at 2 and outlive its last handle.
    const TexturePtr copy(new Texture(*original));
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(original->GetRefCount(), 1);
}

} // namespace
