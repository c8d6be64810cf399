// The software display's kept background: the copy of the static interface, the whole-screen
// restores still owed, and the rectangles to repair before the next draws.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/TextureResource.h"

#include <cstdint>
#include <list>

namespace Vandrel {
class Display;
}

namespace Ui {

// Embedded in the manager. Main thread only. With the mode off the manager bypasses it and every
// object draws.
class BackgroundCapture {
public:
    // Pixels of the back buffer, right and bottom exclusive; frames is the number of draws that
    // still restore it.
    struct RectNode {
        int32_t myLeft = 0;
        int32_t myTop = 0;
        int32_t myRight = 0;
        int32_t myBottom = 0;
        int32_t myFrames = 0;
    };

    // The whole-screen restores that follow a capture or a reset.
    static constexpr int32_t RESTORES_AFTER_CAPTURE = 2;

    bool IsOff() const { return !myMode; }
    void SetMode(bool on) { myMode = on; }
    bool IsCaptured() const { return myCaptured; }
    // With the mode off everything draws; with a background only the dynamic objects; while one
    // is being captured only the others.
    bool ShouldDraw(uint8_t dynamic) const;
    // At the head of the list: restored before the older ones.
    void AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t frames);
    // The manager's next update captures again.
    void Invalidate() { myCaptured = false; }
    void SetFullRedraws(int32_t count) { myFullRestores = count; }
    int32_t GetFullRedraws() const { return myFullRestores; }
    // The display's copy of its back buffer becomes the background.
    void Capture(Vandrel::Display& display);
    // Before a draw: the whole background while whole restores are owed, else each rectangle,
    // newest first, dropping those whose count ends. The device clips what lies off screen.
    void Restore(Vandrel::Display& display);
    // Not captured, two whole restores owed, no background; the rectangles stay.
    void Reset();

    const std::list<RectNode>& GetRects() const { return myRects; }
    const Vandrel::RefPtr<Vandrel::TextureResource>& GetBackground() const { return myBackground; }

private:
    bool myMode = false;
    bool myCaptured = false;
    int32_t myFullRestores = 0;
    std::list<RectNode> myRects;
    Vandrel::RefPtr<Vandrel::TextureResource> myBackground;
};

} // namespace Ui
