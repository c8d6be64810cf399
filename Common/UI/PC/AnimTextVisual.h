// The UI's text visual: a master table of text attributes and the drawn copies of it, with every
// corner colour's alpha scaled by the visual's fading alpha.
#pragma once
#include "Common/UI/PC/VisualSteps.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"
#include "Technology/Code/Vandrel/TextVisual.h"

#include <array>
#include <vector>

namespace Vandrel {
class Display;
}

namespace Ui {

class TextStyle;

// An attribute record is the engine's text style: its colour is drawn, and it carries the four
// corner colours (packed ARGB, top left first) and the italic flag.
class AnimTextVisual : public Vandrel::TextVisual {
public:
    static constexpr size_t CORNER_WORD = 0;
    static constexpr size_t ITALIC_WORD = 4;

    // Attached to element through the display.
    AnimTextVisual(Vandrel::Display& display, Vandrel::IElement* element);

    // The record of a UI text style: its top colour drawn, top corners top, bottom corners bottom.
    static Vandrel::TextStyle MakeAttribute(const TextStyle& style);
    static Vandrel::TextStyle MakeAttribute(const std::array<Vandrel::Colour, 4>& corners, uint8_t italic);
    static std::array<Vandrel::Colour, 4> GetCorners(const Vandrel::TextStyle& record);

    // Both tables.
    void ClearStyles() override;
    // To both tables; the new index.
    int32_t AddStyle(const Vandrel::TextStyle& style) override;
    // The master record.
    Vandrel::TextStyle* GetStyle(int32_t index) override;
    void SetStyle(int32_t index, const Vandrel::TextStyle& style) override;
    // The text and both tables.
    void ClearText() override;

    virtual void FadeTo(float alpha, int32_t steps) { myFade.To(alpha, steps); }
    virtual float GetAlpha() const { return myFade.GetAlpha(); }
    virtual bool IsFading() const { return myFade.IsFading(); }
    virtual void StopFade() { myFade.Stop(); }
    // Rewrites the drawn table at the new alpha; true while steps remain.
    virtual bool StepFade();

    // The drawn record at index.
    const Vandrel::TextStyle& GetDrawnStyle(int32_t index);

private:
    Vandrel::TextStyle Scaled(const Vandrel::TextStyle& record) const;

    std::vector<Vandrel::TextStyle> myMaster;
    Fade myFade;
};

} // namespace Ui
