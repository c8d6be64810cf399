// Static texts: set-up from a style, paragraphs, measuring and the whole-line fit, the line
// layout and scrolling, sounds and the scene collection.
#include "Common/UI/PC/Widgets/Static.h"

#include "Common/UI/PC/Anim.h"
#include "Common/UI/PC/AnimTextVisual.h"
#include "Common/UI/PC/BaseVisual.h"
#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/StyleKinds.h"
#include "Common/UI/PC/UiFile.h"
#include "Technology/Code/Vandrel/Display.h"

#include <algorithm>
#include <cmath>

namespace Ui {

namespace {

const TypeOf<Static> theStaticType("Static", 5);

// Below the last line a text keeps this much of a character height.
constexpr float BOTTOM_ROOM = 0.05f;
// The depth every Static with a font asks for.
constexpr float TEXT_DEPTH = 100.0f;
// Extra pixels each way of the redraw rectangle of a moving Static, and the frames it lives.
constexpr float REDRAW_MARGIN = 16.0f;
constexpr int32_t REDRAW_FRAMES = 2;

} // namespace

const RtType& Static::TheType() { return theStaticType; }

Static::Static(Manager* const manager)
    : Widget(manager)
{
}

Static::~Static()
{
    // The visuals were built from the style, so they go before the reference to it is given up.
    ReleaseVisuals();
    if (myStyle)
        myStyle->Release();
}

void Static::ReleaseVisuals()
{
    // Both stops work on the visuals and therefore come before any of them is released.
    StopVisualAnim();
    StopFade();
    // The text visual is counted by hand, and this Release balances the new in CreateTextVisual.
    // It goes before the element it was created on.
    if (myTextVisual)
        myTextVisual->Release();
    myTextVisual = nullptr;
    myImageVisual.reset();
    myTextElement.reset();
    myImageElement.reset();
    myParagraphs.clear();
    // The attributes live in the text visual just released. With a stale count SetTextAttribute
    // would skip AddStyle and write to records that a new visual does not have.
    myAttributeCount = 0;
    myFont.Reset();
}

const RtType& Static::GetType() const { return theStaticType; }

void Static::ReadFromFile(UiFile& file)
{
    std::string name;
    StaticStyle* style = nullptr;
    uint32_t flags = 0;
    float w = 0.0f;
    float h = 0.0f;
    float d = 0.0f;
    std::string text;
    file.ReadWidgetHeader(name, style, flags, w, h, d, text);
    Init(name, style, flags, w, h, d, text);
}

void Static::Margins(float& left, float& right) const
{
    left = 0.0f;
    right = 0.0f;
    if (myStyle)
        myStyle->GetMargins(left, right);
}

float Static::FontHeight() const { return myStyle ? myStyle->GetFontHeight() : 0.0f; }

float Static::LinesHeight(const uint32_t lines) const
{
    // The line spacing is a fraction of the character height and lies between lines only. With
    // height 20, spacing 0.5 and 3 lines: 20 * 2 * 0.5 = 20, plus 60, plus 1 of bottom room, makes
    // 81. Pass at least 1, since lines - 1 is unsigned and would wrap at 0.
    const float height = FontHeight();
    const float gap = myFont ? myFont->GetMetrics().myLineSpacing : 0.0f;
    return height * float(lines - 1) * gap + height * float(lines) + height * BOTTOM_ROOM;
}

void Static::Init(const std::string& name, StaticStyle* const style, const uint32_t flags, float w, float h,
    const float d, const std::string& text)
{
    // A second Init builds the visuals over again.
    ReleaseVisuals();
    // Referenced before the old one is released, so that Init with the style already held does not
    // lose it.
    if (style)
        style->AddRef();
    if (myStyle)
        myStyle->Release();
    myStyle = style;
    float left = 0.0f;
    float right = 0.0f;
    Margins(left, right);
    // The width covers at least both margins, so the text area left between them cannot come out
    // negative.
    w = std::max(w, left + right);
    if (FontHeight() > h)
        h = 0.0f;
    // MeasureText reads the requested size, so the widget is set up once before the text exists
    // and again below, when the missing sizes are known.
    Widget::Init(name, flags, STATE_ENABLED, w, h, TEXT_DEPTH);
    float requestedDepth = d;
    if (myStyle && myStyle->HasFont()) {
        CreateTextVisual(text);
        if (w == 0.0f)
            w = myTextWidth;
        if (h == 0.0f)
            h = myTextHeight;
        // The text area is narrower than the widget by both margins, and half their difference
        // centres it between them. Margins of 10 and 4 move it right by 3, leaving exactly 10 free
        // on the left and 4 on the right.
        myTextElement->SetOffset(myTextElement->GetOffset() + Vector((left - right) / 2.0f, 0.0f, 0.0f));
        requestedDepth = TEXT_DEPTH;
    }
    if (Anim* const animation = myStyle ? myStyle->GetAnim() : nullptr)
        CreateImageVisual(*animation);
    Widget::Init(name, flags, STATE_ENABLED, w, h, requestedDepth);
    // SetSize sizes the image and the text area, so it has to wait until both visuals have been
    // made.
    SetSize(w, h, requestedDepth);
    SetDynamic(myStyle && myStyle->GetDynamicUpdate() ? 1 : 0);
    Relayout();
}

void Static::CreateTextVisual(const std::string& text)
{
    myTextElement = std::make_unique<IElement>(this, IElement::FRONT_DEPTH);
    myTextVisual = new AnimTextVisual(*GetManager()->GetDisplay(), myTextElement.get());
    // Attribute 0 is the style's own look. It has to exist before the text, which Init appends
    // with attribute 0.
    SetTextAttribute(*myStyle->GetTextStyle(), 0);
    Vandrel::RefPtr<Vandrel::Material> material;
    // The font is kept in myFont as well as in the visual, because LinesHeight and AppendText read
    // the line spacing from it.
    myStyle->GetFont(material, myFont);
    myTextVisual->SetFont(myFont);
    myTextVisual->SetMaterial(material);
    // AppendParagraphs adds to the last paragraph without checking for one, so a first, empty
    // paragraph has to be there.
    PushParagraph();
    AppendParagraphs(text, 0);
    MeasureText(myTextWidth, myTextHeight);
}

void Static::CreateImageVisual(const Anim& animation)
{
    myImageElement = std::make_unique<IElement>(this, 0.0f);
    myImageVisual = GetManager()->CreateVisual(myImageElement.get(), myStyle->GetModel());
    myImageVisual->SetMaterial(animation.GetFrame(0), 0);
}

std::unique_ptr<Static::Pg> Static::MakeParagraph() const
{
    auto paragraph = std::make_unique<Pg>();
    paragraph->myAlignment = myStyle ? myStyle->GetJustify() : Vandrel::ALIGN_LEFT;
    return paragraph;
}

void Static::PushParagraph() { myParagraphs.push_back(MakeParagraph()); }

void Static::AppendParagraphs(const std::string& text, const int32_t attribute)
{
    if (!myTextVisual)
        return;
    // The first piece continues the last paragraph, and each line feed opens a new one. "ab\n\ncd"
    // on an empty text gives "ab", an empty paragraph and "cd"; a line feed at the end leaves an
    // empty paragraph that the next append fills.
    size_t start = 0;
    for (;;) {
        const size_t feed = text.find('\n', start);
        if (feed == std::string::npos) {
            myParagraphs.back()->Append(text.substr(start), attribute);
            return;
        }
        if (feed > start)
            myParagraphs.back()->Append(text.substr(start, feed - start), attribute);
        PushParagraph();
        start = feed + 1;
    }
}

void Static::MeasureText(float& width, float& height)
{
    // Without a text visual width and height are left as the caller set them.
    if (!myTextVisual)
        return;
    float requestedW = 0.0f;
    float requestedH = 0.0f;
    GetRequestedSize(requestedW, requestedH);
    float left = 0.0f;
    float right = 0.0f;
    Margins(left, right);
    // A requested width is fixed, so the text wraps inside it, less the margins. Without one the
    // widest paragraph sets the width.
    if (requestedW != 0.0f) {
        width = requestedW - left - right;
    } else {
        float widest = 0.0f;
        for (const auto& paragraph : myParagraphs)
            widest = std::max(widest, myTextVisual->MeasurePairs(paragraph->myPairs));
        // Half a character is added as slack, and the width is at least 1. A widest paragraph of
        // 90 with a font width of 8 gives 94.
        width = std::max(widest + myStyle->GetFontWidth() / 2.0f, 1.0f);
    }
    // The width must be set before the lines are counted, since it decides where they wrap.
    myTextVisual->SetWidth(width);
    // The visual counts no lines while its area is lower than one; the text's own lines are
    // counted by the width alone.
    if (myTextVisual->GetHeight() < FontHeight())
        myTextVisual->SetHeight(FontHeight());
    uint32_t lines = 0;
    for (const auto& paragraph : myParagraphs)
        lines += uint32_t(std::max(myTextVisual->CountLines(*paragraph), 0));
    // Empty text is still measured as one line, which also keeps LinesHeight clear of its unsigned
    // wrap.
    height = LinesHeight(std::max(lines, 1u));
}

void Static::AppendText(const std::string& text, const int32_t attribute)
{
    if (!myTextVisual)
        return;
    AppendParagraphs(text, attribute);
    MeasureText(myTextWidth, myTextHeight);
    float w = 0.0f;
    float h = 0.0f;
    GetSize(w, h);
    const float charHeight = FontHeight();
    float shown = h;
    if (myTextHeight <= h) {
        shown = myTextHeight;
    } else if (charHeight < h) {
        const float gap = myFont ? myFont->GetMetrics().myLineSpacing : 0.0f;
        // When the text is too tall, the area is cut to whole lines so that none shows in part.
        // With height 20, spacing 0.5 and h 100, floor(80 / 30) = 2 lines fit below the first; the
        // three take 20 + 60 + 1 = 81, while a fourth would need 111.
        const float lines = std::floor((h - charHeight) / (charHeight * gap + charHeight));
        shown = charHeight * lines * gap + charHeight * (lines + 1.0f) + charHeight * BOTTOM_ROOM;
    }
    SetTextArea(std::min(myTextWidth, w), shown);
    Relayout();
}

void Static::ClearText()
{
    if (!myTextVisual)
        return;
    myParagraphs.clear();
    // One empty paragraph stays, because the next AppendText writes to the last one.
    PushParagraph();
    Relayout();
}

void Static::GetText(std::string& out) const
{
    out.clear();
    std::string text;
    for (size_t i = 0; i < myParagraphs.size(); ++i) {
        if (i > 0)
            out += '\n';
        // A line feed goes between paragraphs and not after the last, so the result splits back
        // into the same paragraphs. The local string is only a buffer handed to each paragraph.
        out += myParagraphs[i]->GetText(text);
    }
}

void Static::GetTextAttribute(TextStyle& out, const int32_t index)
{
    // For an index that does not exist, out keeps what the caller had in it.
    if (!myTextVisual || index < 0 || index >= myAttributeCount)
        return;
    const Vandrel::TextStyle& record = *myTextVisual->GetStyle(index);
    const std::array<Vandrel::Colour, 4> corners = AnimTextVisual::GetCorners(record);
    out = TextStyle(corners[0], corners[2], int32_t(record.myCarried[AnimTextVisual::ITALIC_WORD]));
}

void Static::SetTextAttribute(const TextStyle& style, const int32_t index)
{
    if (!myTextVisual || index < 0)
        return;
    const Vandrel::TextStyle record = AnimTextVisual::MakeAttribute(style);
    // Missing attributes up to index are all filled with this record: with 1 present and index 3,
    // it is added as 1, 2 and 3. The SetStyle after the loop is what changes an attribute that
    // already existed.
    while (myAttributeCount <= index)
        myAttributeCount = myTextVisual->AddStyle(record) + 1;
    myTextVisual->SetStyle(index, record);
}

void Static::SetTextArea(const float width, float height)
{
    if (!myTextVisual)
        return;
    if (width > 0.0f)
        myTextVisual->SetWidth(width);
    // The area is not made taller than the measured text, so myTextHeight has to be up to date
    // before this call. A width or height of 0 or less leaves the visual's present one.
    height = std::min(height, myTextHeight);
    if (height > 0.0f)
        myTextVisual->SetHeight(height);
}

void Static::SetSize(const float w, const float h, const float d)
{
    Widget::SetSize(w, h, d);
    SizeVisual(myImageVisual.get(), w, h, d);
    if (!myTextVisual)
        return;
    float left = 0.0f;
    float right = 0.0f;
    Margins(left, right);
    // The margins come off the width only. A new width can move the line breaks, so the lines are
    // laid out again afterwards.
    SetTextArea(w - left - right, h);
    Relayout();
}

void Static::Relayout()
{
    if (!myTextVisual)
        return;
    // AddParagraph adds to what the visual already shows, so the old lines are cleared first.
    myTextVisual->ResetLines();
    myTotalLines = 0;
    for (const auto& paragraph : myParagraphs)
        myTotalLines += uint32_t(std::max(myTextVisual->CountLines(*paragraph), 0));
    const uint32_t capacity = uint32_t(std::max(myTextVisual->GetLineCapacity(), 0));
    uint32_t line = 0;
    uint32_t shown = 0;
    for (const auto& paragraph : myParagraphs) {
        const uint32_t count = uint32_t(std::max(myTextVisual->CountLines(*paragraph), 0));
        paragraph->myLineOffset = int32_t(line) - int32_t(myFirstVisibleLine);
        if (line + count >= myFirstVisibleLine && shown < capacity) {
            const uint32_t first = line < myFirstVisibleLine ? myFirstVisibleLine - line : 0;
            uint32_t last = count - 1;
            if (count - first + shown > capacity)
                last = first - shown + capacity - 1;
            // Drops empty paragraphs, for which count - 1 has wrapped to a huge number, and one
            // that ends just above the view, where first equals count.
            if (count > 0 && last >= first && first < count) {
                myTextVisual->AddParagraph(*paragraph, int32_t(first), int32_t(last));
                shown += last - first + 1;
            }
        }
        // Skipped paragraphs count too, since line is the position in the whole text and not in
        // the view.
        line += count;
    }
}

uint32_t Static::GetVisibleLines() const
{
    if (!myTextVisual)
        return 0;
    return std::min(uint32_t(std::max(myTextVisual->GetLineCapacity(), 0)), myTotalLines);
}

float Static::GetScrollFraction() const
{
    const uint32_t visible = GetVisibleLines();
    // When everything fits there is nothing to scroll. Returning here also keeps the unsigned
    // difference below from being zero or wrapping.
    if (myTotalLines <= visible)
        return 0.0f;
    return std::min(float(myFirstVisibleLine) / float(myTotalLines - visible), 1.0f);
}

void Static::SetScrollFraction(const float fraction)
{
    const uint32_t visible = GetVisibleLines();
    if (myTotalLines <= visible)
        return;
    const uint32_t first = uint32_t(std::lround(float(myTotalLines - visible) * std::clamp(fraction, 0.0f, 1.0f)));
    if (first == myFirstVisibleLine)
        return;
    myFirstVisibleLine = first;
    Relayout();
}

float Static::GetVisibleFraction() const
{
    // An empty text counts as wholly visible, which also avoids dividing by zero.
    if (myTotalLines == 0)
        return 1.0f;
    return std::min(float(GetVisibleLines()) / float(myTotalLines), 1.0f);
}

void Static::ScrollUp()
{
    // At the first line there is nothing above to show.
    if (myFirstVisibleLine == 0)
        return;
    --myFirstVisibleLine;
    Relayout();
}

uint32_t Static::ScrollDown()
{
    // With every line shown the last screenful starts at 0, not below it.
    const uint32_t visible = GetVisibleLines();
    const uint32_t last = myTotalLines > visible ? myTotalLines - visible : 0;
    myFirstVisibleLine = std::min(myFirstVisibleLine + 1, last);
    Relayout();
    return visible;
}

void Static::PlayStyleSound(const int32_t index, const float volume) { PlayStyleSoundOf(myStyle, index, volume); }

void Static::StartVisualAnim(const int32_t frame, const int32_t count)
{
    Anim* const animation = myStyle ? myStyle->GetAnim() : nullptr;
    // A text without an image has no frames to run, so the base animation is not started either.
    if (!myImageVisual || !animation)
        return;
    Widget::StartVisualAnim();
    myImageVisual->QueueFrame(animation->GetFrame(frame), count);
}

void Static::StopVisualAnim()
{
    // Without an image the base is not told to stop, matching StartVisualAnim, which does not
    // start it then.
    if (!myImageVisual)
        return;
    Widget::StopVisualAnim();
    myImageVisual->ClearFrames();
}

bool Static::StepVisualAnim() { return myImageVisual && myImageVisual->StepFrame(); }

int32_t Static::GetQueuedFrameCount() const { return myImageVisual ? myImageVisual->GetQueuedFrameCount() : 0; }

void Static::FadeTo(const float alpha, const int32_t steps)
{
    if (myImageVisual)
        myImageVisual->FadeTo(alpha, steps);
    if (myTextVisual)
        myTextVisual->FadeTo(alpha, steps);
    Widget::FadeTo(alpha, steps);
}

void Static::StopFade()
{
    Widget::StopFade();
    if (myImageVisual)
        myImageVisual->StopFade();
    if (myTextVisual)
        myTextVisual->StopFade();
}

bool Static::StepFade()
{
    bool fading = false;
    if (myImageVisual && myImageVisual->IsFading())
        fading = myImageVisual->StepFade() || fading;
    // Each visual steps before its ||, so an image that is still fading does not stop the text
    // from stepping.
    if (myTextVisual && myTextVisual->IsFading())
        fading = myTextVisual->StepFade() || fading;
    return fading;
}

int32_t Static::CollectElements(const int32_t type, Vandrel::ElementList& list)
{
    if (!ShowsElements(*this))
        return 0;
    const BackgroundCapture& capture = GetManager()->GetCapture();
    int32_t count = 0;
    // Drawing follows the order of collection, so the image goes in first and the text lies over
    // it.
    for (IElement* const element : { myImageElement.get(), myTextElement.get() }) {
        if (!element || element->GetComponentType() != type)
            continue;
        list.push_back(element);
        ++count;
        // With the capture on, only a dynamic Static asks for the background under it to be
        // redrawn.
        if (!capture.IsOff() && GetDynamic())
            AddRedrawRect(*this, *element);
    }
    return count;
}

bool ShowsElements(Widget& widget)
{
    float w = 0.0f;
    float h = 0.0f;
    widget.GetSize(w, h);
    // A hidden widget, one outside its parent, or one without width or height shows nothing,
    // whatever the capture says.
    if (!widget.IsInsideParent() || widget.GetState() == STATE_HIDDEN || w <= 0.0f || h <= 0.0f)
        return false;
    const BackgroundCapture& capture = widget.GetManager()->GetCapture();
    // With the capture off everything drawable is let through. Otherwise the capture chooses by
    // the widget's dynamic flag.
    return capture.IsOff() || capture.ShouldDraw(widget.GetDynamic());
}

void SizeVisual(BaseVisual* const visual, const float w, const float h, const float d)
{
    // The visual may be null because image and track are optional. Each size is applied on its
    // own, and one of 0 or less leaves the visual's present size.
    if (!visual)
        return;
    if (w > 0.0f)
        visual->SetWidth(w);
    if (h > 0.0f)
        visual->SetHeight(h);
    if (d > 0.0f)
        visual->SetDepth(d);
}

void AddRedrawRect(Widget& widget, IElement& element)
{
    Manager* const manager = widget.GetManager();
    Vector position;
    element.GetPosition(position, manager->GetTime());
    float w = 0.0f;
    float h = 0.0f;
    widget.GetSize(w, h);
    const float width = w + REDRAW_MARGIN;
    const float height = h + REDRAW_MARGIN;
    // Positions run from the display's centre with y upwards, while the rectangle runs from the
    // top left with y downwards, hence the minus for y below. On an 800 by 600 display a widget of
    // 84 by 34 at the centre grows to 100 by 50, 8 more on each side, and covers 350, 275 to 450,
    // 325.
    const float left = float(manager->GetDisplayWidth()) / 2.0f + position.x - width / 2.0f;
    const float top = float(manager->GetDisplayHeight()) / 2.0f - position.y - height / 2.0f;
    manager->GetCapture().AddRect(int32_t(left), int32_t(top), int32_t(left + width), int32_t(top + height), REDRAW_FRAMES);
}

} // namespace Ui
