// The options that list the in-game texts and the score panels on the overlay, set for a test.
#pragma once
#include "Code/Game/InGameDisplay.h"
#include "Code/Game/Score.h"

#include <cstddef>

// The three options of the blocks "InGameDisplay" and "Score" set for the object's life.
class OverlayOptions {
public:
    explicit OverlayOptions(bool drawn)
        : myOptions { GetInGameDisplayPreferences().myTextsDrawn, GetScorePreferences().myTextsDrawn,
              GetScorePreferences().myIconsDrawn }
    {
        for (size_t i = 0; i < 3; ++i) {
            myOld[i] = *myOptions[i];
            *myOptions[i] = drawn;
        }
    }
    ~OverlayOptions()
    {
        for (size_t i = 0; i < 3; ++i)
            *myOptions[i] = myOld[i];
    }
    OverlayOptions(const OverlayOptions&) = delete;
    OverlayOptions& operator=(const OverlayOptions&) = delete;

private:
    bool* myOptions[3];
    bool myOld[3] = {};
};
