// Scene elements: local and world matrices, children and their release.
#include "Technology/Code/Vandrel/Element.h"

namespace Vandrel {

void IElement::MakeLocalMatrix(Matrix4& out, const uint32_t time)
{
    Quaternion orientation;
    Vector position;
    GetOrientation(orientation, time);
    GetPosition(position, time);
    // The matrix is reset first, since only the rotation and the three position cells are filled
    // afterwards.
    out.SetIdentity();
    out.SetRotation(orientation);
    out.m[3][0] = position.x;
    out.m[3][1] = position.y;
    out.m[3][2] = position.z;
}

void IElement::GetMatrix(Matrix4& out, const uint32_t time)
{
    MakeLocalMatrix(out, time);
}

BaseElement::~BaseElement()
{
    for (BaseElement* const child : myChildren) {
        // The link is cleared before the release because another holder may keep the child alive,
        // and its next WorldMatrix would otherwise follow a pointer to this destroyed element.
        child->myParent = nullptr;
        child->Release();
    }
    myChildren.clear();
}

void BaseElement::GetMatrix(Matrix4& out, uint32_t)
{
    out = *WorldMatrix();
}

void BaseElement::GetLocalMatrix(Matrix4& out, const uint32_t time)
{
    MakeLocalMatrix(out, time);
}

void BaseElement::SetPositionChannel(const Vector&, uint32_t, float) { }

void BaseElement::SetRotationChannel(const Quaternion&, uint32_t, float) { }

void BaseElement::SetScaleChannel(const Vector&, uint32_t, float) { }

void BaseElement::SetChannelFromMatrix(const Matrix4&, uint32_t, float) { }

const Matrix4* BaseElement::WorldMatrix()
{
    if (myIsDirty) {
        Matrix4 local;
        // The cache carries no time, so the local pose is sampled at time 0 whichever frame asks.
        // Under an unrotated, unscaled parent at x = 5, a child at local x = 2 lands at world x =
        // 7.
        GetLocalMatrix(local, 0);
        if (myParent)
            myWorldMatrix.Multiply(local, *myParent->WorldMatrix());
        else
            myWorldMatrix = local;
        myIsDirty = false;
    }
    return &myWorldMatrix;
}

void BaseElement::AddChild(BaseElement* const child)
{
    child->AddRef();
    myChildren.push_back(child);
    // The dirty flag is left alone, so a child with a clean cache keeps its old world matrix until
    // it is marked.
    child->myParent = this;
}

void BaseElement::MarkTreeDirty()
{
    myIsDirty = true;
    // The walk does not stop at an element that was already dirty, because a clean descendant may
    // sit below it.
    for (BaseElement* const child : myChildren)
        child->MarkTreeDirty();
}

} // namespace Vandrel
