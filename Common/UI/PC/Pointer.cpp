// The pointer driver: queued mouse events, the acceleration curve and clamping, hover, presses,
// drags, the wheel and the pointer's own drawing.
#include "Common/UI/PC/Pointer.h"

#include "Common/UI/PC/BaseVisual.h"
#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/UiMaterial.h"
#include "Common/UI/PC/Widget.h"
#include "Technology/Code/Input/win32/Manager.h"
#include "Technology/Code/Input/win32/Mouse.h"

#include <cmath>
#include <cstdlib>

namespace Ui {

namespace {

// Carries mouse input from the device's thread to the widgets in stages. The device callbacks only
// append to a locked queue; ProcessEvents drains it on the main thread, updating the position,
// held bits and drags and posting messages. Those the pointer posts to itself come back through
// HandleMsg, which looks up the widget under the hot spot at that moment, while drag messages go
// straight to the captured object. The dirty rectangle links Move, which records it, to
// CollectElements, which hands it over and clears it.
constexpr uint8_t HELD1 = 1;
constexpr uint8_t HELD2 = 2;
// The pointer's covered rectangle is redrawn for this many frames.
constexpr int32_t REDRAW_FRAMES = 2;

} // namespace

Pointer::Pointer(Manager* const manager, const std::string& materialFile, const std::string& textureFile,
    const std::string& modelFile, const float width, const float height, const float hotX, const float hotY)
    : MouseNotifier(false)
    , Obj(manager, 0)
    , myWidth(width)
    , myHeight(height)
    , myHotX(hotX)
    , myHotY(hotY)
    , myModelFile(modelFile)
{
    SetDynamic(1);
    const float depth = modelFile.empty() ? ICON_DEPTH : 0.0f;
    myElement = std::make_unique<IElement>(this, 0.0f);
    myVisual = manager->CreateVisual(myElement.get(), modelFile);
    myVisual->SetMaterial(MakeUiMaterial(*manager->GetFactory(), materialFile, textureFile, true,
                              SkipsMipMaps(*manager), !manager->HasPackedImage(textureFile)),
        0);
    // SetSize writes through myVisual, so the visual must exist by now.
    SetSize(width, height);
    myPosition.z = manager->GetRoot()->GetPosition().z + depth;
    const int32_t w = manager->GetDisplayWidth();
    const int32_t h = manager->GetDisplayHeight();
    // The range is centred on the origin and cut to whole units: a 1365 by 768 display gives x
    // from -682 to 682 and y from 384 down to -384. The larger y is passed before the smaller.
    SetBounds(int32_t(float(-w) / 2.0f), int32_t(float(w) / 2.0f), int32_t(float(h) / 2.0f), int32_t(float(-h) / 2.0f));
    // Opening the mouse can throw; the manager takes the pointer only once nothing can.
    if (Input::Manager* const input = manager->GetInputManager())
        input->GetMouse()->AddNotifier(this);
    manager->SetPointer(this);
}

Pointer::~Pointer()
{
    // The device thread may call in until the pointer has left the mouse.
    Detach();
    // The manager may hold another pointer by now, and that one must stay.
    if (GetManager()->GetPointer() == this)
        GetManager()->ReleasePointer();
    // The visual was created on the element's raw pointer, so it goes first.
    myVisual.reset();
    myElement.reset();
}

void Pointer::Queue(const PointerEvent& event)
{
    {
        const std::lock_guard<std::mutex> hold(myEventLock);
        myEvents.push_back(event);
    }
    myEventQueued.notify_all();
}

void Pointer::OnMove(const int32_t dx, const int32_t dy, const int32_t dWheel)
{
    Queue(PointerEvent { PointerEvent::MOVE, dx, dy, dWheel, 0 });
}

void Pointer::ButtonDown(const uint32_t button, const uint32_t heldMs)
{
    // Buttons past the second are dropped, here and in ButtonUp.
    if (button < 2)
        Queue(PointerEvent { button == 0 ? PointerEvent::DOWN1 : PointerEvent::DOWN2, 0, 0, 0, heldMs });
}

void Pointer::ButtonUp(const uint32_t button, const uint32_t heldMs)
{
    if (button < 2)
        Queue(PointerEvent { button == 0 ? PointerEvent::UP1 : PointerEvent::UP2, 0, 0, 0, heldMs });
}

bool Pointer::WaitForEvents(const size_t count, const std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> hold(myEventLock);
    // Counts events not yet drained, since ProcessEvents empties the queue. A timeout returns
    // false.
    return myEventQueued.wait_for(hold, limit, [&] { return myEvents.size() >= count; });
}

void Pointer::ProcessEvents()
{
    std::vector<PointerEvent> events;
    {
        const std::lock_guard<std::mutex> hold(myEventLock);
        // Swapping keeps the lock short: the handlers run without it, and events queued meanwhile
        // wait for the next call.
        events.swap(myEvents);
    }
    for (const PointerEvent& event : events) {
        switch (event.myKind) {
        case PointerEvent::MOVE:
            Move(float(event.myDx), float(event.myDy), event.myWheel);
            break;
        case PointerEvent::DOWN1:
            Press1();
            break;
        case PointerEvent::UP1:
            Release1();
            break;
        case PointerEvent::DOWN2:
            Press2();
            break;
        default:
            Release2();
            break;
        }
    }
}

void Pointer::ClearEvents()
{
    const std::lock_guard<std::mutex> hold(myEventLock);
    myEvents.clear();
}

void Pointer::GetSize(float& width, float& height) const
{
    width = myWidth;
    height = myHeight;
}

void Pointer::SetSize(const float width, const float height)
{
    myWidth = width;
    myHeight = height;
    myVisual->SetWidth(width);
    myVisual->SetHeight(height);
}

void Pointer::GetHotspot(float& x, float& y) const
{
    x = myHotX;
    y = myHotY;
}

void Pointer::SetHotspot(const float x, const float y)
{
    myHotX = x;
    myHotY = y;
}

void Pointer::GetHotspotPosition(float& x, float& y) const
{
    x = myPosition.x + myHotX;
    y = myPosition.y + myHotY;
}

void Pointer::SetPosition(const float x, const float y)
{
    myPosition.x = x;
    myPosition.y = y;
}

void Pointer::SetBounds(const int32_t minX, const int32_t maxX, const int32_t maxY, const int32_t minY)
{
    myMinX = minX;
    myMaxX = maxX;
    myMaxY = maxY;
    myMinY = minY;
}

// Each axis and each event is curved separately: 10 counts give about 12.74 units, but two events
// of 5 give about 4.2 each, so merging queued moves would change the distance travelled.
float Pointer::Accelerate(const float counts)
{
    // In double: any 32-bit count, the most negative too, keeps its sign and size.
    const double size = std::pow(std::fabs(double(counts)), EXPONENT) * SCALE;
    return float(counts < 0.0f ? -size : size);
}

void Pointer::MarkCovered()
{
    DirtyRect& rect = GetDirtyRectRef();
    // A rectangle still waiting for collection is kept, so a run of moves records only where the
    // pointer stood before the first of them. Four zeros mean none is waiting.
    if (rect.myLeft != 0 || rect.myTop != 0 || rect.myRight != 0 || rect.myBottom != 0)
        return;
    const float w = float(GetManager()->GetDisplayWidth());
    const float h = float(GetManager()->GetDisplayHeight());
    // Converts centred, y-up units to pixels from the top left. On a 640 by 480 display, a 32 by
    // 32 pointer at (100, 50) gives left 404, top 174, right 436 and bottom 206.
    rect.myLeft = int32_t(w / 2.0f + myPosition.x - myWidth / 2.0f);
    rect.myTop = int32_t(h / 2.0f - myPosition.y - myHeight / 2.0f);
    rect.myRight = int32_t(float(rect.myLeft) + myWidth);
    rect.myBottom = int32_t(float(rect.myTop) + myHeight);
}

void Pointer::Move(const float dx, const float dy, const int32_t wheel)
{
    // Must come before the position changes, or the place being left would not be recorded.
    MarkCovered();
    const float ax = Accelerate(dx);
    const float ay = Accelerate(dy);
    myPosition.x += ax;
    myPosition.y += ay;
    // The hot spot is clamped, not the picture, which may hang over the edge: with a maximum of
    // 320 and a hot offset of -16, the centre can reach 336.
    if (myPosition.x + myHotX > float(myMaxX))
        myPosition.x = float(myMaxX) - myHotX;
    else if (myPosition.x + myHotX < float(myMinX))
        myPosition.x = float(myMinX) - myHotX;
    if (myPosition.y + myHotY > float(myMaxY))
        myPosition.y = float(myMaxY) - myHotY;
    else if (myPosition.y + myHotY < float(myMinY))
        myPosition.y = float(myMinY) - myHotY;
    // The messages carry the whole accelerated step, even where clamping cut the move short.
    PostToSelf(PointerMove, ax, ay, float(wheel));
    const uint8_t held = HeldButtons();
    // A drag starts with the first move made while the button is held, not with the press. Hover
    // stands still during a drag, so a drag by the other button captures the same handle.
    if (myDragging1) {
        PostToHandle(myCapture, DragMove, ax, ay);
    } else if (held & HELD1) {
        myDragging1 = 1;
        myCapture = myHover;
        PostToHandle(myCapture, DragStart, ax, ay);
    }
    if (myDragging2) {
        PostToHandle(myCapture, Drag2Move, ax, ay);
    } else if (held & HELD2) {
        myDragging2 = 1;
        myCapture = myHover;
        PostToHandle(myCapture, Drag2Start, ax, ay);
    }
}

uint8_t Pointer::HeldButtons() const
{
    // Without a mouse device the buttons are as the queued events left them.
    Input::MouseState state;
    if (!GetState(state))
        return myHeld;
    // This is the device's state now, which may be ahead of the queued event being handled.
    return state.myButtons & (HELD1 | HELD2);
}

void Pointer::PostToSelf(const int32_t type, const float first, const float second, const float third,
    const int32_t delay)
{
    PostMsg(MsgRef(new Msg(type, nullptr, MsgArg::OfFloat(first), MsgArg::OfFloat(second), MsgArg::OfFloat(third))),
        delay);
}

void Pointer::Press1()
{
    myHeld |= HELD1;
    // The qualifier is needed: inside the class, the plain name means the method, not the message
    // type.
    PostToSelf(Ui::Press1, 0.0f, 0.0f, 0.0f);
}

void Pointer::Press2()
{
    myHeld |= HELD2;
    PostToSelf(Ui::Press2, 0.0f, 0.0f, 0.0f);
}

void Pointer::Release1()
{
    myHeld &= uint8_t(~HELD1);
    // The pointer is served before the widget it drags: a release that ends a drag waits a
    // pass, so that the drag's end arrives first.
    int32_t delay = 0;
    if (myDragging1) {
        PostToHandle(myCapture, DragEnd, 0.0f, 0.0f);
        myDragging1 = 0;
        // Both buttons' drags share one capture, so it is dropped only when the last of them ends.
        if (!myDragging2)
            myCapture = ObjHandleRef();
        delay = 1;
    }
    PostToSelf(Ui::Release1, 0.0f, 0.0f, 0.0f, delay);
}

void Pointer::Release2()
{
    myHeld &= uint8_t(~HELD2);
    // The pointer is served before the widget it drags: a release that ends a drag waits a
    // pass, so that the drag's end arrives first.
    int32_t delay = 0;
    if (myDragging2) {
        PostToHandle(myCapture, Drag2End, 0.0f, 0.0f);
        myDragging2 = 0;
        if (!myDragging1)
            myCapture = ObjHandleRef();
        delay = 1;
    }
    PostToSelf(Ui::Release2, 0.0f, 0.0f, 0.0f, delay);
}

void Pointer::PostToHandle(const ObjHandleRef& handle, const int32_t type, const float first, const float second)
{
    if (Obj* const target = Alive(handle))
        target->PostMsg(MsgRef(new Msg(type, this, MsgArg::OfFloat(first), MsgArg::OfFloat(second))), 0);
}

void Pointer::SendToHandle(const ObjHandleRef& handle, const int32_t type, const float first, const float second)
{
    if (Obj* const target = Alive(handle))
        target->SendMsg(MsgRef(new Msg(type, this, MsgArg::OfFloat(first), MsgArg::OfFloat(second))));
}

bool Pointer::HandleMsg(const MsgRef& msg)
{
    float x = 0.0f;
    float y = 0.0f;
    GetHotspotPosition(x, y);
    Widget* under = nullptr;
    GetManager()->HitTest(x, y, under);
    const int32_t type = msg->GetType();
    // The range test relies on the four press and release types lying between these two constants.
    if (type >= Ui::Press1 && type <= Ui::Release2) {
        if (!under)
            return false;
        // The widget gets a new message with the pointer as sender, sent at once rather than
        // posted.
        under->SendMsg(MsgRef(new Msg(type, this)));
        return true;
    }
    if (type == PointerMove) {
        // During a drag the hover stays on the widget where it began, so no enter or leave is
        // sent.
        if (!IsDragging())
            Hover(under);
        Wheel(int32_t(msg->GetArg3().myFloat));
    }
    return false;
}

void Pointer::Hover(Widget* const under)
{
    // The leave handler may delete the widget now under the pointer: hold it by handle first.
    const ObjHandleRef next(under ? under->GetHandle() : nullptr);
    Obj* const previous = Alive(myHover);
    if (previous && previous != under)
        SendToHandle(myHover, PointerLeave, 0.0f, 0.0f);
    // The handle is tested again because the leave handler has run since it was taken.
    myHover = Alive(next) ? next : ObjHandleRef();
    // Here under is only compared, never dereferenced, as it may be gone; SendToHandle then finds
    // an empty handle and does nothing.
    if (under && under != previous)
        SendToHandle(myHover, PointerEnter, 0.0f, 0.0f);
}

void Pointer::Wheel(const int32_t wheel)
{
    if (wheel == 0)
        return;
    Manager* const manager = GetManager();
    Widget* const focus = manager->GetFocus();
    if (!focus) {
        // With no focus, this wheel step is spent on choosing a first widget and does not
        // navigate.
        manager->SetFocus(manager->GetRoot()->FindFirstWithFlags(ALLOW_SELECT));
        return;
    }
    // Only the sign counts: wheel values of 1 and 3 both post a single step. A focused widget
    // without a parent gets none.
    if (Compound* const parent = focus->GetParent())
        parent->PostMsg(MsgRef(new Msg(wheel > 0 ? NavigateUp : NavigateDown, nullptr)), 0);
}

int32_t Pointer::CollectElements(const int32_t type, Vandrel::ElementList& list)
{
    if (myElement->GetComponentType() != type)
        return 0;
    BackgroundCapture& capture = GetManager()->GetCapture();
    if (capture.IsOff()) {
        list.push_back(myElement.get());
        return 1;
    }
    // A refusal leaves the rectangle waiting for a later pass.
    if (!capture.ShouldDraw(GetDynamic()))
        return 0;
    list.push_back(myElement.get());
    DirtyRect& rect = GetDirtyRectRef();
    capture.AddRect(rect.myLeft, rect.myTop, rect.myRight, rect.myBottom, REDRAW_FRAMES);
    // Clearing it lets MarkCovered record a new place at the next move.
    rect = DirtyRect();
    return 1;
}

void Pointer::GetWorldPosition(Vector& out, const Vector&) { out = myPosition; }

void Pointer::GetWorldOrientation(Quaternion& out) { out = myOrientation; }

} // namespace Ui
