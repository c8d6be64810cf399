// Widgets: sizes, state, transitions, bounds, hit tests, bubbling and links.
#include "Common/UI/PC/Widget.h"

#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/OBox.h"
#include "Common/UI/PC/Style.h"
#include "Common/UI/PC/UiConstants.h"
#include "Common/UI/PC/UiFile.h"
#include "Common/UI/PC/UiMaths.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <algorithm>
#include <cmath>

namespace Ui {

// Holds a widget's place, size, state and link, and routes its messages. Position and orientation
// are read at the manager's current time, so they may be mid-glide; the parent's child rotation
// and origin then carry them into bounds and world space. A message enters at HandleMsg, which
// tests the state once, and climbs by OnMsg and PassOn until a widget answers it. A release on a
// linked widget posts a second message, which reloads the target compound's children.
Widget::Widget(Manager* const manager)
    : Obj(manager, 0)
{
}

// The derived parts are already destroyed here, so virtual calls made on this widget during
// RemoveChild reach Widget's own versions.
Widget::~Widget()
{
    Manager* const manager = GetManager();
    manager->RemoveVisualAnim(this);
    manager->RemoveFade(this);
    if (myParent)
        myParent->RemoveChild(this);
}

bool Widget::HandleMsg(const MsgRef& msg) { return myState == STATE_ENABLED && OnMsg(this, msg); }

int32_t Widget::CollectElements(int32_t, Vandrel::ElementList&) { return 0; }

void Widget::GetWorldPosition(Vector& out, const Vector& offset)
{
    if (!myParent) {
        out = GetPosition();
        return;
    }
    // Added before the rotation, so the offset runs along the parent's child axes and ignores this
    // widget's own orientation.
    Vector p = GetPosition() + offset;
    Quaternion rotation;
    myParent->GetChildRotationWorld(rotation);
    if (!(rotation == Quaternion::IDENTITY))
        p.RotateByQuaternion(rotation);
    Vector origin;
    myParent->GetChildOriginWorld(origin);
    out = p + origin;
}

void Widget::GetWorldOrientation(Quaternion& out)
{
    const Quaternion local = GetOrientation();
    out = local;
    if (!myParent)
        return;
    Quaternion rotation;
    myParent->GetChildRotationWorld(rotation);
    if (rotation == Quaternion::IDENTITY)
        return;
    out.Multiply(local, rotation);
    // Brings the product back to unit length so rounding does not build up; a zero quaternion is
    // left undivided.
    const float length = std::sqrt(out.Dot(out));
    if (length != 0.0f)
        out = Quaternion(out.w / length, out.x / length, out.y / length, out.z / length);
}

void Widget::Init(const std::string& name, const uint32_t flags, const int32_t state, const float w, const float h,
    const float d)
{
    myName = name;
    SetFlags(flags);
    myState = state;
    myRequestedSize.Set(w, h, d);
    mySize.Set(w, h, d);
    myShape = Geometry::AABox(Vector(-w / 2, -h / 2, -d), Vector(w / 2, h / 2, d));
}

void Widget::SetState(const int32_t state)
{
    if (state == myState)
        return;
    // Hiding starts no fade. The base FadeTo only registers the widget, so the level matters just
    // to classes that override it.
    if (state == STATE_DISABLED)
        FadeTo(0.5f, 3);
    else if (state == STATE_ENABLED)
        FadeTo(1.0f, 3);
    myState = state;
}

const Vector& Widget::GetPosition() { return myPosition.Get(GetManager()->GetTime(), BlendVector); }

void Widget::SetPosition(const Vector& position, const bool immediate)
{
    // Must be taken before Set replaces the glide. It runs from the present place to the new
    // target: a widget passing x 0.2 and sent to 0.5 reports 0.3.
    Vector delta;
    if (myParent)
        delta = position - GetPosition();
    Manager* const manager = GetManager();
    myPosition.Set(position, immediate, manager->GetTime(), manager->GetTransitionEnd());
    if (myParent)
        myParent->OnChildPositionChanged(this, delta);
}

const Quaternion& Widget::GetOrientation() { return myOrientation.Get(GetManager()->GetTime(), BlendQuaternion); }

void Widget::SetOrientation(const Quaternion& orientation, const bool immediate)
{
    Manager* const manager = GetManager();
    myOrientation.Set(orientation, immediate, manager->GetTime(), manager->GetTransitionEnd());
}

void Widget::GetSize(float& w, float& h, float& d) const
{
    Widget::GetSize(w, h);
    d = mySize.z;
}

void Widget::GetSize(float& w, float& h) const
{
    w = mySize.x;
    h = mySize.y;
}

void Widget::SetRequestedSize(const float w, const float h, const float d)
{
    // Stored before the parent is told, because that call passes the widget but no sizes.
    myRequestedSize.Set(w, h, d);
    if (myParent)
        myParent->OnChildSizeChanged(this);
    else
        SetSize(w, h, d);
}

void Widget::GetRequestedSize(float& w, float& h, float& d) const
{
    Widget::GetRequestedSize(w, h);
    d = myRequestedSize.z;
}

void Widget::GetRequestedSize(float& w, float& h) const
{
    w = myRequestedSize.x;
    h = myRequestedSize.y;
}

void Widget::SetSize(const float w, const float h, const float d)
{
    mySize.Set(w, h, d);
    myShape = Geometry::AABox(Vector(-w / 2, -h / 2, 0.0f), Vector(w / 2, h / 2, 0.0f));
}

void Widget::GetBounds(Geometry::AABox& out)
{
    if (!myParent) {
        out.Assign(myShape);
        return;
    }
    const Quaternion orientation = GetOrientation();
    const Quaternion childRotation = myParent->GetChildRotation();
    if (orientation == Quaternion::IDENTITY && childRotation == Quaternion::IDENTITY) {
        out.Assign(myShape).Translate(GetPosition());
    } else {
        // The order matters: the box turns about its own centre, moves to its position, and only
        // then swings round the parent's child origin.
        OBox box(myShape);
        box.Rotate(orientation).Translate(GetPosition()).Rotate(childRotation);
        box.GetScreenBounds(out);
    }
    out.Translate(myParent->GetChildOrigin());
    out.myMin.z = 0.0f;
    out.myMax.z = 0.0f;
}

bool Widget::HitTest(const float x, const float y, const float z, Widget*& out)
{
    if (myState != STATE_ENABLED)
        return false;
    Vector p = Vector(x, y, z) - GetPosition();
    RotateByInverse(p, GetOrientation());
    // A box 0.4 wide is hit at x -0.2 but not at 0.2, so unrotated neighbours sharing an edge do
    // not both claim it. A miss leaves out untouched.
    if (!(myShape.myMin.x <= p.x && p.x < myShape.myMax.x && myShape.myMin.y <= p.y && p.y < myShape.myMax.y))
        return false;
    out = this;
    return true;
}

void Widget::GetLink(std::string& target, std::string& file) const
{
    target = myLinkTarget;
    file = myLinkFile;
}

void Widget::SetLink(const std::string& target, const std::string& file)
{
    myLinkTarget = target;
    myLinkFile = file;
}

void Widget::StartVisualAnim() { GetManager()->AddVisualAnim(this); }

void Widget::StopVisualAnim() { GetManager()->RemoveVisualAnim(this); }

bool Widget::StepVisualAnim() { return false; }

void Widget::FadeTo(float, int32_t) { GetManager()->AddFade(this); }

void Widget::StopFade() { GetManager()->RemoveFade(this); }

bool Widget::StepFade() { return false; }

bool Widget::OnMsg(Widget* const origin, const MsgRef& msg)
{
    switch (msg->GetType()) {
    case Press1:
    case Press2:
        // The press may have climbed from a child. Select runs first because the focus goes to the
        // leaf that is selected afterwards.
        if (HasFlags(ALLOW_SELECT) && myParent) {
            myParent->Select(this);
            GetManager()->SetFocus(myParent->GetSelectedLeaf());
            return true;
        }
        break;
    case Release1:
    case Release2:
        // Sent as a message of its own, since following the link may delete this widget while the
        // release still has to be passed on.
        if (!myLinkFile.empty())
            PostMsg(MsgRef(new Msg(MsgType::ActivateLink, this)), 0);
        break;
    case FocusGained:
        // Focus messages climb too, so only the widget that first received one changes its flag.
        if (origin == this) {
            SetFlags(GetFlags() | FOCUSED);
            if (myParent)
                myParent->OnChildFocused(this);
        }
        break;
    case FocusLost:
        if (origin == this) {
            SetFlags(GetFlags() & ~FOCUSED);
            if (myParent)
                myParent->OnChildUnfocused(this);
        }
        break;
    case MsgType::ActivateLink:
        // This may delete the widget, so no member is read afterwards. The message counts as
        // answered even when no link is set.
        ActivateLink();
        return true;
    default:
        break;
    }
    return PassOn(origin, msg);
}

bool Widget::PassOn(Widget* const origin, const MsgRef& msg) { return myParent && myParent->OnMsg(origin, msg); }

float Widget::GetStyleSoundPan()
{
    Vector world;
    GetWorldPosition(world, Vector::ZERO);
    // At half of SCREEN_RIGHT the pan is 0.5; at twice it, the ratio 2 is cut to 1.
    return std::clamp(world.x / SCREEN_RIGHT, -1.0f, 1.0f);
}

void Widget::PlayStyleSoundOf(const Style* const style, const int32_t index, const float volume)
{
    IUiSound* const sound = GetManager()->GetSound();
    if (!sound || !style || index < 0 || index >= style->GetSoundCount())
        return;
    sound->Play(style->GetSound(index), volume, GetStyleSoundPan());
}

void Widget::ActivateLink()
{
    if (myLinkFile.empty())
        return;
    // Clearing the target may delete this widget: nothing of it is read after that.
    const std::string targetPath = myLinkTarget;
    const std::string file = myLinkFile;
    Manager* const manager = GetManager();
    // Null both when no widget is found and when the one found is not a compound; the same error
    // covers both.
    auto* const target = dynamic_cast<Compound*>(manager->FindWidget(targetPath));
    if (!target)
        THROW_EXCEPTION("Widget '%s' does not exist.", targetPath.c_str());
    // The check and the opening of the file come before anything is removed, so a file that cannot
    // be opened throws with the target's old children still in place.
    target->CheckTakesLoadedChildren(targetPath);
    UiFile reader(manager, UI_PATH_PREFIX + file);
    manager->InvalidateCapture();
    target->ClearChildren();
    target->ReadChildren(reader);
}

} // namespace Ui
