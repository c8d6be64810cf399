// A score panel's visuals on the overlay: three "score" text lines, the player's icon and the
// lead indicator.
#pragma once
#include "Code/Game/OverlayTexts.h"
#include "Code/Game/Score.h"

#include <array>

class ScorePanel : public IScoreLines {
public:
    static constexpr int32_t LINES = 3;

    // The display, the factory, the list and the dirty rectangles (none in hardware rendering)
    // outlive the panel; the screen is width x height pixels.
    ScorePanel(Vandrel::Display& display, Utility::Factory& factory, Env& env, IDirtyRects* dirtyRects,
        bool software, int32_t width, int32_t height);

    // The lines join the overlay per the first option of the block "Score", the icon and the
    // lead indicator per the second.
    void Build(const PanelLook& look) override;
    void SetLine(int32_t line, const std::string& text, int32_t alignment) override;
    void Place(int32_t line, float x, float y) override;
    void ShowLine(int32_t line, bool shown) override;
    void ShowIcon(bool shown) override { myIcon.SetShown(shown); }
    void ShowLead(bool shown) override { myLead.SetShown(shown); }
    void AddLineDirtyRect(int32_t line) override;
    void AddDirtyRect(const DirtyRect& rect) override;

    const OverlayTexts& GetLines() const { return myLines; }
    const OverlaySprite& GetIcon() const { return myIcon; }
    const OverlaySprite& GetLead() const { return myLead; }

private:
    Utility::Factory& myFactory;
    IDirtyRects* myDirtyRects;
    bool mySoftware;
    int32_t myWidth;
    int32_t myHeight;
    OverlayTexts myLines;
    OverlaySprite myIcon;
    OverlaySprite myLead;
    // A line hidden stays hidden when its text is set again.
    std::array<bool, LINES> myShownLines { true, true, true };
};
