// The highlight's target, margins and the rectangle it leaves behind.
#include "Common/UI/PC/Highlight.h"

#include "Common/UI/PC/IconVisuals.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Widget.h"

#include <algorithm>

namespace Ui {

// Draws a marker around a target widget and remembers the screen area it leaves, so that a
// captured background can be repaired there. SetTarget and SetMaterial record that area in the
// dirty rectangle; CollectElements later hands it to the capture and sizes the visual to the
// target. Position and orientation are read from the target on request, so a moving target needs
// no update here. Without a live target or a material nothing is drawn.
Highlight::Highlight(Manager* const manager)
    : Obj(manager, 0)
    , myElement(std::make_unique<IElement>(this, IElement::FRONT_DEPTH))
    , myVisual(std::make_unique<BaseVisual>(manager, new BaseIconVisual(*manager->GetDisplay(), myElement.get())))
{
}

Highlight::~Highlight()
{
    // The visual lets go of its element as it goes.
    myVisual.reset();
    myElement.reset();
}

void Highlight::SetMaterial(const Vandrel::RefPtr<Vandrel::Material>& material)
{
    // Hidden in place: what it covered must be repaired as when it moves.
    if (myMaterial && !material)
        if (Widget* const target = GetTarget())
            RecordCoveredRect(*target);
    myMaterial = material;
    myVisual->SetMaterial(material, 0);
}

void Highlight::FitToTarget(const Widget& target)
{
    float w = 0.0f;
    float h = 0.0f;
    target.GetSize(w, h);
    // The margin counts on both sides: a target 100 wide with a margin of 3 gives 106.
    const float width = w + 2.0f * float(myMarginX);
    const float height = h + 2.0f * float(myMarginY);
    if (myVisual->GetWidth() != width)
        myVisual->SetWidth(width);
    if (myVisual->GetHeight() != height)
        myVisual->SetHeight(height);
}

void Highlight::HandOverDirtyRect(BackgroundCapture& capture)
{
    DirtyRect& rect = GetDirtyRectRef();
    if (rect.myLeft < rect.myRight && rect.myTop < rect.myBottom)
        capture.AddRect(rect.myLeft, rect.myTop, rect.myRight, rect.myBottom, RESTORE_FRAMES);
    // Cleared once handed over, so the same area is not passed to the capture again at the next
    // collection.
    rect = DirtyRect {};
}

int32_t Highlight::CollectElements(const int32_t type, Vandrel::ElementList& list)
{
    Widget* const target = GetTarget();
    // Tested before anything else, so a pass for another element type leaves the pending rectangle
    // untouched.
    if (myElement->GetComponentType() != type)
        return 0;
    BackgroundCapture& capture = GetManager()->GetCapture();
    if (!target || !target->IsInsideParent() || !myMaterial) {
        // A highlight that stops drawing still has its last place repaired.
        if (!capture.IsOff())
            HandOverDirtyRect(capture);
        return 0;
    }
    if (!capture.IsOff()) {
        // When the capture refuses the draw, the rectangle stays pending for a later pass.
        if (!capture.ShouldDraw(GetDynamic()))
            return 0;
        FitToTarget(*target);
        list.push_back(myElement.get());
        HandOverDirtyRect(capture);
        return 1;
    }
    list.push_back(myElement.get());
    FitToTarget(*target);
    return 1;
}

void Highlight::GetWorldPosition(Vector& out, const Vector& offset)
{
    if (Widget* const target = GetTarget())
        target->GetWorldPosition(out, offset);
    else
        out = Vector::ZERO;
}

void Highlight::GetWorldOrientation(Quaternion& out)
{
    if (Widget* const target = GetTarget())
        target->GetWorldOrientation(out);
    else
        out = Quaternion::IDENTITY;
}

Widget* Highlight::GetTarget() const
{
    // The cast holds because SetTarget, the only place that fills the handle, accepts nothing but
    // widgets.
    return myTarget ? static_cast<Widget*>(myTarget->GetObject()) : nullptr;
}

void Highlight::RecordCoveredRect(const Widget& target)
{
    // The pixels the highlight covered around target: its size and the margins each side (a
    // fixed 3 would leave wider margins' edges behind), joined to a rectangle not yet handed on.
    Vector position;
    GetWorldPosition(position, Vector::ZERO);
    float w = 0.0f;
    float h = 0.0f;
    target.GetSize(w, h);
    const int32_t targetW = int32_t(w + 2.0f * float(myMarginX));
    const int32_t targetH = int32_t(h + 2.0f * float(myMarginY));
    const int32_t width = GetManager()->GetDisplayWidth();
    const int32_t height = GetManager()->GetDisplayHeight();
    DirtyRect covered;
    // World positions count from the middle of the display with y upwards, pixels from the top
    // left with y downwards. On an 800 by 600 display, a 100 by 20 target at (50, 100) with
    // margins of 3 covers 106 by 26 pixels: left 400 + 50 - 53 = 397, top 300 - 100 - 13 = 187,
    // right 503, bottom 213.
    covered.myLeft = int32_t(float(width) / 2 + position.x - float(targetW) / 2);
    covered.myTop = int32_t(float(height) / 2 - position.y - float(targetH) / 2);
    covered.myRight = covered.myLeft + targetW;
    covered.myBottom = covered.myTop + targetH;
    DirtyRect& rect = GetDirtyRectRef();
    // A rectangle still waiting is widened to hold both areas, so several target changes between
    // two draws lose none of them.
    if (rect.myLeft < rect.myRight && rect.myTop < rect.myBottom) {
        covered.myLeft = std::min(covered.myLeft, rect.myLeft);
        covered.myTop = std::min(covered.myTop, rect.myTop);
        covered.myRight = std::max(covered.myRight, rect.myRight);
        covered.myBottom = std::max(covered.myBottom, rect.myBottom);
    }
    rect = covered;
}

void Highlight::SetTarget(Widget* const widget)
{
    // Must come before the handle is replaced: RecordCoveredRect takes the position through
    // GetTarget and would otherwise measure the new widget's place.
    if (Widget* const old = GetTarget())
        RecordCoveredRect(*old);
    myTarget = ObjHandleRef(widget ? widget->GetHandle() : nullptr);
}

} // namespace Ui
