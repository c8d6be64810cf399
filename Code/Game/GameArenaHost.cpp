// The game's arena host: the game object's fields, the score panels over Score and the round's
// texts over InGameDisplay.
#include "Code/Game/GameArenaHost.h"

#include "Code/Actors/LevelKeys.h"
#include "Code/Game/Game.h"
#include "Code/Game/LevelTable.h"
#include "Code/Game/Score.h"
#include "Code/Session/NetSession.h"
#include "Code/Shell/Simulation.h"
#include "Code/Sound/SoundManager.h"
#include "Code/Preferences/SetupInfo.h"

namespace {

constexpr float SFX_PRIORITY = 0.5f;

// A player's Score as the arena keeps it.
class GameScorePanel : public IScorePanel {
public:
    explicit GameScorePanel(const int32_t player)
        : myScore(player, nullptr)
    {
    }
    int32_t GetScore() const override { return myScore.myScore; }
    int32_t GetTotal() const override { return myScore.myTotal; }
    void SetPoints(const int32_t score, const int32_t total) override
    {
        myScore.myScore = score;
        myScore.myTotal = total;
        myScore.myDirty = 1;
    }
    void Update(const int32_t lives) override
    {
        if (theGame == nullptr)
            return;
        ScoreFacts facts;
        facts.myPlayMode = theGame->myPlayMode;
        facts.myHeadToHead = theGame->myHeadToHead;
        facts.myJoinedPlayers = theGame->myJoinedPlayers;
        facts.myWidth = static_cast<float>(SetupInfo::Instance().GetWidth());
        facts.myHeight = static_cast<float>(SetupInfo::Instance().GetHeight());
        myScore.UpdatePanel(lives, facts);
    }
    void SetVisible(const bool visible) override { myVisible = visible; }
    bool IsVisible() const override { return myVisible; }
    Score* GetGameScore() override { return &myScore; }

private:
    Score myScore;
    bool myVisible = false;
};

// Until the overlay's text visuals are given to the round's texts, they are laid out unseen.
class UnseenSlots : public IInGameSlots {
public:
    void SetText(int32_t, const std::string&, float, float) override {}
    void Place(int32_t, float, float) override {}
    void Hide(int32_t) override {}
    void AddDirtyRect(int32_t) override {}
};

class GameRoundSounds : public IRoundSounds {
public:
    void StopMusic() override {}
    void PlayJingle(const std::string& tag) override
    {
        if (theSoundManager != nullptr && theGame != nullptr)
            theSoundManager->PlaySfx(2, tag, theGame->myMusicVolume, false, 1, 0.0f, SFX_PRIORITY);
    }
};

class GameRoundResults : public IRoundResults {
public:
    int32_t GetRoundsWon(int32_t) const override { return 0; }
    int32_t GetFinishPlace(const int32_t player) const override { return player + 1; }
    bool IsServerHere() const override { return GetNetSession().HasServerArena(); }
    int32_t GetPlayerCount() const override { return 4; }
};

class GameRoundDisplay : public IRoundDisplay {
public:
    GameRoundDisplay()
        : myDisplay(mySlots, mySounds, myResults)
    {
    }
    void ReleaseTexts() override { myDisplay.HideTexts(); }
    void SetState(const int16_t state) override
    {
        if (theGame == nullptr)
            return;
        const SetupInfo& setup = SetupInfo::Instance();
        myDisplay.SetState(state, RoundFactsOf(*theGame), static_cast<float>(setup.GetWidth()),
            static_cast<float>(setup.GetHeight()));
    }
    void SetTime(const int32_t seconds) override
    {
        myDisplay.myTime = seconds;
        myDisplay.myChanged = 1;
    }
    void HideTexts() override { myDisplay.HideTexts(); }
    void AddDirtyRects() override { myDisplay.AddDirtyRects(); }

private:
    UnseenSlots mySlots;
    GameRoundSounds mySounds;
    GameRoundResults myResults;
    InGameDisplay myDisplay;
};

GameArenaHost theHost;

[[maybe_unused]] const bool theHostInstalled = (SetArenaHost(&theHost), true);

} // namespace

RoundFacts RoundFactsOf(const Game& game)
{
    RoundFacts facts;
    facts.myPlayMode = game.myPlayMode;
    facts.myHeadToHead = game.myHeadToHead;
    facts.myIsHost = game.myIsHost != 0;
    facts.myLevel = game.myLevel;
    facts.myLevelInWorld = game.LevelInWorld();
    facts.myRound = game.GetRound();
    facts.myRoundCount = game.myRoundCount;
    facts.myCursor = game.myCursor;
    for (int i = 0; i < 4; ++i) {
        facts.myFinishOrder[i] = game.myFinishOrder[i];
        facts.myCharacterNames[i] = game.myCharacterNames[i];
    }
    facts.myWinner = game.myWinner;
    facts.myWavesToGo = game.myWavesToGo;
    facts.myRetryLevel = game.myRetryLevel != 0;
    facts.myDifficulty = game.myDifficulty;
    const LevelKeys& keys = GetLevelKeys();
    facts.myLevelType = LevelType::Get();
    facts.myLevelPoints = *keys.LEVEL_POINTS;
    facts.myHasTimeLimit = LevelType::HasTimeLimit();
    facts.myHasPointsGoal = LevelType::HasPointsGoal();
    facts.myClearTheMaze = LevelType::IsClearTheMaze();
    facts.mySoftware = TheSimulation().IsSoftware();
    return facts;
}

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
    myFields.myCharacterIndex = game.myCharacterIndex;
    myFields.myCharacterNames = game.myCharacterNames;
    myFields.myPlayerCount = &game.myPlayerCount;
    myFields.myJoinedPlayers = &game.myJoinedPlayers;
    myFields.myLaunchPlayers = &game.myLaunchPlayers;
    myFields.myLocalHumans = &game.myLocalHumans;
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
    return myFields;
}

double GameArenaHost::GetGameTime() const { return TheSimulation().GetGameTime(); }

double GameArenaHost::GetFrameTime() const { return TheSimulation().GetFrameTime(); }

bool GameArenaHost::IsSoftwareRendering() const { return TheSimulation().IsSoftware(); }

int32_t GameArenaHost::CurrentWorld() const { return theGame->CurrentWorld(); }

void GameArenaHost::PlaySound(const std::string& tag)
{
    if (theSoundManager != nullptr)
        theSoundManager->PlaySfx(0, tag, theGame->mySfxVolume, false, 1, 0.0f, SFX_PRIORITY);
}

bool GameArenaHost::HasServerArena() const { return GetNetSession().HasServerArena(); }

void GameArenaHost::SendToServer(GameMessage& message) { GetNetSession().SendToServer(message); }

std::string GameArenaHost::CharacterName(const int16_t character) const
{
    if (character < 0 || character >= LevelTable::CHARACTER_COUNT)
        return "EMPTY";
    return LevelTable::FindPath(LevelTable::GetCharacterName(character));
}

std::unique_ptr<IScorePanel> GameArenaHost::MakeScorePanel(const int32_t player, bool)
{
    return std::make_unique<GameScorePanel>(player);
}

std::unique_ptr<IRoundDisplay> GameArenaHost::MakeRoundDisplay() { return std::make_unique<GameRoundDisplay>(); }
