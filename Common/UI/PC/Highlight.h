// The object that follows a target widget and marks it: the manager's focus, a frame's selection.
#pragma once
#include "Common/UI/PC/Obj.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/Material.h"

namespace Ui {

class Widget;

// Owned by the manager or a frame; its target is held through the target's liveness handle.
class Highlight : public Obj {
public:
    static constexpr int32_t DEFAULT_MARGIN = 3;

    explicit Highlight(Manager* manager);
    ~Highlight() override;

    int32_t CollectElements(int32_t type, Vandrel::ElementList& list) override;
    // The target's, or the origin (identity) without a live target.
    void GetWorldPosition(Vector& out, const Vector& offset) override;
    void GetWorldOrientation(Quaternion& out) override;

    // Null without a target and once the target has died.
    virtual Widget* GetTarget() const;
    // Leaves the rectangle the old target covered as the dirty rectangle, then follows widget.
    virtual void SetTarget(Widget* widget);
    // The material of the drawn frame; empty draws nothing.
    virtual void GetMaterial(Vandrel::RefPtr<Vandrel::Material>& out) const { out = myMaterial; }
    virtual void SetMaterial(const Vandrel::RefPtr<Vandrel::Material>& material) { myMaterial = material; }
    virtual int32_t GetMarginX() const { return myMarginX; }
    virtual int32_t GetMarginY() const { return myMarginY; }
    virtual void SetMarginX(int32_t margin) { myMarginX = margin; }
    virtual void SetMarginY(int32_t margin) { myMarginY = margin; }

private:
    ObjHandleRef myTarget;
    Vandrel::RefPtr<Vandrel::Material> myMaterial;
    int32_t myMarginX = DEFAULT_MARGIN;
    int32_t myMarginY = DEFAULT_MARGIN;
};

} // namespace Ui
