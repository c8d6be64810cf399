// The object that follows a target widget and marks it: the manager's focus, a frame's selection.
#pragma once
#include "Common/UI/PC/BaseVisual.h"
#include "Common/UI/PC/IElement.h"
#include "Common/UI/PC/Obj.h"
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/Material.h"

namespace Ui {

class BackgroundCapture;
class Widget;

// Owned by the manager or a frame; its target is held through the target's liveness handle.
class Highlight : public Obj {
public:
    static constexpr int32_t DEFAULT_MARGIN = 3;

    // Its element drawn in front of the target's image, with an icon on it.
    explicit Highlight(Manager* manager);
    ~Highlight() override;

    // Nothing without a live target inside its parent or without a material; sized to the target
    // and its margins; in capture mode only when the capture lets it draw, handing it the
    // rectangle it left.
    int32_t CollectElements(int32_t type, Vandrel::ElementList& list) override;
    // The target's, or the origin (identity) without a live target.
    void GetWorldPosition(Vector& out, const Vector& offset) override;
    void GetWorldOrientation(Quaternion& out) override;

    // Null without a target and once the target has died.
    virtual Widget* GetTarget() const;
    // Leaves the rectangle the old target covered as the dirty rectangle, then follows widget.
    virtual void SetTarget(Widget* widget);
    // The material of the drawn frame; empty draws nothing (and leaves what it covered dirty).
    virtual void GetMaterial(Vandrel::RefPtr<Vandrel::Material>& out) const { out = myMaterial; }
    virtual void SetMaterial(const Vandrel::RefPtr<Vandrel::Material>& material);
    virtual int32_t GetMarginX() const { return myMarginX; }
    virtual int32_t GetMarginY() const { return myMarginY; }
    virtual void SetMarginX(int32_t margin) { myMarginX = margin; }
    virtual void SetMarginY(int32_t margin) { myMarginY = margin; }

    IElement* GetElement() const { return myElement.get(); }
    BaseVisual* GetVisual() const { return myVisual.get(); }

    // Frames of the capture that restore the rectangle a highlight left.
    static constexpr int32_t RESTORE_FRAMES = 2;

private:
    // Width and height: the target's and the margins on both sides.
    void FitToTarget(const Widget& target);
    // The pixels drawn around target become the dirty rectangle.
    void RecordCoveredRect(const Widget& target);
    // A pending dirty rectangle goes to the capture for two draws.
    void HandOverDirtyRect(BackgroundCapture& capture);

    std::unique_ptr<IElement> myElement;
    std::unique_ptr<BaseVisual> myVisual;
    ObjHandleRef myTarget;
    Vandrel::RefPtr<Vandrel::Material> myMaterial;
    int32_t myMarginX = DEFAULT_MARGIN;
    int32_t myMarginY = DEFAULT_MARGIN;
};

} // namespace Ui
