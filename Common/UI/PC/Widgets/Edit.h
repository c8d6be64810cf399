// The edit box: an editable page with an 18-unit vertical slider at its right edge that
// scrolls it.
#pragma once
#include "Common/UI/PC/Compound.h"
#include "Common/UI/PC/ObjHandle.h"

namespace Ui {

class BarStyle;
class Page;
class SliderBar;
class StaticStyle;
class TextStyle;

class Edit : public Compound {
public:
    static const RtType& TheType();
    static constexpr float SLIDER_WIDTH = 18.0f;

    explicit Edit(Manager* manager);

    const RtType& GetType() const override;
    // Page style, bar style, name, flags, a size and an optional text.
    void ReadFromFile(UiFile& file) override;
    void SetSize(float w, float h, float d) override;
    // Page and slider together.
    void FadeTo(float alpha, int32_t steps) override;
    void StopFade() override;
    bool StepFade() override;
    // A drag of the slider's thumb scrolls the page; while typing, presses and the way on wait.
    bool OnMsg(Widget* origin, const MsgRef& msg) override;
    // Its page and slider are its parts: no file replaces them.
    bool TakesLoadedChildren() const override { return false; }

    virtual void Init(const std::string& name, StaticStyle* pageStyle, BarStyle* barStyle, uint32_t flags, float w,
        float h, float d, const std::string& text);
    virtual void AppendText(const std::string& text, int32_t attribute);
    virtual void ClearText();
    virtual void GetTextAttribute(TextStyle& out, int32_t index);
    virtual void SetTextAttribute(const TextStyle& style, int32_t index);
    virtual float GetScrollFraction() const;
    virtual void SetScrollFraction(float fraction);

    // Null before Init and once the part has been deleted.
    Page* GetPage() const;
    SliderBar* GetSlider() const;

private:
    // By handle: code may still remove and delete a child of any compound.
    ObjHandleRef myPage;
    ObjHandleRef mySlider;
};

} // namespace Ui
