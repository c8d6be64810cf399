// The production in-game display and score panels, and the facts they read of the game.
#include "Code/Game/InGameMakers.h"

#include "Code/Actors/LevelKeys.h"
#include "Code/Game/Game.h"
#include "Code/Game/InGameSlots.h"
#include "Code/Game/RoundJingles.h"
#include "Code/Game/ScorePanel.h"
#include "Code/Shell/Simulation.h"
#include "Code/UtilityExtensions/EngineGlobals.h"
#include "Code/World/Env.h"

namespace {

// Makes the in-game display and the score panels from the engine's global objects, and copies what
// they need to know of the game into plain fact structs. Both makers return an object even when
// the display or factory is null; it then has nothing to draw on. The calls that follow test
// theGame, gather the facts afresh each time and pass them on together with the current screen
// size. The music volume is handed to the jingles as a function rather than a number, so it can be
// read at the time it is needed.
float MusicVolume() { return theGame != nullptr ? theGame->myMusicVolume : 0.0f; }

int32_t Width() { return static_cast<int32_t>(ScreenWidth()); }

int32_t Height() { return static_cast<int32_t>(ScreenHeight()); }

} // namespace

std::unique_ptr<InGameDisplay> MakeInGameDisplay(const IRoundResults& results, IDirtyRects* const dirtyRects)
{
    std::unique_ptr<IInGameSlots> slots;
    // Both pointers are tested before either is dereferenced. Without them NoInGameSlots takes the
    // place of the real slots, so the display is given an object it can call instead of null.
    if (theDisplay != nullptr && theFactory != nullptr)
        slots = std::make_unique<InGameSlots>(*theDisplay, *theFactory, OverlayEnv(), dirtyRects,
            TheSimulation().IsSoftware(), Width(), Height());
    else
        slots = std::make_unique<NoInGameSlots>();
    return std::make_unique<InGameDisplay>(std::move(slots), std::make_unique<RoundJingles>(theSoundManager, MusicVolume),
        results);
}

std::unique_ptr<Score> MakeScore(const int32_t player, const bool withVisuals, IDirtyRects* const dirtyRects)
{
    // The game is needed as well as the display and factory, because the icon's character is read
    // from it below.
    if (!withVisuals || theDisplay == nullptr || theFactory == nullptr || theGame == nullptr)
        return std::make_unique<Score>(player, nullptr);
    const bool software = TheSimulation().IsSoftware();
    auto score = std::make_unique<Score>(player,
        std::make_unique<ScorePanel>(*theDisplay, *theFactory, OverlayEnv(), dirtyRects, software, Width(), Height()));
    // Players count from 1 and the names from 0, so player 3 reads entry 2; a number outside 1 to
    // 4 gives an empty name instead of reading past the array. The conditional yields a temporary
    // string, which the const reference keeps alive to the end of the function.
    const std::string& character = player >= 1 && player <= 4 ? theGame->myCharacterNames[player - 1] : std::string();
    score->BuildVisuals(software, character, static_cast<float>(Width()), static_cast<float>(Height()));
    return score;
}

void InitForGame(InGameDisplay& display)
{
    if (theGame != nullptr)
        display.Init(TheSimulation().IsSoftware(), theGame->myLevel);
}

void ShowRoundState(InGameDisplay& display, const int16_t state)
{
    if (theGame != nullptr)
        display.SetState(state, GatherRoundFacts(*theGame, TheSimulation().IsSoftware()),
            static_cast<float>(Width()), static_cast<float>(Height()));
}

void UpdatePanelForGame(Score& score, const int32_t lives)
{
    // CurrentScoreFacts copes with a missing game by itself; this test keeps the panel from being
    // updated with its default facts.
    if (theGame != nullptr)
        score.UpdatePanel(lives, CurrentScoreFacts());
}

ScoreFacts CurrentScoreFacts()
{
    if (theGame == nullptr)
        return ScoreFacts {};
    return GatherScoreFacts(*theGame, TheSimulation().IsSoftware(), static_cast<float>(Width()),
        static_cast<float>(Height()));
}

RoundFacts GatherRoundFacts(const Game& game, const bool software)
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
    for (int32_t k = 0; k < 4; ++k) {
        facts.myFinishOrder[k] = game.myFinishOrder[k];
        facts.myCharacterNames[k] = game.myCharacterNames[k];
    }
    facts.myWinner = game.myWinner;
    facts.myWavesToGo = game.myWavesToGo;
    facts.myRetryLevel = game.myRetryLevel != 0;
    facts.myDifficulty = game.myDifficulty;
    // The range is tested first, so myUnlocks is indexed only by a valid difficulty; a difficulty
    // below 0 or from UNLOCKS upwards counts as not unlocked.
    facts.myUnlocked = game.myDifficulty >= 0 && game.myDifficulty < SavedGame::UNLOCKS
        && game.myUnlocks[game.myDifficulty] != 0;
    // From here to the maze flag the facts come from the global level type and level keys, not
    // from the game passed in, so those must already belong to the level that game is playing.
    facts.myLevelType = LevelType::Get();
    facts.myLevelPoints = *GetLevelKeys().LEVEL_POINTS;
    facts.myHasTimeLimit = LevelType::HasTimeLimit();
    facts.myHasPointsGoal = LevelType::HasPointsGoal();
    facts.myClearTheMaze = LevelType::IsClearTheMaze();
    facts.mySoftware = software;
    return facts;
}

ScoreFacts GatherScoreFacts(const Game& game, const bool software, const float width, const float height)
{
    ScoreFacts facts;
    facts.myPlayMode = game.myPlayMode;
    facts.myHeadToHead = game.myHeadToHead;
    facts.myJoinedPlayers = game.myJoinedPlayers;
    facts.myWidth = width;
    facts.myHeight = height;
    facts.mySoftware = software;
    return facts;
}
