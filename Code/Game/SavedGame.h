// The game's settings and records that the save file keeps: key bindings and controllers,
// difficulty, volumes, the effects switch, high-score tables, story progress and unlocks.
#pragma once
#include <cstdint>

// One player's keys (window-system virtual-key codes) and controller.
struct ControlRecord {
    int32_t myUp;
    int32_t myDown;
    int32_t myLeft;
    int32_t myRight;
    // -1 the keyboard, else a joystick's number.
    int32_t myController;
};
static_assert(sizeof(ControlRecord) == 20, "the save file's control record");

// Seven names and scores, best first.
struct HighScoreTable {
    static constexpr int32_t PLACES = 7;
    static constexpr int32_t NAME_BYTES = 10;
    // Nul-ended; the bytes after the nul are whatever the field held.
    char myNames[PLACES][NAME_BYTES];
    uint8_t myPadding[2];
    int32_t myScores[PLACES];
};
static_assert(sizeof(HighScoreTable) == 100, "the save file's high-score table");

// The saved fields, with the game's initial values.
struct SavedGame {
    static constexpr int32_t PLAYERS = 4;
    static constexpr int32_t TABLES = 6;
    static constexpr int32_t DIFFICULTIES = 3;
    static constexpr int32_t UNLOCKS = 3;
    // The story's last level index plus one: every level reached.
    static constexpr int32_t LAST_PROGRESS = 24;

    ControlRecord myControls[PLAYERS] = {
        {0, 0, 0, 0, -1}, {0, 0, 0, 0, -1}, {0, 0, 0, 0, -1}, {0, 0, 0, 0, -1}};
    // 0, 1 or 2.
    int16_t myDifficulty = 0;
    float mySfxVolume = 1.0f;
    float myMusicVolume = 1.0f;
    int32_t myEffectsOff = 0;
    // Story tables by difficulty (0 to 2), then the adventure for several players (3 to 5).
    HighScoreTable myHighScores[TABLES] = {};
    // Per difficulty, the highest story level index reached.
    int32_t myProgress[DIFFICULTIES] = {};
    // BabyGub playable, head-to-head Paint-a-Pellet, head-to-head Grab-a-Hat.
    uint8_t myUnlocks[UNLOCKS] = {};
};
