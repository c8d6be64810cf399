// The animation sets of a loaded .x file: animations of named frames and their key sets.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/AnimManager/ControlledElement.h"

#include <memory>
#include <string>
#include <vector>

namespace XFile {

// Key types as the file numbers them.
constexpr int KEY_ROTATION = 0;
constexpr int KEY_POSITION = 1;
constexpr int KEY_SCALE = 2;
constexpr int KEY_MATRIX = 4;

struct XQuatKey {
    float myTime; // seconds
    float myW, myX, myY, myZ;
};

struct XVector3Key {
    float myTime;
    float myX, myY, myZ;
};

struct XMatrix4Key {
    float myTime;
    float myMatrix[16]; // row-major
};

static_assert(sizeof(XQuatKey) == 20 && sizeof(XVector3Key) == 16 && sizeof(XMatrix4Key) == 68);

class XAnimKeySet {
public:
    XAnimKeySet(const int keyType, const int keyCount) : myKeyType(keyType), myKeyCount(keyCount) {}
    virtual ~XAnimKeySet() = default;

    int GetKeyType() const { return myKeyType; }
    // The file's key count for the set: the number of keys.
    int GetKeyCount() const { return myKeyCount; }

private:
    int myKeyType;
    int myKeyCount;
};

// A key set of one record type; the keys are in file order.
template <typename Key>
class XKeySetOf : public XAnimKeySet {
public:
    using KeyType = Key;
    using XAnimKeySet::XAnimKeySet;

    std::vector<Key>& GetKeys() { return myKeys; }
    const std::vector<Key>& GetKeys() const { return myKeys; }

private:
    std::vector<Key> myKeys;
};

// Rotation keys (type 0).
class XQuatKeySet : public XKeySetOf<XQuatKey> {
public:
    using XKeySetOf::XKeySetOf;
};

// Position (type 1) or scale (type 2) keys.
class XVector3KeySet : public XKeySetOf<XVector3Key> {
public:
    using XKeySetOf::XKeySetOf;
};

// Matrix keys (type 4).
class XMatrix4KeySet : public XKeySetOf<XMatrix4Key> {
public:
    using XKeySetOf::XKeySetOf;
};

class XAnimation {
public:
    // The name of the frame a frame reference inside the animation points to; empty when none.
    const std::string& GetFrameName() const { return myFrameName; }
    void SetFrameName(const std::string& name) { myFrameName = name; }
    size_t GetKeySetCount() const { return myKeySets.size(); }
    const XAnimKeySet& GetKeySet(const size_t index) const { return *myKeySets[index]; }
    void AddKeySet(std::unique_ptr<XAnimKeySet> keys) { myKeySets.push_back(std::move(keys)); }
    // The element last built from the animation; null until one is.
    const Vandrel::RefPtr<AnimSystem::ControlledElement>& GetElement() const { return myElement; }
    void SetElement(AnimSystem::ControlledElement* element) { myElement = element; }

private:
    std::string myFrameName;
    std::vector<std::unique_ptr<XAnimKeySet>> myKeySets;
    Vandrel::RefPtr<AnimSystem::ControlledElement> myElement;
};

class XAnimationSet {
public:
    const std::string& GetName() const { return myName; }
    void SetName(const std::string& name) { myName = name; }
    size_t GetAnimationCount() const { return myAnimations.size(); }
    XAnimation* GetAnimation(const size_t index) const { return myAnimations[index].get(); }
    XAnimation* AddAnimation()
    {
        myAnimations.push_back(std::make_unique<XAnimation>());
        return myAnimations.back().get();
    }

private:
    std::string myName;
    std::vector<std::unique_ptr<XAnimation>> myAnimations;
};

} // namespace XFile
