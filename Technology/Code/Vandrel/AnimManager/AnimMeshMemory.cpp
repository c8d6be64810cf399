// The keeper's lists and their releases.
#include "Technology/Code/Vandrel/AnimManager/AnimMeshMemory.h"

#include "Technology/Code/Vandrel/ComponentVisual.h"
#include "Technology/Code/Vandrel/SkinnedMeshCallback.h"

// Collects plain pointers in two lists and lets go of them on request, deleting callbacks but only
// calling Release on visuals. Entries are not compared, so a callback must be kept once only,
// while a visual is released once for each time it was kept.
void AnimMeshMemory::KeepMeshCallback(Vandrel::SkinnedMeshCallback* const callback)
{
    myMeshCallbacks.push_back(callback);
}

void AnimMeshMemory::ReleaseMeshCallbacks()
{
    for (Vandrel::SkinnedMeshCallback* const callback : myMeshCallbacks)
        delete callback;
    myMeshCallbacks.clear();
}

void AnimMeshMemory::KeepObject(Vandrel::IVisual* const visual)
{
    myObjects.push_back(visual);
}

void AnimMeshMemory::ReleaseObjects()
{
    for (Vandrel::IVisual* const visual : myObjects)
        if (visual)
            visual->Release();
    myObjects.clear();
}

void AnimMeshMemory::MoveTo(AnimMeshMemory& keeper)
{
    // Uses the keeper's virtual calls, so a derived keeper sees each entry. The keeper must be
    // another object, since appending to the list being walked would invalidate the loop.
    for (Vandrel::SkinnedMeshCallback* const callback : myMeshCallbacks)
        keeper.KeepMeshCallback(callback);
    for (Vandrel::IVisual* const visual : myObjects)
        keeper.KeepObject(visual);
    myMeshCallbacks.clear();
    myObjects.clear();
}
