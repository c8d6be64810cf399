// The text overlay of a round: the level intro, the running goal, the lobby, round-end and
// question lines, and the end-of-level jingles.
#pragma once
#include "Technology/Code/DisplayDevices/Device/Colour.h"

#include <cstdint>
#include <memory>
#include <string>

// What the display reads of the arena that holds it.
class IRoundResults {
public:
    virtual ~IRoundResults() = default;
    // Head-to-head rounds won by player 0 to 3 of the client-side arena.
    virtual int32_t GetRoundsWon(int32_t player) const = 0;
    // The finishing place 1 to 4 the arena recorded for the player; equal results share one.
    virtual int32_t GetFinishPlace(int32_t player) const = 0;
    // Whether the server-side arena runs on this machine.
    virtual bool IsServerHere() const = 0;
    // The players in the round, 1 to 4.
    virtual int32_t GetPlayerCount() const = 0;
};

// Where the ten slots' texts go: text visuals on the overlay, or a recorder.
class IInGameSlots {
public:
    virtual ~IInGameSlots() = default;
    // Builds each slot still without a visual: the fonts of fontTexture (the large one for slot
    // 1), the font material, the characters in colour; every slot hidden.
    virtual void Build(const std::string& /*fontTexture*/, const Vandrel::Colour& /*colour*/) {}
    // Every slot's visual released and its entity taken off the overlay and deleted.
    virtual void Release() {}
    // The visual sized width x height pixels, showing text.
    virtual void SetText(int32_t slot, const std::string& text, float width, float height) = 0;
    // Pixels from the screen centre, y up.
    virtual void Place(int32_t slot, float x, float y) = 0;
    virtual void Hide(int32_t slot) = 0;
    // Software rendering: the slot's area is drawn again next frame.
    virtual void AddDirtyRect(int32_t slot) = 0;
};

// The music and jingles of the round's end.
class IRoundSounds {
public:
    virtual ~IRoundSounds() = default;
    virtual void StopMusic() = 0;
    // A sound of kind 2 at the game's music volume.
    virtual void PlayJingle(const std::string& tag) = 0;
};

// What the display reads of the game object and the level keys at one call.
struct RoundFacts {
    int16_t myPlayMode = 0;
    int16_t myHeadToHead = 0;
    bool myIsHost = false;
    int32_t myLevel = 0;
    int32_t myLevelInWorld = 0;
    int32_t myRound = 0;
    int32_t myRoundCount = 0;
    int32_t myCursor = 0;
    int32_t myFinishOrder[4] = {};
    int32_t myWinner = -1;
    int32_t myWavesToGo = 0;
    bool myRetryLevel = false;
    int32_t myDifficulty = 0;
    // The unlock of the difficulty played is already set.
    bool myUnlocked = false;
    std::string myCharacterNames[4];
    int32_t myLevelType = 0;
    int32_t myLevelPoints = 0;
    bool myHasTimeLimit = false;
    bool myHasPointsGoal = false;
    bool myClearTheMaze = false;
    bool mySoftware = false;
};

// Options of the block "InGameDisplay", in registration order.
struct InGameDisplayPreferences {
    bool* myTextsDrawn; // the slots' entities join the overlay
};
const InGameDisplayPreferences& GetInGameDisplayPreferences();

class InGameDisplay {
public:
    static constexpr int32_t SLOTS = 10;
    static constexpr float SMALL = 16.0f;
    static constexpr float LARGE = 32.0f;
    static constexpr const char* SOFTWARE_FONT = "assets/textures/font_score_soft.png";
    static constexpr const char* EARLY_FONT = "assets/textures/font_score_blue.png";
    static constexpr const char* LATER_FONT = "assets/textures/font_score.png";

    // Not owned; they outlive the display.
    InGameDisplay(IInGameSlots& slots, IRoundSounds& sounds, const IRoundResults& results);
    // Owns the slots and the sounds.
    InGameDisplay(std::unique_ptr<IInGameSlots> slots, std::unique_ptr<IRoundSounds> sounds,
        const IRoundResults& results);

    // Builds the slots in the font of the rendering and the level (the game's level index).
    void Init(bool software, int32_t level);
    // The slots' visuals and entities go; Init builds them again.
    void ReleaseTexts();
    // The glyph-grid texture of the texts: white for software rendering, blue in the first
    // world, gold after it.
    static const char* FontTextureFor(bool software, int32_t level);
    // The characters' colour: green for software rendering in the third world, else white.
    static Vandrel::Colour ColourFor(bool software, int32_t level);

    // Lays out the texts of a round state for a screen of width x height pixels.
    void SetState(int16_t state, const RoundFacts& facts, float width, float height);
    void SetText(int32_t slot, const std::string& text);
    // (x, y) in the 640 x 480 reference screen.
    void SetPosition(int32_t slot, float x, float y);
    void Hide(int32_t slot);
    void HideTexts();
    // Software rendering: the number slots, and in state 14 the question lines.
    void AddDirtyRects();
    bool IsShown(int32_t slot) const { return myShown[slot] != 0; }
    bool IsBuilt() const { return myBuilt; }

    uint8_t myChanged = 0;
    int16_t myShownState = 0;
    int32_t myTime = 0;

private:
    // The slot's text at its line's standard place.
    void SetLine(int32_t slot, const std::string& text);
    void HideRange(int32_t first, int32_t last);
    std::string Yes() const;
    std::string No() const;
    void LayOutLobby();
    void LayOutIntro();
    void LayOutPlaying();
    void LayOutLifeLost();
    void LayOutRoundOver(bool changed);
    void LayOutHeadToHeadTotals(bool changed);
    void LayOutAdventurePoints();
    // Returns whether the world-complete jingle was played.
    bool LayOutStory(bool changed);
    void LayOutQuestion(const std::string& question);
    // The finish-order entry k, or -1 when it names no player of the round.
    int32_t FinishPlayer(int32_t k) const;

    std::unique_ptr<IInGameSlots> myOwnedSlots;
    std::unique_ptr<IRoundSounds> myOwnedSounds;
    IInGameSlots& mySlots;
    IRoundSounds& mySounds;
    const IRoundResults& myResults;
    RoundFacts myFacts;
    float myWidth = 640.0f;
    float myHeight = 480.0f;
    uint8_t myShown[SLOTS] = {};
    bool myBuilt = false;
};
