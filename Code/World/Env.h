// The entity lists the renderer draws: the world and the overlay, each alive for the whole run.
#pragma once
#include "Technology/Code/Vandrel/Environs.h"

#include <cstdint>
#include <list>

class Entity;

// A flat list of entities in the order of addition. It never owns them, unless a removal is asked
// to delete; an entity may stand in it more than once. Children are not walked: a child entity
// that is to be drawn is listed beside its parent.
class Env : public Vandrel::IEnvirons {
public:
    Env() = default;
    // Frees the list, never the entities.
    ~Env() override = default;
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    // Appends every visible entity whose component word is exactly componentType, in list order;
    // always true.
    bool Collect(int32_t componentType, Vandrel::ElementList& out) override;
    // Collect; nothing is culled.
    bool CollectForView(const Frustum& frustum, int32_t componentType, Vandrel::ElementList& out) override;

    // False for a null entity; otherwise appends it.
    bool Add(Entity* entity);
    // Takes out the first entry of entity and, with deleteIt, deletes it unless something still
    // holds a reference on it (a parent, a RefPtr): then its holders' last release deletes it.
    // False for a null entity, and false with an error box when it is not listed (then nothing
    // is deleted).
    bool Remove(Entity* entity, bool deleteIt);
    // Unlists entity's Entity children (recursively, in child order, stopping at the first that
    // fails), then entity itself. Children are only unlisted; deleting the parent releases them.
    // A failure is shown and answers false; what was removed stays removed.
    bool RemoveWithChildren(Entity* entity, bool deleteIt);
    // Every entity's RefreshPose, in list order.
    void RefreshAll();
    // For every entity in list order: it and every element below it marked dirty, then its world
    // matrix recomputed.
    void MarkAllDirty();

    uint32_t GetCount() const { return static_cast<uint32_t>(myEntities.size()); }

private:
    std::list<Entity*> myEntities;
};

// The list of the 3D scene: models, shadows, sprites, lights, the camera, effects.
Env& WorldEnv();
// The list drawn after the world with an orthographic camera: the in-game texts and panels.
Env& OverlayEnv();
