// Reads one .x file into a scene description: a tree of frames with their transforms and
// meshes, and animation sets whose animations carry key sets for named frames.
#pragma once
#include "Platform/XFile/XFileData.h"
#include "Technology/Code/Vandrel/AnimManager/Controller.h"
#include "Technology/Code/Vandrel/XTranslator/XAnimation.h"
#include "Technology/Code/Vandrel/XTranslator/XFrame.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class XLoader {
public:
    // Load flags.
    static constexpr int LOAD_MESHES = 1;
    static constexpr int LOAD_ANIMATIONS = 2;

    // Matrix keys are stored as rotation, position and scale key sets while this is set; the
    // shell sets it once at start-up, before any load.
    static bool DecomposeMatrixKeys;

    XLoader() = default;
    ~XLoader();
    XLoader(const XLoader&) = delete;
    XLoader& operator=(const XLoader&) = delete;

    // Reads the file; failures raise Exception, and what was read before stays. Frames and sets
    // of a second load are appended to those of the first.
    void Load(const std::string& fileName, int flags);
    // Load over the bytes of a file already in memory; fileName gives the directory.
    void LoadFromMemory(const void* data, size_t size, const std::string& fileName, int flags);

    // Dispatches one object by its template; objects of other templates are ignored with
    // their children.
    void ParseFileData(const Platform::XFile::DataObject& object);
    // Appends one new controller per root frame, in root order, holding an element for every
    // frame of its tree that an animation names; the caller owns them. The controllers hold
    // copies of the keys, so the loader may go once they are built.
    void BuildControllers(std::vector<AnimSystem::Controller*>& out);
    // The dispatch entry of the template, or -1.
    static int FindTemplate(const Platform::XFile::Guid& type);
    // The object's name; empty when unnamed.
    static std::string getName(const Platform::XFile::DataObject& object);

    size_t GetRootFrameCount() const { return myRootFrames.size(); }
    XFile::XFrame* GetRootFrame(const size_t index) const { return myRootFrames[index].get(); }
    size_t GetAnimationSetCount() const { return myAnimationSets.size(); }
    XFile::XAnimationSet* GetAnimationSet(const size_t index) const { return myAnimationSets[index].get(); }
    // The folder of the loaded file followed by "/".
    const std::string& GetDirectory() const { return myDirectory; }
    int GetFlags() const { return myFlags; }
    // The first animation, over the sets and their animations in order, whose frame name is
    // name (exactly); null when none.
    XFile::XAnimation* FindAnimation(const std::string& name) const;

private:
    friend struct XLoaderTable;

    void LoadFrame(const Platform::XFile::DataObject& object);
    void LoadFrameTransformMatrix(const Platform::XFile::DataObject& object);
    void LoadMesh(const Platform::XFile::DataObject& object);
    void LoadAnimationSet(const Platform::XFile::DataObject& object);
    void LoadAnimation(const Platform::XFile::DataObject& object);
    void LoadAnimationKey(const Platform::XFile::DataObject& object);
    // Every child through ParseFileData; a reference child raises "TypeFrame QI Failed".
    void ParseChildren(const Platform::XFile::DataObject& object);
    // Pre-order: the frame's element, then its children's.
    void AddFrameElements(AnimSystem::Controller& controller, const XFile::XFrame& frame);
    // The element of the first animation of the frame's name, with a track per key set; null
    // when no animation names the frame.
    AnimSystem::ControlledElement* CreateControlledElement(const XFile::XFrame& frame);
    // The key set or sets of one AnimationKey object.
    void ReadKeys(const Platform::XFile::DataObject& object, XFile::XAnimation& animation);

    std::deque<XFile::XFrame*> myOpenFrames;
    std::vector<std::unique_ptr<XFile::XFrame>> myRootFrames;
    std::vector<std::unique_ptr<XFile::XAnimationSet>> myAnimationSets;
    std::string myDirectory;
    int myFlags = 0;
    // The animation whose children are being read: key sets go to it, and only inside one.
    XFile::XAnimation* myCurrentAnimation = nullptr;
};

// Our own templates: extended materials, per-face physics and the two shaders, as text .x.
std::string_view ShaderTemplates();
