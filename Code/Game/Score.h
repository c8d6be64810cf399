// One player's score panel and the holder of that player's scores: the corner, its icon and
// lead indicator, and the score, total or rounds-won and lives lines.
#pragma once
#include "Code/Game/OverlaySeams.h"
#include "Technology/Code/DisplayDevices/Device/Colour.h"

#include <cstdint>
#include <memory>
#include <string>

// What a panel's visuals are built from.
struct PanelLook {
    std::string myFontTexture;
    Vandrel::Colour myColour { 1.0f, 1.0f, 1.0f, 1.0f };
    std::string myIcon;
    // Pixels from the screen's top left: the icon's top left (the corner origin) and the lead
    // indicator's.
    int32_t myIconLeft = 0;
    int32_t myIconTop = 0;
    int32_t myLeadLeft = 0;
    int32_t myLeadTop = 0;
};

// Where a panel's lines, icon and lead indicator go: visuals on the overlay, or a recorder.
class IScoreLines {
public:
    virtual ~IScoreLines() = default;
    // alignment 2 right-aligns the text in its box, 0 left-aligns it.
    virtual void SetLine(int32_t line, const std::string& text, int32_t alignment) = 0;
    // Pixels from the screen centre, y up.
    virtual void Place(int32_t line, float x, float y) = 0;
    // The three lines, the icon (shown) and the lead indicator (hidden).
    virtual void Build(const PanelLook& /*look*/) {}
    virtual void ShowLine(int32_t /*line*/, bool /*shown*/) {}
    virtual void ShowIcon(bool /*shown*/) {}
    virtual void ShowLead(bool /*shown*/) {}
    // Software rendering: the line's area, or the rectangle, drawn again next frame.
    virtual void AddLineDirtyRect(int32_t /*line*/) {}
    virtual void AddDirtyRect(const DirtyRect& /*rect*/) {}
};

// What a panel reads of the game object.
struct ScoreFacts {
    int16_t myPlayMode = 0;
    int16_t myHeadToHead = 0;
    int32_t myJoinedPlayers = 1;
    float myWidth = 640.0f;
    float myHeight = 480.0f;
    bool mySoftware = false;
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
    // The lead indicator reaches this far left of and above the icon.
    static constexpr float LEAD_MARGIN = 16.0f;
    // The side of the square software rendering draws again in a panel's screen corner: out to
    // the lead indicator's far edges (10 + 32 + 16), so that a hidden indicator leaves nothing.
    static constexpr int32_t CORNER_RECT = static_cast<int32_t>(CORNER_MARGIN + ICON_SIZE + LEAD_MARGIN);
    static constexpr const char* SOFTWARE_FONT = "assets/textures/font_score_soft.png";
    static constexpr const char* FONT = "assets/textures/font_score.png";
    static constexpr const char* LEAD_INDICATOR = "assets/textures/lead_indicator.png";
    static constexpr const char* ICON_FOLDER = "assets/items/playericons/";

    struct Corner {
        float myX;
        float myY;
    };

    // player is 1 to 4; the lines are not owned and outlive the panel.
    Score(int32_t player, IScoreLines* lines);
    // Owns the lines.
    Score(int32_t player, std::unique_ptr<IScoreLines> lines);

    // The panel's visuals for the rendering, the character of the player's slot and a screen of
    // width x height pixels.
    void BuildVisuals(bool software, const std::string& character, float width, float height);
    // What the visuals are built from.
    PanelLook LookOf(bool software, const std::string& character, float width, float height) const;
    // The icon and the lines shown or hidden (line 2 only in the story mode); the lead indicator
    // hidden either way.
    void SetVisible(bool visible, const ScoreFacts& facts);
    void ShowLead(bool shown);
    // Software rendering: the panel's corner square drawn again next frame.
    void AddCornerDirtyRect(const ScoreFacts& facts);
    // Software rendering: the areas of the lines the mode shows.
    void AddDirtyRects(const ScoreFacts& facts);

    // Rebuilds the lines while the panel is dirty.
    void UpdatePanel(int32_t lives, const ScoreFacts& facts);
    // The icon's top left in pixels from the screen's top left.
    static Corner CornerOf(int32_t player, float width, float height);
    // Players 2 and 3 sit on the right and read right to left.
    bool IsRightSide() const { return myPlayer == 2 || myPlayer == 3; }
    // The lines a panel shows in a mode: 3 in the story mode, 2 otherwise (head-to-head: the
    // score and the rounds won; the adventure: the score and the total).
    static int32_t ShownLines(const ScoreFacts& facts);

    uint8_t myDirty = 1;
    int32_t myRoundsWon = 0;
    int32_t myScore = 0;
    int32_t myTotal = 0;
    int32_t myPlayer = 1;

private:
    std::string Labelled(const char* label, int32_t value) const;
    void PlaceLines(const ScoreFacts& facts) const;

    std::unique_ptr<IScoreLines> myOwnedLines;
    IScoreLines* myLines;
};
