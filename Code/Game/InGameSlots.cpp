// The in-game slots over overlay texts.
#include "Code/Game/InGameSlots.h"

#include "Technology/Code/Vandrel/TextLayout.h"

// Draws the display's slots as one row of overlay texts and reports their boxes for redrawing. The
// constructor only sets up the row; until Build has made the visuals, SetText and AddDirtyRect do
// nothing. A reported box follows the slot's latest SetText size and Place position.
InGameSlots::InGameSlots(Vandrel::Display& display, Utility::Factory& factory, Env& env, IDirtyRects* const dirtyRects,
    const bool software, const int32_t width, const int32_t height)
    : myFactory(factory), myDirtyRects(dirtyRects), mySoftware(software), myWidth(width), myHeight(height),
      myTexts(display, env, "ingamedisplay", InGameDisplay::SLOTS)
{
}

void InGameSlots::Build(const std::string& fontTexture, const Vandrel::Colour& colour)
{
    // Slot 1 gets the large font, the others the small one. Slots already built are skipped, so a
    // new texture or colour takes effect only after Release.
    myTexts.Build(MakeTextLook(myFactory, fontTexture, mySoftware), *GetInGameDisplayPreferences().myTextsDrawn, 1,
        colour);
}

void InGameSlots::Release() { myTexts.Release(); }

void InGameSlots::SetText(const int32_t slot, const std::string& text, const float width, const float height)
{
    // The box is sized for the widest characters; centred, narrower ones still sit mid-box.
    myTexts.SetText(slot, text, width, height, Vandrel::ALIGN_CENTRE);
}

void InGameSlots::Place(const int32_t slot, const float x, const float y) { myTexts.Place(slot, x, y); }

void InGameSlots::Hide(const int32_t slot) { myTexts.SetShown(slot, false); }

void InGameSlots::AddDirtyRect(const int32_t slot)
{
    // A slot without a visual has only an empty area, which is kept out of the list.
    if (myDirtyRects != nullptr && myTexts.HasVisual(slot))
        myDirtyRects->AddRect(myTexts.Area(slot, myWidth, myHeight), 1);
}
