// The named resource cache.
#include "Technology/Code/Base/Memory/ResourceCache.h"

// Keeps resources in a map by name, and those whose count fell to 0 may also wait in a list,
// newest at the front. Find takes a resource off that list before counting it again; Release lists
// it and trims from the back, or deletes it at once. The name is the map key, so it must not
// change while the resource is cached.
ResourceCache::ResourceCache(uint32_t unusedLimit)
    : myUnusedLimit(unusedLimit)
{
}

ResourceCache::~ResourceCache()
{
    for (const auto& [name, resource] : myResources)
        delete resource;
}

Resource* ResourceCache::Find(const std::string& name)
{
    Resource* const resource = Lookup(name);
    if (!resource)
        return nullptr;
    RemoveFromUnused(resource);
    resource->AddRef();
    return resource;
}

void ResourceCache::Release(Resource* resource, bool keepWhenUnused)
{
    if (resource->Release() != 0)
        return;
    if (keepWhenUnused) {
        AddToUnused(resource);
        // With a limit of 0 this deletes the resource just listed, so it must not be used after
        // the call.
        Trim();
    } else {
        RemoveFromUnused(resource);
        myResources.erase(resource->GetName());
        delete resource;
    }
}

void ResourceCache::ReleaseByName(const std::string& name, bool keepWhenUnused)
{
    if (Resource* const resource = Lookup(name))
        Release(resource, keepWhenUnused);
}

void ResourceCache::Add(Resource* resource)
{
    if (myResources.emplace(resource->GetName(), resource).second)
        resource->myIsListed = false;
}

void ResourceCache::Remove(Resource* resource)
{
    if (myResources.erase(resource->GetName()) != 0)
        RemoveFromUnused(resource);
}

Resource* ResourceCache::Lookup(const std::string& name) const
{
    const auto found = myResources.find(name);
    return found != myResources.end() ? found->second : nullptr;
}

void ResourceCache::AddToUnused(Resource* resource)
{
    myUnused.push_front(resource);
    ++myUnusedCount;
    // The saved iterator lets RemoveFromUnused erase without a search; it stays valid while other
    // entries come and go.
    resource->myUnusedPlace = myUnused.begin();
    resource->myIsListed = true;
}

void ResourceCache::RemoveFromUnused(Resource* resource)
{
    if (!resource->myIsListed)
        return;
    myUnused.erase(resource->myUnusedPlace);
    --myUnusedCount;
    resource->myIsListed = false;
}

uint32_t ResourceCache::Trim()
{
    while (myUnusedCount > myUnusedLimit) {
        Resource* const oldest = myUnused.back();
        // Both entries go before the delete, since removing them still reads the resource.
        RemoveFromUnused(oldest);
        myResources.erase(oldest->GetName());
        delete oldest;
    }
    return myUnusedCount;
}
