// Tests of the named resource cache.
#include "Technology/Code/Base/Memory/ResourceCache.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Records which resources are alive, so that a test sees what the cache deletes.
class Counted : public Resource {
public:
    // Holds names, not instances: two live objects of one name share an entry, and the first to
    // die removes it.
    static inline std::set<std::string> theLive;
    explicit Counted(const std::string& name)
        : Resource(name)
    {
        theLive.insert(name);
    }
    ~Counted() override { theLive.erase(GetName()); }
};

class ResourceCacheTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::theLive.clear(); }

    // Creates, adds and references one resource, as a loading cache does.
    Resource* Load(ResourceCache& cache, const std::string& name)
    {
        Resource* const resource = new Counted(name);
        cache.Add(resource);
        // Add takes no reference of its own, so the resource leaves here with a count of 1 and one
        // Release brings it to 0.
        resource->AddRef();
        return resource;
    }
    static std::set<std::string> Live() { return Counted::theLive; }
};

TEST_F(ResourceCacheTest, KeepsTheMostRecentlyUnusedUpToTheLimit)
{
    ResourceCache cache(2);
    Resource* const a = Load(cache, "a");
    Resource* const b = Load(cache, "b");
    Resource* const c = Load(cache, "c");
    // With keep set, a resource that reaches 0 joins the unused list instead of being deleted. The
    // list holds two, so releasing c pushes out a, the one unused for longest.
    cache.Release(a, true);
    cache.Release(b, true);
    EXPECT_EQ(Live(), (std::set<std::string> { "a", "b", "c" }));
    cache.Release(c, true);
    EXPECT_EQ(Live(), (std::set<std::string> { "b", "c" }));
    EXPECT_EQ(cache.GetUnusedCount(), 2u);
    EXPECT_EQ(cache.Lookup("a"), nullptr);
    EXPECT_EQ(cache.Lookup("b"), b);
}

TEST_F(ResourceCacheTest, FindTakesAResourceBackFromTheUnusedList)
{
    ResourceCache cache(2);
    Resource* const a = Load(cache, "a");
    Resource* const b = Load(cache, "b");
    cache.Release(a, true);
    cache.Release(b, true);
    // Find adds a reference, from 0 to 1, and takes a off the unused list, which then holds b
    // alone.
    EXPECT_EQ(cache.Find("a"), a);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(cache.GetUnusedCount(), 1u);
    // Released again, a is the most recently unused: the next one to go is b.
    cache.Release(a, true);
    Load(cache, "c");
    // The list is now b, a, c in order of release, one over the limit, so b is deleted.
    cache.ReleaseByName("c", true);
    EXPECT_EQ(Live(), (std::set<std::string> { "a", "c" }));
    EXPECT_EQ(cache.Find("missing"), nullptr);
}

TEST_F(ResourceCacheTest, ReleaseDeletesOnlyAtZeroAndWithoutKeep)
{
    ResourceCache cache(8);
    Resource* const a = Load(cache, "a");
    // Find also counts a resource in use: a now has two references, and only the second Release
    // below deletes it and drops its name.
    EXPECT_EQ(cache.Find("a"), a);
    cache.Release(a, false);
    EXPECT_EQ(Live(), (std::set<std::string> { "a" }));
    cache.Release(a, false);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(cache.Lookup("a"), nullptr);
}

TEST_F(ResourceCacheTest, AddKeepsTheFirstOfAName)
{
    ResourceCache cache(8);
    Resource* const first = Load(cache, "same");
    // Lives on the stack, so the cache must not adopt it: its destructor would delete an object
    // that did not come from new.
    Counted second("same");
    cache.Add(&second);
    EXPECT_EQ(cache.Lookup("same"), first);
    EXPECT_EQ(second.GetRefCount(), 0);
}

TEST_F(ResourceCacheTest, RemoveHandsTheResourceBack)
{
    // Declared outside the block so that the pointer outlasts the cache.
    Resource* removed = nullptr;
    {
        ResourceCache cache(8);
        removed = Load(cache, "a");
        cache.Release(removed, true);
        // Ends the cache's ownership, also for a resource on the unused list. The destructor then
        // leaves it alone, and the test must delete it.
        cache.Remove(removed);
        EXPECT_EQ(cache.Lookup("a"), nullptr);
        EXPECT_EQ(cache.GetUnusedCount(), 0u);
    }
    EXPECT_EQ(Live(), (std::set<std::string> { "a" }));
    delete removed;
}

TEST_F(ResourceCacheTest, DestructionDeletesEverythingCached)
{
    {
        // The cache deletes what it holds whatever the count: "used" still has one reference here,
        // so a pointer kept past the cache would dangle.
        ResourceCache cache(8);
        Load(cache, "used");
        cache.Release(Load(cache, "unused"), true);
    }
    EXPECT_TRUE(Live().empty());
}

TEST_F(ResourceCacheTest, ReleaseByNameOfAnUncachedNameDoesNothing)
{
    ResourceCache cache(8);
    Load(cache, "a");
    cache.ReleaseByName("nobody", true);
    cache.ReleaseByName("nobody", false);
    // Lookup adds no reference, unlike Find, so this reads the count that Load left.
    EXPECT_EQ(cache.Lookup("a")->GetRefCount(), 1);
}

TEST_F(ResourceCacheTest, LimitZeroKeepsNothing)
{
    ResourceCache cache(0);
    // Even with keep set, a limit of 0 deletes the resource at once, which leaves nothing for
    // Trim.
    cache.Release(Load(cache, "a"), true);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(cache.Trim(), 0u);
}

} // namespace
