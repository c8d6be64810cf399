// A named, counted object that a ResourceCache keeps by name; derive resources from it.
#pragma once
#include <cstdint>
#include <list>
#include <string>

class ResourceCache;

class Resource {
public:
    explicit Resource(const std::string& name = std::string());
    virtual ~Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    virtual const std::string& GetName() const;
    virtual void SetName(const std::string& name);
    virtual void AddRef();
    // Subtracts one and returns the new count; the cache decides what happens at 0.
    virtual int32_t Release();

    int32_t GetRefCount() const { return myRefCount; }

private:
    friend class ResourceCache;

    std::string myName;
    int32_t myRefCount = 0;
    // The place in the owning cache's unused list, meaningful only while listed.
    std::list<Resource*>::iterator myUnusedPlace;
    bool myIsListed = false;
};
