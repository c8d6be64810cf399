// Text .x files for the installation's models: rigidly skinned models built of boxes, each box
// moving with one bone of a frame tree, and the animation sources that turn those bones.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace InstallGen {

struct XBone {
    std::string myName;
    // An earlier bone, or -1 for the tree's top.
    int myParent = -1;
    // The rest position relative to the parent's.
    Vector myOffset { 0.0f, 0.0f, 0.0f };
};

struct XBox {
    int myBone = 0;
    // In model space at rest.
    Vector myCentre { 0.0f, 0.0f, 0.0f };
    Vector mySize { 1.0f, 1.0f, 1.0f };
    int myMaterial = 0;
    // Written for each of the box's faces.
    uint32_t myPhysics = 0;
};

struct XModelDesc {
    // The top frame's name; the mesh's frame is this with "_skin" after it.
    std::string myName;
    std::vector<XBone> myBones;
    std::vector<XBox> myBoxes;
    // One per material: the texture's file name, or empty for a material without one.
    std::vector<std::string> myTextures;
};

// A rotation about an axis through the bone's joint at a time in seconds.
struct XTurn {
    float myTime = 0.0f;
    Vector myAxis { 0.0f, 0.0f, 1.0f };
    float myRadians = 0.0f;
};

struct XTrack {
    int myBone = 0;
    std::vector<XTurn> myTurns;
};

struct XAnimationDesc {
    std::string myName;
    std::vector<XTrack> myTracks;
};

// The model's frames (each bone's at its rest offset) and its skinned, textured mesh with
// normals, texture coordinates and per-face physics. Throws Exception when the writer refuses.
std::string WriteModelX(const XModelDesc& model);
// The model's frames and one animation set turning the tracked bones.
std::string WriteAnimationX(const XModelDesc& model, const XAnimationDesc& animation);

} // namespace InstallGen
