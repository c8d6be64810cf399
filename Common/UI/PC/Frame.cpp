// Frames: the view's scroll, turn and glide, the extent, the selection highlight and the style's
// sound.
#include "Common/UI/PC/Frame.h"

#include "Common/UI/PC/Anim.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/UiFile.h"
#include "Common/UI/PC/UiMaths.h"
#include "Common/UI/PC/Widgets/SliderBar.h"

#include <algorithm>

namespace Ui {

namespace {

// Shows a compound's children through a movable view, held as a scroll offset, a view rotation and
// an extent that bounds the scroll. Drags, scroll fractions and glides set a new target on the
// scroll or rotation transition and then relayout; GetChildOrigin and GetChildRotation read the
// value blended for the current time. ScrollToShow and RotateViewTo only record where a glide
// starts and ends, and OnTick does the moving while the tick is on. Child and selection changes
// meet in OnSelectionChanged, which moves the highlight and may start a glide. Style, background
// and highlight are absent until Init has run.
const Frame::Type theFrameType;

// The style's first sound plays on every selection, at this volume.
constexpr float SELECT_SOUND_VOLUME = 0.33f;

} // namespace

Frame::Type::Type()
    : RtType("Frame", 3)
{
}

std::unique_ptr<Widget> Frame::Type::Create(Manager* const manager) const { return std::make_unique<Frame>(manager); }

Frame::Frame(Manager* const manager)
    : Compound(manager)
{
    SetDynamic(0);
}

Frame::~Frame()
{
    // The fade must stop while the background still exists, because StopFade returns at once
    // without one and would skip the widget's own part. The background goes before the element it
    // was created on.
    StopVisualAnim();
    StopFade();
    myBackground.reset();
    myElement.reset();
    myHighlight.reset();
    if (myStyle)
        myStyle->Release();
}

const RtType& Frame::GetType() const { return theFrameType; }

// Appends to a list that may already hold other elements, so the result is the length of the whole
// list and not the number added here.
int32_t Frame::CollectElements(const int32_t type, Vandrel::ElementList& list)
{
    if (!IsInsideParent() || GetState() == STATE_HIDDEN)
        return 0;
    const BackgroundCapture& capture = GetManager()->GetCapture();
    // The capture test holds back only the frame's own background; the highlight and the children
    // are still asked and decide for themselves.
    if (myElement && myElement->GetComponentType() == type && (capture.IsOff() || capture.ShouldDraw(GetDynamic())))
        list.push_back(myElement.get());
    if (myHighlight)
        myHighlight->CollectElements(type, list);
    Compound::CollectElements(type, list);
    return int32_t(list.size());
}

void Frame::FadeTo(const float level, const int32_t steps)
{
    if (!myBackground)
        return;
    myBackground->FadeTo(level, steps);
    Widget::FadeTo(level, steps);
}

void Frame::StopFade()
{
    if (!myBackground)
        return;
    Widget::StopFade();
    myBackground->StopFade();
}

// The checks run left to right, so a frame without a background, or with one that is not fading,
// reports false without stepping anything.
bool Frame::StepFade() { return myBackground && myBackground->IsFading() && myBackground->StepFade(); }

void Frame::ReadFromFile(UiFile& file) { file.ReadFrame(this); }

void Frame::Init(const std::string& name, FrameStyle* const style, const uint32_t flags, const int32_t state,
    const float w, const float h, const float d)
{
    // The new style is taken before the old one is released: if both are the same object,
    // releasing first could drop its last reference.
    if (style)
        style->AddRef();
    if (myStyle)
        myStyle->Release();
    myStyle = style;
    myExtent.Set(w, h, d);
    Compound::Init(name, flags, state, w, h, 100.0f);
    // The old visual goes before its element, and both stay null when the style has no anim. Fades
    // then do nothing, and CollectElements adds only the highlight and the children.
    myBackground.reset();
    myElement.reset();
    if (Anim* const anim = myStyle ? myStyle->GetAnim() : nullptr) {
        myElement = std::make_unique<IElement>(this, 0.0f);
        myBackground = GetManager()->CreateVisual(myElement.get(), myStyle->GetModel());
        myBackground->SetMaterial(anim->GetFrame(0), 0);
        myBackground->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
        myBackground->SetWidth(w);
        myBackground->SetHeight(h);
    }
    // The highlight is made only when the style offers a selection material, which is why its
    // users test the pointer first.
    if (SelectionMaterial())
        myHighlight = std::make_unique<Highlight>(GetManager());
}

bool Frame::HasScrollFlag() const
{
    return (GetFlags() & (ENABLE_DRAG | SCROLL_TO_NEAREST | SCROLL_TO_SELECTED)) != 0;
}

Vandrel::RefPtr<Vandrel::Material> Frame::SelectionMaterial()
{
    Vandrel::RefPtr<Vandrel::Material> material;
    if (myStyle)
        myStyle->GetSelectionMaterial(material);
    return material;
}

void Frame::SetSize(const float w, const float h, const float d)
{
    const bool grows = HasScrollFlag();
    // With a scroll flag and no lock, an extent of 640 stays 640 for a width of 500 and becomes
    // 800 for a width of 800. Without a scroll flag, or on a locked axis, it takes the new width
    // either way. Depth only grows.
    if (!grows || HasFlags(LOCK_SCROLL_X) || w > myExtent.x)
        myExtent.x = w;
    if (!grows || HasFlags(LOCK_SCROLL_Y) || h > myExtent.y)
        myExtent.y = h;
    if (d > myExtent.z)
        myExtent.z = d;
    // Zero or negative sizes leave the background as it is, and an unchanged size is not set
    // again.
    if (myBackground) {
        if (w > 0.0f && w != myBackground->GetWidth())
            myBackground->SetWidth(w);
        if (h > 0.0f && h != myBackground->GetHeight())
            myBackground->SetHeight(h);
        if (d > 0.0f && d != myBackground->GetDepth())
            myBackground->SetDepth(d);
    }
    Widget::SetSize(w, h, 1.0f);
    RelayoutAll();
    NotifyScrollBars();
}

// The extent never shrinks here, so removing a child keeps the scroll range it had opened. The
// argument is not read.
bool Frame::RecomputeExtent(bool)
{
    if (!HasScrollFlag())
        return false;
    Geometry::AABox all;
    for (Widget* const child : GetDepthList()) {
        Geometry::AABox bounds;
        child->GetBounds(bounds);
        all.Merge(bounds);
    }
    // Both axes grow to hold the children.
    const Vector span = all.myMax - all.myMin;
    float w = 0.0f;
    float h = 0.0f;
    GetSize(w, h);
    // The frame's own size takes part in the maximum, so the extent is never smaller than the
    // visible area on either axis.
    myExtent.x = std::max({ myExtent.x, span.x, w });
    myExtent.y = std::max({ myExtent.y, span.y, h });
    NotifyScrollBars();
    return false;
}

// Keeps the offset between minus half and plus half of the extent. With an extent of 640 and an
// offset of -300, a delta of -50 would reach -350, so it is cut to -20 and lands on -320. The z
// part is not limited.
void Frame::ClampScroll(Vector& delta)
{
    const Vector& s = myScroll.Get(GetManager()->GetTime(), BlendVector);
    const float halfW = myExtent.x / 2;
    const float halfH = myExtent.y / 2;
    if (delta.x < 0.0f && halfW + s.x + delta.x < 0.0f)
        delta.x = -(halfW + s.x);
    if (delta.x > 0.0f && s.x - halfW + delta.x > 0.0f)
        delta.x = -(s.x - halfW);
    if (delta.y < 0.0f && halfH + s.y + delta.y < 0.0f)
        delta.y = -(halfH + s.y);
    if (delta.y > 0.0f && s.y - halfH + delta.y > 0.0f)
        delta.y = -(s.y - halfH);
}

void Frame::ScrollBy(const float dx, const float dy, const float dz, const bool immediate)
{
    // Locked axes are zeroed before the clamp, so a drag across a locked axis adds nothing to it.
    Vector delta(HasFlags(LOCK_SCROLL_X) ? 0.0f : dx, HasFlags(LOCK_SCROLL_Y) ? 0.0f : dy, dz);
    ClampScroll(delta);
    // The delta is added to the same blended offset that ClampScroll measured from. Adding it to
    // the transition's target instead could leave the range while a move is still running.
    const Vector target = GetChildOrigin() + delta;
    Manager* const manager = GetManager();
    myScroll.Set(target, immediate, manager->GetTime(), manager->GetTransitionEnd());
    RelayoutAll();
    NotifyScrollBars();
}

void Frame::RotateView(const Quaternion& q, const bool immediate)
{
    if (!HasScrollFlag())
        return;
    Quaternion turned;
    turned.Multiply(GetChildRotation(), q);
    Manager* const manager = GetManager();
    myViewRotation.Set(turned, immediate, manager->GetTime(), manager->GetTransitionEnd());
    RelayoutAll();
}

// Maps the offset from minus half to plus half of the extent onto 0 to 1: with an extent of 640,
// -320 gives 0, 0 gives 0.5 and 320 gives 1. The early return avoids a division by zero.
float Frame::GetScrollFractionX()
{
    if (myExtent.x == 0.0f)
        return 0.0f;
    return std::clamp((myExtent.x / 2 + GetChildOrigin().x) / myExtent.x, 0.0f, 1.0f);
}

float Frame::GetScrollFractionY()
{
    if (myExtent.y == 0.0f)
        return 0.0f;
    return std::clamp((myExtent.y / 2 + GetChildOrigin().y) / myExtent.y, 0.0f, 1.0f);
}

// The inverse of GetScrollFractionX: 0.25 of an extent of 640 gives 160 - 320 = -160. The fraction
// is used as given, without clamping.
void Frame::SetScrollFractionX(const float fraction)
{
    if (HasFlags(LOCK_SCROLL_X))
        return;
    // Starts from the transition's target and not the blended offset, so a move still running on
    // the other axis keeps its destination.
    Vector target = myScroll.myTarget.myValue;
    target.x = fraction * myExtent.x - myExtent.x / 2;
    myScroll.Set(target, false, GetManager()->GetTime(), GetManager()->GetTransitionEnd());
    RelayoutAll();
}

void Frame::SetScrollFractionY(const float fraction)
{
    if (HasFlags(LOCK_SCROLL_Y))
        return;
    Vector target = myScroll.myTarget.myValue;
    target.y = fraction * myExtent.y - myExtent.y / 2;
    myScroll.Set(target, false, GetManager()->GetTime(), GetManager()->GetTransitionEnd());
    RelayoutAll();
}

// Half of the visible share of the extent: a width of 320 in an extent of 640 gives 0.25, and
// equal sizes give 0.5. A frame wider than its extent is held at 0.5.
float Frame::GetViewFractionX() const
{
    float w = 0.0f;
    float h = 0.0f;
    GetSize(w, h);
    return myExtent.x == 0.0f || w > myExtent.x ? 0.5f : w / (2 * myExtent.x);
}

float Frame::GetViewFractionY() const
{
    float w = 0.0f;
    float h = 0.0f;
    GetSize(w, h);
    return myExtent.y == 0.0f || h > myExtent.y ? 0.5f : h / (2 * myExtent.y);
}

// The offset is added to each child's position, so the child whose sum lies closest to zero is
// nearest the middle. Squared distances are enough for comparing; depth and view rotation play no
// part, and a tie keeps the child that comes first in the depth list.
Widget* Frame::NearestChildToView()
{
    const Vector scroll = GetChildOrigin();
    Widget* nearest = nullptr;
    float best = 0.0f;
    for (Widget* const child : GetDepthList()) {
        const Vector p = child->GetPosition() + scroll;
        const float distance = p.x * p.x + p.y * p.y;
        if (!nearest || distance < best) {
            nearest = child;
            best = distance;
        }
    }
    return nearest;
}

void Frame::StartGlide()
{
    uint16_t period = 0;
    uint16_t phase = 0;
    GetTick(period, phase);
    // A tick that is already running is restarted from the first step. Otherwise both counters are
    // already zero, since OnTick clears them when a glide ends.
    if (period != 0) {
        myAnimStep = 0;
        myAnimProgress = 0.0f;
    } else {
        SetTick(1, TICK_ALIGN);
    }
}

void Frame::ScrollToShow(const Vector& position)
{
    // Starting from the blended offset lets a new glide take over from wherever an unfinished one
    // has got to.
    myScrollFrom = GetChildOrigin();
    // A child at x = 100 reaches the middle when the offset is -100, hence the negated position. A
    // locked axis ends where it starts.
    myScrollTo = Vector(HasFlags(LOCK_SCROLL_X) ? myScrollFrom.x : -position.x,
        HasFlags(LOCK_SCROLL_Y) ? myScrollFrom.y : -position.y, 0.0f);
    // Start and end are now equal, so a tick that is still running no longer moves the scroll.
    if (myScrollTo == myScrollFrom)
        return;
    StartGlide();
}

void Frame::RotateViewTo(const Quaternion& q)
{
    myRotationFrom = GetChildRotation();
    // The conjugate is the inverse of a unit quaternion, so the view turns against q and cancels a
    // child's own rotation.
    myRotationTo = Quaternion(q.w, -q.x, -q.y, -q.z);
    uint16_t period = 0;
    uint16_t phase = 0;
    GetTick(period, phase);
    if (period == 0)
        SetTick(1, TICK_ALIGN);
}

void Frame::OnTick()
{
    const int32_t step = myAnimStep++;
    // The steps add up to 1, slow at both ends: after three ticks the progress is 4/72 + 11/72 +
    // 21/72 = 0.5.
    if (step < GLIDE_TICKS)
        myAnimProgress += GLIDE_STEPS[step];
    Manager* const manager = GetManager();
    // Equal ends mean that no scroll glide is on. Skipping the Set then leaves the offset alone
    // while only the rotation glides, and the rotation test below does the same in reverse.
    if (!(myScrollFrom == myScrollTo))
        myScroll.Set(BlendVector(myScrollFrom, myScrollTo, myAnimProgress), false, manager->GetTime(),
            manager->GetTransitionEnd());
    if (!(myRotationFrom == myRotationTo))
        myViewRotation.Set(BlendQuaternion(myRotationFrom, myRotationTo, myAnimProgress), false, manager->GetTime(),
            manager->GetTransitionEnd());
    if (myAnimStep >= GLIDE_TICKS) {
        myAnimStep = 0;
        myAnimProgress = 0.0f;
        // The last step lands exactly on the target, whatever the sum of the steps rounded to.
        if (!(myScrollFrom == myScrollTo))
            myScroll.Set(myScrollTo, false, manager->GetTime(), manager->GetTransitionEnd());
        // Making the ends equal marks both glides as finished, so the next one can use the tick
        // without replaying this one.
        myScrollFrom = myScrollTo;
        myRotationFrom = myRotationTo;
        ClearTick();
    }
    RelayoutAll();
    NotifyScrollBars();
}

void Frame::SnapToNearest()
{
    if (!HasFlags(SCROLL_TO_NEAREST))
        return;
    Widget* const nearest = NearestChildToView();
    if (!nearest)
        return;
    ScrollToShow(nearest->GetPosition());
    if (!HasFlags(SCROLL_TO_SELECTED))
        return;
    // Select also runs OnSelectionChanged and plays the style's sound, so a drag that settles is
    // heard like any other selection.
    Select(nearest);
    Widget* const focus = GetManager()->GetFocus();
    // Focus moves only when nothing has it or a direct child of this frame does; a widget
    // elsewhere keeps it.
    if (!focus || focus->GetParent() == this)
        GetManager()->SetFocus(nearest);
}

void Frame::OnSelectionChanged()
{
    Widget* const selected = GetSelected();
    if (!selected) {
        // With nothing selected, the view glides back to a zero offset.
        if (HasFlags(SCROLL_TO_SELECTED))
            ScrollToShow(Vector::ZERO);
        if (myHighlight)
            myHighlight->SetTarget(nullptr);
        return;
    }
    if (HasFlags(SCROLL_TO_SELECTED))
        ScrollToShow(selected->GetPosition());
    if (myHighlight) {
        myHighlight->SetTarget(selected);
        // An empty material hides the highlight but keeps its target, so OnChildUnfocused can
        // bring it back by setting the material alone.
        myHighlight->SetMaterial(
            selected->HasFlags(FOCUSED) ? Vandrel::RefPtr<Vandrel::Material>() : SelectionMaterial());
    }
}

void Frame::PlayStyleSound(const int32_t index, const float volume) { PlayStyleSoundOf(myStyle, index, volume); }

bool Frame::OnMsg(Widget* const origin, const MsgRef& msg)
{
    if (HasFlags(ENABLE_DRAG)) {
        switch (msg->GetType()) {
        case DragEnd:
        case Drag2End:
            SnapToNearest();
            return true;
        case DragStart:
        case DragMove:
        case Drag2Start:
        case Drag2Move:
            // The two arguments are used as the movement since the last message, added to the
            // current offset. Handled drag messages do not reach the compound.
            ScrollBy(msg->GetArg1().myFloat, msg->GetArg2().myFloat, 0.0f, true);
            return true;
        default:
            break;
        }
    }
    return Compound::OnMsg(origin, msg);
}

void Frame::AddChild(Widget* const child)
{
    Compound::AddChild(child);
    OnChildrenChanged();
}

void Frame::RemoveChild(Widget* const child)
{
    Compound::RemoveChild(child);
    OnChildrenChanged();
}

void Frame::OnChildrenChanged()
{
    // RecomputeExtent returns false in this class, so the parent is told only if an override
    // returns true.
    if (RecomputeExtent(true) && GetParent())
        GetParent()->OnChildSizeChanged(this);
    if (HasFlags(SCROLL_TO_NEAREST))
        if (Widget* const nearest = NearestChildToView())
            ScrollToShow(nearest->GetPosition());
    // Runs last, so with SCROLL_TO_SELECTED the selected child, or the zero offset without one,
    // replaces the nearest child as the glide's goal.
    OnSelectionChanged();
}

void Frame::OnChildSizeChanged(Widget* const child)
{
    Compound::OnChildSizeChanged(child);
    RecomputeExtent(true);
    RelayoutChild(child);
}

void Frame::OnChildPositionChanged(Widget* const child, const Vector& delta)
{
    Compound::OnChildPositionChanged(child, delta);
    RecomputeExtent(true);
}

void Frame::OnChildFocused(Widget* const child)
{
    if (myHighlight && child == GetSelected())
        myHighlight->SetMaterial(Vandrel::RefPtr<Vandrel::Material>());
}

void Frame::OnChildUnfocused(Widget* const child)
{
    if (myHighlight && child == GetSelected())
        myHighlight->SetMaterial(SelectionMaterial());
}

Widget* Frame::Select(Widget* const widget)
{
    Widget* const selected = Compound::Select(widget);
    OnSelectionChanged();
    PlayStyleSound(0, SELECT_SOUND_VOLUME);
    return selected;
}

Vandrel::RefPtr<Vandrel::Material> Frame::GetFocusMaterial()
{
    Vandrel::RefPtr<Vandrel::Material> material;
    if (myStyle)
        myStyle->GetFocusMaterial(material);
    return material;
}

Vector Frame::GetChildOrigin() { return myScroll.Get(GetManager()->GetTime(), BlendVector); }

Quaternion Frame::GetChildRotation() { return myViewRotation.Get(GetManager()->GetTime(), BlendQuaternion); }

void Frame::GetChildOriginWorld(Vector& out)
{
    GetWorldPosition(out, Vector::ZERO);
    Quaternion orientation;
    GetWorldOrientation(orientation);
    // The offset is kept in the frame's own axes, so it is turned by the frame's world orientation
    // before being added to the world position.
    Vector scroll = GetChildOrigin();
    out += scroll.RotateByQuaternion(orientation);
}

void Frame::GetChildRotationWorld(Quaternion& out)
{
    Quaternion orientation;
    GetWorldOrientation(orientation);
    out.Multiply(GetChildRotation(), orientation);
}

void Frame::SetScrollBarX(ScrollBar* const bar) { myScrollBarX = bar ? ObjHandleRef(bar->GetHandle()) : ObjHandleRef(); }

void Frame::SetScrollBarY(ScrollBar* const bar) { myScrollBarY = bar ? ObjHandleRef(bar->GetHandle()) : ObjHandleRef(); }

void Frame::DetachScrollBar(ScrollBar* const bar)
{
    // Both axes are checked, so a bar attached to both is dropped from both. A handle whose object
    // is gone does not match a real bar.
    for (ObjHandleRef* const held : { &myScrollBarX, &myScrollBarY })
        if (held->Get() && held->Get()->GetObject() == bar)
            *held = ObjHandleRef();
}

void Frame::NotifyScrollBars()
{
    // A bar may be reloaded or destroyed apart from its frame: only a living one is told.
    for (const ObjHandleRef& held : { myScrollBarX, myScrollBarY })
        if (held.Get() && held->GetObject())
            static_cast<ScrollBar*>(held->GetObject())->SyncFromFrame();
}

} // namespace Ui
