// Edit boxes: the page and slider laid side by side, the slider's drags scrolling the page, and
// the page's operations passed through.
#include "Common/UI/PC/Widgets/Edit.h"

#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/Msg.h"
#include "Common/UI/PC/StyleKinds.h"
#include "Common/UI/PC/UiFile.h"
#include "Common/UI/PC/Widgets/Buttons.h"
#include "Common/UI/PC/Widgets/Page.h"
#include "Common/UI/PC/Widgets/SliderBar.h"

#include <algorithm>

namespace Ui {

namespace {

// Builds a compound out of a Page and a SliderBar and keeps the two in step. Init creates both
// parts and hands the slider to the page, so the page can update the slider whenever its text or
// scroll changes; the other direction, from a dragged thumb to the page, runs through OnMsg. Both
// parts are reached through liveness handles, so each use has to allow for a null part. Text and
// scroll calls go straight to the page and do nothing once it is gone.
const TypeOf<Edit> theEditType("Edit", 13);

} // namespace

const RtType& Edit::TheType() { return theEditType; }

Edit::Edit(Manager* const manager)
    : Compound(manager)
{
}

const RtType& Edit::GetType() const { return theEditType; }

// An empty handle and a handle whose object is gone both give null, so callers need a single test.
Page* Edit::GetPage() const { return myPage.Get() ? static_cast<Page*>(myPage->GetObject()) : nullptr; }

SliderBar* Edit::GetSlider() const
{
    return mySlider.Get() ? static_cast<SliderBar*>(mySlider->GetObject()) : nullptr;
}

void Edit::ReadFromFile(UiFile& file)
{
    // The reads follow the order of the items in the file and must not be rearranged. The kind
    // passed to ReadStyleRef is what each cast relies on.
    auto* const pageStyle = static_cast<StaticStyle*>(file.ReadStyleRef(STYLE_STATIC));
    auto* const barStyle = static_cast<BarStyle*>(file.ReadStyleRef(STYLE_BAR));
    const std::string name = file.ReadName();
    const uint32_t flags = file.ReadFlags(UiFile::FLAGS_EDIT);
    float w = 0.0f;
    float h = 0.0f;
    float d = 0.0f;
    std::string text;
    file.ReadSizeAndText(w, h, d, text);
    Init(name, pageStyle, barStyle, flags, w, h, d, text);
}

void Edit::Init(const std::string& name, StaticStyle* const pageStyle, BarStyle* const barStyle,
    const uint32_t flags, const float w, const float h, const float d, const std::string& text)
{
    // Editing belongs to the page alone, so the edit flag is kept off the compound.
    Widget::Init(name, flags & ~ENABLE_EDIT, STATE_ENABLED, w, h, d);
    const float pageWidth = std::max(w - SLIDER_WIDTH, 0.0f);
    // The slider is made first because the page's Init takes it as an argument.
    auto* const slider = new SliderBar(GetManager());
    slider->Init(name + "-slider", barStyle, SLIDER_WIDTH, h, d);
    slider->SetFlags(slider->GetFlags() & ~ALLOW_SELECT);
    AddChild(slider);
    mySlider = ObjHandleRef(slider->GetHandle());
    // Positions are centres measured from the middle of the box. For w = 100 the slider's centre
    // is 50 - 9 = 41, covering 32 to 50; the page is 82 wide with its centre at 41 - 50 = -9,
    // covering -50 to 32, so the two meet at 32.
    slider->SetPosition(Vector(w / 2 - SLIDER_WIDTH / 2, 0.0f, 0.0f), false);
    auto* const page = new Page(GetManager());
    page->Init(name + "-page", pageStyle, flags, pageWidth, h, d, text, slider);
    page->SetFlags(flags);
    AddChild(page);
    myPage = ObjHandleRef(page->GetHandle());
    page->SetPosition(Vector(pageWidth / 2 - w / 2, 0.0f, 0.0f), false);
}

// Repeats the layout arithmetic of Init, so a change to one must be made in both. If either part
// is missing, only the box's own size changes.
void Edit::SetSize(const float w, const float h, const float d)
{
    Widget::SetSize(w, h, d);
    RelayoutAll();
    Page* const page = GetPage();
    SliderBar* const slider = GetSlider();
    if (!page || !slider)
        return;
    // A box narrower than the slider gives a page of width 0 instead of a negative one.
    const float pageWidth = std::max(w - SLIDER_WIDTH, 0.0f);
    page->SetSize(pageWidth, h, d);
    page->SetPosition(Vector(pageWidth / 2 - w / 2, 0.0f, 0.0f), false);
    slider->SetSize(SLIDER_WIDTH, h, d);
    slider->SetPosition(Vector(w / 2 - SLIDER_WIDTH / 2, 0.0f, 0.0f), false);
}

void Edit::FadeTo(const float alpha, const int32_t steps)
{
    if (Page* const page = GetPage())
        page->FadeTo(alpha, steps);
    if (SliderBar* const slider = GetSlider())
        slider->FadeTo(alpha, steps);
    Widget::FadeTo(alpha, steps);
}

void Edit::StopFade()
{
    Widget::StopFade();
    if (Page* const page = GetPage())
        page->StopFade();
    if (SliderBar* const slider = GetSlider())
        slider->StopFade();
}

// True while either part is still fading. StepFade stands on the left of each ||, so the slider is
// stepped even when the page has already reported true.
bool Edit::StepFade()
{
    bool fading = false;
    if (Page* const page = GetPage())
        fading = page->StepFade() || fading;
    if (SliderBar* const slider = GetSlider())
        fading = slider->StepFade() || fading;
    return fading;
}

// Page switches this compound's navigation off while characters are typed and on again at a plain
// Return, and the cases here depend on that switch.
bool Edit::OnMsg(Widget* const origin, const MsgRef& msg)
{
    const int32_t type = msg->GetType();
    switch (type) {
    case Press1:
    case Press2:
        if (IsNavigationEnabled())
            return true;
        break;
    case NavigateRight:
    case NavigateDown:
        if (IsNavigationEnabled() && GetParent()) {
            Compound* const parent = GetParent();
            // The direction is chosen again from the outer parent's layout: a NavigateDown
            // received here leaves as NavigateRight when that parent has LEFT_RIGHT.
            return parent->SendMsg(MakeMsg(parent->HasFlags(LEFT_RIGHT) ? NavigateRight : NavigateDown, this));
        }
        break;
    case DragStart:
    case DragMove:
        // Static's version is called by name because Page's override would write the value back to
        // the slider being dragged. The scales run opposite ways: a slider value of 0.75 gives a
        // scroll fraction of 0.25.
        if (origin && &origin->GetType() == &PushButton::TheType() && GetPage() && GetSlider()) {
            // The slider has moved its thumb already; the page follows it.
            GetPage()->Static::SetScrollFraction(1.0f - GetSlider()->GetValue());
            // Passing false only shows or hides the cursor; true would scroll back to its line and
            // undo the drag.
            GetPage()->PlaceCursor(false);
            return true;
        }
        break;
    default:
        break;
    }
    return Compound::OnMsg(origin, msg);
}

void Edit::AppendText(const std::string& text, const int32_t attribute)
{
    if (Page* const page = GetPage())
        page->AppendText(text, attribute);
}

void Edit::ClearText()
{
    if (Page* const page = GetPage())
        page->ClearText();
}

// Leaves out untouched when there is no page.
void Edit::GetTextAttribute(TextStyle& out, const int32_t index)
{
    if (Page* const page = GetPage())
        page->GetTextAttribute(out, index);
}

void Edit::SetTextAttribute(const TextStyle& style, const int32_t index)
{
    if (Page* const page = GetPage())
        page->SetTextAttribute(style, index);
}

float Edit::GetScrollFraction() const
{
    const Page* const page = GetPage();
    return page ? page->GetScrollFraction() : 0.0f;
}

void Edit::SetScrollFraction(const float fraction)
{
    if (Page* const page = GetPage())
        page->SetScrollFraction(fraction);
}

} // namespace Ui
