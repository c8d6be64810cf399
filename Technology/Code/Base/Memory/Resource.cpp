// The named, counted resource.
#include "Technology/Code/Base/Memory/Resource.h"

// Holds a name and a plain count that starts at 0; reaching 0 deletes nothing here.
Resource::Resource(const std::string& name)
    : myName(name)
{
}

Resource::~Resource() = default;

const std::string& Resource::GetName() const
{
    return myName;
}

void Resource::SetName(const std::string& name)
{
    myName = name;
}

void Resource::AddRef()
{
    ++myRefCount;
}

int32_t Resource::Release()
{
    return --myRefCount;
}
