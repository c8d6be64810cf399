// The scene element of a UI object: it carries one visual and answers its owner's place.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Vandrel/Element.h"

namespace Ui {

class Obj;

// Made and deleted by its owner, which must outlive it; nothing is stored of the pose, so a
// widget that moves, turns or scrolls needs no element update.
class IElement : public Vandrel::IElement {
public:
    // Drawn in front of image elements by this much: texts and bars.
    static constexpr float FRONT_DEPTH = 0.005f;

    IElement(Obj* owner, float depthOffset);
    ~IElement() override = default;

    // The owner's world position of the offset point, pushed by the depth offset; time is not
    // read: the owner answers for the manager's current time.
    Vector& GetPosition(Vector& out, uint32_t time) override;
    Quaternion& GetOrientation(Quaternion& out, uint32_t time) override;

    virtual const Vector& GetOffset() const { return myOffset; }
    virtual void SetOffset(const Vector& offset) { myOffset = offset; }

    Obj* GetOwner() const { return myOwner; }
    float GetDepthOffset() const { return myDepthOffset; }

private:
    Obj* const myOwner;
    const float myDepthOffset;
    Vector myOffset;
};

} // namespace Ui
