// What an arena uses to make the in-game display and the score panels with their overlay
// visuals and jingles, and to feed them the game's facts.
#pragma once
#include "Code/Game/InGameDisplay.h"
#include "Code/Game/Score.h"

#include <memory>

class Game;
class IDirtyRects;

// The display over "ingamedisplay" texts on the overlay list and jingles on the sound manager,
// for the open display's screen; its slots stay empty while no display or factory exists.
// dirtyRects (not owned, outliving the display) takes its rectangles in software rendering.
std::unique_ptr<InGameDisplay> MakeInGameDisplay(const IRoundResults& results, IDirtyRects* dirtyRects = nullptr);
// Player 1 to 4's panel; with visuals, its lines, icon (the character of the player's slot in the
// game) and lead indicator on the overlay list. Without a display, factory or game it has no
// visuals.
std::unique_ptr<Score> MakeScore(int32_t player, bool withVisuals, IDirtyRects* dirtyRects = nullptr);

// The display built for the game's level and the rendering; nothing without a game.
void InitForGame(InGameDisplay& display);
// The display's texts of the state laid out from the game's facts on the open screen; nothing
// without a game.
void ShowRoundState(InGameDisplay& display, int16_t state);
// The panel rebuilt from the game's facts while it is dirty; nothing without a game.
void UpdatePanelForGame(Score& score, int32_t lives);

// The game's facts for the panels on the open screen; the defaults without a game.
ScoreFacts CurrentScoreFacts();

// The game's and the level keys' facts for InGameDisplay::SetState.
RoundFacts GatherRoundFacts(const Game& game, bool software);
// The game's facts for the panels, on a screen of width x height pixels.
ScoreFacts GatherScoreFacts(const Game& game, bool software, float width, float height);
