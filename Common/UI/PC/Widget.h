// The base of everything placed in the UI tree: name, state, flags, parent, a position and an
// orientation that glide, sizes and box, a link, and the default message handling.
#pragma once
#include "Common/UI/PC/Obj.h"
#include "Common/UI/PC/Transition.h"
#include "Technology/Code/Base/Geometry/AABox.h"

#include <string>

namespace Ui {

class Compound;
class Style;
class UiFile;

// Flag words of the widget (Obj's flags); the names are the .ui keywords.
constexpr uint32_t ALLOW_SELECT = 0x2;
constexpr uint32_t FOCUSED = 0x4;
constexpr uint32_t WRAP = 0x100;
constexpr uint32_t LEFT_RIGHT = 0x200;
constexpr uint32_t SELECT_FOCUSED = 0x400;
constexpr uint32_t LOCK_SCROLL_X = 0x10000;
constexpr uint32_t ENABLE_EDIT = 0x10000;
constexpr uint32_t LOCK_SCROLL_Y = 0x20000;
constexpr uint32_t ENABLE_DRAG = 0x40000;
constexpr uint32_t SCROLL_TO_NEAREST = 0x80000;
constexpr uint32_t SCROLL_TO_SELECTED = 0x100000;
constexpr uint32_t SHRINK_WRAP = 0x1000000;

// States: hidden (not drawn, not hit, messages dropped), disabled (drawn faded, not hit,
// messages dropped), enabled.
constexpr int32_t STATE_HIDDEN = 0;
constexpr int32_t STATE_DISABLED = 1;
constexpr int32_t STATE_ENABLED = 2;

// A position in a parent's list; NO_COOKIE is the list's end.
constexpr int32_t NO_COOKIE = -1;

// Created by its class's type or by code, then Init, then added to a parent, which owns it.
class Widget : public Obj {
public:
    explicit Widget(Manager* manager);
    // Leaves the parent and the manager's animation and fade sets.
    ~Widget() override;

    // In the enabled state OnMsg from this widget; otherwise dropped, false.
    bool HandleMsg(const MsgRef& msg) override;
    int32_t CollectElements(int32_t type, Vandrel::ElementList& list) override;
    // Without a parent the local position (offset ignored); with one, position + offset carried
    // through the parent's child rotation and origin in world space.
    void GetWorldPosition(Vector& out, const Vector& offset) override;
    void GetWorldOrientation(Quaternion& out) override;

    // Stores name, flags and state (no fade); both sizes (w, h, d); box (-w/2, -h/2, -d) to
    // (w/2, h/2, d).
    virtual void Init(const std::string& name, uint32_t flags, int32_t state, float w, float h, float d);
    // Each creatable class reads its own block.
    virtual void ReadFromFile(UiFile& file) = 0;
    virtual const std::string& GetName() const { return myName; }
    virtual int32_t GetState() const { return myState; }
    // Disabling fades to 0.5, enabling to 1.0, over 3 steps; the same state does nothing.
    virtual void SetState(int32_t state);
    virtual Compound* GetParent() const { return myParent; }
    virtual int32_t GetDepthCookie() const { return myDepthCookie; }
    virtual int32_t GetOrderCookie() const { return myOrderCookie; }
    virtual bool IsInsideParent() const { return myInsideParent != 0; }
    // At the manager's time.
    virtual const Vector& GetPosition();
    virtual void SetPosition(const Vector& position, bool immediate);
    virtual const Quaternion& GetOrientation();
    virtual void SetOrientation(const Quaternion& orientation, bool immediate);
    virtual const DirtyRect& GetDirtyRect() { return GetDirtyRectRef(); }
    virtual void GetSize(float& w, float& h, float& d) const;
    virtual void GetSize(float& w, float& h) const;
    // With a parent the parent decides the size; without one it is granted.
    virtual void SetRequestedSize(float w, float h, float d);
    virtual void GetRequestedSize(float& w, float& h, float& d) const;
    virtual void GetRequestedSize(float& w, float& h) const;
    // Box (-w/2, -h/2, 0) to (w/2, h/2, 0); the requested size stays.
    virtual void SetSize(float w, float h, float d);
    virtual const Geometry::AABox& GetShape() const { return myShape; }
    // The extent in the parent's child space, z 0 to 0.
    virtual void GetBounds(Geometry::AABox& out);
    // The point is in the parent's child space; half-open on x and y, z ignored.
    virtual bool HitTest(float x, float y, float z, Widget*& out);
    virtual void GetLink(std::string& target, std::string& file) const;
    virtual void SetLink(const std::string& target, const std::string& file);
    virtual int32_t GetOrder() const { return myOrder; }
    // Stores only: the parent sorts when the child is added.
    virtual void SetOrder(int32_t order) { myOrder = order; }
    virtual void StartVisualAnim();
    virtual void StopVisualAnim();
    // False when finished.
    virtual bool StepVisualAnim();
    virtual void FadeTo(float level, int32_t steps);
    virtual void StopFade();
    // False when finished.
    virtual bool StepFade();
    // origin is the widget that first received msg; unanswered messages pass to the parent.
    virtual bool OnMsg(Widget* origin, const MsgRef& msg);
    // Throws when the link's target is not a compound.
    virtual void ActivateLink();

    // The world x over half the screen's width, cut to -1..1: where the widget's sounds pan.
    float GetStyleSoundPan();

    // Kept by the parent.
    void SetParent(Compound* parent) { myParent = parent; }
    void SetDepthCookie(int32_t cookie) { myDepthCookie = cookie; }
    void SetOrderCookie(int32_t cookie) { myOrderCookie = cookie; }
    void SetInsideParent(bool inside) { myInsideParent = inside ? 1 : 0; }

protected:
    // The requested size without telling the parent: for a layout that is itself under way.
    void StoreRequestedSize(float w, float h, float d) { myRequestedSize.Set(w, h, d); }
    // The parent's OnMsg, or false at the root.
    bool PassOn(Widget* origin, const MsgRef& msg);
    // Style's sound at index as a 2D sound panned by the widget's place; nothing without a style
    // or such a sound. The result is not checked.
    void PlayStyleSoundOf(const Style* style, int32_t index, float volume);

private:
    std::string myName;
    int32_t myState = STATE_ENABLED;
    Compound* myParent = nullptr;
    int32_t myDepthCookie = NO_COOKIE;
    int32_t myOrderCookie = NO_COOKIE;
    Transition<Vector> myPosition { Vector(0.0f, 0.0f, 0.01f) };
    Transition<Quaternion> myOrientation { Quaternion::IDENTITY };
    Vector myRequestedSize;
    Vector mySize;
    Geometry::AABox myShape;
    uint8_t myInsideParent = 1;
    std::string myLinkTarget;
    std::string myLinkFile;
    int32_t myOrder = 0;
};

} // namespace Ui
