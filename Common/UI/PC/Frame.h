// The framed page: a compound with a style, a highlight of its own on the selected child, the
// style's sound on every selection, and a view onto its children that scrolls, turns, glides
// to a child over seven ticks and follows pointer drags.
#pragma once
#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/BaseVisual.h"
#include "Common/UI/PC/Highlight.h"
#include "Common/UI/PC/IElement.h"
#include "Common/UI/PC/StyleKinds.h"

namespace Ui {

class ScrollBar;

class Frame : public Compound {
public:
    class Type : public RtType {
    public:
        Type();
        std::unique_ptr<Widget> Create(Manager* manager) const override;
    };

    // The glide's progress added at each of its seven ticks (the last adds nothing).
    static constexpr float GLIDE_STEPS[7] = { 1.0f / 18, 11.0f / 72, 7.0f / 24, 7.0f / 24, 11.0f / 72, 1.0f / 18, 0.0f };
    static constexpr int32_t GLIDE_TICKS = 7;

    // Not dynamic: a frame is baked into the captured background.
    explicit Frame(Manager* manager);
    // Leaves the manager's sets, drops the highlight and stops using the style.
    ~Frame() override;

    const RtType& GetType() const override;
    // Inside its parent and shown: its background (in capture mode only when the capture lets
    // it draw), the selection highlight, then the children.
    int32_t CollectElements(int32_t type, Vandrel::ElementList& list) override;
    // With a background, it fades and the frame joins the manager's fade set; without, nothing.
    void FadeTo(float level, int32_t steps) override;
    void StopFade() override;
    // True while the background's fade goes on.
    bool StepFade() override;
    // A frame block: style, name, attributes and the children.
    void ReadFromFile(UiFile& file) override;
    void OnTick() override;
    // The extent follows the size, or only grows with a scroll flag and no lock on that axis.
    void SetSize(float w, float h, float d) override;
    // Drags scroll the view with EnableDrag; their end settles it on the nearest child.
    bool OnMsg(Widget* origin, const MsgRef& msg) override;
    void AddChild(Widget* child) override;
    void RemoveChild(Widget* child) override;
    void OnChildSizeChanged(Widget* child) override;
    void OnChildPositionChanged(Widget* child, const Vector& delta) override;
    // The selection highlight hides while the selected child has the focus.
    void OnChildFocused(Widget* child) override;
    void OnChildUnfocused(Widget* child) override;
    // The compound's selection, then the highlight and the style's first sound.
    Widget* Select(Widget* widget) override;
    // The style's; empty without a style.
    Vandrel::RefPtr<Vandrel::Material> GetFocusMaterial() override;
    Vector GetChildOrigin() override;
    Quaternion GetChildRotation() override;
    void GetChildOriginWorld(Vector& out) override;
    void GetChildRotationWorld(Quaternion& out) override;

    // Uses style (which may be null); the frame's box is 100 deep.
    virtual void Init(const std::string& name, FrameStyle* style, uint32_t flags, int32_t state, float w, float h,
        float d);
    // The child nearest the middle of the view; null without children.
    virtual Widget* NearestChildToView();
    // Only with a scroll flag: q, then the current view rotation.
    virtual void RotateView(const Quaternion& q, bool immediate);
    // Within half the extent each way; locked axes do not move.
    virtual void ScrollBy(float dx, float dy, float dz, bool immediate);
    // 0 to 1; 0 while the extent is 0.
    virtual float GetScrollFractionX();
    virtual void SetScrollFractionX(float fraction);
    virtual float GetScrollFractionY();
    virtual void SetScrollFractionY(float fraction);
    // 0 to 0.5; 0.5 while the extent is 0.
    virtual float GetViewFractionX() const;
    virtual float GetViewFractionY() const;
    // With ScrollToNearest: glides to the nearest child, and with ScrollToSelected selects and
    // may focus it.
    virtual void SnapToNearest();
    // With a scroll flag: the extent grows to hold every child's bounds; always false.
    virtual bool RecomputeExtent(bool grow);
    // Shortens delta so that the scroll offset stays within half the extent.
    virtual void ClampScroll(Vector& delta);
    virtual void RotateViewTo(const Quaternion& q);
    // Glides so that position comes to the middle; nothing when it is there already.
    virtual void ScrollToShow(const Vector& position);
    virtual void OnSelectionChanged();
    // Sound index of the style, panned by the frame's world x; nothing past the style's sounds.
    virtual void PlayStyleSound(int32_t index, float volume);

    // The bars told of every move of the view; held by liveness handle, never owned.
    virtual void SetScrollBarX(ScrollBar* bar);
    virtual void SetScrollBarY(ScrollBar* bar);
    // Forgets bar wherever it is attached.
    virtual void DetachScrollBar(ScrollBar* bar);
    // Each living bar, x then y, takes its thumb and value from the view.
    virtual void NotifyScrollBars();

    FrameStyle* GetStyle() const { return myStyle; }
    Highlight* GetSelectionHighlight() const { return myHighlight.get(); }
    // Null when the style has no material.
    IElement* GetElement() const { return myElement.get(); }
    BaseVisual* GetBackground() const { return myBackground.get(); }
    const Vector& GetExtent() const { return myExtent; }

protected:
    Vector& MutableExtent() { return myExtent; }

private:
    bool HasScrollFlag() const;
    // After a child came or went: the extent, the nearest child and the selection.
    void OnChildrenChanged();
    void StartGlide();
    Vandrel::RefPtr<Vandrel::Material> SelectionMaterial();

    FrameStyle* myStyle = nullptr;
    std::unique_ptr<IElement> myElement;
    std::unique_ptr<BaseVisual> myBackground;
    std::unique_ptr<Highlight> myHighlight;
    Vector myExtent { 640.0f, 480.0f, 1.0f };
    Transition<Vector> myScroll { Vector::ZERO };
    Transition<Quaternion> myViewRotation { Quaternion::IDENTITY };
    int32_t myAnimStep = 0;
    float myAnimProgress = 0.0f;
    Vector myScrollFrom;
    Vector myScrollTo;
    Quaternion myRotationFrom;
    Quaternion myRotationTo;
    ObjHandleRef myScrollBarX;
    ObjHandleRef myScrollBarY;
};

} // namespace Ui
