// The type registry: one map by exact name under one lock, made on the first registration.
#include "Common/UI/PC/RtType.h"

#include "Common/UI/PC/Widget.h"

#include <map>
#include <mutex>

namespace Ui {

namespace {

// Static initialisers register types in any order, so the registry is made on first use.
struct Registry {
    std::mutex myLock;
    std::map<std::string, const RtType*> myTypes;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

RtType::RtType(std::string name, const int32_t id)
    : myName(std::move(name))
    , myId(id)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.myLock);
    registry.myTypes.emplace(myName, this);
}

RtType::RtType(std::string name, const int32_t id, Unregistered)
    : myName(std::move(name))
    , myId(id)
{
}

RtType::~RtType() = default;

std::unique_ptr<Widget> RtType::Create(Manager*) const { return nullptr; }

const RtType& RtType::Find(const std::string& name)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> hold(registry.myLock);
    const auto found = registry.myTypes.find(name);
    return found == registry.myTypes.end() ? Unknown() : *found->second;
}

const RtType& RtType::Unknown()
{
    static const RtType unknown("Unknown type", UNKNOWN_ID, Unregistered {});
    return unknown;
}

} // namespace Ui
