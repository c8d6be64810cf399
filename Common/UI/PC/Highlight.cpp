// The highlight's target, margins and the rectangle it leaves behind.
#include "Common/UI/PC/Highlight.h"

#include "Common/UI/PC/IconVisuals.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Widget.h"

namespace Ui {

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
    myMaterial = material;
    myVisual->SetMaterial(material, 0);
}

void Highlight::FitToTarget(const Widget& target)
{
    float w = 0.0f;
    float h = 0.0f;
    target.GetSize(w, h);
    const float width = w + 2.0f * float(myMarginX);
    const float height = h + 2.0f * float(myMarginY);
    if (myVisual->GetWidth() != width)
        myVisual->SetWidth(width);
    if (myVisual->GetHeight() != height)
        myVisual->SetHeight(height);
}

int32_t Highlight::CollectElements(const int32_t type, Vandrel::ElementList& list)
{
    Widget* const target = GetTarget();
    if (!target || !target->IsInsideParent() || myElement->GetComponentType() != type || !myMaterial)
        return 0;
    BackgroundCapture& capture = GetManager()->GetCapture();
    if (!capture.IsOff()) {
        if (!capture.ShouldDraw(GetDynamic()))
            return 0;
        FitToTarget(*target);
        list.push_back(myElement.get());
        DirtyRect& rect = GetDirtyRectRef();
        capture.AddRect(rect.myLeft, rect.myTop, rect.myRight, rect.myBottom, RESTORE_FRAMES);
        rect = DirtyRect {};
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
    return myTarget ? static_cast<Widget*>(myTarget->GetObject()) : nullptr;
}

void Highlight::SetTarget(Widget* const widget)
{
    if (Widget* const old = GetTarget()) {
        // The pixels the highlight covered around the old target: its size and the margins each
        // side (a fixed 3 would leave wider margins' edges behind).
        Vector position;
        GetWorldPosition(position, Vector::ZERO);
        float w = 0.0f;
        float h = 0.0f;
        old->GetSize(w, h);
        const int32_t targetW = int32_t(w + 2.0f * float(myMarginX));
        const int32_t targetH = int32_t(h + 2.0f * float(myMarginY));
        const int32_t width = GetManager()->GetDisplayWidth();
        const int32_t height = GetManager()->GetDisplayHeight();
        DirtyRect& rect = GetDirtyRectRef();
        rect.myLeft = int32_t(float(width) / 2 + position.x - float(targetW) / 2);
        rect.myTop = int32_t(float(height) / 2 - position.y - float(targetH) / 2);
        rect.myRight = rect.myLeft + targetW;
        rect.myBottom = rect.myTop + targetH;
    }
    myTarget = ObjHandleRef(widget ? widget->GetHandle() : nullptr);
}

} // namespace Ui
