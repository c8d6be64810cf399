// The text and image widget: a style's look with paragraphs of text laid out and scrolled line by
// line, and the base of the buttons.
#pragma once
#include "Common/UI/PC/IElement.h"
#include "Common/UI/PC/RtType.h"
#include "Common/UI/PC/Widget.h"
#include "Technology/Code/Vandrel/Font.h"
#include "Technology/Code/Vandrel/TextLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui {

class Anim;
class AnimTextVisual;
class BaseVisual;
class StaticStyle;
class TextStyle;

// Asks the capture to redraw where element is, with the widget's size and some room, for two
// frames.
void AddRedrawRect(Widget& widget, IElement& element);
// Whether widget draws at all: inside its parent, shown, of some width and height, and let
// through by the capture when it is on.
bool ShowsElements(Widget& widget);
// Each positive extent goes to the visual, which may be null.
void SizeVisual(BaseVisual* visual, float w, float h, float d);

// Without a font there is no text at all; with one the paragraph list is never empty. Sizes are
// UI units; line counts come from the text visual's wrap.
class Static : public Widget {
public:
    // A paragraph and the line of its first wrapped line relative to the first line shown.
    class Pg : public Vandrel::Paragraph {
    public:
        int32_t myLineOffset = 0;
    };

    static const RtType& TheType();

    explicit Static(Manager* manager);
    ~Static() override;

    const RtType& GetType() const override;
    // Only inside the parent, not hidden and of some width and height.
    int32_t CollectElements(int32_t type, Vandrel::ElementList& list) override;
    void ReadFromFile(UiFile& file) override;
    void SetSize(float w, float h, float d) override;
    // The image's queued frames; all three do nothing without an image.
    void StopVisualAnim() override;
    bool StepVisualAnim() override;
    // Both visuals; true while either still fades.
    void FadeTo(float alpha, int32_t steps) override;
    void StopFade() override;
    bool StepFade() override;

    // A width below the margins grows to them, a height below one line is sized to the text, and
    // a size of 0 with a font becomes the text's.
    virtual void Init(const std::string& name, StaticStyle* style, uint32_t flags, float w, float h, float d,
        const std::string& text);
    // A line feed starts a new paragraph; only whole lines are shown.
    virtual void AppendText(const std::string& text, int32_t attribute);
    // One empty paragraph stays; the scroll position too.
    virtual void ClearText();
    // The paragraphs joined by line feeds.
    virtual void GetText(std::string& out) const;
    // The top and bottom colours and the slant of attribute index, which must exist.
    virtual void GetTextAttribute(TextStyle& out, int32_t index);
    virtual void SetTextAttribute(const TextStyle& style, int32_t index);
    // 0 when every line is shown.
    virtual float GetScrollFraction() const;
    virtual void SetScrollFraction(float fraction);
    // At most 1.
    virtual float GetVisibleFraction() const;
    // Nothing at the first line.
    virtual void ScrollUp();
    // Never past the last screenful; answers the visible line count.
    virtual uint32_t ScrollDown();
    virtual void Relayout();
    // width x height of the text as the requested width wraps it.
    virtual void MeasureText(float& width, float& height);
    // A positive width wraps the text; the height, cut to the text's, bounds the lines shown.
    virtual void SetTextArea(float width, float height);
    // At volume, panned by the world x; nothing past the style's sounds.
    virtual void PlayStyleSound(int32_t index, float volume);
    // The style's frame as the image, count + 1 times; nothing without an image.
    using Widget::StartVisualAnim;
    virtual void StartVisualAnim(int32_t frame, int32_t count);
    // Frames still queued on the image: none without one.
    virtual int32_t GetQueuedFrameCount() const;

    StaticStyle* GetStyle() const { return myStyle; }
    const std::vector<std::unique_ptr<Pg>>& GetParagraphs() const { return myParagraphs; }
    AnimTextVisual* GetTextVisual() const { return myTextVisual; }
    IElement* GetTextElement() const { return myTextElement.get(); }
    BaseVisual* GetImageVisual() const { return myImageVisual.get(); }
    IElement* GetImageElement() const { return myImageElement.get(); }
    uint32_t GetFirstVisibleLine() const { return myFirstVisibleLine; }
    uint32_t GetTotalLines() const { return myTotalLines; }
    // The lines the text area shows, at most the total.
    uint32_t GetVisibleLines() const;
    float GetTextWidth() const { return myTextWidth; }
    float GetTextHeight() const { return myTextHeight; }

protected:
    std::vector<std::unique_ptr<Pg>>& Paragraphs() { return myParagraphs; }
    // A new paragraph with the style's justification.
    std::unique_ptr<Pg> MakeParagraph() const;

private:
    // Both visuals and elements, and the text with its attributes.
    void ReleaseVisuals();
    void CreateTextVisual(const std::string& text);
    void CreateImageVisual(const Anim& animation);
    void AppendParagraphs(const std::string& text, int32_t attribute);
    void PushParagraph();
    // The height of lines lines of the style's font.
    float LinesHeight(uint32_t lines) const;
    float FontHeight() const;
    void Margins(float& left, float& right) const;

    StaticStyle* myStyle = nullptr;
    std::unique_ptr<IElement> myImageElement;
    std::unique_ptr<IElement> myTextElement;
    std::unique_ptr<BaseVisual> myImageVisual;
    AnimTextVisual* myTextVisual = nullptr;
    Vandrel::RefPtr<Vandrel::Font> myFont;
    int32_t myAttributeCount = 0;
    std::vector<std::unique_ptr<Pg>> myParagraphs;
    uint32_t myFirstVisibleLine = 0;
    uint32_t myTotalLines = 0;
    float myTextWidth = 0.0f;
    float myTextHeight = 0.0f;
};

} // namespace Ui
