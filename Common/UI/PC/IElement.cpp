// The UI element's pose, read from its owner at every query.
#include "Common/UI/PC/IElement.h"

#include "Common/UI/PC/Obj.h"

namespace Ui {

IElement::IElement(Obj* const owner, const float depthOffset)
    : myOwner(owner)
    , myDepthOffset(depthOffset)
    , myOffset(Vector::ZERO)
{
}

Vector& IElement::GetPosition(Vector& out, uint32_t)
{
    myOwner->GetWorldPosition(out, myOffset);
    out.z += myDepthOffset;
    return out;
}

Quaternion& IElement::GetOrientation(Quaternion& out, uint32_t)
{
    myOwner->GetWorldOrientation(out);
    return out;
}

} // namespace Ui
