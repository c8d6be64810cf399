// The progress bar: a background with a bar in front covering a fraction of its width from the
// left, stepped by its owner or by its own tick as a busy indicator.
#pragma once
#include "Common/UI/PC/IElement.h"
#include "Common/UI/PC/Widget.h"

#include <memory>

namespace Ui {

class BaseVisual;
class Style;

// Never selectable and answers no message of its own.
class Progress : public Widget {
public:
    static const RtType& TheType();

    explicit Progress(Manager* manager);
    ~Progress() override;

    const RtType& GetType() const override;
    // One step up.
    void OnTick() override;
    // Inside the parent, shown, of some size and let through by the capture: background and bar.
    int32_t CollectElements(int32_t type, Vandrel::ElementList& list) override;
    // Background style, bar style, name, then the size.
    void ReadFromFile(UiFile& file) override;
    // The bar's width follows at the next value change.
    void SetSize(float w, float h, float d) override;
    void FadeTo(float alpha, int32_t steps) override;
    void StopFade() override;
    bool StepFade() override;

    virtual void Init(const std::string& name, Style* background, Style* bar, float w, float h, float d);
    virtual float GetValue() const { return myValue; }
    // Not clamped.
    virtual void SetValue(float value);
    // Past 1 it wraps to 0.
    virtual void StepUp();
    // Below 0 it wraps to 1.
    virtual void StepDown();
    virtual float GetStep() const { return myStep; }
    virtual void SetStep(float step) { myStep = step; }

    BaseVisual* GetBarVisual() const { return myBarVisual.get(); }
    IElement* GetBarElement() const { return myBarElement.get(); }
    IElement* GetBackgroundElement() const { return myBackgroundElement.get(); }

private:
    // A new visual on a new element at depth offset from style, showing its first frame.
    void MakeLayer(Style* style, float depth, std::unique_ptr<IElement>& element, std::unique_ptr<BaseVisual>& visual);
    void UpdateBar();

    std::unique_ptr<IElement> myBackgroundElement;
    std::unique_ptr<BaseVisual> myBackgroundVisual;
    Style* myBackgroundStyle = nullptr;
    std::unique_ptr<IElement> myBarElement;
    std::unique_ptr<BaseVisual> myBarVisual;
    Style* myBarStyle = nullptr;
    float myValue = 1.0f;
    float myStep = 0.01f;
};

} // namespace Ui
