// The entity lists: collection for the renderer, removal with its error boxes, the per-frame refresh.
#include "Code/World/Env.h"

#include "Code/World/Entity.h"
#include "Technology/Code/Base/Os/ShowError.h"

#include <algorithm>

bool Env::Collect(const int32_t componentType, Vandrel::ElementList& out)
{
    for (Entity* const entity : myEntities)
        if (entity->IsVisible() && entity->IsComponentType(componentType))
            out.push_back(entity);
    return true;
}

bool Env::CollectForView(const Frustum&, const int32_t componentType, Vandrel::ElementList& out)
{
    return Collect(componentType, out);
}

bool Env::Add(Entity* const entity)
{
    if (!entity)
        return false;
    myEntities.push_back(entity);
    return true;
}

bool Env::Remove(Entity* const entity, const bool deleteIt)
{
    if (!entity)
        return false;
    const auto found = std::find(myEntities.begin(), myEntities.end(), entity);
    if (found == myEntities.end()) {
        ShowError("Couldn't remove entity", entity->GetName());
        return false;
    }
    myEntities.erase(found);
    // A parent or a handle that still counts the entity frees it with its last release.
    if (deleteIt && entity->GetRefCount() <= 0)
        entity->Release();
    return true;
}

bool Env::RemoveWithChildren(Entity* const entity, const bool deleteIt)
{
    if (!entity)
        return false;
    // The entity may be deleted before the message needs its name.
    const std::string name = entity->GetName();
    bool removed = true;
    for (Vandrel::BaseElement* const child : entity->myChildren) {
        Entity* const childEntity = dynamic_cast<Entity*>(child);
        if (childEntity && !RemoveWithChildren(childEntity, false)) {
            removed = false;
            break;
        }
    }
    if (removed)
        removed = Remove(entity, deleteIt);
    if (!removed)
        ShowError("Couldn't remove entity and children: ", name);
    return removed;
}

void Env::RefreshAll()
{
    for (Entity* const entity : myEntities)
        entity->RefreshPose();
}

void Env::MarkAllDirty()
{
    for (Entity* const entity : myEntities) {
        entity->MarkTreeDirty();
        entity->WorldMatrix();
    }
}

Env& WorldEnv()
{
    static Env world;
    return world;
}

Env& OverlayEnv()
{
    static Env overlay;
    return overlay;
}
