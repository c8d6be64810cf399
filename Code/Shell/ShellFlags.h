// The flags of the whole run that the window, the main loop and the game flow share.
#pragma once
#include <string>

// The main loop ends once it is set (Alt+F4, a fatal error, the end of a game started from the
// command line, the player's quit). Main thread only.
bool& QuitFlag();
// While set the main loop does not tick; only Simulation::OnActivate writes it.
bool& PausedFlag();
// A run nobody watches (counted frames, screenshots): it ticks on without the window's focus.
bool& UnattendedFlag();
// The file a launched game writes its players' results into as it closes; empty for none.
std::string& ResultFile();
