// The in-game display's ten slots as text visuals on "ingamedisplay" entities of the overlay, and
// the slots of a display with nothing to draw on.
#pragma once
#include "Code/Game/InGameDisplay.h"
#include "Code/Game/OverlayTexts.h"

class IDirtyRects;

class InGameSlots : public IInGameSlots {
public:
    // The display, the factory, the list and the dirty rectangles (none in hardware rendering)
    // outlive the slots; the screen is width x height pixels.
    InGameSlots(Vandrel::Display& display, Utility::Factory& factory, Env& env, IDirtyRects* dirtyRects,
        bool software, int32_t width, int32_t height);

    // Lists the entities on the overlay only while the block "InGameDisplay" asks for it.
    void Build(const std::string& fontTexture, const Vandrel::Colour& colour) override;
    void Release() override;
    void SetText(int32_t slot, const std::string& text, float width, float height) override;
    void Place(int32_t slot, float x, float y) override;
    void Hide(int32_t slot) override;
    // Nothing for a slot without a visual.
    void AddDirtyRect(int32_t slot) override;

    const OverlayTexts& GetTexts() const { return myTexts; }

private:
    Utility::Factory& myFactory;
    IDirtyRects* myDirtyRects;
    bool mySoftware;
    int32_t myWidth;
    int32_t myHeight;
    OverlayTexts myTexts;
};

// The slots of a display that has nothing to draw on.
class NoInGameSlots : public IInGameSlots {
public:
    void SetText(int32_t, const std::string&, float, float) override {}
    void Place(int32_t, float, float) override {}
    void Hide(int32_t) override {}
    void AddDirtyRect(int32_t) override {}
};
