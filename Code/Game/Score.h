// One player's score panel and the holder of that player's scores: the corner, its icon and
// lead indicator, and the score, total or rounds-won and lives lines.
#pragma once
#include <cstdint>
#include <string>

// Where a panel's three lines go: text visuals on the overlay, or a recorder.
class IScoreLines {
public:
    virtual ~IScoreLines() = default;
    // alignment 2 right-aligns the text in its box, 0 left-aligns it.
    virtual void SetLine(int32_t line, const std::string& text, int32_t alignment) = 0;
    // Pixels from the screen centre, y up.
    virtual void Place(int32_t line, float x, float y) = 0;
};

// What a panel reads of the game object.
struct ScoreFacts {
    int16_t myPlayMode = 0;
    int16_t myHeadToHead = 0;
    int32_t myJoinedPlayers = 1;
    float myWidth = 640.0f;
    float myHeight = 480.0f;
};

// Options of the block "Score", in registration order.
struct ScorePreferences {
    bool* myTextsDrawn; // the line entities join the overlay
    bool* myIconsDrawn; // the icon and lead entities join the overlay
};
const ScorePreferences& GetScorePreferences();

class Score {
public:
    static constexpr float LINE_WIDTH = 224.0f;
    static constexpr float LINE_HEIGHT = 16.0f;
    static constexpr float ICON_SIZE = 32.0f;
    static constexpr float LEAD_SIZE = 64.0f;
    static constexpr float CORNER_MARGIN = 10.0f;

    struct Corner {
        float myX;
        float myY;
    };

    // player is 1 to 4; the lines are not owned and outlive the panel.
    Score(int32_t player, IScoreLines* lines);

    // Rebuilds the lines while the panel is dirty.
    void UpdatePanel(int32_t lives, const ScoreFacts& facts);
    // The icon's top left in pixels from the screen's top left.
    static Corner CornerOf(int32_t player, float width, float height);
    // Players 2 and 3 sit on the right and read right to left.
    bool IsRightSide() const { return myPlayer == 2 || myPlayer == 3; }
    // The lines a panel shows in a mode: 3 in the story mode, 1 head-to-head, 2 in the adventure.
    static int32_t ShownLines(const ScoreFacts& facts);

    uint8_t myDirty = 1;
    int32_t myRoundsWon = 0;
    int32_t myScore = 0;
    int32_t myTotal = 0;
    int32_t myPlayer = 1;

private:
    std::string Labelled(const char* label, int32_t value) const;
    void PlaceLines(const ScoreFacts& facts) const;

    IScoreLines* myLines;
};
