// What an arena asks of the game above it: the game object's fields, the clocks, sounds, the
// session's side, the character names, the score panels and the in-game display. The game
// implements it (tests use recorders), so the actors never depend on the game's libraries.
#pragma once
#include "Technology/Code/Base/Geometry/Vector.h"

#include <cstdint>
#include <memory>
#include <string>

class Arena;
class GameMessage;
class Score;

// The game object's fields the arena reads and writes; every pointer must be set.
struct ArenaGameFields {
    int16_t* myState = nullptr;
    double* myStateStart = nullptr;
    int32_t* myCursor = nullptr;
    // 0 story, 1 local, 2 network.
    int16_t* myPlayMode = nullptr;
    int32_t* myLevel = nullptr;
    std::string* myLevelPath = nullptr;
    int16_t* myDifficulty = nullptr;
    // Four of each, by player slot.
    int16_t* myCharacterIndex = nullptr;
    std::string* myCharacterNames = nullptr;
    int32_t* myPlayerCount = nullptr;
    int32_t* myJoinedPlayers = nullptr;
    int32_t* myLaunchPlayers = nullptr;
    int32_t* myLocalHumans = nullptr;
    // The players the server already holds for this machine: the first slot of its new ones.
    int32_t* myRegisteredLocals = nullptr;
    // Four: the player slot each of this machine's players takes in a network game.
    int16_t* myLocalSlots = nullptr;
    int32_t* myWizardPick = nullptr;
    int32_t* myShowPlayer = nullptr;
    int32_t* myWavesToGo = nullptr;
    double* myLevelFlagTime = nullptr;
    int32_t* myCameraTarget = nullptr;
    int32_t* myCameraTarget2 = nullptr;
    uint8_t* myRedrawAll = nullptr;
    uint8_t* myRecapture = nullptr;
    uint8_t* myQueenFlag = nullptr;
    uint8_t* myDebugEndSent = nullptr;
    int32_t* myEffectsOff = nullptr;
    // The round's rules and messages.
    int16_t* myHeadToHead = nullptr;
    // Four slots: the leader's first, the last's last.
    int32_t* myFinishOrder = nullptr;
    int32_t* myWinner = nullptr;
    uint8_t* myLevelFlag = nullptr;
    // Three: the hat shown, the fruit shown, the wizard's spell pending.
    uint8_t* myGhostFlags = nullptr;
    uint8_t* myRetryLevel = nullptr;
    uint8_t* myLifeLostOver = nullptr;
    uint8_t* myHostStarted = nullptr;
    uint8_t* mySearching = nullptr;
    int32_t* myExpectedClients = nullptr;
    // The count of joins still expected.
    int32_t* myJoinsExpected = nullptr;
    // The identifier holding the join lock; 255 when free.
    uint8_t* myJoinLock = nullptr;
    double* myPausedAt = nullptr;
    int32_t* myRoundCount = nullptr;
    // Five level-table entries of the head-to-head rounds.
    int16_t* myRoundLevels = nullptr;
    uint8_t* myNetFlag = nullptr;
    int32_t* myFirstLocalPlayer = nullptr;
    // Where the chase camera looks, and the offset it keeps; the queen sets both. May be null.
    Vector* myPointOfInterest = nullptr;
    Vector* myPointOfInterest2 = nullptr;
};

// A player's score panel as the arena keeps it.
class IScorePanel {
public:
    virtual ~IScorePanel() = default;
    virtual int32_t GetScore() const = 0;
    virtual int32_t GetTotal() const = 0;
    // Both set; the panel is rebuilt at its next update.
    virtual void SetPoints(int32_t score, int32_t total) = 0;
    // Rebuilds the lines while the panel is dirty.
    virtual void Update(int32_t lives) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetLeadMark(bool /*leading*/) {}
    // The rounds this player has won in a head-to-head game.
    virtual int32_t GetRoundsWon() const { return 0; }
    virtual void SetRoundsWon(int32_t /*rounds*/) {}
    // Software rendering: the panel's area is drawn again next frame.
    virtual void AddDirtyRects() {}
    // The game's own panel behind this one, which the player's car is given to read; null
    // when there is none.
    virtual Score* GetGameScore() { return nullptr; }
};

// The round's text overlay as the arena drives it.
class IRoundDisplay {
public:
    virtual ~IRoundDisplay() = default;
    // The texts' visuals; ReleaseTexts frees them.
    virtual void Init() {}
    virtual void ReleaseTexts() {}
    // Lays the texts out for the round state.
    virtual void SetState(int16_t state) = 0;
    // The whole seconds shown; the overlay is marked changed.
    virtual void SetTime(int32_t seconds) = 0;
    virtual void HideTexts() = 0;
    virtual void AddDirtyRects() {}
};

// A picture of the overlay as the actors drive it: the top-left texel width x height of its
// texture drawn on a screen rectangle (pixels from the screen's top left, y down).
struct OverlayPictureDesc {
    std::string myTexture;
    int32_t myTexelWidth = 0;
    int32_t myTexelHeight = 0;
    int32_t myLeft = 0;
    int32_t myTop = 0;
    int32_t myRight = 0;
    int32_t myBottom = 0;
    // The sprite's sort depth.
    float myDepth = 0.0f;
};

class IOverlayPicture {
public:
    virtual ~IOverlayPicture() = default;
    virtual void SetShown(bool shown) = 0;
    virtual bool IsShown() const = 0;
};

class IArenaHost {
public:
    virtual ~IArenaHost() = default;
    virtual const ArenaGameFields& Fields() const = 0;
    // Seconds; the game clock stands still while the game is paused.
    virtual double GetGameTime() const = 0;
    virtual double GetFrameTime() const = 0;
    virtual bool IsSoftwareRendering() const = 0;
    // 0 to 5.
    virtual int32_t CurrentWorld() const = 0;
    // A round sound: kind 0 at the game's sound volume.
    virtual void PlaySound(const std::string& tag) = 0;
    // This machine holds the arena that rules the game.
    virtual bool HasServerArena() const = 0;
    // Through the session's client node, or into the server-side arena on one machine.
    virtual void SendToServer(GameMessage& message) = 0;
    // The name stored for a player of character: "EMPTY" for -1, else the character table's
    // entry as a level-table path.
    virtual std::string CharacterName(int16_t character) const = 0;
    // player is 1 to 4.
    virtual std::unique_ptr<IScorePanel> MakeScorePanel(int32_t player, bool hasLocalPlayer) = 0;
    virtual std::unique_ptr<IRoundDisplay> MakeRoundDisplay() = 0;
    // The round's rules and messages.
    // The arena that rules the game on this machine; null when there is none.
    virtual Arena* GetServerSideArena() const { return nullptr; }
    virtual Arena* GetClientSideArena() const { return nullptr; }
    // A sound named by its place among the tags, as a peer sends it; nothing for an unknown one.
    virtual void PlaySoundById(uint8_t /*id*/) {}
    // This machine leaves its network game: the client node tells its server, and the
    // players' input is no longer sent.
    virtual void LeaveServer() {}
    // The server node's player count, which its joins are measured against.
    virtual void SetServerPlayerCount(int32_t /*count*/) {}
    // The game clock moves on by seconds (the pause of a network client ends).
    virtual void AddTimeOffset(double /*seconds*/) {}
    // The number of entries of the level table.
    virtual int32_t LevelCount() const { return 0; }
    // The head-to-head rounds' levels, just stored, take their folders, and the first round is played next.
    virtual void StartRounds() {}
    // The spells' banner and end icon on the overlay.
    // The screen's size in pixels.
    virtual int32_t GetScreenWidth() const { return 0; }
    virtual int32_t GetScreenHeight() const { return 0; }
    // Hidden; null where nothing is drawn.
    virtual std::unique_ptr<IOverlayPicture> MakeOverlayPicture(const OverlayPictureDesc& /*desc*/) { return nullptr; }
};

// Not owned; null uninstalls it. The game installs its host for the arenas the session makes.
void SetArenaHost(IArenaHost* host);
IArenaHost* GetArenaHost();
