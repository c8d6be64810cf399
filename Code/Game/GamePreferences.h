// The game object's preference block "Game".
#pragma once

// In registration order.
struct GamePreferences {
    float* myStateSeconds;     // how long the level intro, life-lost pause, results and game over show
    bool* myUiKeyboardOff;     // the UI manager leaves its keyboard driver unattached
    bool* myQuitAtOnce;        // the quit question is answered "Yes" at once
    float* myPollSeconds;      // seconds between network polls while waiting for the connection
    float* myUnused;           // read by nothing
    bool* myDebugEndKey;       // F8 ends the round while playing
};
const GamePreferences& GetGamePreferences();
