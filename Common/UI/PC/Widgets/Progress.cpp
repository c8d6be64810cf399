// Progress bars: the two layers, the bar's width and place from the value, and the wrapping steps.
#include "Common/UI/PC/Widgets/Progress.h"

#include "Common/UI/PC/Anim.h"
#include "Common/UI/PC/BackgroundCapture.h"
#include "Common/UI/PC/BaseVisual.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Style.h"
#include "Common/UI/PC/UiFile.h"
#include "Common/UI/PC/Widgets/Static.h"

namespace Ui {

namespace {

const TypeOf<Progress> theProgressType("Progress", 14);

// The bar sits just in front of the background.
constexpr float BAR_DEPTH = 0.005f;

} // namespace

const RtType& Progress::TheType() { return theProgressType; }

Progress::Progress(Manager* const manager)
    : Widget(manager)
{
    // Init gives Widget::Init a fresh flag word, so it has to clear this bit again. Clearing it
    // here covers a bar that has not been through Init yet.
    SetFlags(GetFlags() & ~ALLOW_SELECT);
}

Progress::~Progress()
{
    // Stopping comes first because StopFade still reaches into both visuals. The visuals then go
    // before the elements, since each was created with a raw pointer to its element.
    StopVisualAnim();
    StopFade();
    myBarVisual.reset();
    myBackgroundVisual.reset();
    myBarElement.reset();
    myBackgroundElement.reset();
    for (Style* const style : { myBackgroundStyle, myBarStyle })
        if (style)
            style->Release();
}

const RtType& Progress::GetType() const { return theProgressType; }

void Progress::ReadFromFile(UiFile& file)
{
    // The reads follow the order of the fields in the file, so none can be swapped. Either style
    // may be null, as Init and MakeLayer test for it.
    Style* const background = file.ReadStyleRef(STYLE_PLAIN);
    Style* const bar = file.ReadStyleRef(STYLE_PLAIN);
    const std::string name = file.ReadName();
    float w = 0.0f;
    float h = 0.0f;
    float d = 0.0f;
    file.ReadSize(w, h, d);
    Init(name, background, bar, w, h, d);
}

void Progress::MakeLayer(Style* const style, const float depth, std::unique_ptr<IElement>& element,
    std::unique_ptr<BaseVisual>& visual)
{
    element = std::make_unique<IElement>(this, depth);
    // A null style still gives a layer, with an empty model name and no material. UpdateBar can
    // therefore work on the bar visual whether or not a style was given.
    visual = GetManager()->CreateVisual(element.get(), style ? style->GetModel() : std::string());
    if (Anim* const animation = style ? style->GetAnim() : nullptr)
        visual->SetMaterial(animation->GetFrame(0), 0);
    visual->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
}

void Progress::Init(const std::string& name, Style* const background, Style* const bar, const float w,
    const float h, const float d)
{
    // New styles are referenced before the old ones are released. If the same style is passed
    // again, releasing first could drop its last reference while it is still wanted.
    for (Style* const style : { background, bar })
        if (style)
            style->AddRef();
    for (Style* const style : { myBackgroundStyle, myBarStyle })
        if (style)
            style->Release();
    myBackgroundStyle = background;
    myBarStyle = bar;
    Widget::Init(name, 0, STATE_ENABLED, w, h, d);
    SetFlags(GetFlags() & ~ALLOW_SELECT);
    MakeLayer(myBackgroundStyle, 0.0f, myBackgroundElement, myBackgroundVisual);
    MakeLayer(myBarStyle, BAR_DEPTH, myBarElement, myBarVisual);
    SetRequestedSize(w, h, d);
    // SetSize has to follow both MakeLayer calls because it sizes the visuals they create. It
    // gives the bar a height but no width, so UpdateBar must come after it.
    SetSize(w, h, d);
    UpdateBar();
}

void Progress::SetSize(const float w, const float h, const float d)
{
    // The widget itself gets a depth of 1 whatever d is; d reaches the background visual alone.
    Widget::SetSize(w, h, 1.0f);
    SizeVisual(myBackgroundVisual.get(), w, h, d);
    if (myBarVisual && h > 0.0f)
        myBarVisual->SetHeight(h);
}

void Progress::UpdateBar()
{
    if (!myBarVisual)
        return;
    float w = 0.0f;
    float h = 0.0f;
    GetSize(w, h);
    // The texture is cut at the same fraction as the width, so a bar at 0.25 shows the left
    // quarter of its picture instead of the whole picture squeezed.
    myBarVisual->SetTextureWindow(0.0f, 0.0f, myValue, 1.0f);
    myBarVisual->SetWidth(w * myValue);
    Vector offset = myBackgroundElement->GetOffset();
    // Offsets are measured between centres, so a narrower bar moves left by half the width it
    // lost. With w 200 and value 0.25 the bar is 50 wide and sits at (50 - 200) / 2 = -75,
    // spanning -100 to -50, which keeps its left edge on the background's.
    offset.x = (w * myValue - w) / 2.0f;
    myBarElement->SetOffset(offset);
}

void Progress::SetValue(const float value)
{
    // A value above 1 gives a bar wider than the widget, so callers keep to 0 to 1.
    myValue = value;
    UpdateBar();
}

void Progress::StepUp()
{
    // Exactly 1 is kept, so a full bar is shown for one step before the wrap. From 0.75 with a
    // step of 0.25 it goes to 1, then 1.25 becomes 0; the excess is dropped, not carried over.
    myValue += myStep;
    if (myValue > 1.0f)
        myValue = 0.0f;
    UpdateBar();
}

void Progress::StepDown()
{
    // The mirror of StepUp: exactly 0 is kept and shown, and the next step down jumps to a full
    // bar.
    myValue -= myStep;
    if (myValue < 0.0f)
        myValue = 1.0f;
    UpdateBar();
}

void Progress::OnTick() { StepUp(); }

void Progress::FadeTo(const float alpha, const int32_t steps)
{
    for (BaseVisual* const visual : { myBackgroundVisual.get(), myBarVisual.get() })
        if (visual)
            visual->FadeTo(alpha, steps);
    Widget::FadeTo(alpha, steps);
}

void Progress::StopFade()
{
    Widget::StopFade();
    for (BaseVisual* const visual : { myBackgroundVisual.get(), myBarVisual.get() })
        if (visual)
            visual->StopFade();
}

bool Progress::StepFade()
{
    bool fading = false;
    // The step call stands before the ||, so a background that is still fading cannot
    // short-circuit the bar's step. The result stays true while either layer reports more to do.
    for (BaseVisual* const visual : { myBackgroundVisual.get(), myBarVisual.get() })
        if (visual && visual->IsFading())
            fading = visual->StepFade() || fading;
    return fading;
}

int32_t Progress::CollectElements(const int32_t type, Vandrel::ElementList& list)
{
    if (!ShowsElements(*this))
        return 0;
    int32_t count = 0;
    for (IElement* const element : { myBackgroundElement.get(), myBarElement.get() }) {
        // Elements of another component type are passed over, so one call may add none, one or
        // both, and the count tells the caller which.
        if (element && element->GetComponentType() == type) {
            list.push_back(element);
            ++count;
        }
    }
    // A shorter bar leaves the old one's pixels behind unless the captured background repairs
    // the whole widget, which the background element covers.
    if (count > 0 && myBackgroundElement && !GetManager()->GetCapture().IsOff())
        AddRedrawRect(*this, *myBackgroundElement);
    return count;
}

} // namespace Ui
