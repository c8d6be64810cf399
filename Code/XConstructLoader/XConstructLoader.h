// A .x file made into a tree of game entities with mesh visuals, materials and, for skinned
// meshes, skinning callbacks, ready for animation controllers to bind by frame name.
#pragma once
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

#include <vector>

class AnimMeshMemory;
class Entity;
namespace Vandrel {
class Display;
}

// One loader for one file: construct, Load, Build once, destroy; what Build made outlives it.
class XConstructLoader : public XLoader {
public:
    // Neither is owned; the keeper takes the visuals and callbacks the build makes.
    XConstructLoader(Vandrel::Display* display, AnimMeshMemory* keeper);

    // The root "xconstructloader root" over "xconstructloader root2" over the root frames'
    // entities; the caller owns the tree. With addToEnv every entity made is added to the world
    // list, parents first.
    Entity* Build(bool addToEnv);
    // The frame's entity: its mesh as a visual, and with the "Animation" block's hierarchy switch
    // its name, transform and child frames.
    Entity* BuildFrame(const XFile::XFrame& frame, bool addToEnv);

private:
    // BuildFrame, the entity made a child of parent (when there is one) before anything of it is
    // built, so that a build that throws can find all it made.
    Entity* BuildFrameUnder(Entity* parent, const XFile::XFrame& frame, bool addToEnv);
    // An entity, listed in the world list when addToEnv says so and remembered as listed.
    Entity* MakeEntity(const char* name, bool addToEnv);
    // After a throw: what was kept released while its entities stand, then the tree unlisted and freed.
    void Discard(Entity* root, AnimMeshMemory& staged);
    // Raises what building the frame's meshes would, so that a bad file builds nothing.
    void CheckFrame(const XFile::XFrame& frame, bool recurse) const;
    // The frame's mesh as the entity's visual.
    void BuildMesh(Entity& entity, const XFile::XMesh& mesh);

    Vandrel::Display* myDisplay;
    AnimMeshMemory* myKeeper;
    // The entities this build has put in the world list.
    std::vector<Entity*> myListed;
};
