// A cache of resources by name, keeping up to a limit of resources that nobody uses any more.
#pragma once
#include "Technology/Code/Base/Memory/Resource.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

// The cache owns every resource in it. An unused limit of 0 keeps nothing unused: the switch that
// turns the keeping off.
class ResourceCache {
public:
    explicit ResourceCache(uint32_t unusedLimit);
    // Deletes every cached resource, whatever its count.
    virtual ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // The cached resource with one more reference (taken out of the unused list), or null.
    virtual Resource* Find(const std::string& name);
    // Drops a reference; at 0 the resource is kept unused (keepWhenUnused) or deleted.
    virtual void Release(Resource* resource, bool keepWhenUnused);
    // Release of the resource cached under name; nothing when the name is not cached.
    virtual void ReleaseByName(const std::string& name, bool keepWhenUnused);
    // Caches resource under its name, taking no reference. When the name is cached already,
    // nothing happens and resource stays the caller's.
    virtual void Add(Resource* resource);
    // Uncaches resource without deleting it: it becomes the caller's.
    virtual void Remove(Resource* resource);
    // The resource cached under name, or null; no reference is taken.
    virtual Resource* Lookup(const std::string& name) const;
    // Puts resource at the front of the unused list.
    virtual void AddToUnused(Resource* resource);
    // Takes resource out of the unused list when it is there.
    virtual void RemoveFromUnused(Resource* resource);
    // Deletes the longest unused resources beyond the limit; returns the unused count afterwards.
    virtual uint32_t Trim();

    uint32_t GetUnusedCount() const { return myUnusedCount; }
    uint32_t GetUnusedLimit() const { return myUnusedLimit; }

private:
    std::map<std::string, Resource*> myResources;
    // The most recently unused first.
    std::list<Resource*> myUnused;
    uint32_t myUnusedCount = 0;
    uint32_t myUnusedLimit = 0;
};
