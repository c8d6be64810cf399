// The keeper of a game object's skinning callbacks and visuals, released when the object dies.
#pragma once
#include <cstddef>
#include <vector>

namespace Vandrel {
class IVisual;
class SkinnedMeshCallback;
} // namespace Vandrel

// Its destruction frees only its lists: the owner releases what it keeps first.
class AnimMeshMemory {
public:
    AnimMeshMemory() = default;
    // Embedded in its owner, never deleted through a base.
    ~AnimMeshMemory() = default;
    AnimMeshMemory(const AnimMeshMemory&) = delete;
    AnimMeshMemory& operator=(const AnimMeshMemory&) = delete;

    // Takes ownership of callback.
    virtual void KeepMeshCallback(Vandrel::SkinnedMeshCallback* callback);
    // Deletes every kept callback (null entries skipped) and empties the list.
    virtual void ReleaseMeshCallbacks();
    // Keeps one release owed to visual.
    virtual void KeepObject(Vandrel::IVisual* visual);
    // Releases every kept visual (null entries skipped) and empties the list.
    virtual void ReleaseObjects();

    // Hands everything kept here on to keeper, in order, and keeps nothing.
    void MoveTo(AnimMeshMemory& keeper);

    size_t GetMeshCallbackCount() const { return myMeshCallbacks.size(); }
    size_t GetObjectCount() const { return myObjects.size(); }

private:
    std::vector<Vandrel::SkinnedMeshCallback*> myMeshCallbacks;
    std::vector<Vandrel::IVisual*> myObjects;
};
