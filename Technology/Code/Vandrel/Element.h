// Scene elements: the element interface and the base class of counted elements in a tree.
#pragma once
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Vandrel/ElementTarget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vandrel {

class IComponent;

// What an element's component is.
constexpr int32_t COMPONENT_NONE = 0;
constexpr int32_t COMPONENT_VISUAL = 1;
constexpr int32_t COMPONENT_LIGHT = 2;

// An element of the scene: a pose and at most one component (a visual or a light). The time
// arguments are the frame's time word; elements that interpolate use it.
class IElement {
public:
    virtual ~IElement() = default;

    virtual void SetComponentType(int32_t type) { myComponentType = type; }
    virtual int32_t GetComponentType() const { return myComponentType; }
    virtual void SetComponent(IComponent* component) { myComponent = component; }
    // Null when the element carries no component.
    virtual IComponent* GetComponent() const { return myComponent; }
    virtual Vector& GetPosition(Vector& out, uint32_t time) = 0;
    virtual Quaternion& GetOrientation(Quaternion& out, uint32_t time) = 0;
    // The local matrix: the orientation's rotation in the upper 3x3, the position in row 3.
    virtual void GetMatrix(Matrix4& out, uint32_t time);

protected:
    IElement() = default;
    IElement(const IElement&) = default;
    IElement& operator=(const IElement&) = default;

    // Fills out from this element's position and orientation at time.
    void MakeLocalMatrix(Matrix4& out, uint32_t time);

private:
    IComponent* myComponent = nullptr;
    int32_t myComponentType = COMPONENT_NONE;
};

// A counted element in a parent-child tree with a cached world matrix. Each child is held by one
// reference; the parent link counts nothing. Whoever moves an element sets its dirty flag and its
// descendants' (the entity lists do it for every tree once a frame): a parent's move does not
// reach its children by itself.
class BaseElement : public IElement, public PtrUtil::Target {
public:
    BaseElement() = default;
    // Detaches and releases every child.
    ~BaseElement() override;
    BaseElement(const BaseElement&) = delete;
    BaseElement& operator=(const BaseElement&) = delete;

    // Copies the world matrix, whatever the time.
    void GetMatrix(Matrix4& out, uint32_t time) override;
    // The local matrix from GetPosition and GetOrientation at time.
    virtual void GetLocalMatrix(Matrix4& out, uint32_t time);
    // Asked of the game's elements, which answer true; the engine never asks.
    virtual bool Query(uint32_t what) = 0;
    // The animation channels; nothing here, the game's entities blend them.
    virtual void SetPositionChannel(const Vector& position, uint32_t channel, float weight);
    virtual void SetRotationChannel(const Quaternion& rotation, uint32_t channel, float weight);
    virtual void SetScaleChannel(const Vector& scale, uint32_t channel, float weight);
    // matrix is row-major with the translation in row 3.
    virtual void SetChannelFromMatrix(const Matrix4& matrix, uint32_t channel, float weight);
    // The world matrix, local x the parent's world, recomputed only when dirty (the parent's
    // brought up to date first). The address stays valid for the element's life.
    virtual const Matrix4* WorldMatrix();

    // Takes a reference on child, appends it and makes this its parent. An earlier parent keeps
    // its link: the caller removes the child there first when it has one.
    void AddChild(BaseElement* child);
    // Marks this element and every descendant dirty, as the element lists do once a frame.
    void MarkTreeDirty();

    const std::string& GetName() const { return myName; }
    void SetName(const std::string& name) { myName = name; }

    // Open to subclasses and element lists, which walk the tree and mark it dirty.
    std::vector<BaseElement*> myChildren;
    BaseElement* myParent = nullptr;
    bool myIsDirty = true;

private:
    Matrix4 myWorldMatrix;
    std::string myName;
};

} // namespace Vandrel
