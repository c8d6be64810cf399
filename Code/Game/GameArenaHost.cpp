// The game's arena host: the game object's fields, the score panels over Score and the round's
// texts over InGameDisplay.
#include "Code/Game/GameArenaHost.h"

#include "Code/Actors/Arena.h"
#include "Code/Actors/Gub.h"

#include "Code/Game/Game.h"
#include "Code/Game/LevelTable.h"
#include "Code/Game/InGameMakers.h"
#include "Code/Game/OverlayPicture.h"
#include "Code/Game/Score.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/Simulation.h"
#include "Code/Sound/SoundManager.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Env.h"

namespace {

// Both ways of playing a sound, by tag and by id, pass this same priority.
constexpr float SFX_PRIORITY = 0.5f;

// A player's Score as the arena keeps it: its lines, icon and lead indicator on the overlay
// when the arena has a local player.
class GameScorePanel : public IScorePanel {
public:
    // The overlay parts are decided once, here: withVisuals is the arena's answer to whether it
    // has a local player, passed on by MakeScorePanel.
    GameScorePanel(const int32_t player, const bool withVisuals)
        : myScore(MakeScore(player, withVisuals, GetDirtyRects()))
    {
    }
    int32_t GetScore() const override { return myScore->myScore; }
    int32_t GetTotal() const override { return myScore->myTotal; }
    // The Score's fields are written directly, so the change has to be marked by hand through
    // myDirty; SetRoundsWon does the same.
    void SetPoints(const int32_t score, const int32_t total) override
    {
        myScore->myScore = score;
        myScore->myTotal = total;
        myScore->myDirty = 1;
    }
    void Update(const int32_t lives) override { UpdatePanelForGame(*myScore, lives); }
    // The wish is remembered here because IsVisible answers from myVisible, not from the Score.
    // The facts are fetched at each call, so they match the game at that moment.
    void SetVisible(const bool visible) override
    {
        myVisible = visible;
        myScore->SetVisible(visible, CurrentScoreFacts());
    }
    bool IsVisible() const override { return myVisible; }
    int32_t GetRoundsWon() const override { return myScore->myRoundsWon; }
    void SetRoundsWon(const int32_t rounds) override
    {
        myScore->myRoundsWon = rounds;
        myScore->myDirty = 1;
    }
    void SetLeadMark(const bool leading) override
    {
        myScore->ShowLead(leading);
        // The indicator leaves its picture on the captured background's copy until redrawn.
        if (!leading)
            myScore->AddCornerDirtyRect(CurrentScoreFacts());
    }
    void AddDirtyRects() override { myScore->AddDirtyRects(CurrentScoreFacts()); }
    // The panel keeps ownership; the pointer ends with the panel.
    Score* GetGameScore() override { return myScore.get(); }

private:
    std::unique_ptr<Score> myScore;
    bool myVisible = false;
};

// Until the round's results are kept, every player has won nothing and finishes in slot order.
class GameRoundResults : public IRoundResults {
public:
    // Looks the arena up at every call and keeps nothing, so the answer follows an arena that is
    // made anew or destroyed. A missing arena or a missing panel both count as no rounds won.
    int32_t GetRoundsWon(const int32_t player) const override
    {
        const Arena* const arena = ClientArena();
        const IScorePanel* const panel = arena ? arena->GetScorePanel(player) : nullptr;
        return panel ? panel->GetRoundsWon() : 0;
    }
    // The fallback place counts from 1: slot 2 without a player gives place 3.
    int32_t GetFinishPlace(const int32_t player) const override
    {
        const Arena* const arena = ClientArena();
        const Gub* const gub = arena ? arena->GetPlayer(player) : nullptr;
        return gub ? gub->myPlace : player + 1;
    }
    bool IsServerHere() const override { return GetNetSession().HasServerArena(); }
    // Counts the occupied slots, not the highest one: players in slots 0 and 2 give 2. Without an
    // arena the loop ends at once, and the result is never below 1.
    int32_t GetPlayerCount() const override
    {
        const Arena* const arena = ClientArena();
        int32_t count = 0;
        for (int32_t slot = 0; arena && slot < Arena::PLAYER_SLOTS; ++slot)
            count += arena->GetPlayer(slot) != nullptr ? 1 : 0;
        return count > 0 ? count : 1;
    }

private:
    // Null when the session has no client arena or when it is not an Arena, so each caller tests
    // it before use.
    static const Arena* ClientArena() { return dynamic_cast<const Arena*>(GetNetSession().GetClientArena()); }
};

// Passes the arena's calls on to an InGameDisplay that reads its standings from the client arena
// through GameRoundResults.
class GameRoundDisplay : public IRoundDisplay {
public:
    GameRoundDisplay()
        : myResults(MakeClientRoundResults())
        , myDisplay(MakeInGameDisplay(*myResults, GetDirtyRects()))
    {
    }
    void Init() override { InitForGame(*myDisplay); }
    void ReleaseTexts() override { myDisplay->ReleaseTexts(); }
    void SetState(const int16_t state) override { ShowRoundState(*myDisplay, state); }
    // The time is stored straight into the display, so myChanged has to be set with it.
    void SetTime(const int32_t seconds) override
    {
        myDisplay->myTime = seconds;
        myDisplay->myChanged = 1;
    }
    void HideTexts() override { myDisplay->HideTexts(); }
    void AddDirtyRects() override { myDisplay->AddDirtyRects(); }

private:
    // Must stay declared before myDisplay, which is built from a reference to it. Members are made
    // in this order and destroyed in reverse, so the results outlast the display.
    std::unique_ptr<IRoundResults> myResults;
    std::unique_ptr<InGameDisplay> myDisplay;
};

GameArenaHost theHost;

// The initialiser exists for its side effect: the comma expression installs the host during static
// initialisation and then yields true. theHost is defined above it and is therefore constructed
// first. No game exists at that point, so installing must not call the methods that use theGame.
[[maybe_unused]] const bool theHostInstalled = (SetArenaHost(&theHost), true);

} // namespace

// Callers get only the interface; the class itself stays private to this file. The object holds no
// state, so several may exist side by side.
std::unique_ptr<IRoundResults> MakeClientRoundResults() { return std::make_unique<GameRoundResults>(); }

// Needs a living game, as theGame is dereferenced unchecked. The pointers lead to the game's own
// fields, so a write through them changes the game. Each call refills and returns the same
// structure; pointers kept from an earlier call dangle once that game is destroyed, so callers
// should ask again.
const ArenaGameFields& GameArenaHost::Fields() const
{
    // Made again at each call: the game object may have been made anew since the last.
    Game& game = *theGame;
    myFields.myState = &game.myState;
    myFields.myStateStart = &game.myStateStart;
    myFields.myCursor = &game.myCursor;
    myFields.myPlayMode = &game.myPlayMode;
    myFields.myLevel = &game.myLevel;
    myFields.myLevelPath = &game.myLevelPath;
    myFields.myDifficulty = &game.myDifficulty;
    // Arrays are handed over as a pointer to their first element, which carries no length; the
    // reader has to keep to the size declared in Game.
    myFields.myCharacterIndex = game.myCharacterIndex;
    myFields.myCharacterNames = game.myCharacterNames;
    myFields.myPlayerCount = &game.myPlayerCount;
    myFields.myJoinedPlayers = &game.myJoinedPlayers;
    myFields.myLaunchPlayers = &game.myLaunchPlayers;
    myFields.myLocalHumans = &game.myLocalHumans;
    myFields.myRegisteredLocals = &game.myRegisteredLocals;
    myFields.myLocalSlots = game.myLocalSlots;
    myFields.myWizardPick = &game.myWizardPick;
    myFields.myShowPlayer = &game.myShowPlayer;
    myFields.myWavesToGo = &game.myWavesToGo;
    myFields.myLevelFlagTime = &game.myLevelFlagTime;
    myFields.myCameraTarget = &game.myCameraTarget;
    myFields.myCameraTarget2 = &game.myCameraTarget2;
    myFields.myRedrawAll = &game.myRedrawAll;
    myFields.myRecapture = &game.myRecapture;
    myFields.myQueenFlag = &game.myQueenFlag;
    myFields.myDebugEndSent = &game.myDebugEndSent;
    myFields.myEffectsOff = &game.myEffectsOff;
    myFields.myHeadToHead = &game.myHeadToHead;
    myFields.myFinishOrder = game.myFinishOrder;
    myFields.myWinner = &game.myWinner;
    myFields.myLevelFlag = &game.myLevelFlag;
    myFields.myGhostFlags = game.myGhostFlags;
    myFields.myRetryLevel = &game.myRetryLevel;
    myFields.myLifeLostOver = &game.myLifeLostOver;
    myFields.myHostStarted = &game.myHostStarted;
    myFields.mySearching = &game.mySearching;
    myFields.myExpectedClients = &game.myExpectedClients;
    // The join count and the join lock live in myNetState as myThird and mySecond, the same two
    // fields InstallSession gives the session. A reset puts them at 0 and 255.
    myFields.myJoinsExpected = &game.myNetState.myThird;
    myFields.myJoinLock = &game.myNetState.mySecond;
    myFields.myPausedAt = &game.myPausedAt;
    myFields.myRoundCount = &game.myRoundCount;
    myFields.myRoundLevels = game.myRoundLevels;
    myFields.myNetFlag = &game.myNetFlag;
    myFields.myFirstLocalPlayer = &game.myFirstLocalPlayer;
    myFields.myPointOfInterest = &game.myPointOfInterest;
    myFields.myPointOfInterest2 = &game.myPointOfInterest2;
    return myFields;
}

double GameArenaHost::GetGameTime() const { return TheSimulation().GetGameTime(); }

double GameArenaHost::GetFrameTime() const { return TheSimulation().GetFrameTime(); }

bool GameArenaHost::IsSoftwareRendering() const { return TheSimulation().IsSoftware(); }

int32_t GameArenaHost::CurrentWorld() const { return theGame->CurrentWorld(); }

// Silent when there is no sound manager. The volume is read from the game at each call, so a
// changed setting applies to the next sound.
void GameArenaHost::PlaySound(const std::string& tag)
{
    if (theSoundManager != nullptr)
        theSoundManager->PlaySfx(0, tag, theGame->mySfxVolume, false, 1, 0.0f, SFX_PRIORITY);
}

bool GameArenaHost::HasServerArena() const { return GetNetSession().HasServerArena(); }

void GameArenaHost::SendToServer(GameMessage& message) { GetNetSession().SendToServer(message); }

// The range is tested before the table is asked: -1 and CHARACTER_COUNT itself both give "EMPTY".
// Otherwise the result is what FindPath returns for the character's name, not the name itself.
std::string GameArenaHost::CharacterName(const int16_t character) const
{
    if (character < 0 || character >= LevelTable::CHARACTER_COUNT)
        return "EMPTY";
    return LevelTable::FindPath(LevelTable::GetCharacterName(character));
}

std::unique_ptr<IScorePanel> GameArenaHost::MakeScorePanel(const int32_t player, const bool hasLocalPlayer)
{
    return std::make_unique<GameScorePanel>(player, hasLocalPlayer);
}

std::unique_ptr<IRoundDisplay> GameArenaHost::MakeRoundDisplay() { return std::make_unique<GameRoundDisplay>(); }

Arena* GameArenaHost::GetServerSideArena() const { return dynamic_cast<Arena*>(GetNetSession().GetServerArena()); }

// Takes the session's changeable arena, where GameRoundResults uses the read-only one. Null when
// there is none or it is of another type.
Arena* GameArenaHost::GetClientSideArena() const
{
    return dynamic_cast<Arena*>(GetNetSession().GetClientArenaToChange());
}

void GameArenaHost::PlaySoundById(const uint8_t id)
{
    if (theSoundManager != nullptr)
        theSoundManager->PlaySfxById(0, id, theGame->mySfxVolume, false, 1, 0.0f, SFX_PRIORITY);
}

void GameArenaHost::LeaveServer()
{
    if (ISessionClient* const client = GetNetSession().GetClientNode())
        client->Leave();
    // Cleared even when there was no client to leave. The session was given this field's address,
    // so it sees the change without a further call.
    theGame->mySendInput = 0;
}

// On a machine that runs no server the count is dropped.
void GameArenaHost::SetServerPlayerCount(const int32_t count)
{
    if (ISessionServer* const server = GetNetSession().GetServerNode())
        server->SetPlayerCount(count);
}

void GameArenaHost::AddTimeOffset(const double seconds) { TheSimulation().AddTimeOffset(seconds); }

int32_t GameArenaHost::LevelCount() const { return LevelTable::LEVEL_COUNT; }

void GameArenaHost::StartRounds()
{
    // The host's set-up names five rounds.
    constexpr int32_t SET_UP_ROUNDS = 5;
    Game& game = *theGame;
    // Five is also the size of myRoundLevelPaths, while myRoundLevels has six entries, so a larger
    // count would write past the paths. myRoundLevels must be filled in beforehand.
    for (int32_t round = 0; round < SET_UP_ROUNDS; ++round)
        game.myRoundLevelPaths[round] = LevelTable::FindPath(LevelTable::GetLevelName(game.myRoundLevels[round]));
    // Also sets myLevel to the first round's level, through myRoundLevels[0].
    game.SetRound(0);
}

int32_t GameArenaHost::GetScreenWidth() const { return static_cast<int32_t>(ScreenWidth()); }

int32_t GameArenaHost::GetScreenHeight() const { return static_cast<int32_t>(ScreenHeight()); }

std::unique_ptr<IOverlayPicture> GameArenaHost::MakeOverlayPicture(const OverlayPictureDesc& desc)
{
    // The getter exists only for the game's life and the display must be open, so a request
    // outside that time gets null, which the caller has to handle.
    if (theDisplay == nullptr || theGetter == nullptr)
        return nullptr;
    return std::make_unique<OverlayPicture>(*theDisplay, *theGetter, OverlayEnv(), desc);
}
