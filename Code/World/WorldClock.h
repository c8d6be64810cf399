// The game clock as the world's objects read it; the application object supplies it.
#pragma once

// Seconds of game time; the clock stands still while the game is paused.
using GameTimeSource = double (*)();

// Until a source is set the game time reads 0.
void SetGameTimeSource(GameTimeSource source);
double GetWorldGameTime();
