// The animation registry: address-ordered members and the frame's update order.
#include "Technology/Code/Vandrel/AnimManager/AnimRegistry.h"

#include <algorithm>
#include <functional>

namespace {

// Holds counted references to list controllers and controllers in two vectors sorted by address,
// and advances them on Update. Adding appends and sorts again; removal depends on that order for
// its binary search. List controllers run first, so a change they make to a controller takes
// effect in the same frame.
template <typename T>
void Insert(std::vector<Vandrel::RefPtr<T>>& members, T* const member)
{
    members.emplace_back(member);
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return std::less<>()(a.Get(), b.Get()); });
}

template <typename T>
void Remove(std::vector<Vandrel::RefPtr<T>>& members, T* const member)
{
    const auto place = std::lower_bound(members.begin(), members.end(), member,
        [](const Vandrel::RefPtr<T>& a, const T* const b) { return std::less<>()(a.Get(), b); });
    // The search gives the first member not below the address, which for a missing one is a
    // neighbour or the end.
    if (place == members.end() || place->Get() != member)
        return;
    // Alive until it is out of the vector, whoever else lets go of it meanwhile.
    const Vandrel::RefPtr<T> keep(member);
    members.erase(place);
}

} // namespace

AnimRegistry& AnimRegistry::Instance()
{
    static AnimRegistry registry;
    return registry;
}

AnimRegistry::~AnimRegistry()
{
    myDirectory.clear();
    // Cleared explicitly to let list controllers go first; by declaration order alone
    // myControllers would be destroyed before them.
    myListControllers.clear();
    myControllers.clear();
}

void AnimRegistry::AddController(AnimSystem::Controller* const controller)
{
    Insert(myControllers, controller);
}

void AnimRegistry::AddListController(AnimSystem::ListController* const listController)
{
    Insert(myListControllers, listController);
}

void AnimRegistry::RemoveController(AnimSystem::Controller* const controller)
{
    Remove(myControllers, controller);
}

void AnimRegistry::RemoveListController(AnimSystem::ListController* const listController)
{
    Remove(myListControllers, listController);
}

void AnimRegistry::Update(const float dt)
{
    // Copies: an update may add or remove members.
    const auto listControllers = myListControllers;
    for (const auto& listController : listControllers)
        listController->Update(dt);
    // Copied only now, so controllers added by the list controllers above are included. The copy's
    // references keep a member alive, and still updated, if another one removes it during the
    // loop.
    const auto controllers = myControllers;
    for (const auto& controller : controllers)
        controller->Update(dt);
}
