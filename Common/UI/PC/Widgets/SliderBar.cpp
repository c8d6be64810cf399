// Sliders and scroll bars: the thumb's place from the value, drags along the track, and the
// scroll bar's two-way link with its frame.
#include "Common/UI/PC/Widgets/SliderBar.h"

#include "Common/UI/PC/Anim.h"
#include "Common/UI/PC/BaseVisual.h"
#include "Common/UI/PC/Frame.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/StyleKinds.h"
#include "Common/UI/PC/UiFile.h"
#include "Common/UI/PC/Widgets/Buttons.h"
#include "Common/UI/PC/Widgets/Static.h"

#include <algorithm>

namespace Ui {

namespace {

const TypeOf<SliderBar> theSliderBarType("SliderBar", 11);
const TypeOf<ScrollBar> theScrollBarType("ScrollBar", 12);

// The style, name and size every slider form begins with.
struct SliderHeader {
    BarStyle* myStyle = nullptr;
    std::string myName;
    float myW = 0.0f;
    float myH = 0.0f;
    float myD = 0.0f;
};

SliderHeader ReadSliderHeader(UiFile& file)
{
    SliderHeader header;
    // The cast is unchecked and relies on the kind asked of ReadStyleRef. Both slider forms read
    // through here, so a change in the field order affects the two of them.
    header.myStyle = static_cast<BarStyle*>(file.ReadStyleRef(STYLE_BAR));
    header.myName = file.ReadName();
    file.ReadSize(header.myW, header.myH, header.myD);
    return header;
}

// Where a thumb of length thumb sits on a track of length track for value.
float ThumbPlace(const float value, const float track, const float thumb) { return (value - 0.5f) * (track - thumb); }

} // namespace

const RtType& SliderBar::TheType() { return theSliderBarType; }

SliderBar::SliderBar(Manager* const manager)
    : Compound(manager)
{
}

SliderBar::~SliderBar()
{
    // StopFade uses the track visual and the thumb, so it runs before anything is torn down. The
    // visual is then freed before the element it was created on.
    StopFade();
    myTrackVisual.reset();
    myTrackElement.reset();
    if (myStyle)
        myStyle->Release();
}

const RtType& SliderBar::GetType() const { return theSliderBarType; }

void SliderBar::ReadFromFile(UiFile& file)
{
    const SliderHeader header = ReadSliderHeader(file);
    Init(header.myName, header.myStyle, header.myW, header.myH, header.myD);
}

bool SliderBar::IsHorizontal() const
{
    // The requested size decides, not the current one, so a layout that gives the slider another
    // size does not turn it. Equal sides count as vertical.
    float w = 0.0f;
    float h = 0.0f;
    GetRequestedSize(w, h);
    return w > h;
}

PushButton* SliderBar::GetThumb() const
{
    // The thumb is looked up among the children on each call and not cached, so no pointer is left
    // dangling if it is removed. Callers have to test for null.
    for (Widget* const child : GetDepthList())
        if (auto* const thumb = dynamic_cast<PushButton*>(child))
            return thumb;
    return nullptr;
}

void SliderBar::Init(const std::string& name, BarStyle* const style, const float w, const float h, const float d)
{
    Widget::Init(name, ALLOW_SELECT, STATE_ENABLED, w, h, d);
    // Referencing before releasing keeps the style alive when Init is called again with the one
    // already held.
    if (style)
        style->AddRef();
    if (myStyle)
        myStyle->Release();
    myStyle = style;
    // Without a style or an animation there is neither track element nor track visual, and the
    // slider works with the thumb alone. That is why the other methods test both pointers.
    if (Anim* const animation = myStyle ? myStyle->GetAnim() : nullptr) {
        myTrackElement = std::make_unique<IElement>(this, 0.0f);
        myTrackVisual = GetManager()->CreateVisual(myTrackElement.get(), myStyle->GetModel());
        myTrackVisual->SetMaterial(animation->GetFrame(0), 0);
    }
    // The thumb starts as a square on the shorter side: a 200 by 20 slider begins with a 20 by 20
    // thumb. SetThumbSize later changes its length along the track.
    const float side = w > h ? h : w;
    auto* const thumb = new PushButton(GetManager());
    thumb->Static::Init(name + "-button", myStyle ? myStyle->GetStaticStyle() : nullptr, 0, side, side, side, "");
    // This has to follow Static::Init, which sets the dynamic flag from the style and would
    // overwrite it.
    thumb->SetDynamic(1);
    // The thumb must be a child before SetSize runs, because SetValue and SetThumbSize find it
    // through the child list.
    AddChild(thumb);
    // IsHorizontal reads the requested size, so it is in place before SetSize lays the thumb along
    // one axis or the other.
    SetRequestedSize(w, h, d);
    SetSize(w, h, d);
}

void SliderBar::SetSize(const float w, const float h, const float d)
{
    Widget::SetSize(w, h, 1.0f);
    RelayoutAll();
    SizeVisual(myTrackVisual.get(), w, h, d);
    // The thumb's place and length both depend on the track's length, so the stored value and
    // fraction are applied again. SetValue is virtual: on a scroll bar this also scrolls the
    // frame, and does nothing more while no frame is attached.
    SetValue(myValue);
    SetThumbSize(myThumbSize);
}

void SliderBar::SetValue(const float value)
{
    myValue = value;
    PushButton* const thumb = GetThumb();
    if (!thumb)
        return;
    float w = 0.0f;
    float h = 0.0f;
    GetSize(w, h);
    float bw = 0.0f;
    float bh = 0.0f;
    thumb->GetSize(bw, bh);
    // Starting from the present position keeps the coordinate across the track. Along it, a track
    // of 200 with a thumb of 20 leaves 180 of travel: value 0.25 gives (0.25 - 0.5) * 180 = -45
    // from the centre, and value 1 gives 90, where the thumb's end meets the track's.
    Vector position = thumb->GetPosition();
    if (IsHorizontal())
        position.x = ThumbPlace(value, w, bw);
    else
        position.y = ThumbPlace(value, h, bh);
    // False lets the thumb glide to its place; OnDrag passes true so that the thumb keeps up with
    // the pointer.
    thumb->SetPosition(position, false);
}

void SliderBar::SetThumbSize(const float fraction)
{
    myThumbSize = fraction;
    PushButton* const thumb = GetThumb();
    if (!thumb)
        return;
    float w = 0.0f;
    float h = 0.0f;
    GetSize(w, h);
    float bw = 0.0f;
    float bh = 0.0f;
    thumb->GetSize(bw, bh);
    // The size across the track is kept and the length is a share of the track: 0.1 of 200 asks
    // for 20. This sets the requested size, not the current one.
    if (IsHorizontal())
        thumb->SetRequestedSize(fraction * w, bh, 1.0f);
    else
        thumb->SetRequestedSize(bw, fraction * h, 1.0f);
}

void SliderBar::OnDrag(const float dx, const float dy)
{
    PushButton* const thumb = GetThumb();
    if (!thumb)
        return;
    const bool horizontal = IsHorizontal();
    float w = 0.0f;
    float h = 0.0f;
    GetSize(w, h);
    float bw = 0.0f;
    float bh = 0.0f;
    thumb->GetSize(bw, bh);
    const float track = horizontal ? w : h;
    const float length = horizontal ? bw : bh;
    Vector position = thumb->GetPosition();
    // A reference, so the clamped result below lands in position itself. With a track of 200 and a
    // thumb of 20 the bounds are -90 and 90: a thumb at 80 dragged by 30 stops at 90.
    float& along = horizontal ? position.x : position.y;
    // A thumb longer than the track has no room: it stays at the upper bound.
    along = std::min(std::max(along + (horizontal ? dx : dy), -track / 2 + length / 2), track / 2 - length / 2);
    thumb->SetPosition(position, true);
    // The inverse of ThumbPlace: -45 on 180 of travel gives back 0.25. When thumb and track are
    // equally long both bounds are 0, so the value is 0.5 and the division by zero is avoided. The
    // field is set directly because SetValue would place the thumb a second time, gliding.
    myValue = track == length ? along + 0.5f : along / (track - length) + 0.5f;
}

bool SliderBar::OnMsg(Widget* const origin, const MsgRef& msg)
{
    const int32_t type = msg->GetType();
    // The type objects are compared by address, so a class derived from PushButton does not match
    // here, although GetThumb would accept it.
    if (origin && &origin->GetType() == &PushButton::TheType() && (type == DragStart || type == DragMove)) {
        // A drag from a button that is not pressed is swallowed: true is returned and Compound
        // does not see it. A drag that did move the thumb is still passed on.
        if (!static_cast<PushButton*>(origin)->IsPressed())
            return true;
        OnDrag(msg->GetArg1().myFloat, msg->GetArg2().myFloat);
    }
    return Compound::OnMsg(origin, msg);
}

void SliderBar::FadeTo(const float alpha, const int32_t steps)
{
    if (myTrackVisual)
        myTrackVisual->FadeTo(alpha, steps);
    if (PushButton* const thumb = GetThumb())
        thumb->FadeTo(alpha, steps);
    Widget::FadeTo(alpha, steps);
}

void SliderBar::StopFade()
{
    Widget::StopFade();
    if (myTrackVisual)
        myTrackVisual->StopFade();
    if (PushButton* const thumb = GetThumb())
        thumb->StopFade();
}

bool SliderBar::StepFade()
{
    bool fading = false;
    if (myTrackVisual && myTrackVisual->IsFading())
        fading = myTrackVisual->StepFade() || fading;
    // The thumb steps before the ||, so a track that is still fading does not hold it back.
    if (PushButton* const thumb = GetThumb())
        fading = thumb->StepFade() || fading;
    return fading;
}

int32_t SliderBar::CollectElements(const int32_t type, Vandrel::ElementList& list)
{
    // The UI draws in the order it collects: the track goes first, so that the thumb lies on it.
    int32_t count = 0;
    // ShowsElements decides for the track only. The children are collected in either case and
    // answer for themselves.
    if (myTrackElement && myTrackElement->GetComponentType() == type && ShowsElements(*this)) {
        list.push_back(myTrackElement.get());
        if (!GetManager()->GetCapture().IsOff())
            AddRedrawRect(*this, *myTrackElement);
        count = 1;
    }
    return count + Compound::CollectElements(type, list);
}

const RtType& ScrollBar::TheType() { return theScrollBarType; }

ScrollBar::ScrollBar(Manager* const manager)
    : SliderBar(manager)
{
}

ScrollBar::~ScrollBar()
{
    // The frame is told while this object is still a whole ScrollBar, before the base destructor
    // runs. A frame that has already gone gives null and is skipped.
    if (Frame* const frame = GetFrame())
        frame->DetachScrollBar(this);
}

const RtType& ScrollBar::GetType() const { return theScrollBarType; }

void ScrollBar::ReadFromFile(UiFile& file)
{
    const SliderHeader header = ReadSliderHeader(file);
    Widget* const widget = file.ReadWidgetRef();
    auto* const frame = dynamic_cast<Frame*>(widget);
    if (!frame)
        file.Error("'%s' is of incorrect type.", widget->GetName().c_str());
    Init(header.myName, header.myStyle, header.myW, header.myH, header.myD, frame);
}

Frame* ScrollBar::GetFrame() const
{
    // Two cases give null: no frame was ever attached, or the handle is there but its object has
    // gone. The static cast holds because Init stores handles of frames alone.
    return myFrame.Get() && myFrame->GetObject() ? static_cast<Frame*>(myFrame->GetObject()) : nullptr;
}

void ScrollBar::Init(const std::string& name, BarStyle* const style, const float w, const float h, const float d,
    Frame* const frame)
{
    SliderBar::Init(name, style, w, h, d);
    // SliderBar::Init has just allowed selection, so the flag can be cleared only after it.
    SetFlags(GetFlags() & ~ALLOW_SELECT);
    // The old frame is left before the handle is replaced; afterwards GetFrame could no longer
    // find it, and it would keep this bar attached.
    if (Frame* const old = GetFrame())
        old->DetachScrollBar(this);
    myFrame = frame ? ObjHandleRef(frame->GetHandle()) : ObjHandleRef();
    if (!frame)
        return;
    if (IsHorizontal())
        frame->SetScrollBarX(this);
    else
        frame->SetScrollBarY(this);
    // The new bar takes its place from the frame, so attaching it does not move what the frame
    // shows.
    SyncFromFrame();
}

void ScrollBar::SyncFromFrame()
{
    Frame* const frame = GetFrame();
    if (!frame)
        return;
    const bool horizontal = IsHorizontal();
    SetThumbSize(horizontal ? frame->GetViewFractionX() : frame->GetViewFractionY());
    // The qualified call goes round ScrollBar::SetValue, which would scroll the frame that is
    // being read. Value and scroll run opposite ways: a scroll fraction of 0.25 gives value 0.75,
    // and an unscrolled frame puts a vertical thumb at the top.
    SliderBar::SetValue(1.0f - (horizontal ? frame->GetScrollFractionX() : frame->GetScrollFractionY()));
}

void ScrollBar::ScrollFrame()
{
    Frame* const frame = GetFrame();
    if (!frame)
        return;
    // The same reversal as in SyncFromFrame, so a value written to the frame and read back comes
    // out unchanged if the frame keeps the fraction as given.
    if (IsHorizontal())
        frame->SetScrollFractionX(1.0f - GetValue());
    else
        frame->SetScrollFractionY(1.0f - GetValue());
}

void ScrollBar::SetValue(const float value)
{
    // The value is stored first because ScrollFrame reads it back through GetValue.
    SliderBar::SetValue(value);
    ScrollFrame();
}

void ScrollBar::OnDrag(const float dx, const float dy)
{
    SliderBar::OnDrag(dx, dy);
    // Movement purely across the track leaves the frame alone.
    if ((IsHorizontal() ? dx : dy) != 0.0f)
        ScrollFrame();
}

bool ScrollBar::OnMsg(Widget* const origin, const MsgRef& msg)
{
    if (msg->GetType() == DragEnd && origin && &origin->GetType() == &PushButton::TheType()) {
        if (Frame* const frame = GetFrame())
            frame->SnapToNearest();
        // The end of a drag stops here even when the frame has gone, so neither the slider nor
        // Compound sees it.
        return true;
    }
    return SliderBar::OnMsg(origin, msg);
}

} // namespace Ui
